// The package holds the main document, its styles, settings and fonts, and the core and
// application properties, tied together by their relationships. Text is split into runs
// where it changes between East Asian and other characters, East Asian runs hinted as the
// Word 97-2003 writer marks them, so that Word gives each the same font.
#include "formats/docx/docx_writer.h"

#include <string>

#include "formats/common/utf8.h"
#include "formats/doc/date_time.h"
#include "formats/doc/document_text.h"
#include "formats/doc/east_asian_text.h"
#include "formats/doc/table_layout.h"
#include "formats/markup/xml_writer.h"
#include "formats/package/zip_writer.h"

namespace plexidune::formats::docx {
namespace {

using doc::GridPosition;

constexpr char kMain[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr char kRelationships[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kPackageRelationships[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// The page of the Word 97-2003 writer: A4, 3.17 cm at the sides, 2.54 cm at top and bottom.
constexpr int kPageWidth = 11906, kPageHeight = 16838;
constexpr int kSideMargin = 1800, kTopMargin = 1440;
constexpr int kHeaderDistance = 851, kFooterDistance = 992;
static_assert(kPageWidth - 2 * kSideMargin == doc::kTextWidth);
constexpr int kHalfGap = 108;  // each cell's padding left and right

std::string number(long long n) { return std::to_string(n); }

class Body {
 public:
  void paragraph(std::u16string_view text) {
    out_.start("w:p");
    runs(text);
    out_.end("w:p");
  }

  void table(const doc::Table& given) {
    const doc::TableLayout layout(given);
    if (layout.rows() == 0 || layout.columns() == 0) return;
    const std::string total = number(layout.lines().back());
    out_.start("w:tbl").start("w:tblPr");
    out_.empty("w:tblW", {{"w:w", total}, {"w:type", "dxa"}});
    out_.start("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"})
      out_.empty(side, {{"w:val", "single"}, {"w:sz", "4"}, {"w:space", "0"}, {"w:color", "auto"}});
    out_.end("w:tblBorders");
    out_.empty("w:tblLayout", {{"w:type", "fixed"}});
    out_.end("w:tblPr").start("w:tblGrid");
    for (int c = 0; c < layout.columns(); ++c)
      out_.empty("w:gridCol", {{"w:w", number(layout.columnWidth(c))}});
    out_.end("w:tblGrid");
    for (int r = 0; r < layout.rows(); ++r) {
      out_.start("w:tr");
      for (int c = 0; c < layout.columns(); ++c) {
        if (layout.coveredFromLeft(r, c)) continue;
        const GridPosition& at = layout.at(r, c);
        // A position continued from the row above is the first column of a cell whose first
        // position lies above it: it has that cell's width and merge.
        const GridPosition& owner =
            at.kind == GridPosition::Kind::Covered ? anchorOf(layout, at) : at;
        const int columns = owner.kind == GridPosition::Kind::Anchor ? owner.columns : 1;
        out_.start("w:tc").start("w:tcPr");
        out_.empty("w:tcW", {{"w:w", number(layout.lines()[c + columns] - layout.lines()[c])},
                             {"w:type", "dxa"}});
        if (columns > 1) out_.empty("w:gridSpan", {{"w:val", number(columns)}});
        if (owner.kind == GridPosition::Kind::Anchor && owner.rows > 1) {
          if (at.kind == GridPosition::Kind::Anchor)
            out_.empty("w:vMerge", {{"w:val", "restart"}});
          else
            out_.empty("w:vMerge");
        }
        out_.end("w:tcPr");
        if (at.kind == GridPosition::Kind::Anchor && !layout.cell(at).paragraphs.empty()) {
          for (const doc::Paragraph& p : layout.cell(at).paragraphs) paragraph(p.text);
        } else {
          out_.empty("w:p");
        }
        out_.end("w:tc");
      }
      out_.end("w:tr");
    }
    out_.end("w:tbl");
  }

  std::string finish() {
    out_.start("w:sectPr");
    out_.empty("w:pgSz", {{"w:w", number(kPageWidth)}, {"w:h", number(kPageHeight)}});
    out_.empty("w:pgMar", {{"w:top", number(kTopMargin)},
                           {"w:right", number(kSideMargin)},
                           {"w:bottom", number(kTopMargin)},
                           {"w:left", number(kSideMargin)},
                           {"w:header", number(kHeaderDistance)},
                           {"w:footer", number(kFooterDistance)},
                           {"w:gutter", "0"}});
    out_.empty("w:cols", {{"w:space", "720"}});
    out_.end("w:sectPr").end("w:body").end("w:document");
    return out_.take();
  }

  Body() {
    out_.declaration();
    out_.start("w:document", {{"xmlns:w", kMain}, {"xmlns:r", kRelationships}}).start("w:body");
  }

 private:
  static const GridPosition& anchorOf(const doc::TableLayout& layout, const GridPosition& at) {
    const doc::TableCell& cell = layout.cell(at);
    return layout.at(cell.row, cell.column);
  }

  // Runs split where the text changes between East Asian and other characters; spaces and
  // marks stay in the run they are in.
  void runs(std::u16string_view text) {
    std::u16string run;
    bool eastAsian = false;
    auto flush = [&] {
      if (run.empty()) return;
      out_.start("w:r");
      if (eastAsian) out_.start("w:rPr").empty("w:rFonts", {{"w:hint", "eastAsia"}}).end("w:rPr");
      std::size_t from = 0;
      for (std::size_t i = 0; i <= run.size(); ++i) {
        if (i < run.size() && run[i] != u'\t' && run[i] != u'\v') continue;
        if (i > from)
          out_.start("w:t", {{"xml:space", "preserve"}})
              .text(std::u16string_view(run).substr(from, i - from))
              .end("w:t");
        if (i < run.size()) out_.empty(run[i] == u'\t' ? "w:tab" : "w:br");
        from = i + 1;
      }
      out_.end("w:r");
      run.clear();
    };
    forEachCharacter(text, [&](char32_t c) {
      if (c > 0x20 && doc::isEastAsian(c) != eastAsian) {
        flush();
        eastAsian = !eastAsian;
      }
      appendUtf16(run, c);
    });
    flush();
  }

  XmlWriter out_;
};

std::string mainDocument(const doc::Document& document) {
  Body body;
  bool endsInParagraph = false;
  for (const doc::Block& block : document.blocks) {
    if (const auto* p = std::get_if<doc::Paragraph>(&block)) {
      body.paragraph(p->text);
      endsInParagraph = true;
    } else {
      body.table(*std::get<Boxed<doc::Table>>(block));
      endsInParagraph = false;
    }
  }
  // Word's body always ends in a paragraph outside any table.
  if (!endsInParagraph) body.paragraph({});
  return body.finish();
}

std::string styles() {
  XmlWriter w;
  w.declaration();
  w.start("w:styles", {{"xmlns:w", kMain}});
  w.start("w:docDefaults").start("w:rPrDefault").start("w:rPr");
  w.empty("w:rFonts", {{"w:ascii", "Times New Roman"},
                       {"w:eastAsia", "\xE5\xAE\x8B\xE4\xBD\x93"},  // SimSun's own name
                       {"w:hAnsi", "Times New Roman"},
                       {"w:cs", "Times New Roman"}});
  w.empty("w:sz", {{"w:val", "24"}}).empty("w:szCs", {{"w:val", "24"}});
  w.empty("w:lang", {{"w:val", "en-US"}, {"w:eastAsia", "zh-CN"}, {"w:bidi", "ar-SA"}});
  w.end("w:rPr").end("w:rPrDefault").start("w:pPrDefault").end("w:pPrDefault");
  w.end("w:docDefaults");
  w.start("w:style", {{"w:type", "paragraph"}, {"w:default", "1"}, {"w:styleId", "Normal"}})
      .empty("w:name", {{"w:val", "Normal"}})
      .empty("w:qFormat")
      .end("w:style");
  w.start("w:style",
          {{"w:type", "character"}, {"w:default", "1"}, {"w:styleId", "DefaultParagraphFont"}})
      .empty("w:name", {{"w:val", "Default Paragraph Font"}})
      .empty("w:semiHidden")
      .end("w:style");
  w.start("w:style", {{"w:type", "table"}, {"w:default", "1"}, {"w:styleId", "TableNormal"}})
      .empty("w:name", {{"w:val", "Normal Table"}})
      .empty("w:semiHidden")
      .start("w:tblPr")
      .empty("w:tblInd", {{"w:w", "0"}, {"w:type", "dxa"}})
      .start("w:tblCellMar")
      .empty("w:top", {{"w:w", "0"}, {"w:type", "dxa"}})
      .empty("w:left", {{"w:w", number(kHalfGap)}, {"w:type", "dxa"}})
      .empty("w:bottom", {{"w:w", "0"}, {"w:type", "dxa"}})
      .empty("w:right", {{"w:w", number(kHalfGap)}, {"w:type", "dxa"}})
      .end("w:tblCellMar")
      .end("w:tblPr")
      .end("w:style");
  w.end("w:styles");
  return w.take();
}

std::string settings() {
  XmlWriter w;
  w.declaration();
  w.start("w:settings", {{"xmlns:w", kMain}});
  // As the .doc's settings: the page view at 100 %, a tab stop every half inch.
  w.empty("w:view", {{"w:val", "print"}});
  w.empty("w:zoom", {{"w:percent", "100"}});
  w.empty("w:defaultTabStop", {{"w:val", "720"}});
  w.end("w:settings");
  return w.take();
}

std::string fontTable() {
  XmlWriter w;
  w.declaration();
  w.start("w:fonts", {{"xmlns:w", kMain}});
  w.start("w:font", {{"w:name", "Times New Roman"}})
      .empty("w:panose1", {{"w:val", "02020603050405020304"}})
      .empty("w:charset", {{"w:val", "00"}})
      .empty("w:family", {{"w:val", "roman"}})
      .empty("w:pitch", {{"w:val", "variable"}})
      .end("w:font");
  w.start("w:font", {{"w:name", "\xE5\xAE\x8B\xE4\xBD\x93"}})
      .empty("w:altName", {{"w:val", "SimSun"}})
      .empty("w:panose1", {{"w:val", "02010600030101010101"}})
      .empty("w:charset", {{"w:val", "86"}})
      .empty("w:family", {{"w:val", "auto"}})
      .empty("w:pitch", {{"w:val", "variable"}})
      .end("w:font");
  w.end("w:fonts");
  return w.take();
}

std::string relationships(std::initializer_list<std::pair<const char*, const char*>> targets) {
  XmlWriter w;
  w.declaration();
  w.start("Relationships", {{"xmlns", kPackageRelationships}});
  int id = 1;
  for (const auto& [type, target] : targets)
    w.empty("Relationship", {{"Id", "rId" + number(id++)}, {"Type", type}, {"Target", target}});
  w.end("Relationships");
  return w.take();
}

std::string contentTypes() {
  XmlWriter w;
  w.declaration();
  w.start("Types", {{"xmlns", "http://schemas.openxmlformats.org/package/2006/content-types"}});
  w.empty("Default", {{"Extension", "rels"},
                      {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
  w.empty("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
  const std::pair<const char*, const char*> parts[] = {
      {"/word/document.xml",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"},
      {"/word/styles.xml",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"},
      {"/word/settings.xml",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"},
      {"/word/fontTable.xml",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml"},
      {"/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"},
      {"/docProps/app.xml",
       "application/vnd.openxmlformats-officedocument.extended-properties+xml"},
  };
  for (const auto& [part, type] : parts)
    w.empty("Override", {{"PartName", part}, {"ContentType", type}});
  w.end("Types");
  return w.take();
}

// The properties the Word 97-2003 writer keeps in its summary information.
std::string coreProperties(const doc::DocumentInfo& info) {
  XmlWriter w;
  w.declaration();
  w.start("cp:coreProperties",
          {{"xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
           {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
           {"xmlns:dcterms", "http://purl.org/dc/terms/"},
           {"xmlns:dcmitype", "http://purl.org/dc/dcmitype/"},
           {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}});
  if (!info.title.empty()) w.start("dc:title").text(info.title).end("dc:title");
  if (!info.author.empty()) {
    w.start("dc:creator").text(info.author).end("dc:creator");
    w.start("cp:lastModifiedBy").text(info.author).end("cp:lastModifiedBy");
  }
  w.start("cp:revision").text(std::string_view("1")).end("cp:revision");
  if (const std::string when = doc::isoDateTime(info.createdFiletime); !when.empty()) {
    w.start("dcterms:created", {{"xsi:type", "dcterms:W3CDTF"}}).text(when).end("dcterms:created");
    w.start("dcterms:modified", {{"xsi:type", "dcterms:W3CDTF"}})
        .text(when)
        .end("dcterms:modified");
  }
  w.end("cp:coreProperties");
  return w.take();
}

std::string appProperties(const doc::DocumentInfo& info) {
  XmlWriter w;
  w.declaration();
  w.start("Properties",
          {{"xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
           {"xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"}});
  if (!info.application.empty()) w.start("Application").text(info.application).end("Application");
  w.start("DocSecurity").text(std::string_view("0")).end("DocSecurity");
  w.end("Properties");
  return w.take();
}

}  // namespace

Result<std::vector<std::byte>> writeDocx(const doc::Document& document,
                                         const doc::DocumentInfo& info) {
  const char* officeDocument =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
  std::vector<package::Part> parts;
  parts.push_back({"[Content_Types].xml", contentTypes()});
  parts.push_back(
      {"_rels/.rels",
       relationships({{officeDocument, "word/document.xml"},
                      {"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                       "core-properties",
                       "docProps/core.xml"},
                      {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                       "extended-properties",
                       "docProps/app.xml"}})});
  parts.push_back({"word/document.xml", mainDocument(document)});
  parts.push_back(
      {"word/_rels/document.xml.rels",
       relationships(
           {{"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
             "styles.xml"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings",
             "settings.xml"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable",
             "fontTable.xml"}})});
  parts.push_back({"word/styles.xml", styles()});
  parts.push_back({"word/settings.xml", settings()});
  parts.push_back({"word/fontTable.xml", fontTable()});
  parts.push_back({"docProps/core.xml", coreProperties(info)});
  parts.push_back({"docProps/app.xml", appProperties(info)});
  return package::writeZip(parts, package::zipTime(info.createdFiletime));
}

}  // namespace plexidune::formats::docx
