// Collecting the batch: names from the command line and from lists, folders walked in name
// order, the acceptance test a drop makes, and the place of each document.
#include "convert/inputs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "conversion/document_name.h"
#include "convert/output_format.h"
#include "convert/entry_kind.h"
#include "convert/name_list.h"
#include "convert/wildcards.h"
#include "formats/pptx/presentation_reader.h"
#include "platform/automation/create_object.h"
#include "platform/automation/member_path.h"
#include "platform/automation/text.h"
#include "platform/translation/translated.h"

namespace plexidune::convert {

namespace fs = std::filesystem;
using namespace plexidune::automation;
using translation::filled;
using translation::tr;

namespace {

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
#ifdef _WIN32
  // UNC names, \\?\ names and device-like names (CON.ppt) by the system's rules.
  std::error_code failed;
  const fs::path system = absolutePath(p, failed);
  if (!failed) return system;
#endif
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
    const std::u16string extension =
        documentFormat(options.to).value_or(conversion::DocumentFormat{}).extension;
    if (outputDir.empty()) {
      job.document = toPath(conversion::documentNameFor(fromPath(job.presentation), extension));
    } else {
      const fs::path name =
          toPath(conversion::documentNameFor(fromPath(job.presentation.filename()), extension));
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
  // tree always gives the same batch. Symbolic links are passed over: a link is another's
  // to plant, and may lead to a file the walk's owner may read but the folder's users may
  // not. With -L a link is followed when what it leads to lies inside the walked tree (a
  // folder once only, so that a link back up ends).
  void walk(const fs::path& folder, const fs::path& below, const std::string& shown) {
    if (options.followLinks) {
      std::error_code ec;
      const fs::path real = fs::canonical(folder, ec);
      if (ec) {
        refuse(shown, filled(tr("the folder cannot be read: %s"), {reasonOf(ec)}));
        return;
      }
      if (walkRoot.empty()) walkRoot = real;
      if (!visited.insert(real).second) return;
    }
    std::error_code ec;
    std::vector<fs::directory_entry> entries = folderEntries(folder, ec);
    if (ec) {
      refuse(shown, filled(tr("the folder cannot be read: %s"), {reasonOf(ec)}));
      return;
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.path().filename() < b.path().filename();
    });
    // Nothing is passed over in silence: an entry that is not a presentation is counted, and
    // one that cannot be looked at is a failure that says why.
    for (const auto& e : entries) {
      const fs::path name = e.path().filename();
      const std::string childShown = nameOf(pathOf(shown) / name);
      const EntryKind kind = entryKind(e);
      if (!kind.unreachable.empty() && kind.byName) {
        // A name the system cannot take the file by: a failure only where a presentation
        // was meant.
        if (isConvertibleName(childShown))
          refuse(childShown, "the file cannot be reached by its name on this system (" +
                                 kind.unreachable + "). No document was written.");
        else
          ++batch.notPresentations;
        continue;
      }
      if (!kind.unreachable.empty()) {
        refuse(childShown, "it cannot be looked at: " + kind.unreachable);
        continue;
      }
      std::error_code typeError;
      const bool link = kind.link;
      if (link) {
        // A link is followed only when asked, and only into the walked tree; one passed
        // over is counted, and a broken one is a failure, as every name a walk meets.
        if (fs::status(e.path(), typeError).type() == fs::file_type::not_found) {
          refuse(childShown, "it is a link to a file that does not exist (a broken link)");
          continue;
        }
        if (!options.followLinks || !insideWalkedTree(e.path())) {
          ++batch.linksPassedOver;
          continue;
        }
      }
      // What a link leads to (inside the tree, as asked); the entry itself otherwise.
      const fs::file_status target = link ? fs::status(e.path(), typeError) : fs::file_status{};
      if (typeError) {
        refuse(childShown, "it cannot be looked at: " + reasonOf(typeError));
        continue;
      }
      if (link ? fs::is_directory(target) : kind.folder) {
        walk(e.path(), below / name, childShown);
        continue;
      }
      if (!isConvertibleName(childShown))
        ++batch.notPresentations;
      else if (link ? fs::is_regular_file(target) : kind.file)
        add(childShown, pathOf(childShown), below);
      else
        refuse(childShown, "it is not a file but a device, a pipe or a socket");
    }
  }

