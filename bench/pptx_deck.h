// What the 2007+ benchmarks share: the corpus's decks loaded into memory, a generated deck
// of any number of slides, and inflating named parts with libzip alone.
#pragma once

#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace plexidune::bench {

inline std::vector<std::byte> loadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> out(bytes.size());
  if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

// Every deck of the corpus's pptx/ folder, beside its ppt/ one.
inline std::vector<std::vector<std::byte>> corpusDecks(const char* pptCorpus) {
  std::vector<std::filesystem::path> paths;
  const auto folder = std::filesystem::path(pptCorpus).parent_path() / "pptx";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::vector<std::vector<std::byte>> decks;
  for (const auto& path : paths) decks.push_back(loadFile(path));
  return decks;
}

// Inflates the named parts of a package as the reader would, with nothing else done: the
// floor under the reader's time. Returns the bytes inflated.
inline std::size_t inflateParts(const std::vector<std::byte>& package,
                                const std::vector<std::string>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    zip_source_free(source);
    return 0;
  }
  std::size_t total = 0;
  std::string buffer;
  for (const std::string& part : parts) {
    zip_stat_t stat;
    if (zip_stat(archive, part.c_str() + 1, ZIP_FL_NOCASE, &stat) != 0) continue;
    buffer.resize(stat.size);
    zip_file_t* file = zip_fopen_index(archive, stat.index, 0);
    if (!file) continue;
    zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    zip_fclose(file);
    if (n > 0) total += static_cast<std::size_t>(n);
  }
  zip_discard(archive);
  return total;
}

// A deck of `slides` slides, each with a title, a body of three paragraphs and notes, on
// one layout and master, as PowerPoint would save it.
inline std::vector<std::byte> generatedDeck(int slides) {
  const std::string ns =
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
  const std::string relsNs =
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
  const std::string typeBase =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  auto sp = [](int id, const std::string& ph, const std::string& body) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) +
           "\" name=\"s\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr>" + ph +
           "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>" + body +
           "</p:txBody></p:sp>";
  };
  auto para = [](const std::string& text) {
    return "<a:p><a:r><a:rPr lang=\"en-US\" dirty=\"0\"/><a:t>" + text + "</a:t></a:r></a:p>";
  };
  auto page = [&](const std::string& root, const std::string& shapes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:" + root + " " + ns +
           "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
           "</p:nvGrpSpPr><p:grpSpPr/>" +
           shapes + "</p:spTree></p:cSld></p:" + root + ">";
  };
  std::vector<std::pair<std::string, std::string>> parts;
  parts.emplace_back(
      "[Content_Types].xml",
      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
      "package/2006/content-types\"><Default Extension=\"xml\" "
      "ContentType=\"application/xml\"/><Override PartName=\"/ppt/presentation.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml."
      "presentation.main+xml\"/></Types>");
  parts.emplace_back("_rels/.rels", "<?xml version=\"1.0\"?><Relationships " + relsNs +
                                        "><Relationship Id=\"rId1\" Type=\"" + typeBase +
                                        "officeDocument\" Target=\"ppt/presentation.xml\"/>"
                                        "</Relationships>");
  std::string list, rels;
  for (int i = 1; i <= slides; ++i) {
    list +=
        "<p:sldId id=\"" + std::to_string(255 + i) + "\" r:id=\"rId" + std::to_string(i) + "\"/>";
    rels += "<Relationship Id=\"rId" + std::to_string(i) + "\" Type=\"" + typeBase +
            "slide\" Target=\"slides/slide" + std::to_string(i) + ".xml\"/>";
  }
  parts.emplace_back("ppt/presentation.xml", "<?xml version=\"1.0\"?><p:presentation " + ns +
                                                 "><p:sldIdLst>" + list +
                                                 "</p:sldIdLst></p:presentation>");
  parts.emplace_back(
      "ppt/_rels/presentation.xml.rels",
      "<?xml version=\"1.0\"?><Relationships " + relsNs + ">" + rels + "</Relationships>");
  parts.emplace_back("ppt/slideMasters/slideMaster1.xml",
                     page("sldMaster", sp(2, "<p:ph type=\"title\"/>", para("Master title")) +
                                           sp(3, "<p:ph type=\"body\" idx=\"1\"/>", para("Body"))));
  parts.emplace_back("ppt/slideLayouts/slideLayout1.xml",
                     page("sldLayout", sp(2, "<p:ph type=\"title\"/>", para("Layout title")) +
                                           sp(3, "<p:ph idx=\"1\"/>", para("Body"))));
  parts.emplace_back(
      "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
      "<?xml version=\"1.0\"?><Relationships " + relsNs + "><Relationship Id=\"rId1\" Type=\"" +
          typeBase + "slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/></Relationships>");
  for (int i = 1; i <= slides; ++i) {
    const std::string n = std::to_string(i);
    parts.emplace_back("ppt/slides/slide" + n + ".xml",
                       page("sld", sp(2, "<p:ph type=\"title\"/>", para("Slide " + n)) +
                                       sp(3, "<p:ph idx=\"1\"/>",
                                          para("First point of slide " + n) +
                                              para("Second point, somewhat longer, of slide " + n) +
                                              para("Third point"))));
    parts.emplace_back("ppt/slides/_rels/slide" + n + ".xml.rels",
                       "<?xml version=\"1.0\"?><Relationships " + relsNs +
                           "><Relationship Id=\"rId1\" Type=\"" + typeBase +
                           "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
                           "<Relationship Id=\"rId2\" Type=\"" +
                           typeBase + "notesSlide\" Target=\"../notesSlides/notesSlide" + n +
                           ".xml\"/></Relationships>");
    parts.emplace_back(
        "ppt/notesSlides/notesSlide" + n + ".xml",
        page("notes", sp(2, "<p:ph type=\"sldImg\"/>", "") +
                          sp(3, "<p:ph type=\"body\" idx=\"1\"/>", para("Notes of slide " + n))));
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : parts) {
    zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), data, 0);
  }
  zip_close(archive);
  zip_stat_t stat;
  zip_source_stat(buffer, &stat);
  std::vector<std::byte> out(stat.size);
  zip_source_open(buffer);
  zip_source_read(buffer, out.data(), out.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

}  // namespace plexidune::bench
