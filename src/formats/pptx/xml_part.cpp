// Parsing with pugixml, which expands no entity but the five XML predefines and character
// references and never reads a DTD: declarations are kept as a node, so that a part holding
// one is refused rather than quietly read.
#include "formats/pptx/xml_part.h"

#include <algorithm>
#include <cstring>

namespace plexidune::formats::pptx {

namespace {

Error damaged(std::string_view name, const std::string& what) {
  return fail("the file is damaged: the part " + std::string(name) + " " + what);
}

// The depth of the deepest element, walked without recursion, stopping past the limit.
int depthBeyond(pugi::xml_node top, int limit) {
  int depth = 0, deepest = 0;
  pugi::xml_node node = top.first_child();
  if (!node) return 0;
  depth = 1;
  while (node) {
    deepest = std::max(deepest, depth);
    if (deepest > limit) return deepest;
    if (node.first_child()) {
      node = node.first_child();
      ++depth;
      continue;
    }
    while (node && !node.next_sibling() && node != top) {
      node = node.parent();
      --depth;
    }
    if (!node || node == top) break;
    node = node.next_sibling();
  }
  return deepest;
}

}  // namespace

Result<std::unique_ptr<XmlPart>> parseXml(std::string bytes, std::string_view name) {
  auto part = std::make_unique<XmlPart>();
  part->bytes = std::move(bytes);
  // Whitespace alone is text only when it is an element's whole content (a run of one
  // space); between elements it is layout and is dropped.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;
  pugi::xml_parse_result parsed = part->document.load_buffer_inplace(
      part->bytes.data(), part->bytes.size(), options, pugi::encoding_auto);
  if (!parsed)
    return damaged(name, "is not well-formed XML (" + std::string(parsed.description()) +
                             " at byte " + std::to_string(parsed.offset) + ")");
  for (pugi::xml_node node = part->document.first_child(); node; node = node.next_sibling())
    if (node.type() == pugi::node_doctype)
      return damaged(name,
                     "declares a document type, which no Office part has (its entities "
                     "are not expanded)");
  if (!part->root()) return damaged(name, "holds no element");
  if (depthBeyond(part->document, kMaxXmlDepth) > kMaxXmlDepth)
    return damaged(name, "nests its elements deeper than " + std::to_string(kMaxXmlDepth));
  return part;
}

std::string_view localName(const char* qualified) {
  std::string_view name(qualified);
  auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && localName(c.name()) == local) return c;
  return {};
}

const char* attribute(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return a.value();
  return nullptr;
}

const char* prefixedAttribute(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name(a.name());
    auto colon = name.find(':');
    if (colon != std::string_view::npos && name.substr(colon + 1) == local) return a.value();
  }
  return nullptr;
}

bool isTrue(const char* value, bool absent) {
  if (!value) return absent;
  return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0 ||
         std::strcmp(value, "on") == 0;
}

void appendUtf16(std::u16string& out, std::string_view utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    unsigned c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char16_t>(c));
      ++i;
      continue;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    std::uint32_t code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
    bool bad = extra < 0 || c >= 0xF8 || i + static_cast<std::size_t>(extra) >= n;
    if (!bad) {
      for (int k = 1; k <= extra; ++k) {
        unsigned next = s[i + static_cast<std::size_t>(k)];
        if ((next & 0xC0) != 0x80) {
          bad = true;
          break;
        }
        code = (code << 6) | (next & 0x3F);
      }
    }
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (!bad && (code < kLeast[static_cast<std::size_t>(extra)] || code > 0x10FFFF ||
                 (code >= 0xD800 && code < 0xE000)))
      bad = true;
    if (bad) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
}

}  // namespace plexidune::formats::pptx
