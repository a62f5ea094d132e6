#pragma once
// How a spreadsheet turns one kind of value into another where a function
// or an operator wants it: each conversion that fails gives the error the
// spreadsheet gives through Fail (call_arguments.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/call_arguments.h"
#include "calc/formula_value.h"

namespace qel::calc {

// A number: empty reads 0, a truth value 1 or 0, a text that reads as a
// number that number (else #VALUE!; one that spells a date, a time or an
// amount of money, "1/2" or "$5", leaves the formula out), an error itself.
double ToNumber(const Value& v);
// A text: a number as a spreadsheet writes it in General (NumberText), a
// truth value "TRUE" or "FALSE", empty "".
std::string ToText(const Value& v);
// A text as a text function or a join makes it in the workbook: as ToText,
// a truth value "1" or "0" where the workbook's spreadsheet reads it so.
std::string ToText(const Value& v, const SpreadsheetRules& rules);
// A truth value: a number other than 0, a text "TRUE" or "FALSE" (letter
// case aside) or one that reads as a number ("1"; else #VALUE!), empty FALSE.
bool ToBoolean(const Value& v);
// Throws the value's error, if it is one.
void ThrowIfError(const Value& v);
// A number taken as a whole argument (a count, a position, a number of
// digits, a function's number): its fraction dropped, as a spreadsheet
// drops it; beyond the 32-bit whole numbers a spreadsheet takes there,
// #VALUE!. Checked as a number before it is converted.
std::int32_t WholeNumber(double x);

// A number written as a spreadsheet writes it in the General format where
// a formula makes it a text: up to 15 significant digits, no trailing
// zeros, an exponent ("1E+20", "1E-11") beyond the plain range.
std::string NumberText(double x);
// The number a text reads as ("  1.5 ", "1E-6", "-3", "50%", "1,000",
// "TRUE"), if any.
std::optional<double> NumberOfText(std::string_view text);

// The comparison of two values as a spreadsheet's = < > make it: numbers
// (truth values among them, as 1 and 0) below texts; an empty value as 0
// or "" beside the other's kind; texts letter case aside; numbers equal
// within their last few bits (0.1+0.2 = 0.3). Negative, zero or positive.
int CompareValues(const Value& a, const Value& b);

}  // namespace qel::calc
