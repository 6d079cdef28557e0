// The thirteen date and time formats of PowerPoint's date field, in the language of the text
// that holds the field: a table of languages by Windows language id, with English (United
// States) for every language it does not name.
#include "formats/ppt/date_time_format.h"

#include <array>
#include <string>
#include <string_view>

#include "formats/common/utf8.h"

namespace plexidune::formats::ppt {

namespace {

// One language's names and its thirteen patterns. A pattern spells the parts as Windows'
// date pictures do: d, dd, ddd, dddd (day, weekday); M, MM, MMM, MMMM (month); yy, yyyy;
// H, HH (24-hour), h, hh (12-hour), mm, ss, tt (the half of the day); text in single quotes
// stands as it is. Names are UTF-8.
struct DateLanguage {
  std::array<const char*, 12> months;
  std::array<const char*, 12> shortMonths;
  std::array<const char*, 7> weekdays;  // from Sunday
  std::array<const char*, 2> halves;    // before and after noon
  std::array<const char*, 13> patterns;
};

constexpr DateLanguage kUnitedStates{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"AM", "PM"},
    {"M/d/yyyy", "dddd, MMMM dd, yyyy", "d MMMM yyyy", "MMMM d, yyyy", "d-MMM-yy", "MMMM yy",
     "MMM-yy", "M/d/yyyy H:mm", "M/d/yyyy h:mm tt", "H:mm", "H:mm:ss", "h:mm tt", "h:mm:ss tt"}};

constexpr DateLanguage kBritish{
    kUnitedStates.months,
    kUnitedStates.shortMonths,
    kUnitedStates.weekdays,
    {"AM", "PM"},
    {"dd/MM/yyyy", "dddd, dd MMMM yyyy", "d MMMM yyyy", "dd MMMM yyyy", "d-MMM-yy", "MMMM yy",
     "MMM-yy", "dd/MM/yyyy HH:mm", "dd/MM/yyyy h:mm tt", "HH:mm", "HH:mm:ss", "h:mm tt",
     "h:mm:ss tt"}};

// The patterns of a language that writes the day before the month and keeps a 24-hour
// clock, around its short date, its long date and the long date without the weekday.
constexpr std::array<const char*, 13> dayFirst(const char* shortDate, const char* longDate,
                                               const char* dayMonthYear, const char* shortYear,
                                               const char* monthYear, const char* shortMonthYear,
                                               const char* time, const char* timeSeconds,
                                               const char* dateTime) {
  return {shortDate, longDate, dayMonthYear, dayMonthYear, shortYear, monthYear,  shortMonthYear,
          dateTime,  dateTime, time,         timeSeconds,  time,      timeSeconds};
}

constexpr DateLanguage kGerman{
    {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
     "November", "Dezember"},
    {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
    {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
    {"", ""},
    dayFirst("dd.MM.yyyy", "dddd, d. MMMM yyyy", "d. MMMM yyyy", "dd.MM.yy", "MMMM yy", "MMM yy",
             "HH:mm", "HH:mm:ss", "dd.MM.yyyy HH:mm")};

constexpr DateLanguage kAustrian{
    {"Jänner", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
     "November", "Dezember"},
    {"Jän", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
    kGerman.weekdays,
    {"", ""},
    kGerman.patterns};

constexpr DateLanguage kFrench{
    {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
     "octobre", "novembre", "décembre"},
    {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.",
     "déc."},
    {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
    {"", ""},
    dayFirst("dd/MM/yyyy", "dddd d MMMM yyyy", "d MMMM yyyy", "dd/MM/yy", "MMMM yy", "MMM yy",
             "HH:mm", "HH:mm:ss", "dd/MM/yyyy HH:mm")};

constexpr DateLanguage kSpanish{
    {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
     "octubre", "noviembre", "diciembre"},
    {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"},
    {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"},
    {"", ""},
    dayFirst("dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "d' de 'MMMM' de 'yyyy", "dd/MM/yy",
             "MMMM' de 'yyyy", "MMM-yy", "H:mm", "H:mm:ss", "dd/MM/yyyy H:mm")};

constexpr DateLanguage kItalian{
    {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
     "ottobre", "novembre", "dicembre"},
    {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
    {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"},
    {"", ""},
    dayFirst("dd/MM/yyyy", "dddd d MMMM yyyy", "d MMMM yyyy", "dd/MM/yy", "MMMM yy", "MMM-yy",
             "HH:mm", "HH:mm:ss", "dd/MM/yyyy HH:mm")};

constexpr DateLanguage kDutch{
    {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september",
     "oktober", "november", "december"},
    {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
    {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"},
    {"", ""},
    dayFirst("d-M-yyyy", "dddd d MMMM yyyy", "d MMMM yyyy", "d-M-yy", "MMMM yy", "MMM-yy", "H:mm",
             "H:mm:ss", "d-M-yyyy H:mm")};

constexpr DateLanguage kPortuguese{
    {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro",
     "outubro", "novembro", "dezembro"},
    {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"},
    {"domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira",
     "sábado"},
    {"", ""},
    dayFirst("dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "d' de 'MMMM' de 'yyyy", "dd/MM/yy",
             "MMMM' de 'yyyy", "MMM-yy", "HH:mm", "HH:mm:ss", "dd/MM/yyyy HH:mm")};

constexpr DateLanguage kSwedish{
    {"januari", "februari", "mars", "april", "maj", "juni", "juli", "augusti", "september",
     "oktober", "november", "december"},
    {"jan", "feb", "mar", "apr", "maj", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
    {"söndag", "måndag", "tisdag", "onsdag", "torsdag", "fredag", "lördag"},
    {"", ""},
    dayFirst("yyyy-MM-dd", "dddd d MMMM yyyy", "d MMMM yyyy", "yy-MM-dd", "MMMM yy", "MMM yy",
             "HH:mm", "HH:mm:ss", "yyyy-MM-dd HH:mm")};

constexpr DateLanguage kDanish{
    {"januar", "februar", "marts", "april", "maj", "juni", "juli", "august", "september", "oktober",
     "november", "december"},
    {"jan", "feb", "mar", "apr", "maj", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
    {"søndag", "mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag"},
    {"", ""},
    dayFirst("dd-MM-yyyy", "dddd 'den' d. MMMM yyyy", "d. MMMM yyyy", "dd-MM-yy", "MMMM yy",
             "MMM yy", "HH:mm", "HH:mm:ss", "dd-MM-yyyy HH:mm")};

constexpr DateLanguage kNorwegian{
    {"januar", "februar", "mars", "april", "mai", "juni", "juli", "august", "september", "oktober",
     "november", "desember"},
    {"jan", "feb", "mar", "apr", "mai", "jun", "jul", "aug", "sep", "okt", "nov", "des"},
    {"søndag", "mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag"},
    {"", ""},
    dayFirst("dd.MM.yyyy", "dddd d. MMMM yyyy", "d. MMMM yyyy", "dd.MM.yy", "MMMM yy", "MMM yy",
             "HH:mm", "HH:mm:ss", "dd.MM.yyyy HH:mm")};

// Finnish dates name the month in the partitive: "21. joulukuuta 2026".
constexpr DateLanguage kFinnish{
    {"tammikuu", "helmikuu", "maaliskuu", "huhtikuu", "toukokuu", "kesäkuu", "heinäkuu", "elokuu",
     "syyskuu", "lokakuu", "marraskuu", "joulukuu"},
    {"tammi", "helmi", "maalis", "huhti", "touko", "kesä", "heinä", "elo", "syys", "loka", "marras",
     "joulu"},
    {"sunnuntai", "maanantai", "tiistai", "keskiviikko", "torstai", "perjantai", "lauantai"},
    {"", ""},
    dayFirst("d.M.yyyy", "dddd d. MMMM'ta' yyyy", "d. MMMM'ta' yyyy", "d.M.yy", "MMMM yy", "MMM yy",
             "H:mm", "H:mm:ss", "d.M.yyyy H:mm")};

// Chinese and Japanese write the year first, with their own signs for year, month and day.
constexpr DateLanguage kChineseSimplified{
    {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
     "十二月"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
    {"上午", "下午"},
    {"yyyy/M/d", "yyyy'年'M'月'd'日'dddd", "yyyy'年'M'月'd'日'", "yyyy'年'M'月'd'日'",
     "yyyy'年'M'月'", "yy'年'M'月'", "MMM-yy", "yyyy/M/d H:mm", "yyyy'年'M'月'd'日'H'时'm'分'",
     "H:mm", "H:mm:ss", "tt hh:mm", "tt hh:mm:ss"}};

constexpr DateLanguage kChineseTraditional{
    kChineseSimplified.months,
    kChineseSimplified.shortMonths,
    kChineseSimplified.weekdays,
    {"上午", "下午"},
    {"yyyy/M/d", "yyyy'年'M'月'd'日' dddd", "yyyy'年'M'月'd'日'", "yyyy'年'M'月'd'日'",
     "yyyy'年'M'月'", "yy'年'M'月'", "MMM-yy", "yyyy/M/d H:mm", "yyyy/M/d tt hh:mm", "H:mm",
     "H:mm:ss", "tt hh:mm", "tt hh:mm:ss"}};

constexpr DateLanguage kJapanese{
    kChineseSimplified.shortMonths,
    kChineseSimplified.shortMonths,
    {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
    {"午前", "午後"},
    {"yyyy/MM/dd", "yyyy'年'M'月'd'日'dddd", "yyyy'年'M'月'd'日'", "yyyy'年'M'月'd'日'",
     "yyyy'年'M'月'", "yy'年'M'月'", "MMM-yy", "yyyy/MM/dd H:mm", "yyyy/MM/dd tth:mm", "H:mm",
     "H:mm:ss", "tth'時'mm'分'", "tth'時'mm'分'ss'秒'"}};

const DateLanguage& dateLanguage(std::uint16_t language) {
  switch (language) {
    case 0x0809:  // United Kingdom
    case 0x0C09:  // Australia
    case 0x1409:  // New Zealand
    case 0x1809:  // Ireland
      return kBritish;
    case 0x0C07:
      return kAustrian;
    case 0x0404:  // Taiwan
    case 0x0C04:  // Hong Kong
    case 0x1404:  // Macao
      return kChineseTraditional;
    default:
      break;
  }
  switch (language & 0x03FF) {  // the primary language
    case 0x07:
      return kGerman;
    case 0x0C:
      return kFrench;
    case 0x0A:
      return kSpanish;
    case 0x10:
      return kItalian;
    case 0x13:
      return kDutch;
    case 0x16:
      return kPortuguese;
    case 0x1D:
      return kSwedish;
    case 0x06:
      return kDanish;
    case 0x14:
      return kNorwegian;
    case 0x0B:
      return kFinnish;
    case 0x04:
      return kChineseSimplified;
    case 0x11:
      return kJapanese;
    default:
      return kUnitedStates;
  }
}

// Day of the week of a proleptic Gregorian date, 0 = Sunday.
int weekday(int year, int month, int day) {
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  int w = (year + year / 4 - year / 100 + year / 400 + offsets[(month - 1) % 12] + day) % 7;
  return w < 0 ? w + 7 : w;
}

void appendNumber(std::string& out, int value, std::size_t digits) {
  std::string text = std::to_string(value);
  if (text.size() < digits) out.append(digits - text.size(), '0');
  out += text;
}

std::u16string fromUtf8(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char32_t c = byte;
    std::size_t length = 1;
    if (byte >= 0xF0) {
      c = byte & 0x07;
      length = 4;
    } else if (byte >= 0xE0) {
      c = byte & 0x0F;
      length = 3;
    } else if (byte >= 0xC0) {
      c = byte & 0x1F;
      length = 2;
    }
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    appendUtf16(out, c);
  }
  return out;
}

}  // namespace

std::u16string formatDateTime(int format, const ReadOptions& t, std::uint16_t language) {
  const DateLanguage& names = dateLanguage(language);
  const std::string_view pattern = names.patterns[format >= 0 && format <= 12 ? format : 0];
  const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      const std::size_t end = pattern.find('\'', i + 1);
      const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
      out.append(pattern.substr(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    std::size_t count = 1;
    while (i + count < pattern.size() && pattern[i + count] == c) ++count;
    switch (c) {
      case 'd':
        if (count >= 4)
          out += names.weekdays[weekday(t.year, month, t.day)];
        else
          appendNumber(out, t.day, count);
        break;
      case 'M':
        if (count >= 4)
          out += names.months[month - 1];
        else if (count == 3)
          out += names.shortMonths[month - 1];
        else
          appendNumber(out, month, count);
        break;
      case 'y':
        if (count >= 4)
          appendNumber(out, t.year, 1);
        else
          appendNumber(out, ((t.year % 100) + 100) % 100, 2);
        break;
      case 'H':
        appendNumber(out, t.hour, count);
        break;
      case 'h':
        appendNumber(out, hour12, count);
        break;
      case 'm':
        appendNumber(out, t.minute, count);
        break;
      case 's':
        appendNumber(out, t.second, count);
        break;
      case 't':
        out += names.halves[t.hour < 12 ? 0 : 1];
        break;
      default:
        out.append(count, c);
        break;
    }
    i += count;
  }
  return fromUtf8(out);
}

}  // namespace plexidune::formats::ppt
