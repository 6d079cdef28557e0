// Collecting the batch: names from the command line and from lists, folders walked in name
// order, the acceptance test a drop makes, and the place of each document.
#include "convert/inputs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "formats/pptx/presentation_reader.h"
#include "platform/automation/create_object.h"
#include "platform/automation/member_path.h"
#include "platform/automation/text.h"

namespace plexidune::convert {

namespace fs = std::filesystem;
using namespace plexidune::automation;

namespace {

const char kSuffix[] = ".Plexidune.doc";

std::string reasonOf(const std::error_code& ec) { return ec.message(); }

// Names on the command line and in lists are the system's bytes, in whatever encoding the
// files were named: they travel losslessly, and are shown readably only in messages.
fs::path pathOf(const std::string& name) { return toPath(pathUtf16(name)); }
std::string nameOf(const fs::path& path) { return pathBytes(fromPath(path)); }

// Whether a relative name is already in its normal form: no empty, "." or ".." part (the
// form nearly every name in a batch has, and which needs no normalising).
bool plainRelative(const fs::path& p) {
#ifdef _WIN32
  (void)p;
  return false;  // two separators, drives: the library's own normalising is the safe way
#else
  const std::string_view name = p.native();
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = name.find('/', from);
    const std::string_view part = name.substr(from, slash - from);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    from = slash + 1;
  }
#endif
}

// The folders of a name as given that a document keeps under the output folder: those of
// a plain relative name; none for an absolute name or one that climbs out with "..".
fs::path keptFolders(const fs::path& given) {
  if (given.is_absolute() || given.has_root_name()) return {};
  if (plainRelative(given)) return given.parent_path();
  const fs::path normal = given.lexically_normal().parent_path();
  for (const auto& part : normal)
    if (part == "..") return {};
  return normal == "." ? fs::path{} : normal;
}

// Against the folder the program started in, asked for once: a batch names thousands.
fs::path absoluteOf(const fs::path& p) {
  if (p.is_absolute()) return p.lexically_normal();
  static const fs::path current = [] {
    std::error_code ec;
    fs::path c = fs::current_path(ec);
    return ec ? fs::path{} : c;
  }();
  std::error_code ec;
  // A name with a drive or a root of its own (Windows' "C:talk.ppt", "\\talk.ppt") is the
  // system's to resolve.
  const bool plain = !p.has_root_name() && !p.has_root_directory();
  if (plain && !current.empty() && plainRelative(p)) return current / p;
  fs::path a = plain && !current.empty() ? current / p : fs::absolute(p, ec);
  return ec ? p : a.lexically_normal();
}

struct Collector {
  const Options& options;
  fs::path outputDir;  // absolute, or empty
  Batch batch;

  void add(const std::string& name, const fs::path& path, const fs::path& keep) {
    Job job;
    job.name = name;
    job.presentation = absoluteOf(path);
    if (outputDir.empty()) {
      job.document = job.presentation;
      job.document += kSuffix;
    } else {
      fs::path name = job.presentation.filename();
      name += kSuffix;
      job.document = outputDir / keep / name;
      if (!keep.empty() && !plainRelative(keep)) job.document = job.document.lexically_normal();
      job.besideInput = false;
    }
    batch.jobs.push_back(std::move(job));
  }

  void refuse(const std::string& name, std::string why) {
    Job job;
    job.name = name;
    job.refusal = std::move(why);
    batch.jobs.push_back(std::move(job));
  }

  // Depth first, each folder's entries in the byte order of their names, so that the same
  // tree always gives the same batch. Symbolic links to folders are not followed (a link
  // back up would never end); links to files are taken like files.
  void walk(const fs::path& folder, const fs::path& below, const std::string& shown) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
      refuse(shown, "the folder cannot be read: " + reasonOf(ec));
      return;
    }
    std::vector<fs::directory_entry> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      entries.push_back(*it);
    }
    if (ec) {
      refuse(shown, "the folder cannot be read: " + reasonOf(ec));
      return;
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.path().filename() < b.path().filename();
    });
    for (const auto& e : entries) {
      const fs::path name = e.path().filename();
      const std::string childShown = nameOf(pathOf(shown) / name);
      std::error_code typeError;
      const bool link = e.is_symlink(typeError);
      if (!link && e.is_directory(typeError)) {
        walk(e.path(), below / name, childShown);
      } else if (e.is_regular_file(typeError) && isPresentationName(childShown)) {
        add(childShown, pathOf(childShown), below);
      }
    }
  }

  void operand(const std::string& name) {
    std::error_code ec;
    const fs::path path = pathOf(name);
    if (fs::is_directory(path, ec)) {
      if (!options.recursive) {
        refuse(name,
               "this is a folder: -r converts the presentations in it. It could not be read "
               "as a presentation. No document was written.");
        return;
      }
      walk(path, {}, name);
      return;
    }
    // Named presentations meet the acceptance test in their own run, where --trace shows it.
    add(name, path, keptFolders(path));
  }
};

}  // namespace

