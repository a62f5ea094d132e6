#pragma once
// The option line: free text right of the model keyword cell, such as
// "Rotation 0 360 10 Silent Haccuracy 1". A keyword is recognised by the
// first two letters of a blank-separated word, in any case ("T" only as a
// whole word); the numbers after it run to the end of the line, so the
// keywords written after them read as 0.
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "workbook/link_state.h"

namespace qel {

// The option line from the first word that starts with prefix (compared in
// upper case; the prefix "T " stands for the word "T"); "" when none does.
Text OptionTail(const Text& line, const Text& prefix);

// One keyword: its value (default when absent; 1 when present without
// numbers, 0 when its numbers start with "0", else its first number) and
// its numbers in OptionNumbers(1..count). count on entry: the numbers
// wanted, 0 for a list of up to 100 ending at the first 0; on return the
// number read when numbers were given.
double ReadOptionValue(Env& env, const Text& keyword, const Text& tail, double defaultValue, int& count,
                       VbArray<Variant, 1>& OptionNumbers);

// Takes the option line (the cell's value as text) into OptionLineText and
// sets the run options, the physical constants and OptionValues (0 is 2,
// 1 to 3 the numbers of "T", 0 when not given). A spectrum-only run is
// confirmed first: false when the person cancels it.
//
// What would change the options without a word is told in one box naming
// place (the workbook and sheet, "case.xlsx\Case"): an error value in place
// of the line (a formula the sheet could not calculate), after which every
// option keeps its default; or words such as "nan" and "inf" where a keyword
// reads its numbers, which read as 0 like any other word.
bool ReadOptionLine(Env& env, const Text& optionCellText, RunOptions& options, VbArray<Variant, 1>& OptionValues,
                    Text& OptionLineText, const Text& place);

}  // namespace qel
