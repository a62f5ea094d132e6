#pragma once
// Numbers from cell texts whatever the locale and the workbook's decimal
// convention: decimal points or commas, thousands separators, quotes, blanks
// and non-breaking spaces anywhere.
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_types.h"

namespace qel {

// The number a cell value stands for: its text form read by ValLocale.
// The entry every reader of cell values uses.
Variant ExcelVal(Env& env, const Variant& v);

// Same as ValLocaleParse.
Variant ValLocale(Env& env, const Text& text, int& flag);

// Reads text as a number: the Integer 0 for an empty text, otherwise a Double.
// flag receives -1 (no comma), 0 (commas taken as thousands separators) or
// 1 (a comma taken as the decimal mark). Never fails: a number too large is
// reported in an information box and reads as 0.
Variant ValLocaleParse(Env& env, const Text& text, int& flag);

// The longest leading decimal number of the text, the point as the decimal
// mark whatever the locale; 0 when the text does not start with a number.
double LeadingNumber(const Text& s);
// The same after blanks, tabs and line feeds are taken out wherever they
// stand ("1 2.5" reads 12.5): how the window's boxes and stored settings
// read their numbers.
double LeadingNumberSkippingBlanks(const Text& s);

// Loads the user locale's decimal and thousands separators into env.state.
void GetLocaleSeparators(Env& env);

}  // namespace qel
