#pragma once
// Texts of the data-plot path: a data-range text written like a
// formula (=MAX(A2:C60)), a word removed from a text, and one TAB-separated
// row of numbers.
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Splits a data-range text into up to six bracketed range texts after the
// function name MainKeyword (which becomes "MAX" when the text
// does not hold it), a data-set name between double quotes (default
// "OmbixExcelPro") and a scale factor written between "=" and the function
// name (1 when there is none). A "(" with no ")" after it names no range,
// and an "=" with no function name after it gives the scale 1.
void ParseDataSpec(Env& env, Text& MainKeyword, const Variant& spec, double& scale, Text& name, Text& range1,
                   Text& range2, Text& range3, Text& range4, Text& range5, Text& range6);

// Removes the first occurrence of word from text, leaving one blank in its
// place when text goes on after it.
void RemoveKeyword(const Text& word, Text& text);

// Splits a TAB-separated line into fields(1..count), each read as a number;
// the flags tell which of fields 1, 5, 7, 12 and 14 were empty. A sixth
// field reading 0 whose text ends with S becomes 1. Failures (a field
// beyond the array) are passed over.
void SplitTabLine(Env& env, const Text& line, VbArray<Variant, 1>& fields, Variant& count, Variant& empty1,
                  Variant& empty5, Variant& empty7, Variant& empty12, Variant& empty14);

}  // namespace qel
