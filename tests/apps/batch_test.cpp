// The converter on batches, through the real program: an output folder with and without
// folders walked, lists of names, parallel workers with a failing deck among good ones, the
// order of the messages and traces, the summary, the progress on a terminal, and the usage.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "converter_run.h"
#include "support/corpus.h"
#include "support/unprivileged.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;
const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";

// Every file below `root`, as paths relative to it.
std::set<std::string> filesBelow(const fs::path& root) {
  std::set<std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) out.insert(fs::relative(e.path(), root).string());
  return out;
}

// A document is whole when an independent reader finds the presentation's text in it.
void expectWholeDocument(const fs::path& doc) {
  ASSERT_TRUE(fs::is_regular_file(doc)) << doc;
  std::ifstream in(doc, std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") << doc;
  if (have("catdoc")) {
    const Outcome c = run("catdoc -d utf-8 " + quote(doc));
    EXPECT_NE(c.out.find("Notes of slide one"), std::string::npos) << doc << "\n" << c.out;
  }
}

void makeReadOnly(const fs::path& root) {
  for (const auto& e : fs::recursive_directory_iterator(root))
    fs::permissions(e.path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  fs::permissions(root, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

void makeWritable(const fs::path& root) {
  if (!fs::exists(root)) return;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
  for (const auto& e : fs::recursive_directory_iterator(root))
    fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
}

// The "[k/n] name" lines of standard output, in order.
std::vector<std::string> progressNames(const std::string& out) {
  std::vector<std::string> names;
  const std::regex line(R"(\[(\d+)/(\d+)\] (.*))");
  for (const auto& l : lines(out)) {
    std::smatch m;
    if (std::regex_match(l, m, line)) names.push_back(m[3]);
  }
  return names;
}

class BatchTest : public ConverterTest {
 protected:
  void TearDown() override {
    makeWritable(dir_);
    ConverterTest::TearDown();
  }

  // A tree of presentations and of files that are not, some of them in folders.
  fs::path makeTree() {
    const fs::path src = dir_ / "src";
    for (const char* folder : {"2019/spring", "2020", "a folder.ppt", "empty"})
      fs::create_directories(src / folder);
    for (const char* name :
         {"top.ppt", "2019/spring/Talk.PPT", "2019/b.Ppt", "2020/z.ppt", "a folder.ppt/inside.ppt"})
      fs::copy_file(kFixture, src / name);
    for (const char* name : {"notes.txt", "2020/deck.key", "2020/old.ppt.bak", "2019/README"})
      std::ofstream(src / name) << "not a presentation";
    return src;
  }
};

}  // namespace

TEST_F(BatchTest, AnOutputFolderGetsTheDocumentsAndTheSourceStaysUntouched) {
  const fs::path src = makeTree();
  makeReadOnly(src);
  const std::set<std::string> before = filesBelow(src);
  struct Case {
    const char* label;
    std::string arguments;  // run from dir_
    std::set<std::string> documents;
  } cases[] = {
      {"walked folder: the layout below it is recreated",
       "-r -o out src",
       {"top.ppt.Plexidune.doc", "2019/spring/Talk.PPT.Plexidune.doc", "2019/b.Ppt.Plexidune.doc",
        "2020/z.ppt.Plexidune.doc", "a folder.ppt/inside.ppt.Plexidune.doc"}},
      {"plain relative names keep their folders",
       "-o out src/top.ppt src/2019/b.Ppt",
       {"src/top.ppt.Plexidune.doc", "src/2019/b.Ppt.Plexidune.doc"}},
      {"names written otherwise keep the folders of their normal forms",
       "-o out ./src//top.ppt src/2020/../2019/b.Ppt",
       {"src/top.ppt.Plexidune.doc", "src/2019/b.Ppt.Plexidune.doc"}},
      {"absolute and climbing names keep only their names",
       "-o out " + quote(src / "2020/z.ppt") + " ../" + dir_.filename().string() + "/src/top.ppt",
       {"z.ppt.Plexidune.doc", "top.ppt.Plexidune.doc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_ / "out");
    const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " " + c.arguments);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(filesBelow(dir_ / "out"), c.documents);
    for (const auto& doc : c.documents) expectWholeDocument(dir_ / "out" / doc);
    EXPECT_EQ(filesBelow(src), before) << "nothing may be written beside the presentations";
  }
}

// As a user who may not write there, which root never is: the source tree is only read.
TEST_F(BatchTest, AReadOnlyTreeIsConvertedByAUserWhoMayNotWriteInIt) {
  PLEXIDUNE_RUN_UNPRIVILEGED();
  const fs::path src = dir_ / "src";
  fs::create_directories(src / "inner");
  const fs::path fixture = plexidune::testing::dataFolder() / "ppt" / "two-slides.ppt";
  fs::copy_file(fixture, src / "a.ppt");
  fs::copy_file(fixture, src / "inner" / "b.ppt");
  makeReadOnly(src);
  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " -q -r -o out src");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(filesBelow(dir_ / "out"),
            (std::set<std::string>{"a.ppt.Plexidune.doc", "inner/b.ppt.Plexidune.doc"}));
  // and beside the presentations the save is refused with the reason, as Word refuses it
  const Outcome beside = run("cd " + quote(dir_) + " && " + kConverter + " -q src/a.ppt");
  EXPECT_EQ(beside.status, 1);
  EXPECT_NE(beside.err.find("permission"), std::string::npos) << beside.err;
  EXPECT_EQ(filesBelow(src), (std::set<std::string>{"a.ppt", "inner/b.ppt"}));
}

TEST_F(BatchTest, FoldersAreWalkedInNameOrderAndOnlyWithRecursive) {
  const fs::path src = makeTree();
  Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " -j3 -r src");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(
      progressNames(o.out),
      (std::vector<std::string>{"src/2019/b.Ppt", "src/2019/spring/Talk.PPT", "src/2020/z.ppt",
                                "src/a folder.ppt/inside.ppt", "src/top.ppt"}));
  expectWholeDocument(src / "2019/spring/Talk.PPT.Plexidune.doc");
  EXPECT_FALSE(fs::exists(src / "2020/deck.key.Plexidune.doc"));

  o = run("cd " + quote(dir_) + " && " + kConverter + " src");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("src: this is a folder: -r converts the presentations in it"),
            std::string::npos)
      << o.err;
}

TEST_F(BatchTest, NamesComeFromListsSeparatedByNulOrByLines) {
  const std::vector<std::string> names = {"with space.ppt", "line\nbreak.ppt", "tab\tand 汉字.ppt"};
  for (const auto& n : names) fs::copy_file(kFixture, dir_ / n);
  std::string nulList;
  for (const auto& n : names) nulList += (dir_ / n).string() + '\0';
  std::ofstream(dir_ / "nul.list", std::ios::binary) << nulList;
  std::ofstream(dir_ / "lines.list") << "with space.ppt\n\ntab\tand 汉字.ppt\n";
  // As a Windows editor saves it: a byte-order mark, and CR LF at each line's end.
  std::ofstream(dir_ / "windows.list", std::ios::binary)
      << "\xEF\xBB\xBFwith space.ppt\r\n\r\ntab\tand 汉字.ppt\r\n";

  struct Case {
    const char* label;
    std::string command;
    std::vector<std::string> converted;
  } cases[] = {
      {"NUL-separated, from standard input", "cat nul.list | " + kConverter + " --files-from -",
       names},
      {"NUL-separated, from a file, as find -print0 writes it",
       "find . -name '*.ppt' -print0 | sort -z > found.list && " + kConverter +
           " --files-from=found.list",
       {"line\nbreak.ppt", "tab\tand 汉字.ppt", "with space.ppt"}},
      {"one a line, empty lines skipped, with a name on the command line too",
       kConverter + " 'line\nbreak.ppt' --files-from lines.list",
       {"line\nbreak.ppt", "with space.ppt", "tab\tand 汉字.ppt"}},
      {"one a line, written on Windows",
       kConverter + " --files-from windows.list",
       {"with space.ppt", "tab\tand 汉字.ppt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& n : names) fs::remove(dir_ / (n + ".Plexidune.doc"));
    const Outcome o = run("cd " + quote(dir_) + " && " + c.command);
    EXPECT_EQ(o.status, 0) << o.err;
    for (const auto& n : c.converted) expectWholeDocument(dir_ / (n + ".Plexidune.doc"));
    EXPECT_EQ(occurrences(o.out, "OK,All Done."), static_cast<int>(c.converted.size())) << o.out;
  }
  EXPECT_EQ(run(kConverter + " --files-from " + quote(dir_ / "no such list")).status, 2);
}

// Good decks and failing ones, run four at once: the messages come in the order of the
// names, each failure names its file, and every good deck's document is whole.
TEST_F(BatchTest, ParallelWorkersKeepTheOrderAndAFailureToItsOwnDeck) {
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i) {
    const std::string name = "deck" + std::to_string(i) + ".ppt";
    names.push_back(name);
    if (i == 2) {
      std::ofstream(dir_ / name) << "PK\x03\x04 not really a presentation";
    } else if (i == 5) {
      // missing
    } else if (i == 7) {
      std::ofstream(dir_ / name) << std::string(4096, '\0');
    } else if (i == 4) {
      // a good deck whose document cannot be saved: its name is taken by a folder
      fs::copy_file(kFixture, dir_ / name);
      fs::create_directory(dir_ / (name + ".Plexidune.doc"));
    } else {
      fs::copy_file(kFixture, dir_ / name);
    }
  }
  std::string args;
  for (const auto& n : names) args += " " + n;
  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " -j4" + args);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(progressNames(o.out), names);
  // Standard output: each name, then its closing message when it converted.
  std::vector<std::string> expectedOut;
  for (std::size_t i = 0; i < names.size(); ++i) {
    expectedOut.push_back("[" + std::to_string(i + 1) + "/9] " + names[i]);
    if (i != 2 && i != 4 && i != 5 && i != 7) expectedOut.push_back("OK,All Done.");
  }
  EXPECT_EQ(lines(o.out), expectedOut);
  // Standard error: the four failures in order, each on its own line, then the summary.
  std::vector<std::string> err = lines(o.err);
  ASSERT_FALSE(err.empty());
  EXPECT_TRUE(std::regex_match(
      err.back(), std::regex(R"(plexidune-convert: 5 converted, 4 failed, [0-9.]+ s)")))
      << err.back();
  err.pop_back();
  std::vector<std::string> failedNames;
  for (const auto& l : err) {
    std::smatch m;
    if (std::regex_search(l, m, std::regex(R"(^plexidune-convert: (deck\d\.ppt): )")))
      failedNames.push_back(m[1]);
  }
  EXPECT_EQ(failedNames,
            (std::vector<std::string>{"deck2.ppt", "deck4.ppt", "deck5.ppt", "deck7.ppt"}))
      << o.err;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (i != 2 && i != 4 && i != 5 && i != 7)
      expectWholeDocument(dir_ / (names[i] + ".Plexidune.doc"));
  for (const auto& f : filesBelow(dir_))
    EXPECT_EQ(f.find(".~save"), std::string::npos) << "a temporary was left: " << f;
}

// A worker converts many decks one after another: each must come out as a run of its own, in
// a fresh program, makes it, with nothing of the deck before it (its tables on the clipboard,
// its slide count, its markers) in its document.
TEST_F(BatchTest, EachDeckOfABatchComesOutAsItsOwnRunMakesIt) {
  if (!have("catdoc")) GTEST_SKIP() << "catdoc is not installed";
  const fs::path generated = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "generated";
  std::vector<std::string> names;
  for (const char* deck : {"tables", "empty-and-hidden", "thirty-slides", "group-fields-breaks",
                           "tables", "trailing-empty-paragraphs", "drawing-order"}) {
    names.push_back(std::to_string(names.size()) + "-" + deck + ".ppt");
    fs::copy_file(generated / (std::string(deck) + ".ppt"), dir_ / names.back());
  }
  names.push_back("sample.ppt");
  fs::copy_file(fs::path(PLEXIDUNE_SOURCE_DIR) / "examples" / "sample.ppt", dir_ / names.back());
  const auto text = [&](const std::string& name) {
    return run("catdoc -d utf-8 " + quote(dir_ / (name + ".Plexidune.doc"))).out;
  };
  for (const bool markers : {false, true}) {
    SCOPED_TRACE(markers ? "with markers" : "without markers");
    const std::string options = markers ? " --markers" : "";
    std::vector<std::string> alone;
    for (const auto& n : names) {
      ASSERT_EQ(run("cd " + quote(dir_) + " && " + kConverter + options + " " + n).status, 0);
      alone.push_back(text(n));
    }
    std::string all;
    for (const auto& n : names) all += " " + n;
    // One place: the decks go through few workers, one after another.
    const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + options + " -j1" + all);
    ASSERT_EQ(o.status, 0) << o.err;
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(text(names[i]), alone[i]) << names[i];
  }
}

