#pragma once
// Numbers written as text by the calculation library: it writes six
// significant digits ("1.23457e+06" for 1234567, "0.333333" for 1/3), a
// spreadsheet up to fifteen. A formula that writes a number as text is
// calculated only when each such number is one whose text the two agree
// on.
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>

namespace qel::calc {

// Whether every number the tokens (read from `at`) write as text, joined
// (`&`, CONCATENATE), counted (LEN) or cut (LEFT), is a constant or a cell's
// value that the library writes as a spreadsheet does. One the formula
// makes as it runs (by arithmetic, or a function that gives a number) is
// not known before it runs, and counts as not.
bool WritesNumbersAsASpreadsheet(const ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                 const ixion::abs_address_t& at);

// Whether the library writes the number as a spreadsheet does.
bool WrittenAlike(double x);

}  // namespace qel::calc
