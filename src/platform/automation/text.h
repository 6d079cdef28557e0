// UTF-8 and UTF-16 at the edges (file names, terminal, Qt), and the case-insensitive
// comparison of member names and programmatic identifiers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace plexidune::automation {

std::u16string utf16(std::string_view utf8);
std::string utf8(std::u16string_view utf16);

// A file name as the system's own path, and back: UTF-8 bytes on Linux, UTF-16 on Windows,
// so that no name is squeezed through a narrow code page on the way.
std::filesystem::path toPath(std::u16string_view name);
std::u16string fromPath(const std::filesystem::path& path);

// Simple upper-casing of ASCII and Latin-1 letters, as member names and "PPT" need.
std::u16string upperCase(std::u16string_view text);
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace plexidune::automation
