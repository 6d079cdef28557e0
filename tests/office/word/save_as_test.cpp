// Document.SaveAs: arguments by name, position and reference, relative paths, the errors a
// save that cannot be made gives, and that a failed save leaves earlier files whole and
// no temporary behind. One test reads a saved document back with an independent reader.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "formats/doc/document_writer.h"
#include "platform/clipboard/clipboard.h"
#include "platform/files/atomic_save.h"
#include "platform/files/save_seams.h"
#include "support/unprivileged.h"
#include "word_test_support.h"

using namespace plexidune;
using namespace plexidune::automation;
using namespace plexidune::word::testing;
namespace fs = std::filesystem;

namespace {

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "word-save-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(path_))
      names.insert(fs::relative(entry.path(), path_).string());
    return names;
  }

 private:
  fs::path path_;
};

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::u16string u16(const fs::path& path) { return utf16(path.string()); }

// Restores the working folder a test changes.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& to) : before_(fs::current_path()) { fs::current_path(to); }
  ~WorkingFolder() { fs::current_path(before_); }

 private:
  fs::path before_;
};

}  // namespace

TEST(SaveAs, ByNameByPositionAndByReference) {
  TemporaryFolder folder;
  auto app = wordWithDocument();
  call(app, u"Selection.TypeText", {byValue(u"Saved text")});
  auto document = get(app, u"ActiveDocument").toObject();

  auto named = folder.path() / "named.doc";
  call(document, u"SaveAs",
       {byValue(u16(named)).named(u"FileName"), byValue(std::int32_t{0}).named(u"FileFormat")});
  auto positional = folder.path() / "positional.doc";
  call(document, u"SaveAs", {byValue(u16(positional)), byValue(std::int32_t{0})});
  std::u16string variable = u16(folder.path() / "by reference.doc");
  call(document, u"SaveAs", {byRef(variable)});

  EXPECT_EQ(folder.entries(),
            (std::set<std::string>{"named.doc", "positional.doc", "by reference.doc"}));
  auto bytes = contentsOf(named);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  EXPECT_EQ(bytes.size(), contentsOf(positional).size());

  EXPECT_EQ(get(document, u"FullName").toString(), variable);
  EXPECT_EQ(get(document, u"Name").toString(), u"by reference.doc");
  EXPECT_EQ(get(document, u"Path").toString(), u16(folder.path()));
  EXPECT_EQ(failureOf([&] {
              call(document, u"SaveAs", {byValue(u"x.doc").named(u"NoSuchArgument")});
            }).number,
            448);
}

TEST(SaveAs, ARelativePathResolvesAgainstTheCurrentFolder) {
  TemporaryFolder folder;
  fs::create_directory(folder.path() / "sub");
  auto app = wordWithDocument();
  {
    WorkingFolder inside(folder.path());
    call(app, u"ActiveDocument.SaveAs", {byValue(u"sub/../relative.doc")});
  }
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "relative.doc"));
  EXPECT_EQ(get(app, u"ActiveDocument.FullName").toString(), u16(folder.path() / "relative.doc"));
  // Without a name the document is saved again under its own.
  fs::remove(folder.path() / "relative.doc");
  call(app, u"ActiveDocument.SaveAs");
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "relative.doc"));
}

TEST(SaveAs, ReplacesAnEarlierFileWhole) {
  TemporaryFolder folder;
  auto target = folder.path() / "out.doc";
  writeFile(target, "earlier");
  auto app = wordWithDocument();
  call(app, u"ActiveDocument.SaveAs", {byValue(u16(target))});
  EXPECT_NE(contentsOf(target), "earlier");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"out.doc"}));
}

