// The text functions against the values the spreadsheet gives for the
// same formulas (the cells of `Sheet` below, the formulas in each case's
// comment where they are not plain).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/function_table.h"
#include "calc/functions.h"
#include "calc/fake_call_arguments.h"

namespace qel::calc {
namespace {

namespace fn = functions;
using testing::N;
using testing::B;
using testing::E;
using testing::Call;
using testing::FakeCells;
using testing::Missing;
using testing::Ref;

// Builds a text Value, taking the string by value and moving it in; every T in the cases below is
// this one.
Value T(std::string s) { return Value::Text(std::move(s)); }
// A default-built Value, used only by the TEXT cases, where it formats as 0.
const Value kEmpty{};

// D1 a, E1 b, D2 c, E2 d, E3 1.5, D4 TRUE, D5 µ, F1 x, F3 y, G1 2, G2 #N/A;
// D3, F2, F4 and F5 empty.
FakeCells Sheet() {
  // Keys are {0, column, row}, with column A counted as 1, so column 4 is D and put(4, 1, …) fills
  // D1 as listed above; cells that are never put read as empty.
  FakeCells cells;
  // The lambda captures `cells` by reference, so each put writes into the map that is returned; a
  // second put on the same key would replace the first.
  const auto put = [&](std::int32_t column, std::int32_t row, Value v) { cells[{0, column, row}] = std::move(v); };
  put(4, 1, T("a"));
  put(5, 1, T("b"));
  put(4, 2, T("c"));
  put(5, 2, T("d"));
  put(5, 3, N(1.5));
  put(4, 4, B(true));
  put(4, 5, T("µ"));
  put(6, 1, T("x"));
  put(6, 3, T("y"));
  put(7, 1, N(2));
  put(7, 2, E(ErrorValue::NA));
  return cells;
}
// Ref takes first row, first column, last row, last column, so D(3) is the single cell D3, and
// Ref(1, 4, 2, 5) is D1:E2.
Value D(std::int32_t row) { return Ref(row, 4, row, 4); }

// Like a math table row: `formula` only labels failures, `f` is called on `args`, and the result
// must match `expected` exactly.
struct Case {
  const char* formula;
  FunctionImpl f;
  std::vector<Value> args;
  Value expected;
};

// Kinds must match first, and on a mismatch a text result is printed in the message. Booleans are
// compared through the same `number` field as numbers, and any other kind, such as empty, counts
// as equal by kind alone.
void ExpectSame(const Value& got, const Value& expected) {
  ASSERT_EQ(got.kind, expected.kind) << (got.kind == Value::Kind::Text ? got.text : "");
  switch (expected.kind) {
    case Value::Kind::Number:
    case Value::Kind::Boolean:
      EXPECT_EQ(got.number, expected.number);
      break;
    case Value::Kind::Text:
      EXPECT_EQ(got.text, expected.text);
      break;
    case Value::Kind::Error:
      // Error codes are compared as ints; the message points to the order of ErrorValue when they
      // differ.
      EXPECT_EQ(static_cast<int>(got.error), static_cast<int>(expected.error)) << "(the order of ErrorValue)";
      break;
    default:
      break;
  }
}

// Each case gets a fresh Sheet(), so the cells it reads are always the ones listed above.
void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    ExpectSame(Call(c.f, c.args, Sheet()), c.expected);
  }
}

// Copies `s` n times. The long cases count characters, not bytes: 32766 copies of "é" are 32766
// characters, though each "é" takes more than one byte of the string.
std::string Repeated(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t k = 0; k < n; ++k) out += s;
  return out;
}

