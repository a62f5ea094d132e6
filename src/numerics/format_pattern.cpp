/*
 * Writes a value through a pattern: IsDatePattern chooses, FormatDate writes dates, and everything
 * else goes to FormatPicture. A day number becomes a day count from 1970 by adding kEpoch, and
 * then a year, month and day.
 */
#include "numerics/format_pattern.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "numerics/number_picture.h"

namespace qel {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
constexpr long DaysFromCivil(long y, long m, long d) {
  // January and February count as months of the year before, so each year starts in March and a
  // leap day is its last day; eras are 400-year cycles of 146097 days.
  y -= m <= 2 ? 1 : 0;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, long& y, long& m, long& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// DayNumber(1900, 1, 1) is 2: 1899-12-30 is 0 and 12-31 is 1.
constexpr long kEpoch = DaysFromCivil(1899, 12, 30);

Text TwoDigits(long v) {
  char buf[24];
  // The last two digits without sign: 2024 gives "24", 5 gives "05".
  std::snprintf(buf, sizeof buf, "%02ld", v % 100 < 0 ? -(v % 100) : v % 100);
  return buf;
}

Text FormatDate(double v, const Text& pattern) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  long y = 0, m = 0, d = 0;
  // floor drops the time: 2.75 is 1900-01-01, and -0.5 is 1899-12-29.
  CivilFromDays(static_cast<long>(std::floor(v)) + kEpoch, y, m, d);
  Text out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const char lower = static_cast<char>(c | 0x20);
    if (lower != 'd' && lower != 'm' && lower != 'y') {
      out += c;
      ++i;
      continue;
    }
    // A run is one letter repeated in either case: "dd mmm yy" on day 2 gives "01 Jan 00", and
    // three or more y write the full year.
    std::size_t run = 1;
    while (i + run < pattern.size() && static_cast<char>(pattern[i + run] | 0x20) == lower) ++run;
    i += run;
    if (lower == 'd') {
      out += run >= 2 ? TwoDigits(d) : std::to_string(d);
    } else if (lower == 'm') {
      out += run >= 3 ? Text(kMonths[static_cast<std::size_t>(m - 1)]) : run == 2 ? TwoDigits(m) : std::to_string(m);
    } else {
      out += run >= 3 ? std::to_string(y) : TwoDigits(y);
    }
  }
  return out;
}

}  // namespace

bool IsDatePattern(const Text& pattern) {
  bool dateLetter = false;
  for (char c : pattern) {
    // A digit place anywhere makes a number picture; without one, any d, m or y makes a date
    // pattern, so "W/m2" alone counts as a date.
    if (c == '#' || c == '0') return false;
    const char lower = static_cast<char>(c | 0x20);
    if (lower == 'd' || lower == 'm' || lower == 'y') dateLetter = true;
  }
  return dateLetter;
}

Text FormatPattern(UserPort& port, double v, const Text& pattern, bool isSingle) {
  if (std::isfinite(v) && IsDatePattern(pattern)) return FormatDate(v, pattern);
  return FormatPicture(port, v, pattern, isSingle);
}

Long DayNumber(int year, int month, int day) { return static_cast<Long>(DaysFromCivil(year, month, day) - kEpoch); }

}  // namespace qel
