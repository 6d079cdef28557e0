// The Windows clipboard backend, under Wine: a table goes out as HTML Format with its
// offsets right, as Unicode text with tabs and CR LF, and comes back exactly through the
// private form; texts travel as Unicode text; what other programs leave there comes back
// as text, a damaged private form included.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/clipboard/desktop_clipboard.h"
#include "platform/clipboard/table_formats.h"

using namespace plexidune::clipboard;

namespace {

// The clipboard is the whole desktop's: the cases of this program, which run in parallel
// processes, take turns through a mutex that every program of the Wine prefix sees.
class ClipboardTurn : public ::testing::Environment {
 public:
  void SetUp() override {
    mutex_ = CreateMutexW(nullptr, FALSE, L"Local\\PlexiduneClipboardTests");
    if (mutex_) WaitForSingleObject(mutex_, 60000);
  }
  void TearDown() override {
    if (!mutex_) return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }

 private:
  HANDLE mutex_ = nullptr;
};
[[maybe_unused]] auto* const turn = ::testing::AddGlobalTestEnvironment(new ClipboardTurn);

Table sampleTable() {
  Table table;
  table.rows = 3;
  table.columns = 3;
  table.cells = {
      {0, 0, 1, 2, u"Quarter & <Region>"},
      {0, 2, 1, 1, u"会议"},
      {1, 0, 2, 1, u"North\rEast"},
      {1, 1, 1, 1, u"say \"hi\""},
      {1, 2, 1, 1, u"a\tb"},
      {2, 1, 1, 1, u""},
      {2, 2, 1, 1, u"z"},
  };
  return table;
}

// What the clipboard holds under `format`, as bytes up to the block's end.
std::string raw(UINT format) {
  std::string bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE memory = GetClipboardData(format)) {
    if (const void* at = GlobalLock(memory)) {
      bytes.assign(static_cast<const char*>(at), GlobalSize(memory));
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return bytes;
}

std::u16string unicodeText() {
  std::string bytes = raw(CF_UNICODETEXT);
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text.substr(0, std::char_traits<char16_t>::length(text.c_str()));
}

// Another program's copy: the clipboard emptied and given these formats alone.
void otherProgramCopies(const std::vector<std::pair<UINT, std::string>>& formats) {
  HWND owner =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    SetClipboardData(format, memory);
  }
  CloseClipboard();
  DestroyWindow(owner);
}

std::string utf16Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
}

long field(const std::string& html, const std::string& name) {
  std::string::size_type at = html.find(name + ":");
  return at == std::string::npos ? -1 : std::stol(html.substr(at + name.size() + 1, 10));
}

TEST(WindowsClipboard, ATableGoesOutAsHtmlFormatAndUnicodeTextAndComesBackExactly) {
  auto backend = MakeDesktopBackend();
  Table table = sampleTable();
  backend->store(table);

  std::string html = raw(RegisterClipboardFormatW(L"HTML Format"));
  html.resize(std::strlen(html.c_str()));
  ASSERT_EQ(html.rfind("Version:0.9\r\n", 0), 0u) << html;
  long startHtml = field(html, "StartHTML"), endHtml = field(html, "EndHTML");
  long startFragment = field(html, "StartFragment"), endFragment = field(html, "EndFragment");
  // Byte offsets into the UTF-8 text: the document, and the table alone between them.
  EXPECT_EQ(html.compare(startHtml, 6, "<html>"), 0) << html;
  EXPECT_EQ(endHtml, static_cast<long>(html.size()));
  std::string fragment = html.substr(startFragment, endFragment - startFragment);
  EXPECT_EQ(fragment.rfind("<table", 0), 0u) << fragment;
  EXPECT_EQ(fragment.substr(fragment.size() - 8), "</table>") << fragment;
  EXPECT_EQ(html.compare(startFragment - 20, 20, "<!--StartFragment-->"), 0);
  EXPECT_EQ(html.compare(endFragment, 18, "<!--EndFragment-->"), 0);
  EXPECT_NE(fragment.find("<td colspan=\"2\">Quarter &amp; &lt;Region&gt;</td>"),
            std::string::npos);
  EXPECT_NE(fragment.find("<td rowspan=\"2\">North<br>East</td>"), std::string::npos);
  EXPECT_NE(fragment.find("<td>\xE4\xBC\x9A\xE8\xAE\xAE</td>"), std::string::npos) << "UTF-8";

  EXPECT_EQ(unicodeText(),
            u"Quarter & <Region>\t\t会议\r\n"
            u"\"North\r\nEast\"\t\"say \"\"hi\"\"\"\t\"a\tb\"\r\n"
            u"\t\tz\r\n");
  EXPECT_EQ(backend->load(), Content(table));
  // Another backend of this program, as our Word in another process has it, reads the same.
  EXPECT_EQ(MakeDesktopBackend()->load(), Content(table));
}

TEST(WindowsClipboard, TextsTravelAsUnicodeTextWithWindowsLineEnds) {
  auto backend = MakeDesktopBackend();
  backend->store(std::u16string(u"first\rsecond"));
  EXPECT_EQ(unicodeText(), u"first\r\nsecond");
  EXPECT_EQ(backend->load(), Content(std::u16string(u"first\rsecond")));
  otherProgramCopies({{CF_UNICODETEXT, utf16Bytes(u"one\r\ntwo\nthree")}});
  EXPECT_EQ(backend->load(), Content(std::u16string(u"one\rtwo\rthree")));
  backend->store(std::monostate{});
  EXPECT_EQ(backend->load(), Content(std::monostate{}));
}

TEST(WindowsClipboard, APrivateFormThatIsNotAWholeTableIsPassedOverForTheText) {
  UINT table = RegisterClipboardFormatW(L"application/x-plexidune-table");
  std::vector<std::byte> encoded = EncodeTable(sampleTable());
  std::string whole(reinterpret_cast<const char*>(encoded.data()), encoded.size());
  auto withLength = [](std::uint32_t length, const std::string& bytes) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return out + bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"a length past the block", withLength(static_cast<std::uint32_t>(whole.size() + 1), whole)},
      {"a table cut short",
       withLength(static_cast<std::uint32_t>(whole.size() - 1), whole.substr(0, whole.size() - 1))},
      {"no table at all", withLength(8, "PLXTjunk")},
  };
  for (const auto& c : cases) {
    otherProgramCopies({{table, c.bytes}, {CF_UNICODETEXT, utf16Bytes(u"plain")}});
    EXPECT_EQ(MakeDesktopBackend()->load(), Content(std::u16string(u"plain"))) << c.name;
  }
  otherProgramCopies({{table, withLength(static_cast<std::uint32_t>(whole.size()), whole)}});
  EXPECT_EQ(MakeDesktopBackend()->load(), Content(sampleTable())) << "and the whole one is taken";
}

}  // namespace