// Ranges are read row by row: D1:E2 gives a, b, c, d, while D1:D2 and E1:E2 as separate arguments
// give a, c, b, d. With FALSE, TEXTJOIN keeps a place for each empty cell or empty text: F1:F5
// holds x, empty, y, empty, empty, so five places with four commas give "x,,y,,". A number
// delimiter is written as text, and a number ignore flag such as 2 counts as TRUE, but a text flag
// is #VALUE!. An error in a range passes on.
TEST(TextFunctions, JoinRangesRowByRowAndKeepEmptyPlacesWhereAsked) {
  Check({
      {"CONCAT(D1:E2)", fn::Concat, {Ref(1, 4, 2, 5)}, T("abcd")},
      {"CONCAT(F1:F5)", fn::Concat, {Ref(1, 6, 5, 6)}, T("xy")},
      {"CONCAT(\"日本\",\"😀\",D5,E3)", fn::Concat, {T("日本"), T("😀"), D(5), Ref(3, 5, 3, 5)}, T("日本😀µ1.5")},
      {"CONCAT(G1:G2)", fn::Concat, {Ref(1, 7, 2, 7)}, E(ErrorValue::NA)},
      {"CONCAT(1/0,\"a\")", fn::Concat, {E(ErrorValue::Div0), T("a")}, E(ErrorValue::Div0)},
      {"CONCAT(D3)", fn::Concat, {D(3)}, T("")},
      {"TEXTJOIN(\",\",FALSE,F1:F5)", fn::TextJoin, {T(","), B(false), Ref(1, 6, 5, 6)}, T("x,,y,,")},
      {"TEXTJOIN(\",\",TRUE,F1:F5)", fn::TextJoin, {T(","), B(true), Ref(1, 6, 5, 6)}, T("x,y")},
      {"TEXTJOIN(\"-\",TRUE,D1:E3)", fn::TextJoin, {T("-"), B(true), Ref(1, 4, 3, 5)}, T("a-b-c-d-1.5")},
      {"TEXTJOIN(\", \",TRUE,D1:D2,E1:E2,\"€\")",
       fn::TextJoin,
       {T(", "), B(true), Ref(1, 4, 2, 4), Ref(1, 5, 2, 5), T("€")},
       T("a, c, b, d, €")},
      {"TEXTJOIN(\"\",FALSE,D1:E2)", fn::TextJoin, {T(""), B(false), Ref(1, 4, 2, 5)}, T("abcd")},
      {"TEXTJOIN(\",\",TRUE,\"a\",\"\",D3,\"b\")", fn::TextJoin, {T(","), B(true), T("a"), T(""), D(3), T("b")},
       T("a,b")},
      {"TEXTJOIN(\",\",FALSE,\"a\",\"\",D3,\"b\")", fn::TextJoin, {T(","), B(false), T("a"), T(""), D(3), T("b")},
       T("a,,,b")},
      {"TEXTJOIN(\",\",FALSE,F1:F3,F5)", fn::TextJoin, {T(","), B(false), Ref(1, 6, 3, 6), Ref(5, 6, 5, 6)},
       T("x,,y,")},
      {"TEXTJOIN(\",\",FALSE,F4:F5)", fn::TextJoin, {T(","), B(false), Ref(4, 6, 5, 6)}, T(",")},
      {"TEXTJOIN(\",\",TRUE,F2,F4)", fn::TextJoin, {T(","), B(true), Ref(2, 6, 2, 6), Ref(4, 6, 4, 6)}, T("")},
      {"TEXTJOIN(1,2,\"a\",\"b\")", fn::TextJoin, {N(1), N(2), T("a"), T("b")}, T("a1b")},
      {"TEXTJOIN(1,\"yes\",\"a\",\"b\")", fn::TextJoin, {N(1), T("yes"), T("a"), T("b")}, E(ErrorValue::Value)},
      {"TEXTJOIN(\",\",TRUE,G1:G2)", fn::TextJoin, {T(","), B(true), Ref(1, 7, 2, 7)}, E(ErrorValue::NA)},
      // A whole column is read through the cells it holds.
      {"TEXTJOIN(\",\",TRUE,F:F)", fn::TextJoin, {T(","), B(true), Ref(1, 6, 1048576, 6)}, T("x,y")},
      {"CONCATENATE(D1,E3,\"µ\")", fn::Concatenate, {D(1), Ref(3, 5, 3, 5), T("µ")}, T("a1.5µ")},
      {"CONCATENATE(\"Rotation 0 360 \",10*3)", fn::Concatenate, {T("Rotation 0 360 "), N(30)},
       T("Rotation 0 360 30")},
      {"CONCATENATE(G2,\"a\")", fn::Concatenate, {Ref(2, 7, 2, 7), T("a")}, E(ErrorValue::NA)},
      {"CONCATENATE(\"a\",1/3,-1E+20)", fn::Concatenate, {T("a"), N(1.0 / 3), N(-1e20)},
       T("a0.333333333333333-1E+020")},
  });
}

