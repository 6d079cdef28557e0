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
  ASSERT_EQ(DecodeTable(whole), sampleTable());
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
  EXPECT_FALSE(DecodeTable(patched(0, 0))) << "not ours";
  EXPECT_FALSE(DecodeTable(patched(12, 0xFFFFFFFF))) << "more cells than bytes";
  EXPECT_FALSE(DecodeTable(patched(16 + 12, 4))) << "a span past the grid";
  EXPECT_FALSE(DecodeTable(patched(16 + 8, 0))) << "an empty span";
  EXPECT_FALSE(DecodeTable(patched(16 + 16, 0x7FFFFFFF))) << "a text longer than the bytes";
  EXPECT_FALSE(DecodeTable(patched(4, 0xFFFFFFFF))) << "negative rows";
}

TEST(DesktopClipboard, WithoutARealDisplayTheInProcessBackendStays) {
  if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "runs on a display";
  EXPECT_FALSE(InstallDesktopBackend());
}

}  // namespace
