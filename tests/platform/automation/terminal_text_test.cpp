// What reaches a terminal of a name or a deck's text: nothing that a terminal would obey.
#include "platform/automation/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/automation/text.h"

using namespace plexidune::automation;

TEST(TerminalText, NamesAreQuotedAsTheShellWouldTakeThemBack) {
  struct Case {
    std::string bytes, shown;
  };
  const Case cases[] = {
      {"talk.ppt", "talk.ppt"},
      {"\xe6\xbc\x94\xe7\xa4\xba.ppt", "\xe6\xbc\x94\xe7\xa4\xba.ppt"},  // 演示: printable
      {"gbk\xd1\xdd.ppt", "gbk\\xD1\\xDD.ppt"},  // not UTF-8, nothing unsafe: as before
      {"a\x1b[2Jb.ppt", "'a'$'\\033''[2Jb.ppt'"},
      {"osc\x1b]52;c;aGk=\x07.ppt", "'osc'$'\\033'']52;c;aGk='$'\\a''.ppt'"},
      {"new\nline.ppt", "'new'$'\\n''line.ppt'"},
      {"over\rwrite.ppt", "'over'$'\\r''write.ppt'"},
      {"it's\xe2\x80\xae.ppt", "'it'\\''s'$'\\u202E''.ppt'"},  // a right-to-left override
      {"\xc2\x9b"
       "1m",
       "$'\\u009B''1m'"},             // a C1 control
      {"\x1b\xd1", "$'\\033\\321'"},  // a stray byte inside the quoting: its octal
  };
  for (const auto& c : cases) EXPECT_EQ(quotedName(pathUtf16(c.bytes)), c.shown) << c.shown;
}

TEST(TerminalText, MessagesAndTracesShowControlsAsEscapes) {
  EXPECT_EQ(escapedForTerminal("plain text, 演示\tand a tab", false),
            "plain text, 演示\tand a tab");
  EXPECT_EQ(escapedForTerminal("\x1b[2J\r\x7f", false), "\\x1B[2J\\x0D\\x7F");
  EXPECT_EQ(escapedForTerminal("a\nb", false), "a\\x0Ab");
  EXPECT_EQ(escapedForTerminal("a\nb", true), "a\nb");
  EXPECT_EQ(escapedForTerminal("\xe2\x80\xae"
                               "abc\xe2\x81\xa6",
                               false),
            "\\u{202E}abc\\u{2066}");
  EXPECT_EQ(escapedForTerminal("\xc2\x9b"
                               "\xc2\xa0",
                               false),
            "\\u{9B}\xc2\xa0");                                          // NBSP stays
  EXPECT_EQ(escapedForTerminal("\xe2\x80\x94", false), "\xe2\x80\x94");  // an em dash
}