// A truth value joined is written TRUE or FALSE, as the spreadsheet that
// writes .xlsx does (the one that writes .ods holds truth values as the
// numbers 1 and 0 and writes 1).
TEST(TextFunctions, TruthValuesAreWrittenAsWords) {
  // D3:E4 read row by row is D3 empty, E3 1.5, D4 TRUE and E4 empty, so joining with "-" and
  // keeping empties gives "-1.5-TRUE-".
  Check({
      {"CONCATENATE(\"a\",1.5,TRUE)", fn::Concatenate, {T("a"), N(1.5), B(true)}, T("a1.5TRUE")},
      {"TEXTJOIN(\"-\",FALSE,D3:E4)", fn::TextJoin, {T("-"), B(false), Ref(3, 4, 4, 5)}, T("-1.5-TRUE-")},
      {"LEN(FALSE)", fn::Len, {B(false)}, N(5)},
      {"EXACT(TRUE,\"TRUE\")", fn::Exact, {B(true), T("TRUE")}, B(true)},
  });
}

// Beyond the longest text a cell holds a join is #VALUE! (the spreadsheet
// that writes .ods keeps longer texts); the whole range is not walked.
TEST(TextFunctions, JoinsBeyondACellsTextAreValueErrors) {
  // The cases put the limit at 32767 characters: 32766 "é" plus "€" makes 32767 and passes, plus
  // "€b" makes 32768 and is #VALUE!, and two texts of 20000 make 40000. Column A of this sheet is
  // empty, so keeping the empties of A1:A40000 with FALSE already needs 39999 commas.
  const std::string half = Repeated("a", 20000), most = Repeated("é", 32766);
  Check({
      {"CONCAT(REPT(\"a\",20000),REPT(\"a\",20000))", fn::Concat, {T(half), T(half)}, E(ErrorValue::Value)},
      {"CONCAT(32766 é,\"€\")", fn::Concat, {T(most), T("€")}, T(most + "€")},
      {"CONCAT(32766 é,\"€b\")", fn::Concat, {T(most), T("€b")}, E(ErrorValue::Value)},
      {"CONCATENATE(32766 é,\"€b\")", fn::Concatenate, {T(most), T("€b")}, E(ErrorValue::Value)},
      {"TEXTJOIN(\"-\",TRUE,32766 é,\"b\")", fn::TextJoin, {T("-"), B(true), T(most), T("b")},
       E(ErrorValue::Value)},
      {"TEXTJOIN(\",\",FALSE,A1:A40000)", fn::TextJoin, {T(","), B(false), Ref(1, 1, 40000, 1)},
       E(ErrorValue::Value)},
      {"TEXTJOIN(\",\",FALSE,A:XFD)", fn::TextJoin, {T(","), B(false), Ref(1, 1, 1048576, 16384)},
       E(ErrorValue::Value)},
  });
}

// Lengths and positions count characters, with 😀 as one. 1/3 is written with 15 significant digits
// as "0.333333333333333", which is 17 characters. A fractional count is cut, so 2.9 takes 2. A
// negative count, or a MID start below 1, is #VALUE!, and a start past the end gives "". A missing
// count, as in LEFT("abc",), acts as 0, while an omitted count takes one character.
TEST(TextFunctions, CountAndCutInCharacters) {
  Check({
      {"LEN(\"µm²\")", fn::Len, {T("µm²")}, N(3)},
      {"LEN(\"😀\")", fn::Len, {T("😀")}, N(1)},
      {"LEN(1/3)", fn::Len, {N(1.0 / 3)}, N(17)},
      {"LEN(-0.5)", fn::Len, {N(-0.5)}, N(4)},
      {"LEN(\"\")", fn::Len, {T("")}, N(0)},
      {"LEN(D3)", fn::Len, {D(3)}, N(0)},
      {"LEFT(\"Ωmega\",1)", fn::Left, {T("Ωmega"), N(1)}, T("Ω")},
      {"LEFT(\"Ωmega\")", fn::Left, {T("Ωmega")}, T("Ω")},
      {"LEFT(\"Ωmega\",0)", fn::Left, {T("Ωmega"), N(0)}, T("")},
      {"LEFT(\"Ωmega\",-1)", fn::Left, {T("Ωmega"), N(-1)}, E(ErrorValue::Value)},
      {"LEFT(\"Ωmega\",2.9)", fn::Left, {T("Ωmega"), N(2.9)}, T("Ωm")},
      {"LEFT(\"Ωmega\",100)", fn::Left, {T("Ωmega"), N(100)}, T("Ωmega")},
      {"LEFT(123.45,3)", fn::Left, {N(123.45), N(3)}, T("123")},
      {"LEFT(\"abc\",)", fn::Left, {T("abc"), Missing()}, T("")},
      {"LEFT(\"abc\",\"2\")", fn::Left, {T("abc"), T("2")}, T("ab")},
      {"LEFT(\"abc\",\"x\")", fn::Left, {T("abc"), T("x")}, E(ErrorValue::Value)},
      {"LEFT(\"abc\",1E+300)", fn::Left, {T("abc"), N(1e300)}, E(ErrorValue::Value)},  // beyond the whole numbers
      {"RIGHT(\"日本語\",2)", fn::Right, {T("日本語"), N(2)}, T("本語")},
      {"RIGHT(\"a😀\",1)", fn::Right, {T("a😀"), N(1)}, T("😀")},
      {"RIGHT(\"abc\",-1)", fn::Right, {T("abc"), N(-1)}, E(ErrorValue::Value)},
      {"RIGHT(\"abc\",0)", fn::Right, {T("abc"), N(0)}, T("")},
      {"RIGHT(\"abc\",10)", fn::Right, {T("abc"), N(10)}, T("abc")},
      {"RIGHT(\"abc\")", fn::Right, {T("abc")}, T("c")},
      {"MID(\"µm²\",2,1)", fn::Mid, {T("µm²"), N(2), N(1)}, T("m")},
      {"MID(\"a😀b\",2,2)", fn::Mid, {T("a😀b"), N(2), N(2)}, T("😀b")},
      {"MID(\"abc\",0,1)", fn::Mid, {T("abc"), N(0), N(1)}, E(ErrorValue::Value)},
      {"MID(\"abc\",1,-1)", fn::Mid, {T("abc"), N(1), N(-1)}, E(ErrorValue::Value)},
      {"MID(\"abc\",5,2)", fn::Mid, {T("abc"), N(5), N(2)}, T("")},
      {"MID(\"abc\",4,1)", fn::Mid, {T("abc"), N(4), N(1)}, T("")},
      {"MID(\"abc\",2,100)", fn::Mid, {T("abc"), N(2), N(100)}, T("bc")},
      {"MID(\"abc\",1.9,1)", fn::Mid, {T("abc"), N(1.9), N(1)}, T("a")},
  });
}

