// What the converter must never do to a user's files, through the real program: write a
// document for a presentation it never read, lose a file name that is not UTF-8, make a
// document more readable than its presentation, replace a read-only one, or leave a
// temporary behind when it is interrupted; and text that cannot be stored reaches the
// document as U+FFFD.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "converter_run.h"
#include "support/corpus.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

extern char** environ;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;
// The converter with its seams: here, to hold a save at the moment a signal must find it.
const std::string kConverterSeams = PLEXIDUNE_CONVERTER_SEAMS;
const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";
const std::string kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Whether the bytes are well-formed UTF-8, as a terminal needs them.
bool utf8Valid(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t len = b < 0x80         ? 1
                            : (b >> 5) == 6  ? 2
                            : (b >> 4) == 14 ? 3
                            : (b >> 3) == 30 ? 4
                                             : 0;
    if (len == 0 || i + len > text.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

unsigned modeOf(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0xFFFF;
}

// Whatever starts with ".~" in the folder: the save's temporaries.
std::vector<std::string> temporaries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(".~")) out.push_back(e.path().filename());
  return out;
}

// The converter as an unprivileged user may run it: a copy in a folder open to everyone,
// since the build folder may lie where that user cannot reach (a root-owned home).
std::string stagedConverter() {
  static const std::string staged = [] {
    const fs::path folder =
        fs::temp_directory_path() / ("plexidune-converter-bin-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path program = folder / "plexidune-convert";
    fs::copy_file(kConverter, program, fs::copy_options::overwrite_existing);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(
          fs::temp_directory_path() / ("plexidune-converter-bin-" + std::to_string(getpid())), ec);
    });
    return program.string();
  }();
  return staged;
}

const char kBecomeNobody[] = "setpriv --reuid=nobody --regid=nogroup --clear-groups -- ";

// Whether the tests can run the converter as an unprivileged user: they are one, or they
// are root (as CI is), whom permission bits do not stop, and can become "nobody".
bool canBecomeUnprivileged() {
  if (::geteuid() != 0) return true;
  return have("setpriv") &&
         run(kBecomeNobody + stagedConverter() + " --version >/dev/null").status == 0;
}

class ConverterSafety : public ConverterTest {
 protected:
  // Runs the converter on `ppt` from inside the scratch folder, under the umask given.
  Outcome convert(const fs::path& ppt, const std::string& umask = "022", bool unprivileged = false,
                  const std::string& options = "") {
    std::string command = kConverter + " " + options + quote(ppt);
    if (unprivileged && ::geteuid() == 0)
      command = kBecomeNobody + stagedConverter() + " " + options + quote(ppt);
    return run("cd " + quote(dir_) + " && umask " + umask + " && " + command);
  }
};

}  // namespace

// However the presentation fails to be read, no document is written for it and an earlier
// one of that name stays byte for byte; by the fuller walk too.
TEST_F(ConverterSafety, AnUnreadPresentationLeavesNoDocumentAndKeepsAnEarlierOne) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;  // makes the presentation at this path
    const char* reason;
    bool opened = true;  // false: refused before any Open is tried
  } cases[] = {
      {"missing.ppt", [](const fs::path&) {}, "does not exist"},
      {"folder.ppt", [](const fs::path& p) { fs::create_directory(p); }, "folder", false},
      {"renamed.ppt", [](const fs::path& p) { writeFile(p, "PK\x03\x04 a zip package"); }, "zip"},
      {"cut.ppt", [](const fs::path& p) { writeFile(p, contentsOf(kFixture).substr(0, 3000)); },
       "damaged"},
      {"pipe.ppt", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "pipe"},
  };
  for (const auto& [c, options] : {std::pair{cases[0], ""},
                                   {cases[1], ""},
                                   {cases[2], ""},
                                   {cases[3], ""},
                                   {cases[4], ""},
                                   {cases[0], "--all-text "},
                                   {cases[3], "--all-text "}}) {
    SCOPED_TRACE(std::string(options) + c.name);
    const fs::path ppt = dir_ / c.name;
    std::error_code ec;
    fs::remove(ppt, ec);
    c.make(ppt);
    const fs::path doc = dir_ / (std::string(c.name) + ".Plexidune.doc");
    writeFile(doc, "a document converted earlier");
    const Outcome o = convert(ppt, "022", false, options);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(c.name), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    if (c.opened) {
      EXPECT_NE(o.err.find("could not be read"), std::string::npos) << o.err;
      EXPECT_NE(o.err.find("No document was written."), std::string::npos) << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line: " << o.err;
    }
    EXPECT_EQ(contentsOf(doc), "a document converted earlier");
  }
  EXPECT_TRUE(temporaries(dir_).empty());
}

TEST_F(ConverterSafety, AFolderGivenWithATrailingSlashGetsNoHiddenDocumentInside) {
  fs::create_directory(dir_ / "x.ppt");
  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " x.ppt/");
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(fs::is_empty(dir_ / "x.ppt"));
  EXPECT_FALSE(fs::exists(dir_ / "x.ppt.Plexidune.doc"));
}

