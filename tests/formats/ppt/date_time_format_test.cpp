// The thirteen date and time formats of a date field, at moments that catch the 12-hour
// clock, the two-digit year and the day of the week.
#include "formats/ppt/date_time_format.h"

#include <gtest/gtest.h>

namespace plexidune::formats::ppt {
namespace {

TEST(DateTimeFormat, ShowsEachFormat) {
  const ReadOptions evening{2026, 12, 21, 21, 5, 7};
  const ReadOptions midnight{2000, 2, 29, 0, 0, 9};
  struct Case {
    int format;
    const ReadOptions& at;
    std::u16string expected;
  } cases[] = {
      {0, evening, u"12/21/2026"},
      {1, evening, u"Monday, December 21, 2026"},
      {1, midnight, u"Tuesday, February 29, 2000"},
      {2, evening, u"21 December 2026"},
      {3, evening, u"December 21, 2026"},
      {4, midnight, u"29-Feb-00"},
      {5, evening, u"December 26"},
      {6, evening, u"Dec-26"},
      {7, evening, u"12/21/2026 21:05"},
      {8, evening, u"12/21/2026 9:05 PM"},
      {9, midnight, u"0:00"},
      {10, evening, u"21:05:07"},
      {11, midnight, u"12:00 AM"},
      {12, evening, u"9:05:07 PM"},
      {99, evening, u"12/21/2026"},  // unknown: the short date
  };
  for (const Case& c : cases) EXPECT_EQ(formatDateTime(c.format, c.at), c.expected) << c.format;
}

TEST(DateTimeFormat, SpellsEachLanguageItsOwnWay) {
  const ReadOptions evening{2026, 12, 21, 21, 5, 7};
  const ReadOptions morning{2026, 1, 5, 8, 5, 7};
  struct Case {
    std::uint16_t language;
    int format;
    const ReadOptions& at;
    std::u16string expected;
  } cases[] = {
      {0x0407, 1, evening, u"Montag, 21. Dezember 2026"},
      {0x0407, 0, morning, u"05.01.2026"},
      {0x0407, 8, evening, u"21.12.2026 21:05"},   // no 12-hour clock
      {0x0807, 2, evening, u"21. Dezember 2026"},  // Switzerland: German all the same
      {0x0C07, 2, morning, u"5. Jänner 2026"},     // Austria names January its own way
      {0x040C, 1, evening, u"lundi 21 décembre 2026"},
      {0x0C0A, 1, evening, u"lunes, 21 de diciembre de 2026"},
      {0x0410, 1, evening, u"lunedì 21 dicembre 2026"},
      {0x0413, 0, morning, u"5-1-2026"},
      {0x0816, 2, evening, u"21 de dezembro de 2026"},
      {0x041D, 0, morning, u"2026-01-05"},
      {0x0406, 1, evening, u"mandag den 21. december 2026"},
      {0x0414, 1, evening, u"mandag 21. desember 2026"},
      {0x040B, 2, evening, u"21. joulukuuta 2026"},
      {0x0809, 0, morning, u"05/01/2026"},
      {0x0809, 1, evening, u"Monday, 21 December 2026"},
      {0x0804, 1, evening, u"2026年12月21日星期一"},
      {0x0804, 12, morning, u"上午 08:05:07"},
      {0x0404, 1, evening, u"2026年12月21日 星期一"},
      {0x0411, 1, evening, u"2026年12月21日月曜日"},
      {0x0411, 0, morning, u"2026/01/05"},
      {0x0419, 1, evening, u"Monday, December 21, 2026"},  // not in the table: English
      {0x0000, 0, evening, u"12/21/2026"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatDateTime(c.format, c.at, c.language), c.expected)
        << std::hex << c.language << " " << c.format;
}

}  // namespace
}  // namespace plexidune::formats::ppt
