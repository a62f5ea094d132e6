#pragma once
// Column-aligned lines of the summary tables, built one cell at a time.
// The line being built and the "a number was added" flag live in
// LibraryState for the whole process.
#include "numerics/library_state.h"
#include "numerics/vb_types.h"

namespace qel {

// By mode, with width = the length of templ:
//  -1  text receives the line built so far, and the line starts empty;
//   1  text as a cell of width characters (right-aligned with one blank
//      after when it fits, cut to width when it does not);
//   0  value written with templ as its picture (locale decimal mark), padded
//      on the left to width; the numbers-added flag becomes 1;
//  other modes add nothing.
// numbersAdded returns the flag; second and third always return 0.
void ElementTab(Env& env, double mode, Text& text, const Text& templ, double value, Long& numbersAdded, Long& second,
                Long& third);

// The same, but mode -5 does nothing at all.
void ElementTabIf(Env& env, double mode, Text& text, const Text& templ, double value, Long& numbersAdded, Long& second,
                  Long& third);

}  // namespace qel