// A presentation that fails after one that was read: the failure is not saved under the
// earlier one's name, nor does its run write anything.
TEST_F(ConverterSafety, ABatchLeavesDocumentsOnlyForThePresentationsItRead) {
  const fs::path good = copy(kFixture, "good.ppt");
  const Outcome o =
      run("cd " + quote(dir_) + " && " + kConverter + " good.ppt missing.ppt '*.PPT'");
  EXPECT_EQ(o.status, 1);
  const std::string document = contentsOf(dir_ / "good.ppt.Plexidune.doc");
  EXPECT_EQ(document.substr(0, 8), kCompoundFile);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"good.ppt", "good.ppt.Plexidune.doc"}));
}

// Names as unzip gives them for archives made on Chinese or Western Windows: the bytes of
// GBK or Latin-1, which are no UTF-8.
TEST_F(ConverterSafety, PresentationsNamedInAnyEncodingConvertUnderTheirOwnNames) {
  const struct {
    const char* what;
    std::string name;
    std::string shown;
  } cases[] = {
      {"GBK", "\xBB\xE1\xD2\xE9.ppt", "\\xBB\\xE1\\xD2\\xE9.ppt"},
      {"Latin-1", "caf\xE9.ppt", "caf\\xE9.ppt"},
      {"UTF-8", "会议.ppt", "会议.ppt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path ppt = copy(kFixture, c.name);
    const Outcome o = convert(ppt);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(contentsOf(dir_ / (c.name + ".Plexidune.doc")).substr(0, 8), kCompoundFile);
    // A message names the file readably, without bytes the terminal cannot show.
    const Outcome missing = convert(dir_ / ("gone " + c.name));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("gone " + c.shown), std::string::npos) << missing.err;
    EXPECT_TRUE(utf8Valid(missing.err)) << missing.err;
  }
  EXPECT_TRUE(temporaries(dir_).empty());
}

TEST_F(ConverterSafety, APathLongerThanTheSystemAllowsSaysSo) {
  std::string name = dir_.string();
  while (name.size() < 5000) name += "/" + std::string(200, 'd');
  const Outcome o = run(kConverter + " " + quote(name + "/talk.ppt"));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("longer than the system allows"), std::string::npos) << o.err;
}

// The document's permissions: a new one is no more open than its presentation and than the
// umask; a replaced one keeps what it had, but never more open than its presentation; a
// read-only one is refused, and kept.
TEST_F(ConverterSafety, TheDocumentIsNoMoreOpenThanItsPresentationAndKeepsItsOwnPermissions) {
  const bool unprivileged = canBecomeUnprivileged();
  if (::geteuid() == 0 && unprivileged) {
    fs::permissions(dir_, fs::perms::all);
    ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
  }
  const struct {
    const char* what;
    unsigned presentation;
    std::string umask;
    std::optional<unsigned> earlier;  // an earlier document's mode
    unsigned document;                // the document's mode afterwards
    bool saved;
  } cases[] = {
      {"private presentation", 0600, "022", {}, 0600, true},
      {"group presentation", 0640, "022", {}, 0640, true},
      {"open presentation, strict umask", 0644, "077", {}, 0600, true},
      {"open presentation", 0644, "022", {}, 0644, true},
      {"private earlier document", 0644, "022", 0600, 0600, true},
      {"open earlier document, private presentation", 0600, "022", 0664, 0600, true},
      {"open earlier document, open presentation", 0664, "077", 0664, 0664, true},
      {"read-only earlier document", 0644, "022", 0444, 0444, false},
  };
  for (const bool asUser : {false, true}) {
    if (asUser && !unprivileged) continue;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (asUser ? ", as an unprivileged user" : ""));
      const fs::path ppt = copy(kFixture, "p.ppt");
      const fs::path doc = dir_ / "p.ppt.Plexidune.doc";
      if (::geteuid() == 0 && unprivileged) {
        ASSERT_EQ(::chown(ppt.c_str(), 65534, 65534), 0);
      }
      ASSERT_EQ(::chmod(ppt.c_str(), c.presentation), 0);
      if (c.earlier) {
        writeFile(doc, "earlier");
        if (::geteuid() == 0 && unprivileged) {
          ASSERT_EQ(::chown(doc.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(doc.c_str(), *c.earlier), 0);
      }
      const Outcome o = convert(ppt, c.umask, asUser);
      EXPECT_EQ(o.status, c.saved ? 0 : 1) << o.err;
      EXPECT_EQ(modeOf(doc), c.document);
      struct stat made {};
      if (asUser && c.saved && ::stat(doc.c_str(), &made) == 0) {
        EXPECT_EQ(made.st_uid, ::geteuid() == 0 ? 65534u : ::geteuid()) << "made as nobody";
      }
      if (!c.saved) {
        EXPECT_EQ(contentsOf(doc), "earlier");
        EXPECT_NE(o.err.find("read-only"), std::string::npos) << o.err;
      }
      fs::remove(doc);
      fs::remove(ppt);
    }
  }
  if (!unprivileged) PLEXIDUNE_MISSING("no unprivileged user to become: ran as root only");
}