  // Whether a link leads into the tree being walked (and so to nothing the walk would not
  // have met without it).
  bool insideWalkedTree(const fs::path& link) const {
    std::error_code ec;
    const fs::path real = fs::canonical(link, ec);
    if (ec || walkRoot.empty()) return false;
    auto [end, at] = std::mismatch(walkRoot.begin(), walkRoot.end(), real.begin(), real.end());
    return end == walkRoot.end();
  }

  fs::path walkRoot;           // with -L: the real path of the folder being walked
  std::set<fs::path> visited;  // with -L: the real paths of the folders walked

  // "-": the presentation on standard input, kept in a file of its own for the run (which
  // opens a file, as PowerPoint does) and taken by its content. Its document is named
  // standard-input.Plexidune.doc (and so on), under the output folder or on standard output.
  void fromStandardInput() {
    if (batch.standardInput) {
      refuse("-", "standard input gives only one presentation");
      return;
    }
    if (outputDir.empty() && !options.toStandardOutput) {
      refuse("-", "a presentation from standard input needs -o DIR or --stdout for its document");
      return;
    }
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    fs::path folder;
    std::random_device random;
    for (int attempt = 0; !ec && attempt < 100 && folder.empty(); ++attempt) {
      const fs::path candidate = temporary / ("plexidune-input-" + std::to_string(random()));
      if (fs::create_directory(candidate, ec)) folder = candidate;
    }
    if (folder.empty()) {
      refuse("-", "no temporary folder to keep it in" + (ec ? ": " + reasonOf(ec) : ""));
      return;
    }
    batch.standardInput = std::shared_ptr<const fs::path>(new fs::path(folder), [](const fs::path* f) {
      std::error_code ignored;
      fs::remove_all(*f, ignored);
      delete f;
    });
    const fs::path file = folder / "standard-input";
    std::ofstream out(file, std::ios::binary);
    out << std::cin.rdbuf();
    out.close();
    if (std::cin.bad() || !out) {
      refuse("-", "standard input could not be read to its end or kept");
      return;
    }
    add("-", file, {});
    Job& job = batch.jobs.back();
    if (outputDir.empty()) job.document = folder / job.document.filename();  // for --stdout
    job.besideInput = false;
  }

  void operand(const std::string& name) {
    if (name == "-") return fromStandardInput();
    std::error_code ec;
    const fs::path path = pathOf(name);
    if (fs::is_directory(path, ec)) {
      if (!options.recursive) {
        refuse(name, tr("this is a folder: -r converts the presentations in it. It could not be "
                        "read as a presentation. No document was written."));
        return;
      }
      walkRoot.clear();
      visited.clear();
      walk(path, {}, name);
      return;
    }
    // Named presentations meet the acceptance test in their own run, where --trace shows it.
    add(name, path, keptFolders(path));
  }
};

// A list's bytes, read whole ("-": standard input), or why they could not be: a folder, a
// read error, or more than any real list holds (/dev/zero would otherwise fill the memory).
std::string readNameList(const std::string& list, std::string& text) {
  constexpr std::size_t kLongest = std::size_t{256} << 20;
  std::ifstream file;
  std::istream* in = &std::cin;
  if (list != "-") {
    std::error_code ec;
    if (fs::is_directory(pathOf(list), ec)) return tr("it is a folder");
    file.open(pathOf(list), std::ios::binary);
    if (!file) return reasonOf(std::error_code(errno, std::generic_category()));
    in = &file;
  }
  char chunk[1 << 16];
  while (*in) {
    in->read(chunk, sizeof chunk);
    text.append(chunk, static_cast<std::size_t>(in->gcount()));
    if (text.size() > kLongest) return tr("it is longer than 256 MiB");
  }
  if (in->bad()) return tr("it could not be read to its end");
  return {};
}

}  // namespace

