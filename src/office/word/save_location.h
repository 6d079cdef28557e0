// Where the word processor puts a document it is told to save: where it is told, unless the
// program hosting it has chosen another folder for its documents (the converter's output
// folder). Set once per process, before the first save.
#pragma once

#include <filesystem>
#include <functional>

namespace plexidune::word {

// Given the absolute, normalised name SaveAs was asked for, returns the name to write.
using SaveLocation = std::function<std::filesystem::path(const std::filesystem::path& asked)>;

// Empty: every document goes where SaveAs is told.
inline SaveLocation saveLocation;

}  // namespace plexidune::word
