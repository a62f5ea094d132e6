/*
 * Text cleaning for the cell readers: joining a minus sign written apart, turning no-break spaces
 * and other marks into separators, and deciding whether commas are decimal marks or value
 * separators. CheckDecimalComma runs the comma test with library-wide counting and a one-time
 * note. CleanedAsRead returns the same text without touching any state. NormalizeSeparators and
 * SkipRepeats serve the pair tables.
 */
#include "numerics/cell_text_clean.h"

#include <limits>
#include <string>

#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberStart(char c) { return IsDigit(c) || c == '+' || c == ',' || c == '-' || c == '.'; }
}  // namespace

Text JoinMinusSign(Text& s) {
  std::size_t minus = s.find('-');
  while (minus != Text::npos) {
    std::size_t after = s.find_first_not_of(' ', minus + 1);
    // Only blanks followed by a digit, sign, comma or point are removed: "- 5" becomes "-5", while
    // "a - b" stays.
    if (after != Text::npos && after > minus + 1 && IsNumberStart(s[after])) s.erase(minus + 1, after - minus - 1);
    minus = s.find('-', minus + 1);
  }
  return s;
}

bool IsCommaBetweenDigits(const Text& text, std::size_t i, std::size_t begin, std::size_t end) {
  return i > begin && i + 1 < end && IsDigit(text[i - 1]) && IsDigit(text[i + 1]);
}

void NoteFirstComma(UserPort& port, const Text& text, Long commas, bool allDecimal) {
  PetiteErreur(port, "_ string: " + text + " has " + std::to_string(commas) + " comma, but seems used as decimal " +
                         (allDecimal ? "True" : "False") +
                         " . Next time think to check the Excel sheet and replace all commas by dots to not "
                         "get such warning");
}

namespace {
// The first cleaning of the readers: no-break spaces and ";" become blanks.
Text BlanksForOtherSeparators(const Text& text) {
  return Trim(Replace(Trim(Replace(Trim(text), Text(1, kNbsp), " ")), ";", " "));
}
}  // namespace

Text CheckDecimalComma(Env& env, Text& text, Text& sep) {
  sep = " ";
  text = BlanksForOtherSeparators(text);
  if (env.state.excelDecimalComma == 1) return text;

  bool allDecimal = true;
  Long commas = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ',') continue;
    ++commas;
    // The library-wide count stops at its maximum instead of overflowing.
    if (env.state.commaCount < std::numeric_limits<Long>::max()) ++env.state.commaCount;
    const bool betweenDigits = IsCommaBetweenDigits(text, i, 0, text.size());
    if (!betweenDigits) allDecimal = false;
    // The note goes out once per library state, at its first comma, and allDecimal then covers
    // only the commas seen so far in this text.
    if (env.state.commaCount == 1) NoteFirstComma(env.port, text, commas, allDecimal);
  }
  // Commas beside blanks or letters separate values; commas between digits
  // stay and read as decimal commas.
  if (!allDecimal) text = Trim(Replace(text, ",", sep));
  return text;
}

Text CleanedAsRead(const LibraryState& state, const Text& text) {
  const Text t = BlanksForOtherSeparators(text);
  if (state.excelDecimalComma == 1) return t;
  // Same rule as CheckDecimalComma, without counters or notes.
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i] == ',' && !IsCommaBetweenDigits(t, i, 0, t.size())) return Trim(Replace(t, ",", " "));
  return t;
}

Text NormalizeSeparators(Text& text, Text& sep) {
  sep = "|";
  text = Replace(text, Text(1, kNbsp), " ");
  // Example: "0 0;50 0.1" becomes "0 0|50 0.1".
  for (const char* other : {";", "%", "$", "@", "|"}) text = Replace(text, other, sep);
  return text;
}

std::size_t SkipRepeats(std::size_t& pos, const Text& text, const Text& sep) {
  std::size_t q = InStr(text, sep, pos);
  // Separators at pos are skipped, leaving pos on the first other character. The result is the
  // next separator's position, or 0 when none remains or pos passes the end. Example: "  1 2" with
  // a blank separator leaves pos at 3 and returns 4.
  while (q != 0 && q == pos) {
    ++pos;
    if (pos > text.size()) return 0;
    q = InStr(text, sep, pos);
  }
  return q;
}

}  // namespace qel