// FIND tells letter case apart and counts in characters, so in "a😀b" the b is the third. The start
// counts the same way: starting at 3 in "日本日本" finds the second 本 at 4. A start of 0 or past the
// end, an empty needle, or no match all give #VALUE!. EXACT compares the texts of both arguments,
// so the number 1 equals "1" and an empty cell equals "".
TEST(TextFunctions, FindInCharactersWithLetterCase) {
  Check({
      {"FIND(\"m\",\"µm²\")", fn::Find, {T("m"), T("µm²")}, N(2)},
      {"FIND(\"M\",\"µm²\")", fn::Find, {T("M"), T("µm²")}, E(ErrorValue::Value)},
      {"FIND(\"😀\",\"a😀b\")", fn::Find, {T("😀"), T("a😀b")}, N(2)},
      {"FIND(\"b\",\"a😀b\")", fn::Find, {T("b"), T("a😀b")}, N(3)},
      {"FIND(\"本\",\"日本日本\",3)", fn::Find, {T("本"), T("日本日本"), N(3)}, N(4)},
      {"FIND(\"b\",\"abcb\",3)", fn::Find, {T("b"), T("abcb"), N(3)}, N(4)},
      {"FIND(\"b\",\"abcb\",5)", fn::Find, {T("b"), T("abcb"), N(5)}, E(ErrorValue::Value)},
      {"FIND(\"b\",\"abcb\",0)", fn::Find, {T("b"), T("abcb"), N(0)}, E(ErrorValue::Value)},
      {"FIND(\"x\",\"abc\")", fn::Find, {T("x"), T("abc")}, E(ErrorValue::Value)},
      {"FIND(\"\",\"abc\")", fn::Find, {T(""), T("abc")}, E(ErrorValue::Value)},
      {"FIND(\"\",\"\")", fn::Find, {T(""), T("")}, E(ErrorValue::Value)},
      {"FIND(1,123.1)", fn::Find, {N(1), N(123.1)}, N(1)},
      {"EXACT(\"Ω\",\"ω\")", fn::Exact, {T("Ω"), T("ω")}, B(false)},
      {"EXACT(\"Ω\",\"Ω\")", fn::Exact, {T("Ω"), T("Ω")}, B(true)},
      {"EXACT(1,\"1\")", fn::Exact, {N(1), T("1")}, B(true)},
      {"EXACT(D3,\"\")", fn::Exact, {D(3), T("")}, B(true)},
  });
}