namespace {

std::string longPath(const fs::path& folder) {
  std::string path = folder.string();
  while (path.size() < 5000) path += "/" + std::string(200, 'd');
  return path + "/x.doc";
}

struct FailingSave {
  const char* name;
  // Prepares the folder and returns the name to save under.
  std::function<std::string(const fs::path& folder)> prepare;
  std::int32_t number;
  std::function<std::string(const fs::path& folder)> description;
};

void PrintTo(const FailingSave& c, std::ostream* os) { *os << c.name; }

const FailingSave kFailingSaves[] = {
    {"FolderMissing", [](const fs::path& f) { return (f / "missing" / "x.doc").string(); }, 5152,
     [](const fs::path& f) {
       return "Word cannot save \"" + (f / "missing" / "x.doc").string() + "\": the folder \"" +
              (f / "missing").string() + "\" does not exist.";
     }},
    {"PathIsAFolder",
     [](const fs::path& f) {
       fs::create_directory(f / "out.doc");
       writeFile(f / "out.doc" / "inside", "kept");
       return (f / "out.doc").string();
     },
     5152,
     [](const fs::path& f) {
       return "Word cannot save \"" + (f / "out.doc").string() + "\": it is a folder.";
     }},
    {"PathEndsInASeparator",
     [](const fs::path& f) {
       fs::create_directory(f / "sub");
       return (f / "sub").string() + "/";
     },
     5152,
     [](const fs::path& f) {
       return "Word cannot save \"" + (f / "sub").string() + "/\": it is a folder.";
     }},
    {"FolderIsAFile",
     [](const fs::path& f) {
       writeFile(f / "plain", "kept");
       return (f / "plain" / "x.doc").string();
     },
     5152,
     [](const fs::path& f) {
       return "Word cannot save \"" + (f / "plain" / "x.doc").string() + "\": \"" +
              (f / "plain").string() + "\" is not a folder.";
     }},
    {"EmptyName", [](const fs::path&) { return std::string(); }, 5152,
     [](const fs::path&) { return std::string("Word cannot save \"\": the file name is empty."); }},
    // The temporary's short name can be made; only the rename onto the long name fails.
    {"NameTooLong", [](const fs::path& f) { return (f / std::string(300, 'n')).string(); }, 5152,
     [](const fs::path& f) {
       return "Word cannot save \"" + (f / std::string(300, 'n')).string() +
              "\": the file name is too long.";
     }},
    // Each name is short enough, the whole is not: the system's own reason, not a folder
    // that "does not exist".
    {"PathTooLong", [](const fs::path& f) { return longPath(f); }, 5152,
     [](const fs::path& f) {
       return "Word cannot save \"" + longPath(f) +
              "\": the path is longer than the system allows.";
     }},
};

class SaveAsFailure : public ::testing::TestWithParam<FailingSave> {};

}  // namespace

TEST_P(SaveAsFailure, NamesThePathAndTheReasonAndLeavesNothingBehind) {
  TemporaryFolder folder;
  writeFile(folder.path() / "earlier.doc", "earlier");
  auto name = GetParam().prepare(folder.path());
  auto before = folder.entries();

  auto app = wordWithDocument();
  auto failure = failureOf([&] { call(app, u"ActiveDocument.SaveAs", {byValue(utf16(name))}); });
  EXPECT_EQ(failure.number, GetParam().number);
  EXPECT_EQ(utf8(failure.description), GetParam().description(folder.path()));
  EXPECT_EQ(folder.entries(), before);
  EXPECT_EQ(contentsOf(folder.path() / "earlier.doc"), "earlier");
  EXPECT_EQ(get(app, u"ActiveDocument.FullName").toString(), u"Document1");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveAsFailure, ::testing::ValuesIn(kFailingSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails half-way, made real by a file-size limit smaller than the document.
TEST(SaveAs, AWriteFailingHalfWayKeepsTheEarlierFileAndRemovesTheTemporary) {
  TemporaryFolder folder;
  auto target = folder.path() / "out.doc";
  writeFile(target, "earlier");
  auto app = wordWithDocument();
  call(app, u"Selection.TypeText", {byValue(std::u16string(2000, u'x'))});
  auto size = formats::doc::writeDocument(activeModel(app))->size();

  ::signal(SIGXFSZ, SIG_IGN);
  rlimit original{};
  ::getrlimit(RLIMIT_FSIZE, &original);
  rlimit limited = original;
  limited.rlim_cur = size / 2;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  auto failure = failureOf([&] { call(app, u"ActiveDocument.SaveAs", {byValue(u16(target))}); });
  ::setrlimit(RLIMIT_FSIZE, &original);

  EXPECT_EQ(failure.number, 4198);
  EXPECT_EQ(utf8(failure.description), "Word cannot save \"" + target.string() +
                                           "\": the file is larger than the system allows.");
  EXPECT_EQ(contentsOf(target), "earlier");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"out.doc"}));
}

TEST(SaveAs, AFolderWithoutWritePermissionIsRefused) {
  PLEXIDUNE_RUN_UNPRIVILEGED();
  TemporaryFolder folder;
  auto target = folder.path() / "out.doc";
  writeFile(target, "earlier");
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  auto app = wordWithDocument();
  auto failure = failureOf([&] { call(app, u"ActiveDocument.SaveAs", {byValue(u16(target))}); });
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(failure.number, 5487);
  EXPECT_EQ(utf8(failure.description), "Word cannot save \"" + target.string() +
                                           "\": permission to write in the folder \"" +
                                           folder.path().string() + "\" was denied.");
  EXPECT_EQ(contentsOf(target), "earlier");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"out.doc"}));
}

