// Each reader runs in a scratch directory of its own (LibreOffice with its own profile),
// so tests can run in parallel.
#include "independent_readers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace plexidune::formats::doc::testing {
namespace fs = std::filesystem;
namespace {

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

struct CommandResult {
  int status = -1;
  std::string output;
};

CommandResult run(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 65536> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool executable(const char* path) { return access(path, X_OK) == 0; }

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh directory under /tmp that is removed when the reader is done.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("plexidune-reader-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

ReaderOutput libreOffice(const fs::path& document, const std::string& filter,
                         const std::string& extension) {
  if (!executable("/usr/bin/soffice")) return {"LibreOffice (soffice) is not installed", {}, {}};
  ScratchDirectory scratch;
  const fs::path out = scratch.path() / "out";
  const std::string command = "timeout 600 /usr/bin/soffice -env:UserInstallation=file://" +
                              (scratch.path() / "profile").string() +
                              " --headless --norestore --convert-to " + quote(filter) +
                              " --outdir " + quote(out.string()) + " " + quote(document.string());
  CommandResult r = run(command);
  const fs::path converted = out / (document.stem().string() + extension);
  if (!fs::exists(converted))
    return {std::nullopt,
            "soffice produced no " + extension + " (exit " + std::to_string(r.status) + ")",
            {}};
  return {std::nullopt, {}, slurp(converted)};
}

}  // namespace

std::string readerName(Reader reader) {
  switch (reader) {
    case Reader::LibreOfficeText:
      return "LibreOfficeText";
    case Reader::LibreOfficeHtml:
      return "LibreOfficeHtml";
    case Reader::LibreOfficeFlatXml:
      return "LibreOfficeFlatXml";
    case Reader::Catdoc:
      return "catdoc";
    case Reader::WvText:
      return "wvText";
    case Reader::PoiHwpf:
      return "PoiHwpf";
  }
  return "?";
}

ReaderOutput readWith(Reader reader, const fs::path& document) {
  switch (reader) {
    case Reader::LibreOfficeText:
      return libreOffice(document, "txt:Text (encoded):UTF8", ".txt");
    case Reader::LibreOfficeHtml:
      return libreOffice(document, "html", ".html");
    case Reader::LibreOfficeFlatXml:
      return libreOffice(document, "fodt", ".fodt");
    case Reader::Catdoc: {
      if (!executable("/usr/bin/catdoc")) return {"catdoc is not installed", {}, {}};
      CommandResult r = run("timeout 300 /usr/bin/catdoc -d utf-8 " + quote(document.string()));
      if (r.status != 0)
        return {std::nullopt, "catdoc exited with " + std::to_string(r.status), {}};
      return {std::nullopt, {}, r.output};
    }
    case Reader::WvText: {
      if (!executable("/usr/bin/wvText")) return {"wvText (wv) is not installed", {}, {}};
      ScratchDirectory scratch;
      const fs::path out = scratch.path() / "out.txt";
      CommandResult r =
          run("cd " + quote(scratch.path().string()) + " && timeout 300 /usr/bin/wvText " +
              quote(document.string()) + " " + quote(out.string()));
      if (!fs::exists(out))
        return {std::nullopt, "wvText wrote nothing (exit " + std::to_string(r.status) + ")", {}};
      return {std::nullopt, {}, slurp(out)};
    }
    case Reader::PoiHwpf: {
      const char* jars[] = {"/usr/share/java/poi.jar", "/usr/share/java/poi-scratchpad.jar",
                            "/usr/share/java/commons-collections4.jar"};
      if (!executable("/usr/bin/java")) return {"java is not installed", {}, {}};
      std::string classpath;
      for (const char* jar : jars) {
        if (!fs::exists(jar)) return {std::string(jar) + " is missing (Apache POI)", {}, {}};
        classpath += (classpath.empty() ? "" : ":") + std::string(jar);
      }
      const std::string program = std::string(PLEXIDUNE_TEST_DATA_DIR) + "/doc/HwpfParagraphs.java";
      CommandResult r = run("timeout 600 /usr/bin/java -cp " + quote(classpath) + " " +
                            quote(program) + " " + quote(document.string()));
      if (r.status != 0)
        return {std::nullopt, "POI HWPF exited with " + std::to_string(r.status), r.output};
      return {std::nullopt, {}, r.output};
    }
  }
  return {"unknown reader", {}, {}};
}

std::u16string fromUtf8(const std::string& bytes) {
  std::u16string out;
  std::size_t i = 0;
  auto continuation = [&](std::size_t at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    char32_t c;
    std::size_t length;
    if (b < 0x80) {
      c = b, length = 1;
    } else if ((b & 0xE0) == 0xC0 && continuation(i + 1)) {
      c = (b & 0x1F) << 6 | (bytes[i + 1] & 0x3F), length = 2;
    } else if ((b & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
      c = (b & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F), length = 3;
    } else if ((b & 0xF8) == 0xF0 && continuation(i + 1) && continuation(i + 2) &&
               continuation(i + 3)) {
      c = (b & 0x07) << 18 | (bytes[i + 1] & 0x3F) << 12 | (bytes[i + 2] & 0x3F) << 6 |
          (bytes[i + 3] & 0x3F);
      length = 4;
    } else {
      ++i;  // not UTF-8: dropped
      continue;
    }
    i += length;
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string toUtf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace plexidune::formats::doc::testing