// TRIM removes only the space character: it keeps a tab and U+00A0, and leaves one space between
// words. UPPER can lengthen a text, turning ŉ into two characters, and leaves signs without case,
// such as 日本, 😀 and €, unchanged.
TEST(TextFunctions, CaseAndSpaces) {
  Check({
      {"LOWER(\"ÉTÉ\")", fn::Lower, {T("ÉTÉ")}, T("été")},
      {"LOWER(\"ΩMEGA É\")", fn::Lower, {T("ΩMEGA É")}, T("ωmega é")},
      {"UPPER(\"Ωmega é\")", fn::Upper, {T("Ωmega é")}, T("ΩMEGA É")},
      {"UPPER(\"日本 😀 €\")", fn::Upper, {T("日本 😀 €")}, T("日本 😀 €")},
      // The sharp s stays (the spreadsheet that writes .ods gives ẞ).
      {"UPPER(\"straße\")", fn::Upper, {T("straße")}, T("STRAßE")},
      {"LEN(UPPER(\"ŉ\"))", fn::Upper, {T("ŉ")}, T("ʼN")},
      {"UPPER(1.5)", fn::Upper, {N(1.5)}, T("1.5")},
      {"TRIM(\"  a   b  \")", fn::Trim, {T("  a   b  ")}, T("a b")},
      {"TRIM(\"a\"&CHAR(9)&\" b\")", fn::Trim, {T("a\t b")}, T("a\t b")},
      {"TRIM(\" µ  Ω \")", fn::Trim, {T(" µ  Ω ")}, T("µ Ω")},
      {"TRIM(UNICHAR(160)&\"a \")", fn::Trim, {T("\u00A0a ")}, T("\u00A0a")},
      {"TRIM(\"   \")", fn::Trim, {T("   ")}, T("")},
  });
}

// REPT cuts its count, so 2.7 repeats twice. An empty text repeated 1E9 times is "" with no error;
// 32767 copies of 😀 fit exactly, while 16384 copies of "ab" (32768 characters) do not. SUBSTITUTE
// replaces every match left to right without overlap, so "aaaa" with "aa" gives "bb". A fourth
// argument picks only the nth match: 1.9 acts as 1, 0 is #VALUE!, and a count beyond the matches
// leaves the text as it is. An empty old text changes nothing, and 30000 "a" each made "bb" exceed
// the limit.
TEST(TextFunctions, RepeatAndSubstitute) {
  Check({
      {"REPT(\"ab\",3)", fn::Rept, {T("ab"), N(3)}, T("ababab")},
      {"REPT(\"€\",2)", fn::Rept, {T("€"), N(2)}, T("€€")},
      {"REPT(\"ab\",0)", fn::Rept, {T("ab"), N(0)}, T("")},
      {"REPT(\"ab\",-1)", fn::Rept, {T("ab"), N(-1)}, E(ErrorValue::Value)},
      {"REPT(\"ab\",2.7)", fn::Rept, {T("ab"), N(2.7)}, T("abab")},
      {"REPT(\"\",1E9)", fn::Rept, {T(""), N(1e9)}, T("")},
      {"REPT(\"😀\",32767)", fn::Rept, {T("😀"), N(32767)}, T(Repeated("😀", 32767))},
      // Beyond what a cell holds, found before the text is built (the
      // spreadsheet that writes .ods keeps the longer text).
      {"REPT(\"ab\",16384)", fn::Rept, {T("ab"), N(16384)}, E(ErrorValue::Value)},
      {"REPT(\"a\",1E300)", fn::Rept, {T("a"), N(1e300)}, E(ErrorValue::Value)},
      {"SUBSTITUTE(\"aaa\",\"a\",\"b\")", fn::Substitute, {T("aaa"), T("a"), T("b")}, T("bbb")},
      {"SUBSTITUTE(\"aaa\",\"a\",\"b\",2)", fn::Substitute, {T("aaa"), T("a"), T("b"), N(2)}, T("aba")},
      {"SUBSTITUTE(\"aaa\",\"a\",\"b\",4)", fn::Substitute, {T("aaa"), T("a"), T("b"), N(4)}, T("aaa")},
      {"SUBSTITUTE(\"aaa\",\"a\",\"b\",0)", fn::Substitute, {T("aaa"), T("a"), T("b"), N(0)}, E(ErrorValue::Value)},
      {"SUBSTITUTE(\"abc\",\"b\",\"x\",1.9)", fn::Substitute, {T("abc"), T("b"), T("x"), N(1.9)}, T("axc")},
      {"SUBSTITUTE(\"aaa\",\"\",\"b\")", fn::Substitute, {T("aaa"), T(""), T("b")}, T("aaa")},
      {"SUBSTITUTE(\"aaaa\",\"aa\",\"b\")", fn::Substitute, {T("aaaa"), T("aa"), T("b")}, T("bb")},
      {"SUBSTITUTE(\"µm²\",\"µ\",\"u\")", fn::Substitute, {T("µm²"), T("µ"), T("u")}, T("um²")},
      {"SUBSTITUTE(\"日本日本\",\"日\",\"月\",2)", fn::Substitute, {T("日本日本"), T("日"), T("月"), N(2)},
       T("日本月本")},
      {"SUBSTITUTE(\"Ωmega\",\"mega\",\"\",1)", fn::Substitute, {T("Ωmega"), T("mega"), T(""), N(1)}, T("Ω")},
      {"SUBSTITUTE(1.5,\".\",\",\")", fn::Substitute, {N(1.5), T("."), T(",")}, T("1,5")},
      {"SUBSTITUTE(\"aAa\",\"A\",\"x\")", fn::Substitute, {T("aAa"), T("A"), T("x")}, T("axa")},
      {"SUBSTITUTE(REPT(\"a\",30000),\"a\",\"bb\")", fn::Substitute, {T(Repeated("a", 30000)), T("a"), T("bb")},
       E(ErrorValue::Value)},
  });
}

