// Civil dates from a day count (Howard Hinnant's algorithm), so no time zone database
// or C library state is involved.
#include "formats/doc/date_time.h"

#include <cstdio>

namespace plexidune::formats::doc {
namespace {

struct CivilDate {
  std::int64_t year;
  std::uint32_t month, day;
};

CivilDate civilDate(std::int64_t daysSince1970) {
  const std::int64_t z = daysSince1970 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<std::uint32_t>(z - era * 146097);
  const std::uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y0 = static_cast<std::int64_t>(yoe) + era * 400;
  const std::uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint32_t mp = (5 * doy + 2) / 153;
  const std::uint32_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::uint32_t month = mp < 10 ? mp + 3 : mp - 9;
  return {y0 + (month <= 2 ? 1 : 0), month, day};
}

constexpr std::int64_t kDaysFrom1601To1970 = 134774;

}  // namespace

std::string isoDateTime(std::uint64_t filetime) {
  if (filetime == 0) return {};
  const std::uint64_t seconds = filetime / 10'000'000;
  const auto days = static_cast<std::int64_t>(seconds / 86400) - kDaysFrom1601To1970;
  const auto secondOfDay = static_cast<std::uint32_t>(seconds % 86400);
  const CivilDate date = civilDate(days);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02u:%02u:%02uZ",
                static_cast<long long>(date.year), date.month, date.day, secondOfDay / 3600,
                secondOfDay / 60 % 60, secondOfDay % 60);
  return text;
}

std::uint32_t packedDateTime(std::uint64_t filetime) {
  if (filetime == 0) return 0;
  constexpr std::uint64_t kTicksPerMinute = 600'000'000;
  constexpr std::int64_t kDaysFrom1601To1970 = 134774;
  const std::uint64_t minutes = filetime / kTicksPerMinute;
  const auto days = static_cast<std::int64_t>(minutes / 1440) - kDaysFrom1601To1970;
  const auto minuteOfDay = static_cast<std::uint32_t>(minutes % 1440);

  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<std::uint32_t>(z - era * 146097);
  const std::uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y0 = static_cast<std::int64_t>(yoe) + era * 400;
  const std::uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint32_t mp = (5 * doy + 2) / 153;
  const std::uint32_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::uint32_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = y0 + (month <= 2 ? 1 : 0);
  const auto weekday = static_cast<std::uint32_t>(((days % 7) + 7 + 4) % 7);  // 1970-01-01: Thu

  if (year < 1900 || year > 1900 + 511) return 0;
  return (minuteOfDay % 60) | ((minuteOfDay / 60) << 6) | (day << 11) | (month << 16) |
         (static_cast<std::uint32_t>(year - 1900) << 20) | (weekday << 29);
}

}  // namespace plexidune::formats::doc
