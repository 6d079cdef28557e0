// Relationship targets are URIs relative to the source part's folder; one that climbs out
// of the package names nothing.
#include "formats/pptx/relationships.h"

#include "formats/pptx/xml_part.h"

namespace plexidune::formats::pptx {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Zip entries hold part names unescaped where writers differ; "%20" and " " name one part.
std::string unescape(std::string_view uri) {
  std::string out;
  out.reserve(uri.size());
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size()) {
      int high = hexDigit(uri[i + 1]), low = hexDigit(uri[i + 2]);
      if (high >= 0 && low >= 0 && (high || low)) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(uri[i]);
  }
  return out;
}

std::string relationshipsPartOf(std::string_view partName) {
  if (partName == "/") return "/_rels/.rels";
  auto slash = partName.rfind('/');
  return std::string(partName.substr(0, slash + 1)) + "_rels/" +
         std::string(partName.substr(slash + 1)) + ".rels";
}

}  // namespace

std::string resolveTarget(std::string_view source, std::string_view target) {
  if (auto cut = target.find_first_of("#?"); cut != std::string_view::npos)
    target = target.substr(0, cut);
  if (target.empty() || target.find("://") != std::string_view::npos) return {};
  std::string path;
  if (target.front() == '/') {
    path = std::string(target);
  } else {
    auto slash = source.rfind('/');
    path = std::string(source.substr(0, slash == std::string_view::npos ? 0 : slash + 1)) +
           std::string(target);
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (segments.empty()) return {};  // above the package's root
      segments.pop_back();
      continue;
    }
    segments.push_back(std::move(segment));
  }
  if (segments.empty()) return {};
  std::string part;
  for (const auto& segment : segments) part += "/" + segment;
  return unescape(part);
}

Result<std::vector<Relationship>> readRelationships(Package& package, std::string_view partName) {
  std::vector<Relationship> relationships;
  const std::string relsName = relationshipsPartOf(partName);
  if (!package.has(relsName)) return relationships;
  auto bytes = package.read(relsName);
  if (!bytes) return bytes.error();
  auto xml = parseXml(std::move(bytes).value(), relsName);
  if (!xml) return xml.error();
  const std::string_view source = partName == "/" ? std::string_view("/") : partName;
  for (pugi::xml_node node = (*xml)->root().first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element || localName(node.name()) != "Relationship") continue;
    Relationship relationship;
    const char* id = attribute(node, "Id");
    const char* type = attribute(node, "Type");
    const char* target = attribute(node, "Target");
    const char* mode = attribute(node, "TargetMode");
    if (!id || !type || !target) continue;
    relationship.id = id;
    relationship.type = type;
    if (!mode || std::string_view(mode) != "External")
      relationship.target = resolveTarget(source, target);
    relationships.push_back(std::move(relationship));
  }
  return relationships;
}

bool isKind(const Relationship& relationship, std::string_view kind) {
  std::string_view type = relationship.type;
  return type.size() > kind.size() && type.ends_with(kind) &&
         type[type.size() - kind.size() - 1] == '/';
}

const Relationship* firstOfKind(const std::vector<Relationship>& relationships,
                                std::string_view kind) {
  for (const auto& relationship : relationships)
    if (isKind(relationship, kind)) return &relationship;
  return nullptr;
}

const Relationship* withId(const std::vector<Relationship>& relationships, std::string_view id) {
  for (const auto& relationship : relationships)
    if (relationship.id == id) return &relationship;
  return nullptr;
}

}  // namespace plexidune::formats::pptx