// VALUE trims spaces and reads percent, exponents and thousands commas. The empty text is #VALUE!,
// but an empty cell (D3) gives 0 and a TRUE cell (D4) gives 1.
TEST(TextFunctions, ValueReadsNumbersFromTexts) {
  Check({
      {"VALUE(\"1.5\")", fn::ValueOfText, {T("1.5")}, N(1.5)},
      {"VALUE(\" 1.5 \")", fn::ValueOfText, {T(" 1.5 ")}, N(1.5)},
      {"VALUE(\"50%\")", fn::ValueOfText, {T("50%")}, N(0.5)},
      {"VALUE(\"1E3\")", fn::ValueOfText, {T("1E3")}, N(1000)},
      {"VALUE(\"1,000\")", fn::ValueOfText, {T("1,000")}, N(1000)},
      {"VALUE(\"abc\")", fn::ValueOfText, {T("abc")}, E(ErrorValue::Value)},
      {"VALUE(\"µ\")", fn::ValueOfText, {T("µ")}, E(ErrorValue::Value)},
      {"VALUE(\"\")", fn::ValueOfText, {T("")}, E(ErrorValue::Value)},
      {"VALUE(3)", fn::ValueOfText, {N(3)}, N(3)},
      {"VALUE(D3)", fn::ValueOfText, {D(3)}, N(0)},
      {"VALUE(D4)", fn::ValueOfText, {D(4)}, N(1)},
      {"VALUE(G2)", fn::ValueOfText, {Ref(2, 7, 2, 7)}, E(ErrorValue::NA)},
  });
}

