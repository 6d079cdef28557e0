// Text and file names through UTF-16: text is made valid, file names come back byte for
// byte, and a name that is no UTF-8 is shown readably.
#include "platform/automation/text.h"

#include <gtest/gtest.h>

#include <string>

using namespace plexidune::automation;

namespace {

struct PathCase {
  const char* what;
  std::string bytes;
  std::u16string travels;  // what the name is inside the program
};

const PathCase kPaths[] = {
    {"ASCII", "/talks/intro.ppt", u"/talks/intro.ppt"},
    {"UTF-8 Chinese", "/\xE4\xBC\x9A\xE8\xAE\xAE.ppt", u"/会议.ppt"},
    {"UTF-8 outside the BMP", "\xF0\x9F\x98\x80.ppt", u"\U0001F600.ppt"},
    {"GBK", "\xC4\xE3\xBA\xC3.ppt", u"\xDCC4\xDCE3\xDCBA\xDCC3.ppt"},
    {"Latin-1", "caf\xE9.ppt", u"caf\xDCE9.ppt"},
    {"an encoded surrogate is not UTF-8", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},
    {"an overlong slash is not a slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
    {"a sequence cut short before ASCII", "\xE4\xBC.ppt", u"\xDCE4\xDCBC.ppt"},
    {"a sequence cut short at the end", "a\xF0\x9F\x98", u"a\xDCF0\xDC9F\xDC98"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
};

TEST(PathText, FileNamesTravelAsLoneSurrogatesAndComeBackByteForByte) {
  for (const PathCase& c : kPaths) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pathUtf16(c.bytes), c.travels);
    EXPECT_EQ(pathBytes(pathUtf16(c.bytes)), c.bytes);
  }
}

TEST(PathText, EveryPairOfBytesComesBack) {
  std::string bytes(2, '\0');
  for (int a = 1; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      bytes[0] = static_cast<char>(a);
      bytes[1] = static_cast<char>(b);
      ASSERT_EQ(pathBytes(pathUtf16(bytes)), bytes) << a << " " << b;
    }
}

TEST(PathText, TextAndNamesTakeDifferentRoads) {
  // Text is made valid: a lone surrogate, or a byte that is no UTF-8, is U+FFFD.
  EXPECT_EQ(utf8(u"a\xD800z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(utf8(u"caf\xDCE9"), "caf\xEF\xBF\xBD");
  EXPECT_EQ(utf16("caf\xE9"), u"caf\xFFFD");
  // A name keeps its byte, and a surrogate that never came from a byte keeps its form.
  EXPECT_EQ(pathBytes(u"caf\xDCE9"), "caf\xE9");
  EXPECT_EQ(pathBytes(u"a\xD800z"), "a\xED\xA0\x80z");
}

TEST(PathText, ANameThatIsNoUtf8IsShownWithItsBytes) {
  EXPECT_EQ(readable(pathUtf16("/talks/\xC4\xE3\xBA\xC3.ppt: missing")),
            u"/talks/\\xC4\\xE3\\xBA\\xC3.ppt: missing");
  EXPECT_EQ(readable(u"会议 \U0001F600"), u"会议 \U0001F600");
  EXPECT_EQ(readable(u"a\xD800z\xDC10"), u"a\xFFFDz\xFFFD");
}

}  // namespace
