// Saves the document model as Markdown (CommonMark, with GitHub's pipe tables): each
// paragraph a block of its own, its line breaks hard breaks, every character that Markdown
// would take for markup escaped. A table whose cells neither merge nor hold more than one
// line is a pipe table, its first row the header row; any other is an HTML table, which
// Markdown keeps as it is. Markdown has no empty paragraph: empty ones leave nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "formats/doc/document.h"

namespace plexidune::formats::markdown {

// UTF-8, lines ending in LF.
std::vector<std::byte> writeMarkdown(const doc::Document& document);

}  // namespace plexidune::formats::markdown