// Each case formats `value` with `format` and expects exactly that text; no formula labels these
// cases, so the trace names the format.
TEST(TextFunctions, TextWritesTheEverydayFormats) {
  struct FormatCase {
    Value value;
    const char* format;
    const char* expected;
  };
  const Value x = N(1234.5678);
  // "#" writes no digit for a zero part, so 0 and 0.05 give "". "%" multiplies by 100, so 0.125
  // with "0%" is 12.5, rounded to "13%". A minus sign goes before the whole result, ahead of
  // quoted text, "$" or "(", as in "-x 5" and "-$1,234.50". A value that rounds to zero loses its
  // sign, so -0.001 with "0" is "0". "E-" writes a sign only for negative exponents, while "E+"
  // always writes one.
  const FormatCase cases[] = {
      {x, "0", "1235"},
      {x, "0.0", "1234.6"},
      {x, "0.00", "1234.57"},
      {x, "0.00000", "1234.56780"},
      {x, "#,##0", "1,235"},
      {x, "#,##0.00", "1,234.57"},
      {N(-1234.5678), "#,##0.00", "-1,234.57"},
      {N(1234567.891), "#,##0.00", "1,234,567.89"},
      {N(1234), "0,000", "1,234"},
      {N(123), "00000", "00123"},
      {N(1e20), "#,##0", "100,000,000,000,000,000,000"},
      {N(1e20), "0", "100000000000000000000"},
      {N(0.1 + 0.2), "0.00000000000000000", "0.30000000000000000"},
      {N(0), "#", ""},
      {N(0.05), "#", ""},
      {N(123), "#", "123"},
      {N(0.4), "#,##0", "0"},
      {x, "0.", "1235"},
      {x, ".00", "1234.57"},
      {N(0.5), ".00", ".50"},
      // Rounded half away from zero on the number's 15 digits.
      {N(2.675), "0.00", "2.68"},
      {N(2.5), "0", "3"},
      {N(-2.5), "0", "-3"},
      {N(9.995), "0.00", "10.00"},
      {N(99999.5), "0", "100000"},
      {N(-0.001), "0", "0"},
      {N(-1e-20), "0.00", "0.00"},
      {N(0.125), "0%", "13%"},
      {N(0.125), "0.0%", "12.5%"},
      {N(-0.125), "0.0%", "-12.5%"},
      {N(0.5), "0.00%", "50.00%"},
      {N(0.125), "0 %", "13 %"},
      {N(0.5), "%0", "%50"},
      {N(-0.5), "%0", "-%50"},
      {N(-0.0001), "0.0%", "0.0%"},
      {x, "0.00E+00", "1.23E+03"},
      {N(0.000123), "0.00E+00", "1.23E-04"},
      {N(-0.000123), "0.00E+00", "-1.23E-04"},
      {N(1e100), "0.00E+00", "1.00E+100"},
      {N(1.5e-100), "0.0E+00", "1.5E-100"},
      {N(0), "0.00E+00", "0.00E+00"},
      {N(12345.678), "0.0E+0", "1.2E+4"},
      {N(12345.678), "0.0E-00", "1.2E04"},
      {N(0.0012), "0.0E-00", "1.2E-03"},
      {N(12345.678), "0.0e+00", "1.2e+04"},
      {N(9.96), "0.0E+00", "1.0E+01"},
      {N(999999), "0.00E+00", "1.00E+06"},
      {N(2.5), "0E+00", "3E+00"},
      {N(0.00001234), "0.000E-0", "1.234E-5"},
      {x, "General", "1234.5678"},
      {x, "general", "1234.5678"},
      {N(1.0 / 3), "General", "0.333333333333333"},
      {N(-1234.5), "General", "-1234.5"},
      {N(1234.5), "General \"µm\"", "1234.5 µm"},
      {x, "@", "1234.5678"},
      {N(5), "\"x\"@", "5"},
      {N(5), "\"x \"0", "x 5"},
      {N(-5), "\"x \"0", "-x 5"},
      {N(5), "0\" m/s\"", "5 m/s"},
      {N(5), "0\\m", "5m"},
      {N(5), "0 \"a\"\\b", "5 ab"},
      {N(5), "0 €", "5 €"},
      {N(-5), "0 °", "-5 °"},
      {N(5), "$0.00", "$5.00"},
      {N(-1234.5), "$#,##0.00", "-$1,234.50"},
      {N(1234.5), "#,##0.0 €", "1,234.5 €"},
      {N(1234.5), "#,##0.0 \"µm\"", "1,234.5 µm"},
      {N(-5), "(0)", "-(5)"},
      {N(0.5), "0.0 \"%\"", "0.5 %"},
      {N(0.5), "0.0\\%", "0.5%"},
      {N(5), "\"abc\"", "abc"},
      {N(-5), "\"abc\"", "abc"},
      {N(5), "", ""},
      // Texts: one that reads as a number is that number; any other shows
      // itself, or at the "@" of a text format.
      {T("abc"), "0.0", "abc"},
      {T("abc"), "\"x\"0", "abc"},
      {T("abc"), "General", "abc"},
      {T("abc"), "\"x\"@", "xabc"},
      {T("Ωmega"), "@ \"µ\"", "Ωmega µ"},
      {T("1.5"), "0.00", "1.50"},
      {T(" 1.5 "), "0.00", "1.50"},
      {T("1.5"), "\"x\"@", "1.5"},
      {T("TRUE"), "0.0", "1.0"},
      {kEmpty, "0.0", "0.0"},
      {kEmpty, "@", "0"},
      {kEmpty, "General", "0"},
  };
  for (const auto& c : cases) {
    // The trace names the format and, for a text value, that text; a number value adds nothing
    // after "of".
    SCOPED_TRACE(std::string(c.format) + " of " + (c.value.kind == Value::Kind::Text ? c.value.text : ""));
    // A refusal from TEXT becomes a non-fatal failure carrying its detail, so one refused format
    // does not stop the remaining cases.
    try {
      ExpectSame(Call(fn::Text, {c.value, T(c.format)}), T(c.expected));
    } catch (const FormulaRefused& r) {
      ADD_FAILURE() << r.detail;
    }
  }
}

