// Files and links that someone else planted, through the real program: a file or a link at
// the document's name never gives the document away or widens who may read it, a link in a
// walked folder is passed over (or, with -L, followed only inside the walked tree), and a
// link inside the output folder never carries documents out of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "converter_run.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

namespace {

const std::string kConverter = PLEXIDUNE_CONVERTER;
const fs::path kFixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";
constexpr uid_t kNobody = 65534;

struct stat lstatOf(const fs::path& p) {
  struct stat info {};
  ::lstat(p.c_str(), &info);
  return info;
}

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Made as `nobody` would make it when we are root (then the planting is real), as ourselves
// otherwise.
void plant(const fs::path& p, const std::string& bytes, unsigned mode) {
  std::ofstream(p, std::ios::binary) << bytes;
  ::chmod(p.c_str(), mode);
  if (::geteuid() == 0) {
    ASSERT_EQ(::lchown(p.c_str(), kNobody, kNobody), 0);
  }
}

}  // namespace

TEST_F(ConverterTest, APlantedFileOrLinkAtTheDocumentsNameGivesNothingAway) {
  fs::permissions(dir_, fs::perms::all);  // a folder another user may write in
  const fs::path victim = dir_ / "victim";
  plant(victim, "the planter's own file", 0666);
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a planted link" : "a planted file");
    const fs::path deck = copy(kFixture, "secret.ppt");
    ASSERT_EQ(::chmod(deck.c_str(), 0600), 0);
    const fs::path doc = dir_ / "secret.ppt.Plexidune.doc";
    if (link) {
      fs::create_symlink(victim, doc);
      if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(doc.c_str(), kNobody, kNobody), 0);
      }
    } else {
      plant(doc, "planted", 0666);
    }
    const Outcome o = run(kConverter + " " + quote(deck));
    EXPECT_EQ(o.status, 0) << o.err;
    const struct stat made = lstatOf(doc);
    EXPECT_TRUE(S_ISREG(made.st_mode)) << "the link was written through, not replaced";
    EXPECT_EQ(made.st_uid, ::geteuid()) << "the document was given to the planter";
    EXPECT_EQ(made.st_mode & 0777, 0600u) << "the document is more open than its deck";
    EXPECT_EQ(contentsOf(victim), "the planter's own file");
    fs::remove(doc);
    fs::remove(deck);
  }
}

TEST_F(ConverterTest, AWalkPassesOverLinksAndFollowsThemWithLOnlyInsideTheTree) {
  const fs::path tree = dir_ / "tree", outside = dir_ / "outside";
  fs::create_directories(tree / "sub");
  fs::create_directories(outside / "folder");
  copy(kFixture, "tree/real.ppt");
  copy(kFixture, "outside/secret.ppt");
  copy(kFixture, "outside/folder/deep.ppt");
  fs::create_symlink(tree / "real.ppt", tree / "sub" / "alias.ppt");  // inside
  fs::create_symlink(outside / "secret.ppt", tree / "leak.ppt");      // outside
  fs::create_symlink(outside / "folder", tree / "away");              // a folder outside
  fs::create_symlink(tree, tree / "sub" / "loop");                    // back up
  const auto documents = [&] {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir_ / "docs"))
      if (e.is_regular_file()) found.push_back(fs::relative(e.path(), dir_ / "docs").string());
    std::sort(found.begin(), found.end());
    return found;
  };

  Outcome o = run(kConverter + " -r -o " + quote(dir_ / "docs") + " " + quote(tree));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(documents(), (std::vector<std::string>{"real.ppt.Plexidune.doc"}));

  fs::remove_all(dir_ / "docs");
  o = run(kConverter + " -r -L -o " + quote(dir_ / "docs") + " " + quote(tree));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(documents(),
            (std::vector<std::string>{"real.ppt.Plexidune.doc", "sub/alias.ppt.Plexidune.doc"}));
}

TEST_F(ConverterTest, ALinkInsideTheOutputFolderCarriesNoDocumentOutOfIt) {
  fs::create_directories(dir_ / "in" / "sub");
  fs::create_directories(dir_ / "out");
  fs::create_directories(dir_ / "elsewhere");
  copy(kFixture, "in/top.ppt");
  copy(kFixture, "in/sub/talk.ppt");
  fs::create_symlink("../elsewhere", dir_ / "out" / "sub");
  const Outcome o = run("cd " + quote(dir_) + " && " + kConverter + " -r -o out in");
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_NE(o.err.find("leads out of the output folder"), std::string::npos) << o.err;
  EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "in" / "top.ppt.Plexidune.doc") ||
              fs::exists(dir_ / "out" / "top.ppt.Plexidune.doc"));
}
