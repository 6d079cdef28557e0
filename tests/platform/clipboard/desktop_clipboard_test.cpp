// The desktop clipboard backend: a table goes out as HTML and tab-separated text and
// comes back exactly; texts travel as plain text; the private form survives no damage.
#include "platform/clipboard/desktop_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "formats/common/byte_writer.h"
#include "platform/clipboard/table_formats.h"

using namespace plexidune::clipboard;

namespace {

// 3 x 3: a heading merged across two columns, a cell merged down two rows, and texts
// that HTML and tab-separated text must escape.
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
  table.columnWidths = {1440, 2880, 725};
  return table;
}

TEST(DesktopClipboard, ATableGoesOutAsHtmlAndTabSeparatedTextAndComesBackExactly) {
  auto backend = MakeDesktopBackend();
  Table table = sampleTable();
  backend->store(table);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasHtml());
  QString html = mime->html();
  EXPECT_TRUE(html.contains("<td colspan=\"2\">Quarter &amp; &lt;Region&gt;</td>"))
      << html.toStdString();
  EXPECT_TRUE(html.contains("<td rowspan=\"2\">North<br>East</td>")) << html.toStdString();
  EXPECT_TRUE(html.contains(QString::fromUtf16(u"<td>会议</td>")));
  // Widths in pixels of 15 twips, rounded.
  EXPECT_TRUE(
      html.contains("<colgroup><col width=\"96\"><col width=\"192\"><col width=\"48\">"
                    "</colgroup>"))
      << html.toStdString();
  EXPECT_EQ(mime->text(), QString::fromUtf16(u"Quarter & <Region>\t\t会议\n"
                                             u"\"North\nEast\"\t\"say \"\"hi\"\"\"\t\"a\tb\"\n"
                                             u"\t\tz\n"));
  EXPECT_EQ(backend->load(), Content(table));
}

TEST(DesktopClipboard, TextsTravelAsPlainText) {
  auto backend = MakeDesktopBackend();
  backend->store(std::u16string(u"first\rsecond"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "first\nsecond");
  EXPECT_EQ(backend->load(), Content(std::u16string(u"first\rsecond")));
  // What another program copies comes back with the clipboard's paragraph marks.
  QGuiApplication::clipboard()->setText("one\r\ntwo\nthree");
  EXPECT_EQ(backend->load(), Content(std::u16string(u"one\rtwo\rthree")));
  backend->store(std::monostate{});
  EXPECT_EQ(backend->load(), Content(std::monostate{}));
}

TEST(DesktopClipboard, ThePrivateFormRefusesEveryDamagedCopy) {
  std::vector<std::byte> whole = EncodeTable(sampleTable());
  auto decoded = DecodeTable(whole);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  ASSERT_EQ(*decoded, sampleTable());
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(DecodeTable(std::span(whole).first(size))) << "cut at " << size;
  std::vector<std::byte> longer = whole;
  longer.push_back(std::byte{0});
  EXPECT_FALSE(DecodeTable(longer)) << "bytes after the table";

  auto patched = [&](std::size_t at, std::uint32_t value) {
    std::vector<std::byte> bytes = whole;
    plexidune::formats::putLittleEndian(bytes.data() + at, value);
    return bytes;
  };
  // The widths are the last four words of the form, after their count.
  const std::size_t widths = whole.size() - 4 * 4;
  struct Damage {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    const char* reason;  // part of the reason the decoder gives
  };
  const Damage damages[] = {
      {"not ours", 0, 0, "no \"PLXT\" mark"},
      {"more cells than bytes", 12, 0xFFFFFFFF, "4294967295 cells announced"},
      {"a span past the grid", 16 + 12, 4, "cell 0 at byte 16: its span reaches past the 3 x 3"},
      {"an empty span", 16 + 8, 0, "cell 0 at byte 16: a span of 0 x 2"},
      {"a text longer than the bytes", 16 + 16, 0x7FFFFFFF, "a text of 2147483647 characters"},
      {"negative rows", 4, 0xFFFFFFFF, "a grid of -1 x 3"},
      {"rows without columns", 8, 0, "a grid of 3 x 0"},
      {"a cell outside the grid", 16, 3, "row 3, column 0 lies outside the 3 x 3 grid"},
      {"widths for other columns", widths, 2, "2 column widths for 3 columns"},
      {"a width of nothing", widths + 8, 0, "column 1 at byte"},
      {"a negative width", widths + 12, 0xFFFFFFFF, "is -1 twips wide"},
  };
  for (const Damage& damage : damages) {
    auto result = DecodeTable(patched(damage.at, damage.value));
    ASSERT_FALSE(result) << damage.what;
    EXPECT_NE(result.error().message.find(damage.reason), std::string::npos)
        << damage.what << ": " << result.error().message;
  }
  // A table from a program that knows no widths is whole without them.
  Table plain = sampleTable();
  plain.columnWidths.clear();
  auto withoutWidths = DecodeTable(EncodeTable(plain));
  ASSERT_TRUE(withoutWidths.ok()) << withoutWidths.error().message;
  EXPECT_EQ(*withoutWidths, plain);
}

TEST(DesktopClipboard, WithoutARealDisplayTheInProcessBackendStays) {
  if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "runs on a display";
  EXPECT_FALSE(InstallDesktopBackend());
}

}  // namespace