// 1E+307 with "0%" is #NUM! because multiplying by 100 passes the largest double. A format asking
// for 40000 decimals makes a result longer than a cell's text, so it is #VALUE!.
TEST(TextFunctions, TextPassesErrorsOnAndBoundsItsResult) {
  Check({
      {"TEXT(1/0,\"0\")", fn::Text, {E(ErrorValue::Div0), T("0")}, E(ErrorValue::Div0)},
      {"TEXT(1,G2)", fn::Text, {N(1), Ref(2, 7, 2, 7)}, E(ErrorValue::NA)},
      {"TEXT(1E+307,\"0%\")", fn::Text, {N(1e307), T("0%")}, E(ErrorValue::Num)},
      {"TEXT(1,\"0.\"&REPT(\"0\",40000))", fn::Text, {N(1), T("0." + Repeated("0", 40000))}, E(ErrorValue::Value)},
  });
}

// Each format must throw FormulaRefused with the fault Unevaluated and a detail quoting the
// format; if Call returns instead, ADD_FAILURE records it and the loop goes on.
TEST(TextFunctions, TextRefusesTheFormatsItDoesNotWrite) {
  const char* formats[] = {
      "dd/mm/yyyy", "[h]:mm", "hh:mm:ss", "mmm", "0;-0", "0.00;(0.00)", "[Red]0", "[>100]0", "# ?/?", "0.0#",
      "0.00%%",     "0,",     "0-0",      "#.##E+00", "00.0E+0", "0*x", "_(0", "x0", "1", "\"open",
      "0\\",        "0µ",     "General0", "@@",
  };
  for (const char* f : formats) {
    SCOPED_TRACE(f);
    try {
      Call(fn::Text, {N(1), T(f)});
      ADD_FAILURE() << "no refusal";
    } catch (const FormulaRefused& r) {
      EXPECT_EQ(r.fault, FormulaFault::Unevaluated);
      EXPECT_EQ(r.detail, std::string("TEXT with the format \"") + f + "\"");
    }
  }
  // A long format is quoted only in part: the expected detail keeps its first 40 characters, up to
  // "words", and ends with "…" before the closing quote.
  try {
    Call(fn::Text, {N(1), T("yyyy-mm-dd hh:mm:ss \"and some more words here\"")});
    ADD_FAILURE() << "no refusal";
  } catch (const FormulaRefused& r) {
    EXPECT_EQ(r.detail, "TEXT with the format \"yyyy-mm-dd hh:mm:ss \"and some more words…\"");
  }
}

// The first error among a function's arguments is its value.
TEST(TextFunctions, ErrorsArePassedOn) {
  const Value na = E(ErrorValue::NA), div = E(ErrorValue::Div0);
  // The first error in argument order wins: EXACT(#DIV/0!,#N/A) is #DIV/0!, and MID with #N/A
  // before #DIV/0! is #N/A.
  Check({
      {"LEN(#N/A)", fn::Len, {na}, na},
      {"LEFT(#N/A,1)", fn::Left, {na, N(1)}, na},
      {"LEFT(\"a\",#N/A)", fn::Left, {T("a"), na}, na},
      {"RIGHT(\"a\",#N/A)", fn::Right, {T("a"), na}, na},
      {"MID(\"a\",#N/A,#DIV/0!)", fn::Mid, {T("a"), na, div}, na},
      {"FIND(\"a\",#N/A)", fn::Find, {T("a"), na}, na},
      {"EXACT(#DIV/0!,#N/A)", fn::Exact, {div, na}, div},
      {"LOWER(#N/A)", fn::Lower, {na}, na},
      {"UPPER(#N/A)", fn::Upper, {na}, na},
      {"TRIM(#N/A)", fn::Trim, {na}, na},
      {"REPT(\"a\",#N/A)", fn::Rept, {T("a"), na}, na},
      {"SUBSTITUTE(\"a\",\"a\",#N/A)", fn::Substitute, {T("a"), T("a"), na}, na},
      {"SUBSTITUTE(\"a\",\"a\",\"b\",#N/A)", fn::Substitute, {T("a"), T("a"), T("b"), na}, na},
      {"CONCATENATE(\"a\",#DIV/0!,#N/A)", fn::Concatenate, {T("a"), div, na}, div},
      {"TEXTJOIN(#N/A,TRUE,\"a\")", fn::TextJoin, {na, B(true), T("a")}, na},
      {"TEXTJOIN(\",\",#N/A,\"a\")", fn::TextJoin, {T(","), na, T("a")}, na},
      {"VALUE(#N/A)", fn::ValueOfText, {na}, na},
  });
}

}  // namespace
}  // namespace qel::calc