// Refused by the file's own mode, as Word respects the read-only mark: by whoever runs the
// tests, the superuser included, whom the system itself would let write; then, when that
// is the superuser, once more as an unprivileged user.
TEST(SaveAs, AReadOnlyFileIsNotReplaced) {
  {
    TemporaryFolder folder;
    auto target = folder.path() / "out.doc";
    writeFile(target, "earlier");
    fs::permissions(target, fs::perms::owner_read);
    auto app = wordWithDocument();
    auto failure = failureOf([&] { call(app, u"ActiveDocument.SaveAs", {byValue(u16(target))}); });
    EXPECT_EQ(failure.number, 5487);
    EXPECT_EQ(utf8(failure.description),
              "Word cannot save \"" + target.string() + "\": the file is read-only.");
    EXPECT_EQ(contentsOf(target), "earlier");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"out.doc"}));
  }
  if (::geteuid() == 0) PLEXIDUNE_RUN_UNPRIVILEGED();
}

namespace {
volatile sig_atomic_t terminationSeen = 0;
extern "C" void noteTermination(int) { terminationSeen = 1; }
}  // namespace

// A program whose own SIGTERM handler lets it go on: the signal still removes the
// temporary, the handler still runs, and the save fails saying why, the earlier file whole.
TEST(SaveAs, ASignalThatTheProgramSurvivesStillRemovesTheTemporary) {
  TemporaryFolder folder;
  auto target = folder.path() / "out.doc";
  writeFile(target, "earlier");
  struct sigaction own {
  }, before{};
  own.sa_handler = noteTermination;
  sigemptyset(&own.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &own, &before), 0);
  plexidune::files::saveSeams.holdBeforeNamingMs = 20000;
  const pthread_t saving = ::pthread_self();
  std::thread signaller([&] {
    // Once the temporary holds its bytes, the save is paused before its rename.
    for (int i = 0; i < 400; ++i) {
      for (const auto& name : folder.entries())
        if (name.starts_with(".~out.doc.") && fs::file_size(folder.path() / name) > 0) {
          ::pthread_kill(saving, SIGTERM);
          return;
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  auto app = wordWithDocument();
  auto failure = failureOf([&] { call(app, u"ActiveDocument.SaveAs", {byValue(u16(target))}); });
  signaller.join();
  plexidune::files::saveSeams.holdBeforeNamingMs = 0;
  ::sigaction(SIGTERM, &before, nullptr);
  EXPECT_EQ(terminationSeen, 1);
  EXPECT_EQ(failure.number, 4198);
  EXPECT_EQ(utf8(failure.description),
            "Word cannot save \"" + target.string() + "\": the save was interrupted by a signal.");
  EXPECT_EQ(contentsOf(target), "earlier");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"out.doc"}));
}

// The saved file read back by catdoc, a reader that shares nothing with the writer.
// A batch hands its saves over once their bytes are whole and finishes many at once. The
// saves are unnamed files until then: nothing shows in the folders, and each takes its name
// (replacing an earlier document, whose permissions it keeps) or fails on its own.
TEST(SaveAs, SavesHandedOverAreFinishedTogetherEachOnItsOwn) {
  TemporaryFolder folder;
  const fs::path other = folder.path() / "other";
  fs::create_directory(other);
  const fs::path earlier = folder.path() / "earlier.doc";
  writeFile(earlier, "earlier");
  fs::permissions(earlier, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::vector<word::HandedOverSave> handed;
  word::SaveWaits waits;
  waits.finishLater = [&](const word::HandedOverSave& save) {
    handed.push_back(save);
    handed.back().file = ::dup(save.file);
    return true;
  };
  const auto save = [&waits](const fs::path& target, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    return word::saveAtomically(target, {bytes, text.size()}, waits);
  };
  const std::vector<fs::path> targets = {folder.path() / "a.doc", folder.path() / "b.doc",
                                         other / "c.doc", earlier, folder.path() / "taken.doc"};
  for (const auto& target : targets) EXPECT_FALSE(save(target, target.stem().string()));
  waits.finishLater = nullptr;
  ASSERT_EQ(handed.size(), targets.size());
  for (const auto& h : handed) {
    EXPECT_GE(h.file, 0);
    EXPECT_TRUE(h.temporary.empty()) << h.temporary;
  }
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"earlier.doc", "other"}));
  // Before the batch finishes them, a folder takes one save's name.
  fs::create_directory(targets[4]);

  const auto results = word::finishSaves(handed);
  ASSERT_EQ(results.size(), targets.size());
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(results[i]) << results[i]->reason;
    EXPECT_EQ(contentsOf(targets[i]), targets[i].stem().string());
  }
  EXPECT_EQ(fs::status(earlier).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(results[4]);
  EXPECT_EQ(results[4]->reason, "it is a folder");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"a.doc", "b.doc", "earlier.doc", "other",
                                                     "other/c.doc", "taken.doc"}));
  for (const auto& h : handed) EXPECT_NE(::fcntl(h.file, F_GETFD), 0) << "left open";

  // Alone, a save is finished the same way; a host that cannot take a save over leaves it
  // to finish by itself.
  handed.clear();
  waits.finishLater = [&](const word::HandedOverSave& save) {
    handed.push_back(save);
    handed.back().file = ::dup(save.file);
    return handed.size() == 1;
  };
  EXPECT_FALSE(save(folder.path() / "a.doc", "again"));
  EXPECT_FALSE(save(folder.path() / "b.doc", "by itself"));
  waits.finishLater = nullptr;
  EXPECT_EQ(contentsOf(folder.path() / "b.doc"), "by itself");
  ASSERT_EQ(handed.size(), 2u);
  ::close(handed[1].file);
  EXPECT_FALSE(word::finishSaves({handed[0]})[0]);
  EXPECT_EQ(contentsOf(folder.path() / "a.doc"), "again");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"a.doc", "b.doc", "earlier.doc", "other",
                                                     "other/c.doc", "taken.doc"}));
}

