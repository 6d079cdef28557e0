// The format the run saves its document in, as a client of Word names it: the extension of
// the document's name and the FileFormat (and, for text, Encoding) that SaveAs is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plexidune::conversion {

struct DocumentFormat {
  std::u16string extension = u".doc";
  // Not given: SaveAs gets the file name alone and saves in Word's default, the Word
  // 97-2003 format, as the window's run always does.
  std::optional<std::int32_t> fileFormat;
  std::optional<std::int32_t> encoding;
};

}  // namespace plexidune::conversion