bool isPresentationName(const std::string& path) {
  ObjectRef fso = CreateObject(u"Scripting.FileSystemObject");
  std::u16string name = pathUtf16(path);
  const std::u16string extension =
      upperCase(call(fso, u"GetExtensionName", {byRef(name)}).toString());
  // PowerPoint 97-2003, and the PowerPoint 2007 and later family: presentations, shows and
  // templates, with and without macros.
  for (std::u16string_view known : {u"PPT", u"PPTX", u"PPTM", u"PPSX", u"PPSM", u"POTX", u"POTM"})
    if (extension == known) return true;
  return false;
}

bool isPresentationPackage(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  if (!in.read(head, 4) || std::string_view(head, 4) != std::string_view("PK\3\4", 4)) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > (std::streamoff{1} << 32)) return false;
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  return formats::pptx::isPresentationPackage(formats::Bytes(bytes.data(), bytes.size()));
}

std::vector<std::string> splitNameList(const std::string& text) {
  const char separator = text.find('\0') != std::string::npos ? '\0' : '\n';
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) names.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return names;
}

Batch collectJobs(const Options& options) {
  Collector c{options, {}, {}};
  if (!options.outputDir.empty()) c.outputDir = absoluteOf(pathOf(options.outputDir));
  for (const auto& name : options.operands) c.operand(name);
  for (const auto& list : options.filesFrom) {
    std::string text;
    if (list == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
      std::ifstream in(pathOf(list), std::ios::binary);
      if (!in) {
        c.batch.fatal = list + ": the list of names cannot be read";
        return std::move(c.batch);
      }
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const auto& name : splitNameList(text)) c.operand(name);
  }

  // Two presentations whose documents would take the same name: the later one is refused,
  // so that no document silently replaces another of the same batch.
  // (The documents' paths are in their normal form, so equal paths are equal strings.)
  std::unordered_map<fs::path::string_type, std::size_t> taken;
  for (std::size_t i = 0; i < c.batch.jobs.size(); ++i) {
    Job& job = c.batch.jobs[i];
    if (!job.refusal.empty()) continue;
    auto [at, fresh] = taken.emplace(job.document.native(), i);
    if (!fresh)
      job.refusal = "its document " + nameOf(job.document) + " would replace that of " +
                    c.batch.jobs[at->second].name;
  }
  return std::move(c.batch);
}

void makeDocumentFolders(Batch& batch) {
  std::map<fs::path, std::string> made;  // folder -> why it could not be made, or ""
  for (Job& job : batch.jobs) {
    if (!job.refusal.empty() || job.besideInput) continue;
    const fs::path folder = job.document.parent_path();
    auto at = made.find(folder);
    if (at == made.end()) {
      // Each folder that has to be made is remembered, so its entry is flushed too.
      std::vector<fs::path> missing;
      std::error_code ec;
      for (fs::path f = folder; !f.empty() && !fs::exists(f, ec); f = f.parent_path()) {
        missing.push_back(f);
        if (f == f.parent_path()) break;
      }
      fs::create_directories(folder, ec);
      std::string why;
      if (ec)
        why = "the folder " + nameOf(folder) + " cannot be made: " + reasonOf(ec);
      else if (!fs::is_directory(folder, ec))
        why = nameOf(folder) + " is not a folder";
      for (const auto& f : missing) batch.newFolders.push_back(f);
      at = made.emplace(folder, why).first;
    }
    if (!at->second.empty()) job.refusal = at->second;
  }
}

}  // namespace plexidune::convert
