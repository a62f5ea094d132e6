#pragma once
// Dates as the spreadsheet counts them: days from its day 0.
#include <optional>
#include <string_view>

namespace qel::wbfile {

// Days from 1970-01-01 to a day of the Gregorian calendar.
constexpr long DaysFromCivil(long year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}
// The spreadsheet's day 0, from which dates count as numbers.
inline constexpr long kDayZero = DaysFromCivil(1899, 12, 30);
// The day number of an ISO 8601 date, or date and time ("2024-01-15",
// "2024-01-15T10:30:00.5"), counted from dayZero; nullopt when not one.
std::optional<double> IsoDateSerial(std::string_view text, long dayZero);

}  // namespace qel::wbfile