// The host says what it takes over of the saves when it registers the word processor, and
// may change it between runs: each SaveAs asks the waits as they stand then, and an
// application registered without any finishes its own saves.
TEST(SaveAs, TheWaitsAreTheOnesTheHostRegisteredTheWordProcessorWith) {
  TemporaryFolder folder;
  std::vector<word::HandedOverSave> handed;
  const auto waits = std::make_shared<word::SaveWaits>();
  word::registerWord(waits);
  const auto saveAs = [&](const fs::path& target) {
    auto app = automation::CreateObject(u"Word.Application");
    call(app, u"Documents.Add");
    call(app, u"Selection.TypeText", {byValue(u"Text")});
    call(app, u"ActiveDocument.SaveAs", {byValue(u16(target)).named(u"FileName")});
  };
  saveAs(folder.path() / "alone.doc");
  EXPECT_TRUE(handed.empty());
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "alone.doc"));

  waits->finishLater = [&](const word::HandedOverSave& save) {
    handed.push_back(save);
    if (save.file >= 0) handed.back().file = ::dup(save.file);
    return true;
  };
  saveAs(folder.path() / "handed.doc");
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].target, folder.path() / "handed.doc");
  EXPECT_FALSE(fs::exists(folder.path() / "handed.doc")) << "the host finishes it";
  EXPECT_FALSE(word::finishSaves(handed)[0]);
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "handed.doc"));

  word::registerWord();
  saveAs(folder.path() / "again.doc");
  EXPECT_EQ(handed.size(), 1u) << "registered without waits, a save finishes itself";
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "again.doc"));
}

// Where the system makes no unnamed files, the saves handed over are named temporaries: each
// is renamed, or fails on its own, its temporary removed.
TEST(SaveAs, NamedTemporariesHandedOverAreFinishedEachOnItsOwn) {
  TemporaryFolder folder;
  std::vector<word::HandedOverSave> handed;
  for (const char* name : {"a.doc", "b.doc", "gone.doc", "taken.doc"}) {
    const fs::path temporary = folder.path() / (std::string(".~") + name + ".1-0123abcd.tmp");
    writeFile(temporary, name);
    handed.push_back({temporary, folder.path() / name});
  }
  fs::remove(handed[2].temporary);
  fs::create_directory(handed[3].target);
  const auto results = word::finishSaves(handed);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(results[1]);
  EXPECT_EQ(contentsOf(folder.path() / "b.doc"), "b.doc");
  ASSERT_TRUE(results[2]);
  EXPECT_EQ(results[2]->reason, "the save was interrupted");
  ASSERT_TRUE(results[3]);
  EXPECT_EQ(results[3]->reason, "it is a folder");
  EXPECT_EQ(folder.entries(), (std::set<std::string>{"a.doc", "b.doc", "taken.doc"}));
}

TEST(SaveAs, AnIndependentReaderFindsTheTextAndTheTable) {
  if (std::system("command -v catdoc >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "catdoc is not installed (scripts/deps.sh test installs it)";
  TemporaryFolder folder;
  auto app = wordWithDocument();
  call(app, u"Selection.TypeText", {byValue(u"Slide one\r\nGrüße from Plexidune\r\n")});
  clipboard::Table table;
  table.rows = 2;
  table.columns = 2;
  table.cells = {{0, 0, 1, 2, u"Merged heading"}, {1, 0, 1, 1, u"Left"}, {1, 1, 1, 1, u"Right"}};
  clipboard::setContent(table);
  call(app, u"Selection.Paste");
  call(app, u"Selection.TypeText", {byValue(u"Closing words")});
  auto target = folder.path() / "talk.ppt.Plexidune.doc";
  call(app, u"ActiveDocument.SaveAs", {byValue(u16(target)).named(u"FileName")});

  std::string command = "catdoc -d utf-8 '" + target.string() + "' 2>&1";
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    ::pclose(pipe);
  }
  for (const char* expected :
       {"Slide one", "Grüße from Plexidune", "Merged heading", "Left", "Right", "Closing words"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
}
