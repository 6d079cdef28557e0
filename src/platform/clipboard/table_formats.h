// The forms a table takes on the desktop's clipboard: an HTML table and tab-separated
// text, as desktop programs exchange tables, and a private form that gives the table back
// exactly.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "formats/common/result.h"
#include "platform/clipboard/clipboard.h"

namespace plexidune::clipboard {

// A <table> with colspan and rowspan for merged cells and the columns' widths (in
// pixels, as desktop programs read <col width>); paragraphs become line breaks.
std::string TableAsHtml(const Table& table);
// A document as Windows' "HTML Format" (CF_HTML) carries it: in UTF-8, behind a header
// of byte offsets to the document and to its fragment, the document's table.
std::string HtmlClipboardFormat(const std::string& document);
// One line per row, cells separated by tabs; a position covered by a merged cell is
// empty, and a cell holding a tab, a line break or a quote is quoted.
std::u16string TableAsTabSeparated(const Table& table);

// The private form, and its reading, which takes whatever another program may have put
// under that name: anything that is not a whole, consistent table is refused with what
// was wrong and where, e.g. "cell 2 at byte 36: its span reaches past the 3 x 3 grid".
std::vector<std::byte> EncodeTable(const Table& table);
formats::Result<Table> DecodeTable(std::span<const std::byte> bytes);

}  // namespace plexidune::clipboard
