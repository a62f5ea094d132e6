#pragma once
// X, Y tables written in one cell ("0 0|50 0.1|100 0.35"): pairs separated by
// "|" (or ";", "%", "$", "@"), X and Y by blanks, each number read with the
// locale-tolerant reader. A text with no pair separator and more than two
// numbers ("0 0 50 0.1") is read as consecutive pairs.
#include <utility>
#include <vector>

#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// A table text cut into its pairs as ReadTable cuts them, before any number
// is read: the cleaned text the reports quote, the X and Y texts of each
// pair, and whether a value was left without a partner.
struct TablePairTexts {
  Text cleaned;
  std::vector<std::pair<Text, Text>> pairs;
  bool unpaired = false;
};
TablePairTexts SplitTable(const Text& tableXYInCell);

// Reads the pairs into values(first + 1), values(first + 2), ... (X then Y).
// last receives the index of the last value stored (first when none), pairs
// the number of pairs. A value without a partner is reported (critical box,
// then the abort prompt) and not read. A Y written as several numbers
// ("1 2 3|4 5") is reported the same way, once per call (further ones go to
// the warning log), and its first number read. Storing beyond the bounds of
// values raises the subscript error.
void ReadTable(Env& env, const Text& tableXYInCell, int first, VbArray<Variant, 1>& values, int& last, int& pairs);

// Reads the table into xy(i, 1) (X) and xy(i, 2) (Y) for i = 1 to n. n on
// entry is a size hint (at least 360 pairs are read in any case), on return
// the number of pairs. mode is not used.
void TableToXY(Env& env, const Text& text, VbArray<Variant, 2>& xy, int& n, int mode = 1);

// As TableToXY, served from the cache of the last five texts read (keyed by
// the exact text) when the text was read before.
void CachedTable(Env& env, const Text& text, VbArray<Variant, 2>& xy, int& n);

}  // namespace qel
