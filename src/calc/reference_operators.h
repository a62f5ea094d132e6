#pragma once
// The forms of a formula that the calculation library reads without
// complaint but calculates wrongly: they are refused before it runs.
#include <ixion/address.hpp>
#include <ixion/formula_tokens.hpp>
#include <string_view>

namespace qel::calc {

// An intersection ("B1:B3 A2:C2", two references side by side) or a union
// ("(A1,B2)", references listed in parentheses of no function).
bool JoinsReferences(const ixion::formula_tokens_t& tokens);

// Whether a formula's whole value (read from `at`) is a range of several
// cells ("B1:B2", "(Inputs!A:A)"): a spreadsheet takes the one cell of it
// in the formula's row or column, or spills it over the cells around,
// where the library reads its first cell.
bool IsWholeRange(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& at);

// Whether a range of several cells stands where one value is wanted: in
// arithmetic, a comparison, a join, or as an argument of a function that
// takes one value ("=B1:B3*2", "=LEN(B1:B2)", "=IF(A1,B1:B2,0)"). A
// spreadsheet takes the cell of the formula's own row or column there (or
// spills), the library the range's first cell. A range given whole to a
// function that reads it as its cells (SUM, COUNT, ...) is not found, nor one
// given to a function refused for another reason.
bool TakesRangeAsOneValue(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& at);

// Whether a formula's text, which the library could not read, refers to
// the same cells of several sheets ("Jan:Dec!B2", "'Jan 1:Dec 1'!B2"): a
// sheet's name never holds ":", so a ":" before the "!" says so.
bool RefersAcrossSheets(std::string_view formula);

// Whether the text uses the percent operator ("5%", "A1%"), which the
// library reads as part of a name.
bool UsesPercent(std::string_view formula);

}  // namespace qel::calc
