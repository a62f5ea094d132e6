#pragma once
// Cleaning of cell texts before they are split into values.
#include <cstddef>

#include "numerics/library_state.h"
#include "numerics/vb_types.h"

namespace qel {

// Joins minus signs written apart from their numbers ("- 5" -> "-5"); s is
// changed in place and also returned.
Text JoinMinusSign(Text& s);

// Cleans a text of blank-separated values: trims it, turns non-breaking
// spaces and ";" into blanks, and, unless the workbook writes decimal commas,
// turns the commas into blanks when any of them is not between two digits.
// sep receives " ". The first comma of the process is noted in the warning log.
Text CheckDecimalComma(Env& env, Text& text, Text& sep);

// The text as CheckDecimalComma leaves it, with nothing noted.
Text CleanedAsRead(const LibraryState& state, const Text& text);

// True when the comma at i of the part begin..end (end excluded) of text
// stands between two digits; a comma at either end has no digit on that side.
bool IsCommaBetweenDigits(const Text& text, std::size_t i, std::size_t begin, std::size_t end);

// The warning log's note on the first comma of the process, met in text as
// its commas-th comma.
void NoteFirstComma(UserPort& port, const Text& text, Long commas, bool allDecimal);

// Cleans the text of a table or list in a cell: non-breaking spaces become
// blanks, and ";", "%", "$", "@" become "|". sep receives "|".
Text NormalizeSeparators(Text& text, Text& sep);

// Steps pos over a run of separators, then returns the position of the first
// separator after the token starting at pos (0 when none, or when the run of
// separators reaches the end of the text).
std::size_t SkipRepeats(std::size_t& pos, const Text& text, const Text& sep);

}  // namespace qel