TEST_F(BatchTest, TracesOfParallelRunsComeWholeAndInOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 6; ++i) {
    names.push_back("t" + std::to_string(i) + ".ppt");
    fs::copy_file(kFixture, dir_ / names.back());
  }
  std::string args;
  for (const auto& n : names) args += " " + n;
  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " --trace -j6" + args);
  ASSERT_EQ(o.status, 0) << o.err;
  // Each run's conversation begins with its acceptance test and ends with its save; nothing
  // of another run comes between.
  std::vector<std::string> order;
  std::string open;
  for (const auto& l : lines(o.err)) {
    std::smatch m;
    if (l.rfind("create Scripting.FileSystemObject", 0) == 0) {
      EXPECT_TRUE(open.empty()) << "the run of " << open << " is cut by another";
      open = "?";
    } else if (std::regex_search(l, m, std::regex(R"re(GetExtensionName\(ByRef "([^"]+)"\))re"))) {
      EXPECT_EQ(open, "?");
      open = m[1];
      order.push_back(open);
    } else if (l.find("SaveAs(") != std::string::npos) {
      EXPECT_NE(l.find("/" + open + ".Plexidune.doc"), std::string::npos) << l;
      open.clear();
    } else if (l.rfind("plexidune-convert: 6 converted", 0) != 0) {
      EXPECT_FALSE(open.empty()) << "a line outside any run: " << l;
    }
  }
  EXPECT_EQ(order, names);
}

// A run that crashes takes only its worker, and with it its own deck: the parent reports that
// deck with the signal, and another worker converts the rest.
TEST_F(BatchTest, AWorkerKilledMidRunCostsOnlyItsOwnDeck) {
  copy(kFixture, "a.ppt");
  copy(kFixture, "c.ppt");
  // Long enough (thousands of slides) for its run to be still going when the kill comes. The
  // largest deck is started first: the kill comes once its worker (the second process, after
  // the one that finishes the saves) has spent 50 ms converting it, and takes every process
  // the batch has then.
  ASSERT_EQ(run(std::string(PLEXIDUNE_MAKE_DECK) + " 20000 " + quote(dir_ / "big.ppt")).status, 0);
  const Outcome o =
      run("cd " + quote(dir_) + " && { " + kConverter +
          " -j1 a.ppt big.ppt c.ppt >out.txt 2>err.txt & pid=$!; "
          "for i in $(seq 3000); do set -- $(cat /proc/$pid/task/$pid/children); "
          "[ $# -ge 2 ] && [ $(awk '{print $14 + $15}' /proc/$2/stat) -ge 5 ] && break; "
          "sleep 0.01; done; "
          "for child in $(cat /proc/$pid/task/$pid/children); do kill -9 $child; done; "
          "wait $pid; echo $?; }");
  std::ifstream out(dir_ / "out.txt"), err(dir_ / "err.txt");
  const std::string outText(std::istreambuf_iterator<char>(out), {});
  const std::string errText(std::istreambuf_iterator<char>(err), {});
  EXPECT_EQ(o.out, "1\n") << errText;
  EXPECT_EQ(lines(outText),
            (std::vector<std::string>{"[1/3] a.ppt", "OK,All Done.", "[2/3] big.ppt", "[3/3] c.ppt",
                                      "OK,All Done."}));
  EXPECT_NE(errText.find("plexidune-convert: big.ppt: the conversion stopped with signal 9"),
            std::string::npos)
      << errText;
  EXPECT_NE(errText.find("2 converted, 1 failed"), std::string::npos) << errText;
  expectWholeDocument(dir_ / "a.ppt.Plexidune.doc");
  expectWholeDocument(dir_ / "c.ppt.Plexidune.doc");
  for (const auto& name : filesBelow(dir_)) EXPECT_NE(name.rfind(".~", 0), 0u) << name;
}

// A worker that stops (SIGSTOP here, as one stuck would) holds the batch only until the time
// limit: then it is killed, its deck fails with the reason, and a new worker converts the
// rest.
TEST_F(BatchTest, AStoppedWorkerIsEndedByTheTimeLimitAndCostsOnlyItsDeck) {
  copy(kFixture, "a.ppt");
  copy(kFixture, "c.ppt");
  ASSERT_EQ(run(std::string(PLEXIDUNE_MAKE_DECK) + " 20000 " + quote(dir_ / "big.ppt")).status, 0);
  const Outcome o =
      run("cd " + quote(dir_) + " && { " + kConverter +
          " -j1 --timeout 1 a.ppt big.ppt c.ppt >out.txt 2>err.txt & pid=$!; "
          "for i in $(seq 3000); do set -- $(cat /proc/$pid/task/$pid/children); "
          "[ $# -ge 2 ] && [ $(awk '{print $14 + $15}' /proc/$2/stat) -ge 5 ] && break; "
          "sleep 0.01; done; "
          "kill -STOP $2; wait $pid; echo $?; }");
  std::ifstream out(dir_ / "out.txt"), err(dir_ / "err.txt");
  const std::string outText(std::istreambuf_iterator<char>(out), {});
  const std::string errText(std::istreambuf_iterator<char>(err), {});
  EXPECT_EQ(o.out, "1\n") << errText;
  EXPECT_EQ(lines(outText),
            (std::vector<std::string>{"[1/3] a.ppt", "OK,All Done.", "[2/3] big.ppt", "[3/3] c.ppt",
                                      "OK,All Done."}));
  EXPECT_NE(errText.find("plexidune-convert: big.ppt: the conversion took longer than 1 s and "
                         "was stopped"),
            std::string::npos)
      << errText;
  EXPECT_NE(errText.find("2 converted, 1 failed"), std::string::npos) << errText;
  expectWholeDocument(dir_ / "a.ppt.Plexidune.doc");
  expectWholeDocument(dir_ / "c.ppt.Plexidune.doc");
  EXPECT_FALSE(fs::exists(dir_ / "big.ppt.Plexidune.doc"));
  for (const auto& name : filesBelow(dir_)) EXPECT_NE(name.rfind(".~", 0), 0u) << name;
}

TEST_F(BatchTest, TwoPresentationsNeverShareOneDocument) {
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  fs::copy_file(kFixture, dir_ / "a/x.ppt");
  fs::copy_file(kFixture, dir_ / "b/x.ppt");
  const Outcome o = run(kConverter + " -o " + quote(dir_ / "out") + " " + quote(dir_ / "a/x.ppt") +
                        " " + quote(dir_ / "b/x.ppt"));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("b/x.ppt: its document"), std::string::npos) << o.err;
  EXPECT_EQ(filesBelow(dir_ / "out"), std::set<std::string>{"x.ppt.Plexidune.doc"});
  // One deck named twice, written two ways: its document is made once.
  const Outcome twice = run("cd " + quote(dir_) + " && " + kConverter + " a/x.ppt ./a//x.ppt");
  EXPECT_EQ(twice.status, 1);
  EXPECT_NE(twice.err.find("./a//x.ppt: its document"), std::string::npos) << twice.err;
}

