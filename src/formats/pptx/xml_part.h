// One XML part parsed into a tree, and the few ways the reader walks it. Elements and
// attributes are matched by their local names: the prefixes are the writer's choice.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "formats/common/result.h"

namespace plexidune::formats::pptx {

// Elements nest no deeper than this in any part the reader takes; deeper is hostile.
constexpr int kMaxXmlDepth = 256;

// The parsed part owns the bytes it was parsed from (pugixml's tree points into them).
struct XmlPart {
  std::string bytes;
  pugi::xml_document document;
  pugi::xml_node root() const { return document.document_element(); }
};

// Parses the part's bytes: well-formed XML without a document type declaration (Office
// never writes one; it is where entities would be declared) and no deeper than
// kMaxXmlDepth. `name` is for the message of a refusal.
Result<std::unique_ptr<XmlPart>> parseXml(std::string bytes, std::string_view name);

std::string_view localName(const char* qualified);
// The first child element, or every one, with this local name.
pugi::xml_node child(pugi::xml_node node, std::string_view local);
// The element at the end of a path of local names.
template <typename... Names>
pugi::xml_node path(pugi::xml_node node, Names... names) {
  ((node = child(node, names)), ...);
  return node;
}
// An attribute without a prefix ("id"), or one in some namespace by its local name
// (r:id, r:embed): relationship ids are the prefixed kind.
const char* attribute(pugi::xml_node node, std::string_view name);
const char* prefixedAttribute(pugi::xml_node node, std::string_view local);
bool isTrue(const char* value, bool absent);

// UTF-8 from the part as UTF-16; malformed sequences become U+FFFD.
void appendUtf16(std::u16string& out, std::string_view utf8);

}  // namespace plexidune::formats::pptx
