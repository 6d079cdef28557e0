// Shapes from DrawingML: each element of the tree is one shape of PowerPoint's Shapes
// collection, in document order, which is the drawing order.
#include "formats/pptx/shape_tree.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "formats/ppt/date_time_format.h"
#include "formats/pptx/xml_part.h"

namespace plexidune::formats::pptx {

using ppt::PlaceholderType;
using ppt::Shape;
using ppt::ShapeKind;

namespace {

// Groups nest no deeper than this; the elements below are not read.
constexpr int kMaxGroupDepth = 32;
// A table holds no more cells than this; the XML depth limit alone does not bound width.
constexpr long kMaxTableSpan = 4096;

std::string_view local(pugi::xml_node node) { return localName(node.name()); }

// Of an mc:AlternateContent, the branch every reader understands.
pugi::xml_node chosenBranch(pugi::xml_node alternate) {
  if (auto fallback = child(alternate, "Fallback")) return fallback;
  return child(alternate, "Choice");
}

void appendText(std::u16string& out, pugi::xml_node textElement) {
  for (pugi::xml_node c = textElement.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) appendUtf16(out, c.value());
}

std::u16string ascii(const std::string& digits) { return {digits.begin(), digits.end()}; }

void appendField(std::u16string& out, pugi::xml_node field, const ShapeContext& context) {
  std::string_view type = attribute(field, "type") ? attribute(field, "type") : "";
  if (type == "slidenum") {
    out += ascii(std::to_string(context.slideNumber));
    return;
  }
  if (type.starts_with("datetime")) {
    // datetime1 ... datetime13 are the thirteen formats of PowerPoint's date field; the
    // field shows the moment of the reading, as PowerPoint updates it on opening.
    std::string_view digits = type.substr(8);
    int format = 1;
    if (!digits.empty() && digits.size() <= 2 &&
        digits.find_first_not_of("0123456789") == std::string_view::npos)
      format = std::atoi(std::string(digits).c_str());
    if (format < 1 || format > 13) format = 1;
    out += ppt::formatDateTime(format - 1, context.now);
    return;
  }
  appendText(out, child(field, "t"));
}

void appendParagraphContent(std::u16string& out, pugi::xml_node paragraph,
                            const ShapeContext& context, int depth) {
  for (pugi::xml_node c = paragraph.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    std::string_view name = local(c);
    if (name == "r")
      appendText(out, child(c, "t"));
    else if (name == "br")
      out.push_back(u'\v');
    else if (name == "fld")
      appendField(out, c, context);
    else if (name == "AlternateContent" && depth < 4)
      appendParagraphContent(out, chosenBranch(c), context, depth + 1);
  }
}

ShapeKind kindOfFrame(pugi::xml_node frame) {
  pugi::xml_node data = path(frame, "graphic", "graphicData");
  std::string_view uri = attribute(data, "uri") ? attribute(data, "uri") : "";
  if (uri.ends_with("/table")) return ShapeKind::Table;
  if (uri.ends_with("/chart") || uri.ends_with("/ole") || uri.ends_with("/chartex"))
    return ShapeKind::OleObject;
  return ShapeKind::Other;  // diagrams (SmartArt), ink and what else a frame holds
}

// The model's role for a placeholder, from the file's name for it and the page it is on.
PlaceholderType roleOf(const PlaceholderRole& role, PageKind page) {
  const std::string& t = role.type;
  const bool master = page == PageKind::Master;
  if (t == "title") {
    if (master) return PlaceholderType::MasterTitle;
    return role.vertical ? PlaceholderType::VerticalTitle : PlaceholderType::Title;
  }
  if (t == "ctrTitle")
    return master ? PlaceholderType::MasterCenterTitle : PlaceholderType::CenterTitle;
  if (t == "subTitle") return master ? PlaceholderType::MasterSubTitle : PlaceholderType::SubTitle;
  if (t == "body") {
    if (page == PageKind::Notes) return PlaceholderType::NotesBody;
    if (master) return PlaceholderType::MasterBody;
    return role.vertical ? PlaceholderType::VerticalBody : PlaceholderType::Body;
  }
  if (t == "dt") return PlaceholderType::MasterDate;
  if (t == "ftr") return PlaceholderType::MasterFooter;
  if (t == "sldNum") return PlaceholderType::MasterSlideNumber;
  if (t == "hdr") return PlaceholderType::MasterHeader;
  if (t == "sldImg") return PlaceholderType::NotesSlideImage;
  if (t == "chart") return PlaceholderType::Graph;
  if (t == "tbl") return PlaceholderType::Table;
  if (t == "clipArt") return PlaceholderType::ClipArt;
  if (t == "dgm") return PlaceholderType::OrganizationChart;
  if (t == "media") return PlaceholderType::MediaClip;
  if (t == "pic") return PlaceholderType::Picture;
  return role.vertical ? PlaceholderType::VerticalObject : PlaceholderType::Object;
}

// The p:nvPr of a shape element, whatever its kind (p:nvSpPr, p:nvPicPr, ...).
pugi::xml_node nonVisualProperties(pugi::xml_node shape) {
  for (pugi::xml_node c = shape.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && local(c).starts_with("nv")) return c;
  return {};
}

std::uint32_t shapeIdOf(pugi::xml_node nonVisual) {
  const char* id = attribute(child(nonVisual, "cNvPr"), "id");
  if (!id) return 0;
  return static_cast<std::uint32_t>(std::strtoul(id, nullptr, 10));
}

// The placeholder's role: its own, or for one that names only its index, the role of the
// layout's placeholder of that index (PowerPoint links them by index).
std::optional<PlaceholderRole> placeholderRole(pugi::xml_node nonVisual,
                                               const ShapeContext& context) {
  pugi::xml_node ph = path(nonVisual, "nvPr", "ph");
  if (!ph) return std::nullopt;
  PlaceholderRole role;
  const char* type = attribute(ph, "type");
  const char* orient = attribute(ph, "orient");
  const char* index = attribute(ph, "idx");
  const PlaceholderRole* inherited = nullptr;
  if (context.inherited && index) {
    auto found = context.inherited->byIndex.find(index);
    if (found != context.inherited->byIndex.end()) inherited = &found->second;
  }
  role.type = type ? type : inherited ? inherited->type : "obj";
  role.vertical = orient ? std::string_view(orient) == "vert"
                         : inherited && inherited->type == role.type && inherited->vertical;
  return role;
}

ppt::Table tableOf(pugi::xml_node table, const ShapeContext& context) {
  ppt::Table out;
  for (pugi::xml_node column : child(table, "tblGrid").children()) {
    if (local(column) != "gridCol") continue;
    if (out.columnWidths.size() >= static_cast<std::size_t>(kMaxTableSpan)) break;
    // Widths in EMUs (914400 an inch) to the model's master units (576 an inch).
    const char* w = attribute(column, "w");
    double emus = w ? std::strtod(w, nullptr) : 0;
    if (!std::isfinite(emus) || emus < 0) emus = 0;
    out.columnWidths.push_back(
        static_cast<std::int32_t>(std::min(std::lround(emus / 1587.5), 2147483647L)));
  }
  int row = 0;
  int widest = 0;
  for (pugi::xml_node tr : table.children()) {
    if (local(tr) != "tr") continue;
    if (row >= kMaxTableSpan) break;
    int column = 0;
    for (pugi::xml_node tc : tr.children()) {
      if (local(tc) != "tc") continue;
      if (column >= kMaxTableSpan) break;
      const bool covered =
          isTrue(attribute(tc, "hMerge"), false) || isTrue(attribute(tc, "vMerge"), false);
      if (!covered) {
        ppt::TableCell cell;
        cell.row = row;
        cell.column = column;
        auto span = [&](const char* name) {
          const char* value = attribute(tc, name);
          long n = value ? std::strtol(value, nullptr, 10) : 1;
          return static_cast<int>(std::clamp(n, 1L, kMaxTableSpan));
        };
        cell.columnSpan = span("gridSpan");
        cell.rowSpan = span("rowSpan");
        cell.text = textOf(child(tc, "txBody"), context);
        out.cells.push_back(std::move(cell));
      }
      ++column;
    }
    widest = std::max(widest, column);
    ++row;
  }
  out.rows = row;
  out.columns = std::max(widest, static_cast<int>(out.columnWidths.size()));
  return out;
}

void readTree(pugi::xml_node tree, const ShapeContext& context, int depth, std::vector<Shape>& out);

void readElement(pugi::xml_node element, const ShapeContext& context, int depth,
                 std::vector<Shape>& out) {
  std::string_view name = local(element);
  if (name == "AlternateContent") {
    if (depth < kMaxGroupDepth) readTree(chosenBranch(element), context, depth + 1, out);
    return;
  }
  Shape shape;
  pugi::xml_node nonVisual = nonVisualProperties(element);
  shape.shapeId = shapeIdOf(nonVisual);
  std::optional<PlaceholderRole> role = placeholderRole(nonVisual, context);
  if (name == "sp") {
    shape.kind = isTrue(attribute(child(nonVisual, "cNvSpPr"), "txBox"), false)
                     ? ShapeKind::TextBox
                     : ShapeKind::AutoShape;
    shape.hasTextFrame = true;
    if (role) {
      shape.kind = ShapeKind::Placeholder;
      shape.placeholder = roleOf(*role, context.page);
      // A slide image shows the slide; it has no text of its own.
      shape.hasTextFrame = role->type != "sldImg";
    }
    if (shape.hasTextFrame) shape.text = textOf(child(element, "txBody"), context);
  } else if (name == "grpSp") {
    shape.kind = ShapeKind::Group;
    if (depth < kMaxGroupDepth) readTree(element, context, depth + 1, shape.members);
  } else if (name == "graphicFrame") {
    shape.kind = kindOfFrame(element);
    if (shape.kind == ShapeKind::Table)
      shape.table = tableOf(path(element, "graphic", "graphicData", "tbl"), context);
  } else if (name == "pic") {
    shape.kind = ShapeKind::Picture;
  } else if (name == "cxnSp") {
    shape.kind = ShapeKind::Line;
  } else if (name == "contentPart") {
    shape.kind = ShapeKind::Other;
  } else {
    return;  // the tree's own properties, extensions: no shape
  }
  if (role && name != "sp" && name != "grpSp") {
    // A picture, table or chart put in a placeholder is that placeholder.
    shape.kind = ShapeKind::Placeholder;
    shape.placeholder = roleOf(*role, context.page);
  }
  out.push_back(std::move(shape));
}

void readTree(pugi::xml_node tree, const ShapeContext& context, int depth,
              std::vector<Shape>& out) {
  for (pugi::xml_node element = tree.first_child(); element; element = element.next_sibling())
    if (element.type() == pugi::node_element) readElement(element, context, depth, out);
}

void declare(pugi::xml_node tree, InheritedPlaceholders& declared, int depth) {
  for (pugi::xml_node element = tree.first_child(); element; element = element.next_sibling()) {
    if (element.type() != pugi::node_element) continue;
    std::string_view name = local(element);
    if ((name == "grpSp" || name == "AlternateContent") && depth < kMaxGroupDepth) {
      declare(name == "grpSp" ? element : chosenBranch(element), declared, depth + 1);
      continue;
    }
    pugi::xml_node ph = path(nonVisualProperties(element), "nvPr", "ph");
    if (!ph) continue;
    const char* index = attribute(ph, "idx");
    const char* type = attribute(ph, "type");
    const char* orient = attribute(ph, "orient");
    PlaceholderRole role{type ? type : "obj", orient && std::string_view(orient) == "vert"};
    declared.byIndex.try_emplace(index ? index : "0", role);
  }
}

}  // namespace

std::u16string textOf(pugi::xml_node txBody, const ShapeContext& context) {
  std::u16string text;
  bool first = true;
  for (pugi::xml_node paragraph = txBody.first_child(); paragraph;
       paragraph = paragraph.next_sibling()) {
    if (paragraph.type() != pugi::node_element || local(paragraph) != "p") continue;
    if (!first) text.push_back(u'\r');
    first = false;
    appendParagraphContent(text, paragraph, context, 0);
  }
  return text;
}

std::vector<Shape> readShapeTree(pugi::xml_node tree, const ShapeContext& context) {
  std::vector<Shape> shapes;
  readTree(tree, context, 1, shapes);
  return shapes;
}

InheritedPlaceholders declaredPlaceholders(pugi::xml_node tree) {
  InheritedPlaceholders declared;
  declare(tree, declared, 1);
  return declared;
}

}  // namespace plexidune::formats::pptx
