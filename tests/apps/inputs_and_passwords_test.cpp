// What the converter takes, through the real program: shows and templates by name, a deck
// whose name says nothing by its content, walks that count what they pass over and fail on
// what they cannot look at, and password-protected decks with the passwords given in a file,
// on standard input, in the environment or on the terminal, never in the arguments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "converter_run.h"
#include "support/corpus.h"
#include "support/unprivileged.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;
const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";

std::string textOf(const fs::path& doc) { return run("catdoc -d utf-8 " + quote(doc)).out; }

class InputsTest : public ConverterTest {};

}  // namespace

TEST_F(InputsTest, ShowsTemplatesAndDecksWithoutAPresentationsNameAreConverted) {
  for (const char* name : {"show.pps", "TEMPLATE.POT", "Mixed.Ppt", "blob", "deck.tmp"})
    copy(kFixture, name);
  std::ofstream(dir_ / "notes") << "only text, long enough to be looked at as a file";
  std::ofstream(dir_ / "package.dat") << "PK\x03\x04" << std::string(600, 'x');
  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter +
                        " show.pps TEMPLATE.POT Mixed.Ppt blob deck.tmp notes package.dat");
  EXPECT_EQ(o.status, 1);
  // Named after the whole file name, as every document is.
  for (const char* name : {"show.pps", "TEMPLATE.POT", "Mixed.Ppt", "blob", "deck.tmp"}) {
    SCOPED_TRACE(name);
    const fs::path doc = dir_ / (std::string(name) + ".Plexidune.doc");
    ASSERT_TRUE(fs::exists(doc));
    if (have("catdoc")) {
      EXPECT_NE(textOf(doc).find("Notes of slide one"), std::string::npos);
    }
  }
  EXPECT_NE(o.err.find("notes: not a PowerPoint 97-2003 presentation: neither its name"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("package.dat: not a presentation: it is a zip archive, but no PowerPoint"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(o.err.find("must end in"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("5 converted, 2 failed"), std::string::npos) << o.err;

  // A walk goes by the names (the 2007+ family's among them), and counts what it passes over.
  fs::create_directory(dir_ / "tree");
  for (const char* name : {"a.pps", "b.pot", "c.ppt", "d", "e.txt", "f.pptx"})
    copy(kFixture, std::string("tree/") + name);
  const Outcome walk = run("cd " + quote(dir_) + " && " + kConverter + " -r tree");
  EXPECT_EQ(walk.status, 0) << walk.err;
  EXPECT_NE(walk.err.find("4 converted, 0 failed, 2 other files skipped (not presentations)"),
            std::string::npos)
      << walk.err;
  EXPECT_FALSE(fs::exists(dir_ / "tree/d.Plexidune.doc"));
  // Even when nothing is left to convert, what was passed over is told.
  fs::create_directory(dir_ / "none");
  std::ofstream(dir_ / "none/readme.txt") << "text";
  const Outcome none = run("cd " + quote(dir_) + " && " + kConverter + " -r none");
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.err.find("no presentation to convert (1 other file skipped"), std::string::npos)
      << none.err;
}

// As a user for whom permissions count, which root is not.
TEST_F(InputsTest, AWalkFailsWithTheReasonOnWhatItCannotLookAt) {
  PLEXIDUNE_RUN_UNPRIVILEGED();
  const fs::path fixture = plexidune::testing::dataFolder() / "ppt" / "two-slides.ppt";
  const fs::path tree = dir_ / "tree";
  fs::create_directories(tree / "locked");
  // Folders nested deeper than a path may be long (mkdir -p makes them a step at a time).
  std::string deep;
  for (int i = 0; i < 24; ++i) deep += std::string(200, 'n') + "/";
  ASSERT_EQ(run("cd " + quote(tree) + " && mkdir -p " + deep).status, 0);
  fs::copy_file(fixture, tree / "good.ppt");
  fs::copy_file(fixture, tree / "locked/inside.ppt");
  fs::create_symlink("gone.ppt", tree / "broken.ppt");
  ASSERT_EQ(mkfifo((tree / "pipe.ppt").c_str(), 0600), 0);
  fs::permissions(tree / "locked", fs::perms::none);

  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " -r tree");
  fs::permissions(tree / "locked", fs::perms::owner_all);
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(fs::exists(tree / "good.ppt.Plexidune.doc"));
  EXPECT_NE(o.err.find("tree/locked: the folder cannot be read: Permission denied"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("tree/broken.ppt: it is a link to a file that does not exist"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("tree/pipe.ppt: it is not a file but a device, a pipe or a socket"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("File name too long"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("1 converted, 4 failed"), std::string::npos) << o.err;
  // The tree is deeper than the library's own removal reaches.
  run("rm -rf " + quote(tree));
}

namespace {

struct EncryptedDeck {
  const char* name;
  const char* password;
  const char* text;  // found in its document
};
const EncryptedDeck kEncrypted[] = {
    {"Password_Protected-hello.ppt", "hello", "This is a protected document"},
    {"Password_Protected-56-hello.ppt", "hello", "The password is"},
    {"Password_Protected-np-hello.ppt", "hello", "Properties are not protected"},
    {"ppt_with_png_encrypted.ppt", "password", "Here is a PNG image"},
};

}  // namespace

TEST_F(InputsTest, PasswordProtectedDecksOpenWithTheRightPasswordFromAFileInputOrTheEnvironment) {
  PLEXIDUNE_REQUIRE_CORPUS();
  if (!have("catdoc")) GTEST_SKIP() << "catdoc is not installed";
  for (const auto& deck : kEncrypted) {
    SCOPED_TRACE(deck.name);
    const fs::path ppt = copy(plexidune::testing::corpusFolder() / deck.name);
    const fs::path doc = ppt.string() + ".Plexidune.doc";
    const std::string password = deck.password;
    std::ofstream(dir_ / "passwords") << "wrong\r\n\nHello\n" << password << "\n";
    const std::string ways[] = {
        kConverter + " --password-file passwords " + quote(ppt) + " </dev/null",
        "printf 'no\\n" + password + "\\n' | " + kConverter + " --password-file - " + quote(ppt),
        "PLEXIDUNE_PASSWORD=" + password + " " + kConverter + " " + quote(ppt) + " </dev/null",
    };
    for (const auto& way : ways) {
      fs::remove(doc);
      const Outcome o = run("cd " + quote(dir_) + " && " + way);
      EXPECT_EQ(o.status, 0) << way << "\n" << o.err;
      EXPECT_NE(textOf(doc).find(deck.text), std::string::npos) << way;
      EXPECT_EQ(o.out.find(password), std::string::npos);
      EXPECT_EQ(o.err.find(password), std::string::npos);
    }
    // A wrong password and none: the refusal, which says how to give one, and no document.
    fs::remove(doc);
    const Outcome wrong = run("cd " + quote(dir_) + " && PLEXIDUNE_PASSWORD=" + password + "x " +
                              kConverter + " --trace " + quote(ppt) + " </dev/null");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("the file is password-protected, and no password given opens it; "
                             "give its password in a file with --password-file FILE"),
              std::string::npos)
        << wrong.err;
    EXPECT_EQ(wrong.err.find(password + "x"), std::string::npos) << "shown in the trace";
    const Outcome none =
        run("cd " + quote(dir_) + " && " + kConverter + " " + quote(ppt) + " </dev/null");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("the file is password-protected; give its password in a file with "
                            "--password-file FILE (- for standard input), or in the environment "
                            "variable PLEXIDUNE_PASSWORD"),
              std::string::npos)
        << none.err;
    EXPECT_FALSE(fs::exists(doc));
  }
  const Outcome unreadable =
      run(kConverter + " --password-file " + quote(dir_ / "absent") + " x.ppt");
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_NE(unreadable.err.find("the file of passwords cannot be read"), std::string::npos);
  const Outcome both = run(kConverter + " --password-file - --files-from - </dev/null");
  EXPECT_EQ(both.status, 2);
}

// Other users see a process's arguments: a password given by file or environment is never
// among them, in the converter or its workers. The converter is held while it waits for its
// list of names from a pipe, after it has read its passwords.
TEST_F(InputsTest, APasswordIsNeverAmongTheProcesssArguments) {
  PLEXIDUNE_REQUIRE_CORPUS();
  const fs::path ppt = copy(plexidune::testing::corpusFolder() / kEncrypted[0].name);
  std::ofstream(dir_ / "passwords") << "hello\n";
  const fs::path list = dir_ / "names";
  ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
  for (const bool byFile : {true, false}) {
    SCOPED_TRACE(byFile ? "file" : "environment");
    fs::remove(ppt.string() + ".Plexidune.doc");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      if (byFile) {
        const std::string passwords = (dir_ / "passwords").string();
        execl(kConverter.c_str(), kConverter.c_str(), "--password-file", passwords.c_str(),
              "--files-from", list.c_str(), static_cast<char*>(nullptr));
      } else {
        setenv("PLEXIDUNE_PASSWORD", "hello", 1);
        execl(kConverter.c_str(), kConverter.c_str(), "--files-from", list.c_str(),
              static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    // Opening the pipe waits for the converter to open it.
    const int names = open(list.c_str(), O_WRONLY);
    ASSERT_GE(names, 0);
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string arguments((std::istreambuf_iterator<char>(cmdline)), {});
    EXPECT_NE(arguments.find("--files-from"), std::string::npos) << "read the wrong process";
    EXPECT_EQ(arguments.find("hello"), std::string::npos);
    const std::string name = ppt.string() + "\n";
    ASSERT_EQ(write(names, name.data(), name.size()), static_cast<ssize_t>(name.size()));
    close(names);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(ppt.string() + ".Plexidune.doc"));
  }
}

// On a terminal, with no other way given, the converter asks, and does not echo the answer.
TEST_F(InputsTest, OnATerminalThePasswordIsAskedWithoutEcho) {
  PLEXIDUNE_REQUIRE_CORPUS();
  if (!have("script")) GTEST_SKIP() << "script (util-linux) is not installed";
  const fs::path ppt = copy(plexidune::testing::corpusFolder() / kEncrypted[0].name);
  // The answer comes once the question is asked, as a person's would.
  const Outcome o =
      run("cd " + quote(dir_) + " && (sleep 2; printf 'hello\\n'; sleep 1) | " + "script -qec \"" +
          kConverter + " " + ppt.filename().string() + "\" /dev/null");
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_NE(o.out.find("Password for " + ppt.string() + ": "), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("hello\r"), std::string::npos) << "echoed: " << o.out;
  EXPECT_NE(o.out.find("OK,All Done."), std::string::npos) << o.out;
  EXPECT_TRUE(fs::exists(ppt.string() + ".Plexidune.doc"));
}