namespace {

// Starts the converter with default signal dispositions and the save held, whole but not yet
// renamed, for a long time.
pid_t startHeldSave(const fs::path& ppt) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // A process group of its own, so that a kill of the whole program reaches its workers.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  std::string program = kConverterSeams, hold = "--hold-save-ms=60000", end = "--",
              argument = ppt.string();
  char* argv[] = {program.data(), hold.data(), end.data(), argument.data(), nullptr};
  pid_t pid = -1;
  posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// Whether some process holds a file that it made in the folder without a name, with bytes
// in it: the converter's save, whole but not yet named.
bool unnamedFileHeldIn(const fs::path& folder) {
  const std::string prefix = folder.string() + "/#";
  std::error_code ec;
  for (const auto& process : fs::directory_iterator("/proc", ec)) {
    std::error_code gone;
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", gone)) {
      char link[4096];
      const ssize_t n = ::readlink(fd.path().c_str(), link, sizeof link - 1);
      if (n <= 0 || std::string_view(link, n).substr(0, prefix.size()) != prefix) continue;
      struct stat info {};
      if (::stat(fd.path().c_str(), &info) == 0 && info.st_size > 0) return true;
    }
  }
  return false;
}

// Waits (polling, since the test has no other way to know) for the held save.
bool waitForHeldSave(const fs::path& folder) {
  for (int i = 0; i < 600; ++i) {
    if (unnamedFileHeldIn(folder)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A process id that no process has: a child's, once it is gone.
long deadProcessId() {
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

// The converter's save is an unnamed file until its bytes are on the disk: a terminating
// signal, or a kill of every process of the program at once, leaves no file behind and the
// earlier document whole.
TEST_F(ConverterSafety, ASignalDuringTheSaveLeavesNoTemporaryAndKeepsTheEarlierDocument) {
  const fs::path ppt = copy(kFixture, "talk.ppt");
  const fs::path doc = dir_ / "talk.ppt.Plexidune.doc";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    writeFile(doc, "earlier");
    const pid_t pid = startHeldSave(ppt);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitForHeldSave(dir_));
    ASSERT_EQ(::kill(signal == SIGKILL ? -pid : pid, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    // The workers, orphaned by a kill, are gone once their file is.
    for (int i = 0; i < 100 && ::kill(-pid, 0) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(temporaries(dir_).empty());
    EXPECT_FALSE(unnamedFileHeldIn(dir_));
    EXPECT_EQ(contentsOf(doc), "earlier");
  }
}

// A named temporary that a killed save left (a disk without unnamed files, or the moment a
// save takes its name) is removed by the next save of that folder; one whose writer still
// runs is not its business.
TEST_F(ConverterSafety, TheNextSaveRemovesWhatAKilledSaveLeft) {
  const fs::path ppt = copy(kFixture, "talk.ppt");
  const std::string leftover =
      ".~talk.ppt.Plexidune.doc." + std::to_string(deadProcessId()) + "-0123abcd.tmp";
  writeFile(dir_ / leftover, "left over");
  // A name is no proof of life: process 1 is alive, but no save holds this temporary.
  writeFile(dir_ / ".~other.ppt.Plexidune.doc.1-0123abcd.tmp", "left over too");
  // A save alive in a process the converter cannot see (another PID namespace, another
  // machine) holds its temporary locked, whatever process its name says.
  const std::string living =
      ".~third.ppt.Plexidune.doc." + std::to_string(deadProcessId()) + "-4567abcd.tmp";
  writeFile(dir_ / living, "being written");
  const int held = ::open((dir_ / living).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);
  EXPECT_EQ(convert(ppt).status, 0);
  ::close(held);
  EXPECT_EQ(temporaries(dir_), std::vector<std::string>{living});
  EXPECT_EQ(contentsOf(dir_ / "talk.ppt.Plexidune.doc").substr(0, 8), kCompoundFile);
}

// A lone surrogate in a slide's text: stored as U+FFFD, the character after it survives.
TEST_F(ConverterSafety, ALoneSurrogateInTheTextBecomesAReplacementCharacter) {
  if (!have("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  std::string bytes = contentsOf(kFixture);
  const std::string hello("H\0e\0l\0l\0o\0 \0w\0", 14);
  const auto at = bytes.find(hello);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 12] = '\x00';  // "w" becomes U+D800, alone
  bytes[at + 13] = '\xD8';
  const fs::path ppt = dir_ / "surrogate.ppt";
  writeFile(ppt, bytes);
  ASSERT_EQ(convert(ppt).status, 0);
  const auto paragraphs = libreOfficeParagraphs(dir_ / "surrogate.ppt.Plexidune.doc", dir_);
  EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), "Hello \xEF\xBF\xBDorld"),
            paragraphs.end())
      << ::testing::PrintToString(paragraphs);
}
