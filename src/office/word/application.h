// The word processor's entry: the programs register it so that CreateObject can make it.
#pragma once

#include <memory>

#include "platform/files/atomic_save.h"

namespace plexidune::word {

// Registers "Word.Application" with CreateObject. Every application it makes leaves to the
// host what `waits` says of its saves' waits for the disk, as they stand at each save (the
// host owns them and may change them); without them, nothing.
void registerWord(std::shared_ptr<const SaveWaits> waits = nullptr);

}  // namespace plexidune::word