TEST_F(BatchTest, QuietShowsOnlyFailuresAndATerminalGetsOneUpdatingLine) {
  copy(kFixture, "one.ppt");
  copy(kFixture, "two.ppt");
  std::ofstream(dir_ / "bad.ppt") << "PK\x03\x04";
  const std::string cd = "cd " + quote(dir_) + " && ";

  Outcome o = run(cd + kConverter + " -q one.ppt bad.ppt two.ppt");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  ASSERT_EQ(lines(o.err).size(), 1u) << o.err;
  EXPECT_EQ(o.err.rfind("plexidune-convert: bad.ppt: ", 0), 0u) << o.err;

  if (!have("script")) GTEST_SKIP() << "script (util-linux) is not installed";
  // On a terminal: the bar redrawn in place, the failure on a line of its own, the summary.
  o = run(cd + "script -qec '" + kConverter + " -j1 one.ppt bad.ppt two.ppt' /dev/null");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.out.find("\r[##########"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("3/3"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\r\x1b[Kplexidune-convert: bad.ppt: "), std::string::npos)
      << "a failure clears the bar first";
  EXPECT_NE(o.out.find("plexidune-convert: 2 converted, 1 failed"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("[1/3]"), std::string::npos) << "no plain lines on a terminal";
  EXPECT_EQ(o.out.find("OK,All Done."), std::string::npos) << o.out;
}

TEST_F(BatchTest, UsageErrorsAndTheHelpThatListsEveryOption) {
  const Outcome help = run(kConverter + " --help");
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--output-dir", "-o,", "--recursive", "-r,", "--files-from", "--password-file", "--jobs",
        "-j,", "--timeout", "--quiet", "-q,", "--markers", "--trace", "--help", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  for (const char* args : {"", "-j 0 x.ppt", "-j many x.ppt", "--jobs", "-o", "--output-dir= x.ppt",
                           "-x x.ppt", "--bogus x.ppt", "--timeout -1 x.ppt",
                           "--timeout soon x.ppt", "--timeout= x.ppt", "--timeout 1.5 x.ppt"}) {
    SCOPED_TRACE(args);
    const Outcome o = run(kConverter + " " + args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("usage: plexidune-convert"), std::string::npos) << o.err;
  }
}
