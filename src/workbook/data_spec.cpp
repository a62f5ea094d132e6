#include "workbook/data_spec.h"

#include <exception>

#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

// Mid with a count computed by the caller: a negative count is the
// invalid-procedure-call error.
Text MidChecked(const Text& s, long start, long count) {
  if (start < 1 || count < 0) throw InvalidProcedureCallError();
  return Mid(s, static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

}  // namespace

void ParseDataSpec(Env& env, Text& MainKeyword, const Variant& spec, double& scale, Text& name, Text& range1,
                   Text& range2, Text& range3, Text& range4, Text& range5, Text& range6) {
  Text* ranges[] = {&range1, &range2, &range3, &range4, &range5, &range6};
  name = "OmbixExcelPro";
  scale = 1.0;
  for (Text* r : ranges) r->clear();

  const Text s = spec.toText();
  long pos = static_cast<long>(InStr(s, MainKeyword));
  if (pos == 0) {
    MainKeyword = "MAX";
    pos = static_cast<long>(InStr(s, MainKeyword));
  }
  for (int k = 0; pos > 0 && k < 6; ++k) {
    const long open = static_cast<long>(InStr(s, "(", pos + 1));
    const long close = static_cast<long>(InStr(s, ")", pos + 1));
    // A "(" without a ")" after it names no range.
    if (close > open) *ranges[k] = MidChecked(s, open + 1, close - open - 1);
    pos = static_cast<long>(InStr(s, MainKeyword, pos + 1));
  }

  const Text quote = "\"";
  long q1 = static_cast<long>(InStr(s, quote));
  if (q1 > 0) {
    long q2 = static_cast<long>(InStr(s, quote, q1 + 1));
    if (q2 > 0) {
      bool named = true;
      if (q2 == q1 + 1) {
        q1 = q2;
        q2 = static_cast<long>(InStr(s, quote, q1 + 1));
        if (q2 == 0) {
          name.clear();
          named = false;
        }
      }
      if (named) name = MidChecked(s, q1 + 1, q2 - q1 - 1);
    }
  }

  const long e = static_cast<long>(InStr(s, "="));
  if (e > 0) {
    // With no function name after the "=" there is no factor: scale stays 1.
    const long k = static_cast<long>(InStr(s, MainKeyword, e + 1));
    if (k > 0) scale = ExcelVal(env, Variant(MidChecked(s, e + 1, k - 1 - e))).toDouble();
    if (scale == 0) scale = 1.0;
  }
}

void RemoveKeyword(const Text& word, Text& text) {
  const std::size_t pos = InStr(text, word);
  if (pos == 0) return;
  if (text.size() >= pos + word.size()) {
    text = Left(text, pos - 1) + " " + Mid(text, pos + word.size());
  } else {
    text = Left(text, pos - 1);
  }
}

void SplitTabLine(Env& env, const Text& line, VbArray<Variant, 1>& fields, Variant& count, Variant& empty1,
                  Variant& empty5, Variant& empty7, Variant& empty12, Variant& empty14) {
  empty1 = 0;
  empty5 = 0;
  empty7 = 0;
  empty12 = 0;
  empty14 = 0;
  std::size_t start = 1;
  int k = 1;
  Text sixth;
  for (;;) {
    const std::size_t pos = InStr(line, "\t", start);
    const Text piece = pos > 0 ? Mid(line, start, pos - start) : Mid(line, start);
    try {
      fields(k) = ExcelVal(env, Variant(piece));
    } catch (const VbError&) {
      // The line has more fields than the caller's array: passed over.
    }
    if (piece.empty()) {
      if (k == 1) empty1 = 1;
      if (k == 5) empty5 = 1;
      if (k == 7) empty7 = 1;
      if (k == 12) empty12 = 1;
      if (k == 14) empty14 = 1;
    }
    if (k == 6) sixth = piece;
    ++k;
    if (pos == 0) break;
    start = pos + 1;
  }
  count = k - 1;
  try {
    if (fields(6).toDouble() == 0) {
      const Text last = UCase(Right(sixth, 1));
      if (last == "S")
        fields(6) = 1;
      else if (last == "E")
        fields(6) = 0;
    }
  } catch (const VbError&) {
  }
}

}  // namespace qel
