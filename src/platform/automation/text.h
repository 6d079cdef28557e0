// UTF-8 and UTF-16 at the edges (file names, terminal, Qt), and the case-insensitive
// comparison of member names and programmatic identifiers.
//
// Text and file names take different roads. Text is Unicode: whatever cannot be encoded
// becomes U+FFFD. A file name is whatever bytes the system holds, often not UTF-8 at all (an
// archive unpacked from Chinese Windows gives GBK names), so it must come back byte for
// byte: bytes that are not UTF-8 travel as lone surrogates U+DC80..U+DCFF, as Python keeps
// undecodable file names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace plexidune::automation {

// Text: malformed input and lone surrogates become U+FFFD.
std::u16string utf16(std::string_view utf8);
std::string utf8(std::u16string_view utf16);

// File names: lossless both ways. pathBytes(pathUtf16(b)) == b for any bytes b; a lone
// surrogate outside U+DC80..U+DCFF (possible only in a name that never came from bytes) is
// written as its three-byte form.
std::u16string pathUtf16(std::string_view bytes);
std::string pathBytes(std::u16string_view path);

// A text that may hold file names, as a person reads it: each byte that travelled as a lone
// surrogate is shown as \xNN, any other lone surrogate as U+FFFD.
std::u16string readable(std::u16string_view text);
// A file name's bytes as a terminal shows them: readable() in UTF-8.
std::string readableName(std::string_view bytes);

// A file name as the system's own path, and back: its bytes on Linux (through pathBytes and
// pathUtf16), UTF-16 on Windows, so that no name is squeezed through a narrow code page.
std::filesystem::path toPath(std::u16string_view name);
std::u16string fromPath(const std::filesystem::path& path);

// `path` made absolute against the current folder, in its normal form, as the system opens
// it; `ec` set when the current folder cannot be had. On Windows a UNC name (\\server\share)
// and a name in the system's literal form (\\?\, \\.\) stay what they are, and a name the
// system would otherwise take for a device (CON.ppt), shorten (a final dot or space) or find
// too long gets the literal form.
std::filesystem::path absolutePath(const std::filesystem::path& path, std::error_code& ec);

// Simple upper-casing of ASCII and Latin-1 letters, as member names and "PPT" need.
std::u16string upperCase(std::u16string_view text);
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);
// A hash of `text` that is the same in any case: the key a member table is searched by,
// made in one pass without an upper-cased copy.
std::uint32_t hashIgnoringCase(std::u16string_view text);

}  // namespace plexidune::automation
