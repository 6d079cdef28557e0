// Packages made in memory for the reader's tests: a zip archive of the named parts, written
// by libzip, and the smallest deck of PowerPoint's parts around a test's slides.
#pragma once

#include <zip.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plexidune::testing {

struct Entry {
  std::string name;
  std::string bytes;
  bool stored = false;  // not deflated
};

inline std::vector<std::byte> zipOf(const std::vector<Entry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open_from_source");
  for (const Entry& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add " + entry.name);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
  std::vector<std::byte> out;
  zip_stat_t stat;
  zip_source_stat(buffer, &stat);
  out.resize(stat.size);
  zip_source_open(buffer);
  zip_source_read(buffer, out.data(), out.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

inline const char* kPresentationNamespaces =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

inline std::string relationshipsOf(const std::vector<std::pair<std::string, std::string>>& list) {
  // (type's last word or whole URI, target); ids are rId1, rId2, ...
  std::string xml =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  int id = 1;
  for (const auto& [type, target] : list) {
    const std::string uri =
        type.find("://") != std::string::npos
            ? type
            : "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type;
    xml += "<Relationship Id=\"rId" + std::to_string(id++) + "\" Type=\"" + uri + "\" Target=\"" +
           target + "\"/>";
  }
  return xml + "</Relationships>";
}

// A slide's XML around the shapes of its tree.
inline std::string slideXml(const std::string& shapes, const std::string& attributes = {},
                            const std::string& root = "sld") {
  return "<?xml version=\"1.0\"?><p:" + root + " " + kPresentationNamespaces + attributes +
         "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
         "</p:nvGrpSpPr><p:grpSpPr/>" +
         shapes + "</p:spTree></p:cSld></p:" + root + ">";
}

inline std::string textShape(int id, const std::string& paragraphs,
                             const std::string& placeholder = {}) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) +
         "\" name=\"s\"/><p:cNvSpPr/><p:nvPr>" + placeholder +
         "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>" + paragraphs + "</p:txBody></p:sp>";
}

inline std::string paragraph(const std::string& text) {
  return "<a:p><a:r><a:t>" + text + "</a:t></a:r></a:p>";
}

// A deck: the package's parts around the given slides (slide i is ppt/slides/slideI.xml,
// all on one layout and master); `extra` parts are added as they are.
struct Deck {
  std::vector<std::string> slides;
  std::string layout = slideXml("", "", "sldLayout");
  std::string master = slideXml("", "", "sldMaster");
  std::vector<Entry> extra;
  // More relationships of each slide (index), beyond its layout.
  std::vector<std::vector<std::pair<std::string, std::string>>> slideRelationships;
  std::vector<std::pair<std::string, std::string>> presentationRelationships;
  std::string mainContentType =
      "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";

  std::vector<Entry> entries() const {
    std::vector<Entry> out;
    out.push_back({"[Content_Types].xml",
                   "<?xml version=\"1.0\"?><Types "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Default Extension=\"rels\" "
                   "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"" +
                       mainContentType + "\"/></Types>"});
    out.push_back({"_rels/.rels", relationshipsOf({{"officeDocument", "ppt/presentation.xml"}})});
    std::string list;
    std::vector<std::pair<std::string, std::string>> rels;
    for (std::size_t i = 0; i < slides.size(); ++i) {
      rels.emplace_back("slide", "slides/slide" + std::to_string(i + 1) + ".xml");
      list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId" + std::to_string(i + 1) +
              "\"/>";
    }
    for (const auto& r : presentationRelationships) rels.push_back(r);
    out.push_back({"ppt/presentation.xml", "<?xml version=\"1.0\"?><p:presentation " +
                                               std::string(kPresentationNamespaces) +
                                               "><p:sldIdLst>" + list +
                                               "</p:sldIdLst></p:presentation>"});
    out.push_back({"ppt/_rels/presentation.xml.rels", relationshipsOf(rels)});
    for (std::size_t i = 0; i < slides.size(); ++i) {
      const std::string name = "slide" + std::to_string(i + 1) + ".xml";
      out.push_back({"ppt/slides/" + name, slides[i]});
      std::vector<std::pair<std::string, std::string>> own = {
          {"slideLayout", "../slideLayouts/slideLayout1.xml"}};
      if (i < slideRelationships.size())
        for (const auto& r : slideRelationships[i]) own.push_back(r);
      out.push_back({"ppt/slides/_rels/" + name + ".rels", relationshipsOf(own)});
    }
    out.push_back({"ppt/slideLayouts/slideLayout1.xml", layout});
    out.push_back({"ppt/slideLayouts/_rels/slideLayout1.xml.rels",
                   relationshipsOf({{"slideMaster", "../slideMasters/slideMaster1.xml"}})});
    out.push_back({"ppt/slideMasters/slideMaster1.xml", master});
    for (const auto& e : extra) out.push_back(e);
    return out;
  }
  std::vector<std::byte> bytes() const { return zipOf(entries()); }
};

}  // namespace plexidune::testing
