#include "numerics/cell_tables.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "numerics/cell_text_clean.h"
#include "numerics/cell_tokens.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
constexpr int kCacheRows = 360;
constexpr int kBufferValues = 2 * kCacheRows;
const Text kReadTableError = "error ReadTable from TableXYInCell$ : ";

// The numbers of a blank-separated text; a sign written apart ("- 5") stays
// with the number after it, as the number reader would join them.
std::vector<Text> BlankSeparatedNumbers(const Text& text) {
  std::vector<Text> numbers;
  Text sign;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t j = text.find(' ', i);
    if (j == Text::npos) j = text.size();
    Text token = sign + text.substr(i, j - i);
    i = j;
    sign.clear();
    if (token.find_first_not_of("+-") == Text::npos) {
      sign = token;
    } else {
      numbers.push_back(token);
    }
  }
  if (!sign.empty()) numbers.push_back(sign);
  return numbers;
}

// A list written with blanks only ("0 0.25 90 0.25") is read as consecutive
// pairs: the pair separator goes in after every second number.
Text PairUpBlankList(const Text& text) {
  if (text.find('|') != Text::npos) return text;
  const std::vector<Text> numbers = BlankSeparatedNumbers(text);
  if (numbers.size() <= 2) return text;
  Text paired;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    if (k > 0) paired += k % 2 == 0 ? "|" : " ";
    paired += numbers[k];
  }
  return paired;
}
}  // namespace

TablePairTexts SplitTable(const Text& tableXYInCell) {
  TablePairTexts split;
  Text text = tableXYInCell;
  Text sep;
  NormalizeSeparators(text, sep);
  split.cleaned = Trim(text);
  text = PairUpBlankList(split.cleaned);
  std::size_t pos = 1;
  while (pos <= text.size()) {
    const std::size_t xEnd = SkipRepeats(pos, text, " ");
    if (xEnd == 0) {
      // A last token with no blank after it has no partner; pairs joined by a
      // comma ("0,1|2,3") just end the reading.
      Text rest = Trim(Mid(text, pos));
      while (!rest.empty() && (rest.back() == '|' || rest.back() == ' ')) rest.pop_back();
      if (!rest.empty() && rest.find('|') == Text::npos) split.unpaired = true;
      break;
    }
    Text xText = Trim(Mid(text, pos, xEnd - pos));
    pos = xEnd + 1;
    const std::size_t yEnd = PosOrEnd(InStr(text, sep, pos), text);
    Text yText = Trim(Mid(text, pos, yEnd - pos));
    if (yText.empty()) split.unpaired = true;
    split.pairs.emplace_back(std::move(xText), std::move(yText));
    pos = yEnd + 1;
    if (yEnd > text.size()) break;
  }
  return split;
}

void ReadTable(Env& env, const Text& tableXYInCell, int first, VbArray<Variant, 1>& values, int& last, int& pairs) {
  const TablePairTexts split = SplitTable(tableXYInCell);
  int index = first;
  std::vector<Text> yLists;  // one report per pair whose Y holds several numbers
  for (const auto& [xText, yText] : split.pairs) {
    const Variant x = ExcelVal(env, xText);
    // Several numbers where one Y belongs would join their digits into one
    // number: the first is read and the pair reported.
    const std::vector<Text> yNumbers = BlankSeparatedNumbers(yText);
    if (yNumbers.size() > 1) {
      yLists.push_back(kReadTableError + "pair " + std::to_string((index - first) / 2 + 1) +
                       " has several values for Y (" + yText + "), only the first is read, in " + split.cleaned);
    }
    const Variant y = ExcelVal(env, yNumbers.size() > 1 ? yNumbers.front() : yText);
    values(index + 1) = x;
    values(index + 2) = y;
    index += 2;
  }
  if (!yLists.empty()) ReportThenAbortPrompt(env.port, yLists.front());
  for (std::size_t k = 1; k < yLists.size(); ++k) PetiteErreur(env.port, "_" + yLists[k]);
  if (split.unpaired)
    ReportThenAbortPrompt(env.port, kReadTableError + "not Even number of values in " + split.cleaned);
  last = index;
  pairs = (last - first) / 2;
}

void TableToXY(Env& env, const Text& text, VbArray<Variant, 2>& xy, int& n, int /*mode*/) {
  VbArray<Variant, 1> buffer({1, std::max(kBufferValues, 2 * n)});
  int last = 0;
  int pairs = 0;
  ReadTable(env, text, 0, buffer, last, pairs);
  n = pairs;
  for (int i = 1; i <= n; ++i) {
    xy(i, 1) = buffer(2 * i - 1);
    xy(i, 2) = buffer(2 * i);
  }
}

void CachedTable(Env& env, const Text& text, VbArray<Variant, 2>& xy, int& n) {
  LibraryState& st = env.state;
  // The pointer moves at every call, hit or miss: a miss fills whichever slot
  // it has reached, not necessarily the oldest.
  st.tableCachePointer = (st.tableCachePointer + 1) % static_cast<int>(st.tableCache.size());
  for (const CachedTableSlot& slot : st.tableCache) {
    if (slot.key != text) continue;
    n = slot.pairs;
    for (int i = 1; i <= n; ++i) {
      xy(i, 1) = slot.xy[i][0];
      xy(i, 2) = slot.xy[i][1];
    }
    return;
  }
  TableToXY(env, text, xy, n);
  if (n > kCacheRows) throw SubscriptError();
  CachedTableSlot& slot = st.tableCache[st.tableCachePointer];
  for (int i = 1; i <= n; ++i) {
    slot.xy[i][0] = xy(i, 1).toDouble();
    slot.xy[i][1] = xy(i, 2).toDouble();
  }
  slot.pairs = n;
  // Keyed last, so that a failed read leaves no key over stale pairs.
  slot.key = text;
}

}  // namespace qel
