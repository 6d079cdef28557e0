// The one place that names a presentation's document: its full file name followed by
// ".Plexidune" and the document's extension, so that talk.ppt gives talk.ppt.Plexidune.doc
// beside it. The window, the run and the converter's batch all name documents here.
#pragma once

#include <string>
#include <string_view>

namespace plexidune::conversion {

// The extension of the Word 97-2003 document a run writes by default.
inline constexpr std::u16string_view kDocumentExtension = u".doc";

// The document's name for `presentation` (a full path, or a file name alone): plain
// concatenation, so the presentation's own extension stays inside it.
inline std::u16string documentNameFor(std::u16string_view presentation,
                                      std::u16string_view extension = kDocumentExtension) {
  std::u16string name(presentation);
  name += u".Plexidune";
  name += extension;
  return name;
}

}  // namespace plexidune::conversion
