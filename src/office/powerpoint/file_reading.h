// What opening a presentation asks of the system: the file's bytes, read whole, and the
// local time that date fields show. One implementation for each platform.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace plexidune::powerpoint {

// Why a file that is not there cannot be opened, in the words readWholeFile uses.
inline constexpr char16_t kNoSuchFile[] = u"the file does not exist.";

// The whole of the file, read without writing or locking it. A file that cannot be read
// throws couldNotOpen with a reason a user understands.
std::vector<std::byte> readWholeFile(const std::u16string& fileName);

// The local time now.
std::tm localTimeNow();

}  // namespace plexidune::powerpoint
