// From a package to the presentation model: the package's main part, its slide list, and
// for each slide its layout and master, notes page and comments, found through the parts'
// relationships.
#include "formats/pptx/presentation_reader.h"

#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "formats/pptx/relationships.h"
#include "formats/pptx/shape_tree.h"
#include "formats/pptx/xml_part.h"

namespace plexidune::formats::pptx {

namespace {

using ppt::Shape;

Error refuse(Refusal why, std::string message) {
  return fail(std::move(message), static_cast<int>(why));
}

Error damaged(const std::string& what) {
  return refuse(Refusal::Damaged, "the file is damaged: " + what);
}

// What each kind of Office package's main part is, by the end of its content type.
std::string kindOfContentType(std::string_view type) {
  if (type.find("presentationml") != std::string_view::npos ||
      type.find("ms-powerpoint") != std::string_view::npos)
    return {};
  if (type.find("wordprocessingml") != std::string_view::npos)
    return "a Word document (.docx), not a presentation";
  if (type.find("spreadsheetml") != std::string_view::npos)
    return "an Excel workbook (.xlsx), not a presentation";
  if (type.find("opendocument") != std::string_view::npos)
    return "an OpenDocument file, not a PowerPoint presentation";
  return "an Office package whose main part is not a presentation (" + std::string(type) + ")";
}

// The content type [Content_Types].xml gives a part: its own override, or its extension's.
std::string contentTypeOf(const XmlPart& types, std::string_view partName) {
  std::string folded = foldPartName(partName);
  std::string extension;
  if (auto dot = folded.rfind('.'); dot != std::string::npos) extension = folded.substr(dot + 1);
  std::string byExtension;
  for (pugi::xml_node node = types.root().first_child(); node; node = node.next_sibling()) {
    std::string_view name = localName(node.name());
    const char* type = attribute(node, "ContentType");
    if (!type) continue;
    if (name == "Override") {
      const char* part = attribute(node, "PartName");
      if (part && foldPartName(part) == folded) return type;
    } else if (name == "Default") {
      const char* ext = attribute(node, "Extension");
      if (ext && foldPartName(ext) == extension) byExtension = type;
    }
  }
  return byExtension;
}

struct Author {
  std::u16string name;
  std::u16string initials;
};

std::u16string utf16Of(const char* text) {
  std::u16string out;
  if (text) appendUtf16(out, text);
  return out;
}

// A layout or master, parsed once however many slides use it.
struct Page {
  std::string name;
  std::unique_ptr<XmlPart> xml;
  std::vector<Relationship> relationships;
  InheritedPlaceholders placeholders;
  bool showsMasterShapes = true;
  pugi::xml_node tree() const { return path(xml->root(), "cSld", "spTree"); }
};

class Reader {
 public:
  Reader(Package& package, const ppt::ReadOptions& options, std::uint64_t packageSize)
      : package_(package), options_(options), extrasBudget_(8 * packageSize + 65536) {}

  Result<ppt::Presentation> read();

 private:
  Result<std::unique_ptr<XmlPart>> readXml(const std::string& name) {
    auto bytes = package_.read(name);
    if (!bytes) return bytes.error();
    return parseXml(std::move(bytes).value(), name);
  }
  // A layout or master: null when the part is missing, unreadable or of another kind.
  Result<const Page*> page(const std::string& name, std::string_view rootName);
  Status readSlide(const std::string& name, int slideNumber, ppt::Slide& slide);
  Status readAuthors(const std::vector<Relationship>& relationships);
  Status readComments(const std::string& name, ppt::Slide& slide);
  // The model keeps a copy of the master's shapes for every slide; a hostile deck of many
  // slides over a master of much text is held to a multiple of its size.
  bool takeFromBudget(const std::vector<Shape>& shapes);

