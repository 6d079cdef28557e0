// The package starts with its media type, stored, so that the file says what it is at a
// fixed place; content, styles and properties follow, listed in the manifest. Runs of
// spaces are written as the format counts them (text:s), since a reader collapses them.
#include "formats/odt/odt_writer.h"

#include <cstdio>
#include <string>

#include "formats/common/utf8.h"
#include "formats/doc/date_time.h"
#include "formats/doc/table_layout.h"
#include "formats/markup/xml_writer.h"
#include "formats/package/zip_writer.h"

namespace plexidune::formats::odt {
namespace {

using doc::GridPosition;

constexpr char kMediaType[] = "application/vnd.oasis.opendocument.text";
constexpr char kVersion[] = "1.2";
constexpr char kSimSun[] = "\xE5\xAE\x8B\xE4\xBD\x93";

// The page of the Word 97-2003 writer, in twips.
constexpr int kPageWidth = 11906, kPageHeight = 16838;
constexpr int kSideMargin = 1800, kTopMargin = 1440;
constexpr int kHalfGap = 108;

std::string inches(int twips) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4fin", twips / 1440.0);
  return text;
}

const std::initializer_list<Attribute>& namespaces() {
  static const std::initializer_list<Attribute> all = {
      {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
      {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
      {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
      {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
      {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
      {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
      {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
      {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
      {"office:version", kVersion}};
  return all;
}

// A paragraph's content: tabs, line breaks and counted spaces as elements.
void appendContent(XmlWriter& out, std::u16string_view text) {
  std::u16string run;
  bool atStart = true;  // at the paragraph's start or just after an element
  std::size_t i = 0;
  auto flush = [&] {
    if (!run.empty()) out.text(run);
    run.clear();
  };
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\t' || c == u'\v') {
      flush();
      out.empty(c == u'\t' ? "text:tab" : "text:line-break");
      atStart = true;
      ++i;
      continue;
    }
    if (c == u' ') {
      std::size_t spaces = 0;
      while (i < text.size() && text[i] == u' ') ++spaces, ++i;
      if (!atStart) {
        run += u' ';
        --spaces;
      }
      if (spaces > 0) {
        flush();
        if (spaces == 1)
          out.empty("text:s");
        else
          out.empty("text:s", {{"text:c", std::to_string(spaces)}});
      }
      atStart = false;
      continue;
    }
    run += c;
    atStart = false;
    ++i;
  }
  flush();
}

void paragraph(XmlWriter& out, std::u16string_view text) {
  if (text.empty()) {
    out.empty("text:p", {{"text:style-name", "Standard"}});
    return;
  }
  out.start("text:p", {{"text:style-name", "Standard"}});
  appendContent(out, text);
  out.end("text:p");
}

class Content {
 public:
  void add(const doc::Document& document) {
    for (const doc::Block& block : document.blocks) {
      if (const auto* p = std::get_if<doc::Paragraph>(&block))
        paragraph(body_, p->text);
      else
        table(*std::get<Boxed<doc::Table>>(block));
    }
  }

  std::string finish() {
    XmlWriter w;
    w.declaration(false);
    w.start("office:document-content", namespaces());
    w.start("office:automatic-styles");
    w.start("style:style", {{"style:name", "Cell"}, {"style:family", "table-cell"}})
        .empty("style:table-cell-properties", {{"fo:padding-left", inches(kHalfGap)},
                                               {"fo:padding-right", inches(kHalfGap)},
                                               {"fo:padding-top", "0in"},
                                               {"fo:padding-bottom", "0in"},
                                               {"fo:border", "0.5pt solid #000000"}})
        .end("style:style");
    w.raw(styles_.str());
    w.end("office:automatic-styles");
    w.start("office:body").start("office:text");
    w.raw(body_.str());
    w.end("office:text").end("office:body").end("office:document-content");
    return w.take();
  }

 private:
  void table(const doc::Table& given) {
    const doc::TableLayout layout(given);
    if (layout.rows() == 0 || layout.columns() == 0) return;
    const std::string name = "Table" + std::to_string(++tables_);
    styles_.start("style:style", {{"style:name", name}, {"style:family", "table"}})
        .empty("style:table-properties",
               {{"style:width", inches(layout.lines().back())}, {"table:align", "left"}})
        .end("style:style");
    for (int c = 0; c < layout.columns(); ++c)
      styles_
          .start("style:style", {{"style:name", name + "." + std::to_string(c + 1)},
                                 {"style:family", "table-column"}})
          .empty("style:table-column-properties",
                 {{"style:column-width", inches(layout.columnWidth(c))}})
          .end("style:style");
    body_.start("table:table", {{"table:name", name}, {"table:style-name", name}});
    for (int c = 0; c < layout.columns(); ++c)
      body_.empty("table:table-column", {{"table:style-name", name + "." + std::to_string(c + 1)}});
    for (int r = 0; r < layout.rows(); ++r) {
      body_.start("table:table-row");
      for (int c = 0; c < layout.columns(); ++c) {
        const GridPosition& at = layout.at(r, c);
        if (at.kind == GridPosition::Kind::Covered) {
          body_.empty("table:covered-table-cell");
          continue;
        }
        if (at.kind == GridPosition::Kind::Empty) {
          body_.start("table:table-cell",
                      {{"table:style-name", "Cell"}, {"office:value-type", "string"}});
          paragraph(body_, {});
          body_.end("table:table-cell");
          continue;
        }
        const std::string columns = std::to_string(at.columns), rows = std::to_string(at.rows);
        body_.start("table:table-cell", {{"table:style-name", "Cell"},
                                         {"office:value-type", "string"},
                                         {"table:number-columns-spanned", columns},
                                         {"table:number-rows-spanned", rows}});
        const auto& paragraphs = layout.cell(at).paragraphs;
        if (paragraphs.empty()) paragraph(body_, {});
        for (const doc::Paragraph& p : paragraphs) paragraph(body_, p.text);
        body_.end("table:table-cell");
      }
      body_.end("table:table-row");
    }
    body_.end("table:table");
  }

  XmlWriter styles_;
  XmlWriter body_;
  int tables_ = 0;
};

std::string stylesPart() {
  XmlWriter w;
  w.declaration(false);
  w.start("office:document-styles", namespaces());
  w.start("office:font-face-decls");
  w.empty("style:font-face", {{"style:name", "Times New Roman"},
                              {"svg:font-family", "'Times New Roman'"},
                              {"style:font-family-generic", "roman"},
                              {"style:font-pitch", "variable"}});
  w.empty("style:font-face", {{"style:name", kSimSun},
                              {"svg:font-family", kSimSun},
                              {"style:font-family-generic", "system"},
                              {"style:font-pitch", "variable"}});
  w.end("office:font-face-decls");
  w.start("office:styles");
  w.start("style:default-style", {{"style:family", "paragraph"}})
      .empty("style:text-properties", {{"style:font-name", "Times New Roman"},
                                       {"fo:font-size", "12pt"},
                                       {"fo:language", "en"},
                                       {"fo:country", "US"},
                                       {"style:font-name-asian", kSimSun},
                                       {"style:font-size-asian", "12pt"},
                                       {"style:language-asian", "zh"},
                                       {"style:country-asian", "CN"},
                                       {"style:font-name-complex", "Times New Roman"},
                                       {"style:font-size-complex", "12pt"}})
      .end("style:default-style");
  w.empty("style:style",
          {{"style:name", "Standard"}, {"style:family", "paragraph"}, {"style:class", "text"}});
  w.end("office:styles");
  w.start("office:automatic-styles")
      .start("style:page-layout", {{"style:name", "Page"}})
      .empty("style:page-layout-properties", {{"fo:page-width", inches(kPageWidth)},
                                              {"fo:page-height", inches(kPageHeight)},
                                              {"style:print-orientation", "portrait"},
                                              {"fo:margin-top", inches(kTopMargin)},
                                              {"fo:margin-bottom", inches(kTopMargin)},
                                              {"fo:margin-left", inches(kSideMargin)},
                                              {"fo:margin-right", inches(kSideMargin)}})
      .end("style:page-layout")
      .end("office:automatic-styles");
  w.start("office:master-styles")
      .empty("style:master-page", {{"style:name", "Standard"}, {"style:page-layout-name", "Page"}})
      .end("office:master-styles");
  w.end("office:document-styles");
  return w.take();
}

std::string metaPart(const doc::DocumentInfo& info) {
  XmlWriter w;
  w.declaration(false);
  w.start("office:document-meta", namespaces()).start("office:meta");
  if (!info.application.empty())
    w.start("meta:generator").text(info.application).end("meta:generator");
  if (!info.title.empty()) w.start("dc:title").text(info.title).end("dc:title");
  if (!info.author.empty()) {
    w.start("meta:initial-creator").text(info.author).end("meta:initial-creator");
    w.start("dc:creator").text(info.author).end("dc:creator");
  }
  if (const std::string when = doc::isoDateTime(info.createdFiletime); !when.empty()) {
    w.start("meta:creation-date").text(when).end("meta:creation-date");
    w.start("dc:date").text(when).end("dc:date");
  }
  w.start("meta:editing-cycles").text(std::string_view("1")).end("meta:editing-cycles");
  w.end("office:meta").end("office:document-meta");
  return w.take();
}

std::string manifest() {
  XmlWriter w;
  w.declaration(false);
  w.start("manifest:manifest",
          {{"xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"},
           {"manifest:version", kVersion}});
  w.empty("manifest:file-entry", {{"manifest:full-path", "/"},
                                  {"manifest:version", kVersion},
                                  {"manifest:media-type", kMediaType}});
  for (const char* part : {"content.xml", "styles.xml", "meta.xml"})
    w.empty("manifest:file-entry",
            {{"manifest:full-path", part}, {"manifest:media-type", "text/xml"}});
  w.end("manifest:manifest");
  return w.take();
}

}  // namespace

Result<std::vector<std::byte>> writeOdt(const doc::Document& document,
                                        const doc::DocumentInfo& info) {
  Content content;
  content.add(document);
  std::vector<package::Part> parts;
  parts.push_back({"mimetype", kMediaType, false});
  parts.push_back({"content.xml", content.finish()});
  parts.push_back({"styles.xml", stylesPart()});
  parts.push_back({"meta.xml", metaPart(info)});
  parts.push_back({"META-INF/manifest.xml", manifest()});
  return package::writeZip(parts, package::zipTime(info.createdFiletime));
}

}  // namespace plexidune::formats::odt