bool isPresentationName(const std::string& path) {
  ObjectRef fso = CreateObject(u"Scripting.FileSystemObject");
  std::u16string name = pathUtf16(path);
  return upperCase(call(fso, u"GetExtensionName", {byRef(name)}).toString()) == u"PPT";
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

bool isConvertibleName(const std::string& path) {
  ObjectRef fso = CreateObject(u"Scripting.FileSystemObject");
  std::u16string name = pathUtf16(path);
  const std::u16string extension =
      upperCase(call(fso, u"GetExtensionName", {byRef(name)}).toString());
  // PowerPoint 97-2003's presentations, shows and templates, and the PowerPoint 2007 and
  // later family's, with and without macros.
  for (std::u16string_view known : {u"PPT", u"PPS", u"POT", u"PPTX", u"PPTM", u"PPSX", u"PPSM",
                                    u"POTX", u"POTM"})
    if (extension == known) return true;
  return false;
}

Batch collectJobs(const Options& options) {
  Collector c{options, {}, {}, {}, {}};
  if (!options.outputDir.empty()) c.outputDir = absoluteOf(pathOf(options.outputDir));
  c.batch.outputDir = c.outputDir;
  for (const auto& operand : options.operands)
    for (const auto& name : expandWildcards(operand)) c.operand(name);
  for (const auto& list : options.filesFrom) {
    std::string text;
    if (std::string why = readNameList(list, text); !why.empty()) {
      c.batch.fatal =
          filled(tr("%s: the list of names cannot be read: %s"), {readableName(list), why});
      return std::move(c.batch);
    }
    for (const auto& entry : decodeNameList(text)) {
      if (entry.error.empty())
        c.operand(entry.name);
      else
        c.refuse((list == "-" ? std::string("standard input") : list) + ", line " +
                     std::to_string(entry.line),
                 entry.error + ". No document was written.");
    }
  }

  // Two presentations whose documents would take the same name: the later one is refused,
  // so that no document silently replaces another of the same batch.
  // (The documents' paths are in their normal form, so equal paths are equal strings.)
  std::unordered_map<fs::path::string_type, std::size_t> taken;
  for (std::size_t i = 0; i < c.batch.jobs.size(); ++i) {
    Job& job = c.batch.jobs[i];
    if (!job.refusal.empty()) continue;
    auto [at, fresh] = taken.emplace(job.document.native(), i);
    if (!fresh) {
      job.refusal = filled(tr("its document %s would replace that of %s"),
                           {nameOf(job.document), c.batch.jobs[at->second].name});
      continue;
    }
    if (options.onExists == OnExists::Replace) continue;
    // The name itself: a link there, even a broken one, is something already there.
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(job.document, ec))) continue;
    if (options.onExists == OnExists::Skip)
      job.passedOver = filled(tr("Skipped: its document %s is there already."),
                              {readableName(nameOf(job.document))}) +
                       "\n";
    else
      job.refusal = filled(tr("its document %s is there already, and --on-exists fail keeps it. "
                              "No document was written."),
                           {nameOf(job.document)});
  }
  return std::move(c.batch);
}

void makeDocumentFolders(Batch& batch) {
  const fs::path& outputDir = batch.outputDir;
  std::map<fs::path, std::string> made;  // folder -> why it could not be made, or ""
  fs::path realOutput;                   // the output folder's real path, once it exists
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
        why = filled(tr("the folder %s cannot be made: %s"), {nameOf(folder), reasonOf(ec)});
      else if (!fs::is_directory(folder, ec))
        why = filled(tr("%s is not a folder"), {nameOf(folder)});
      else if (!outputDir.empty()) {
        // A symbolic link inside the output folder must not carry documents out of it.
        if (realOutput.empty()) realOutput = fs::canonical(outputDir, ec);
        const fs::path real = fs::canonical(folder, ec);
        auto [end, at] =
            std::mismatch(realOutput.begin(), realOutput.end(), real.begin(), real.end());
        if (ec || realOutput.empty() || end != realOutput.end())
          why = filled(
              tr("the folder %s leads out of the output folder %s (through a symbolic link)"),
              {nameOf(folder), nameOf(outputDir)});
      }
      for (const auto& f : missing) batch.newFolders.push_back(f);
      at = made.emplace(folder, why).first;
    }
    if (!at->second.empty()) job.refusal = at->second;
  }
}

}  // namespace plexidune::convert
