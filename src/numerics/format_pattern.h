#pragma once
// Numbers and dates written through a format pattern as the picture and
// axis labels use them: number pictures (" #.# W/m2", "### ##0", see
// number_picture.h), date patterns made of d, m and y runs ("dd mmm yy"),
// and the empty pattern for the general form.
//
//   d / dd     day of the month, dd with two digits
//   m / mm     month number, mm with two digits
//   mmm        abbreviated month name (English: the port gives no names)
//   yy / yyyy  year with two or four digits
// Every other character of a date pattern is copied. A date is a day number
// counted from 30 December 1899; its fraction (the time of day) is ignored.
#include "numerics/user_port.h"
#include "numerics/vb_types.h"

namespace qel {

// True when the pattern is a date pattern (it holds d, m or y and no digit place).
bool IsDatePattern(const Text& pattern);

// v written through pattern with the user locale's decimal mark.
Text FormatPattern(UserPort& port, double v, const Text& pattern, bool isSingle = false);

// The day number of a calendar date (1899-12-30 is 0).
Long DayNumber(int year, int month, int day);

}  // namespace qel