  Package& package_;
  ppt::ReadOptions options_;
  std::unordered_map<std::string, std::optional<Page>> pages_;  // by folded part name
  std::unordered_map<std::string, Author> authors_;
  std::uint64_t extrasBudget_;
};

Result<const Page*> Reader::page(const std::string& name, std::string_view rootName) {
  if (name.empty()) return static_cast<const Page*>(nullptr);
  auto [cached, added] = pages_.try_emplace(foldPartName(name));
  if (added) {
    if (!package_.has(name)) return static_cast<const Page*>(nullptr);
    auto xml = readXml(name);
    if (!xml) return xml.error();
    if (localName((*xml)->root().name()) != rootName) return static_cast<const Page*>(nullptr);
    auto relationships = readRelationships(package_, name);
    if (!relationships) return relationships.error();
    Page page;
    page.name = name;
    page.xml = std::move(xml).value();
    page.relationships = std::move(relationships).value();
    page.placeholders = declaredPlaceholders(page.tree());
    page.showsMasterShapes = isTrue(attribute(page.xml->root(), "showMasterSp"), true);
    cached->second = std::move(page);
  }
  return cached->second ? &*cached->second : nullptr;
}

std::size_t textSize(const std::vector<Shape>& shapes) {
  std::size_t size = 0;
  for (const Shape& shape : shapes) {
    size += shape.text.size() + 1 + textSize(shape.members);
    if (shape.table)
      for (const auto& cell : shape.table->cells) size += cell.text.size() + 1;
  }
  return size;
}

bool Reader::takeFromBudget(const std::vector<Shape>& shapes) {
  std::size_t size = textSize(shapes);
  if (size > extrasBudget_) {
    extrasBudget_ = 0;
    return false;
  }
  extrasBudget_ -= size;
  return true;
}

Status Reader::readAuthors(const std::vector<Relationship>& relationships) {
  for (const Relationship& relationship : relationships) {
    // Comments of PowerPoint 2002 to 2019 name their authors by number; threaded
    // comments by a GUID. Each kind has its list.
    if (!isKind(relationship, "commentAuthors") && !isKind(relationship, "authors")) continue;
    if (relationship.target.empty() || !package_.has(relationship.target)) continue;
    auto xml = readXml(relationship.target);
    if (!xml) return xml.error();
    for (pugi::xml_node author : (*xml)->root().children()) {
      std::string_view name = localName(author.name());
      if (name != "cmAuthor" && name != "author") continue;
      const char* id = attribute(author, "id");
      if (!id) continue;
      authors_.try_emplace(
          id, Author{utf16Of(attribute(author, "name")), utf16Of(attribute(author, "initials"))});
    }
  }
  return Ok{};
}

Status Reader::readComments(const std::string& name, ppt::Slide& slide) {
  auto xml = readXml(name);
  if (!xml) return xml.error();
  ShapeContext context;
  context.now = options_;
  for (pugi::xml_node comment : (*xml)->root().children()) {
    if (localName(comment.name()) != "cm") continue;
    ppt::Comment out;
    if (const char* id = attribute(comment, "authorId")) {
      auto author = authors_.find(id);
      if (author != authors_.end()) {
        out.author = author->second.name;
        out.authorInitials = author->second.initials;
      }
    }
    if (pugi::xml_node text = child(comment, "text")) {
      for (pugi::xml_node c = text.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
          appendUtf16(out.text, c.value());
    } else {
      // A threaded comment: its own text, its replies are its own (Comment.Replies).
      out.text = textOf(child(comment, "txBody"), context);
    }
    slide.comments.push_back(std::move(out));
  }
  return Ok{};
}

Status Reader::readSlide(const std::string& name, int slideNumber, ppt::Slide& slide) {
  auto xml = readXml(name);
  if (!xml) return xml.error();
  pugi::xml_node root = (*xml)->root();
  if (localName(root.name()) != "sld")
    return damaged("the slide part " + name + " holds no slide (<" + root.name() + ">)");
  auto relationships = readRelationships(package_, name);
  if (!relationships) return relationships.error();

  slide.hidden = !isTrue(attribute(root, "show"), true);
  slide.displaysMasterShapes = isTrue(attribute(root, "showMasterSp"), true);

  // The slide's layout, and the layout's master: each is a part of its own kind, so the
  // chain cannot turn back on itself.
  const Page* layout = nullptr;
  const Page* master = nullptr;
  if (const Relationship* r = firstOfKind(*relationships, "slideLayout")) {
    auto found = page(r->target, "sldLayout");
    if (!found) return found.error();
    layout = *found;
  }
  if (layout) {
    if (const Relationship* r = firstOfKind(layout->relationships, "slideMaster")) {
      auto found = page(r->target, "sldMaster");
      if (!found) return found.error();
      master = *found;
    }
  }

  ShapeContext context;
  context.page = PageKind::Slide;
  context.slideNumber = slideNumber;
  context.now = options_;
  context.inherited = layout ? &layout->placeholders : master ? &master->placeholders : nullptr;
  slide.shapes = readShapeTree(path(root, "cSld", "spTree"), context);

  // What the footer places show: on these slides, a slide shows a date, a footer or a
  // number where it has a placeholder of its own for it.
  for (const Shape& shape : slide.shapes) {
    if (shape.kind != ppt::ShapeKind::Placeholder || !shape.placeholder) continue;
    switch (*shape.placeholder) {
      case ppt::PlaceholderType::MasterDate:
        slide.footers.dateVisible = true;
        slide.footers.date = shape.text;
        break;
      case ppt::PlaceholderType::MasterFooter:
        slide.footers.footerVisible = true;
        slide.footers.footer = shape.text;
        break;
      case ppt::PlaceholderType::MasterSlideNumber:
        slide.footers.slideNumberVisible = true;
        break;
      default:
        break;
    }
  }

  // Behind the slide's own shapes, what its layout draws, and behind that the master's
  // (unless the layout hides them), their fields shown as on this slide.
  ShapeContext behind = context;
  behind.inherited = nullptr;
  std::vector<Shape> masterShapes;
  if (master && (!layout || layout->showsMasterShapes)) {
    behind.page = PageKind::Master;
    masterShapes = readShapeTree(master->tree(), behind);
  }
  if (layout) {
    behind.page = PageKind::Layout;
    for (Shape& shape : readShapeTree(layout->tree(), behind))
      masterShapes.push_back(std::move(shape));
  }
  if (takeFromBudget(masterShapes)) slide.masterShapes = std::move(masterShapes);

  if (const Relationship* r = firstOfKind(*relationships, "notesSlide");
      r && !r->target.empty() && package_.has(r->target)) {
    auto notes = readXml(r->target);
    if (!notes) return notes.error();
    if (localName((*notes)->root().name()) == "notes") {
      ShapeContext notesContext = context;
      notesContext.page = PageKind::Notes;
      notesContext.inherited = nullptr;
      slide.hasNotes = true;
      slide.notesShapes = readShapeTree(path((*notes)->root(), "cSld", "spTree"), notesContext);
    }
  }

  for (const Relationship& r : *relationships) {
    if (!isKind(r, "comments") || r.target.empty() || !package_.has(r.target)) continue;
    PLEXIDUNE_TRY(readComments(r.target, slide));
  }
  return Ok{};
}

// The main part's name, when the package is an Office document whose main part is a
// presentation.
Result<std::string> presentationPart(Package& package) {
  if (!package.has("/[Content_Types].xml"))
    return refuse(Refusal::NotOfficePackage,
                  "the file is a zip archive, but not an Office document (it has no "
                  "[Content_Types].xml)");
  auto bytes = package.read("/[Content_Types].xml");
  if (!bytes) return bytes.error();
  auto types = parseXml(std::move(bytes).value(), "/[Content_Types].xml");
  if (!types) return types.error();
  auto packageRelationships = readRelationships(package, "/");
  if (!packageRelationships) return packageRelationships.error();
  const Relationship* main = firstOfKind(*packageRelationships, "officeDocument");
  if (!main || main->target.empty())
    return refuse(Refusal::NotOfficePackage,
                  "the file is a zip archive, but not an Office document (its relationships "
                  "name no main part)");
  if (std::string kind = kindOfContentType(contentTypeOf(**types, main->target)); !kind.empty())
    return refuse(Refusal::NotPresentation, "the file is " + kind);
  if (!package.has(main->target)) return damaged("its main part " + main->target + " is missing");
  return main->target;
}

Result<ppt::Presentation> Reader::read() {
  auto main = presentationPart(package_);
  if (!main) return main.error();
  const std::string mainName = *main;
  auto xml = readXml(mainName);
  if (!xml) return xml.error();
  pugi::xml_node root = (*xml)->root();
  if (localName(root.name()) != "presentation")
    return refuse(Refusal::NotPresentation, "the file is an Office document, not a presentation");
  auto relationships = readRelationships(package_, mainName);
  if (!relationships) return relationships.error();
  PLEXIDUNE_TRY(readAuthors(*relationships));

  int firstSlideNumber = 1;
  if (const char* first = attribute(root, "firstSlideNum"))
    firstSlideNumber = static_cast<int>(std::clamp(std::strtol(first, nullptr, 10), 0L, 9999L));

  std::vector<std::string> slideParts;
  std::unordered_set<std::string> seen;
  for (pugi::xml_node entry : child(root, "sldIdLst").children()) {
    if (localName(entry.name()) != "sldId") continue;
    const char* id = prefixedAttribute(entry, "id");
    const Relationship* r = id ? withId(*relationships, id) : nullptr;
    if (!r)
      return damaged("the slide list of " + mainName + " names a slide (" +
                     std::string(id ? id : "no id") + ") its relationships do not lead to");
    if (r->target.empty() || !package_.has(r->target))
      return damaged("the slide part " + (r->target.empty() ? r->id : r->target) +
                     " named by the slide list is missing");
    if (!seen.insert(foldPartName(r->target)).second)
      return damaged("the slide list names the part " + r->target +
                     " twice (its relationships loop back to one slide)");
    slideParts.push_back(r->target);
  }
  xml = Error{};

  ppt::Presentation presentation;
  presentation.slides.resize(slideParts.size());
  for (std::size_t i = 0; i < slideParts.size(); ++i)
    PLEXIDUNE_TRY(
        readSlide(slideParts[i], firstSlideNumber + static_cast<int>(i), presentation.slides[i]));
  return presentation;
}

}  // namespace

bool isPresentationPackage(Bytes bytes) {
  auto package = Package::open(bytes);
  return package && presentationPart(**package).ok();
}

Result<ppt::Presentation> readPresentation(Bytes bytes, const ppt::ReadOptions& options,
                                           ReadStatistics* statistics,
                                           const PackageLimits& limits) {
  auto package = Package::open(bytes, limits);
  if (!package) return package.error();
  Reader reader(**package, options, bytes.size());
  auto presentation = reader.read();
  if (statistics) {
    statistics->bytesInflated = (*package)->bytesRead();
    statistics->partsRead = (*package)->partsRead();
  }
  return presentation;
}

}  // namespace plexidune::formats::pptx
