// The COM backend against a server nobody here wrote: the system's own script run time
// ("Scripting.FileSystemObject"), reached as the program reaches Word and PowerPoint.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "extension_names.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/com/create_installed.h"
#include "platform/automation/enumerator.h"
#include "platform/automation/member_path.h"
#include "platform/automation/text.h"

using namespace plexidune::automation;
namespace fs = std::filesystem;

namespace {

bool underWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

AutomationError failureOf(auto&& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e;
  }
  return AutomationError(0, u"(no error)");
}

// A folder of its own with three files in it, removed afterwards.
class ScriptingRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    fso = com::createInstalled(u"Scripting.FileSystemObject");
    folder = fs::temp_directory_path() / ("plexidune-fso-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"a.ppt", "b.doc", "c.txt"}) std::ofstream(folder / name) << name;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::u16string path(const char* name = nullptr) const {
    return fromPath(name ? folder / name : folder);
  }

  ObjectRef fso;
  fs::path folder;
};

TEST_F(ScriptingRuntime, GetExtensionNameByReference) {
  for (const auto& c : extension_names::kCases) {
    std::u16string name = c.path;
    const std::u16string& expected =
        underWine() && !c.wineExtension.empty() ? c.wineExtension : c.extension;
    EXPECT_EQ(call(fso, u"GetExtensionName", {byRef(name)}).toString(), expected) << utf8(c.path);
    EXPECT_EQ(name, c.path);
  }
}

TEST_F(ScriptingRuntime, APropertyPathAndTheStandardEnumerator) {
  ObjectRef folderObject = call(fso, u"GetFolder", {byValue(path())}).toObject();
  EXPECT_EQ(get(folderObject, u"Files.Count"), Variant(std::int32_t{3}));
  ObjectRef files = get(folderObject, u"Files").toObject();

  std::set<std::u16string> names;
  auto items = enumerate(files);
  while (auto file = items->next()) names.insert(get(file->toObject(), u"Name").toString());
  EXPECT_EQ(names, (std::set<std::u16string>{u"a.ppt", u"b.doc", u"c.txt"}));

  // Drives: at least the one the folder is on, each with its letter.
  int drives = 0;
  auto letters = enumerate(get(fso, u"Drives").toObject());
  while (auto drive = letters->next()) {
    EXPECT_EQ(get(drive->toObject(), u"DriveLetter").toString().size(), 1u);
    ++drives;
  }
  EXPECT_GE(drives, 1);
}

TEST_F(ScriptingRuntime, ANamedArgumentAsSaveAsPassesIt) {
  ObjectRef stream = call(fso, u"CreateTextFile",
                          {byValue(path("named.txt")).named(u"FileName"),
                           byValue(Variant::boolean(true)).named(u"Overwrite")})
                         .toObject();
  call(stream, u"Write", {byValue(u"written")});
  call(stream, u"Close");
  stream.reset();
  std::ifstream in(folder / "named.txt");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "written");
  EXPECT_TRUE(call(fso, u"FileExists", {byValue(path("named.txt"))}).toBoolean());
}

TEST_F(ScriptingRuntime, FailuresAsABasicClientSeesThem) {
  EXPECT_EQ(failureOf([&] { call(fso, u"NoSuchMember"); }).number(), 438);
  EXPECT_EQ(failureOf([&] { get(fso, u"Drives.NoSuchMember"); }).number(), 438);
  // The server's own failure: its number from EXCEPINFO, and a text for it.
  auto missing = failureOf([&] { call(fso, u"OpenTextFile", {byValue(path("missing.txt"))}); });
  EXPECT_EQ(missing.number(), 53);  // File not found
  EXPECT_FALSE(missing.description().empty());
  auto noFolder = failureOf([&] { call(fso, u"GetFolder", {byValue(path("no\\such"))}); });
  EXPECT_EQ(noFolder.number(), 76);  // Path not found
  EXPECT_EQ(failureOf([&] { call(fso, u"GetExtensionName"); }).number(), 450);
}

}  // namespace
