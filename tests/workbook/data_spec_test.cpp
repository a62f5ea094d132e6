// Data-range texts, keyword removal and TAB-separated rows.
#include "workbook/data_spec.h"

#include <gtest/gtest.h>

#include "numerics/vb_error.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

// Outputs that ParseDataSpec writes through its reference parameters; keyword is also an input,
// seeded before the call and overwritten by it, as the "MAX" cases show.
struct SpecResult {
  Text keyword;
  double scale = 0;
  Text name;
  Text ranges[6];
};

// Each call builds its own port and library state, so no case sees another's; the keyword starts
// as "Qeldata".
SpecResult Parse(const Text& spec, const Text& keyword = "Qeldata") {
  ScriptedPort port;
  LibraryState library;
  Env env{port, library};
  SpecResult r;
  r.keyword = keyword;
  ParseDataSpec(env, r.keyword, Variant(spec), r.scale, r.name, r.ranges[0], r.ranges[1], r.ranges[2], r.ranges[3],
                r.ranges[4], r.ranges[5]);
  return r;
}

TEST(ParseDataSpec, ReadsRangesNameAndScale) {
  const SpecResult max = Parse("=MAX(A2:C60)");
  EXPECT_EQ(max.keyword, "MAX");
  EXPECT_EQ(max.ranges[0], "A2:C60");
  EXPECT_EQ(max.ranges[1], "");
  EXPECT_EQ(max.name, "OmbixExcelPro");
  EXPECT_EQ(max.scale, 1);

  // Two keyword calls give two ranges in order; the 2.5 before the first becomes the scale and the
  // quoted text after them becomes the name.
  const SpecResult two = Parse("=2.5*Qeldata(A1:B3)+Qeldata(D1:D3) \"Run 4\"");
  EXPECT_EQ(two.keyword, "Qeldata");
  EXPECT_EQ(two.ranges[0], "A1:B3");
  EXPECT_EQ(two.ranges[1], "D1:D3");
  EXPECT_EQ(two.name, "Run 4");
  EXPECT_EQ(two.scale, 2.5);

  // Builds "=Qeldata(A1)Qeldata(A2)…Qeldata(A7)"; ranges has six slots, so the last one kept is
  // A6.
  Text seven = "=";
  for (int i = 1; i <= 7; ++i) seven += "Qeldata(A" + std::to_string(i) + ")";
  const SpecResult many = Parse(seven);
  EXPECT_EQ(many.ranges[5], "A6");  // the seventh is ignored

  // Quotes that are present but empty give an empty name rather than the default one, while the
  // keyword still reads as "MAX".
  const SpecResult none = Parse("plain \"\"");  // two adjacent quotes and no third
  EXPECT_EQ(none.keyword, "MAX");
  EXPECT_EQ(none.ranges[0], "");
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.scale, 1);
}

TEST(ParseDataSpec, AMissingBracketOrFunctionNameReadsAsNoRangeAndScaleOne) {
  struct Case {
    const char* spec;
    const char* range1;
    const char* range2;
    double scale;
    const char* name;
  };
  // A broken bracket gives no range, but what was read before it stands: the third case keeps
  // A1:B2, scale 2 and "Run", and the fifth keeps scale 3.
  const Case cases[] = {
      {"=MAX(A2:C60", "", "", 1, "OmbixExcelPro"},
      {"=A1+B1", "", "", 1, "OmbixExcelPro"},  // "=" with no function name after it
      {"=2*MAX(A1:B2)+MAX(C3 \"Run\"", "A1:B2", "", 2, "Run"},
      {"MAX) (A1", "", "", 1, "OmbixExcelPro"},  // the ")" stands before the "("
      {"=3 MAX(", "", "", 3, "OmbixExcelPro"},
  };
  for (const Case& c : cases) {
    const SpecResult r = Parse(c.spec);
    EXPECT_EQ(r.ranges[0], c.range1) << c.spec;
    EXPECT_EQ(r.ranges[1], c.range2) << c.spec;
    EXPECT_EQ(r.scale, c.scale) << c.spec;
    EXPECT_EQ(r.name, c.name) << c.spec;
  }
}

TEST(RemoveKeyword, LeavesOneBlankInsideAndCutsAtTheEnd) {
  struct Case {
    const char* text;
    const char* result;
  };
  // "AQeldataB" becomes "A B", with one blank where the keyword stood; a keyword at the end is
  // cut, leaving the blank before it; text without the keyword is unchanged.
  const Case cases[] = {{"AQeldataB", "A B"}, {"model Qeldata", "model "}, {"no word here", "no word here"}};
  for (const Case& c : cases) {
    Text t = c.text;
    RemoveKeyword("Qeldata", t);
    EXPECT_EQ(t, c.result);
  }
}

TEST(SplitTabLine, CountsFieldsAndFlagsEmptyOnes) {
  ScriptedPort port;
  LibraryState library;
  Env env{port, library};
  struct Case {
    Text line;
    double count;
    int empty1, empty5;
    double sixth;
  };
  // Only fields 1 and 5 are flagged, so the empty second field of the first line sets neither
  // flag; "LaunchS" and "stops" read as 1, "endE" as 0 and "7 units" as 7.
  const Case cases[] = {
      {"1\t\t3\t4", 4, 0, 0, 0},
      {"1\t2\t3\t4\t\t6", 6, 0, 1, 6},
      {"\t2", 2, 1, 0, 0},
      {"1\t2\t3\t4\t5\tLaunchS", 6, 0, 0, 1},
      {"1\t2\t3\t4\t5\tstops", 6, 0, 0, 1},
      {"1\t2\t3\t4\t5\tendE", 6, 0, 0, 0},
      {"1\t2\t3\t4\t5\t7 units", 6, 0, 0, 7},
      {"x\t", 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh array for each case, so a shorter line's sixth field cannot keep an earlier line's
    // value.
    VbArray<Variant, 1> fields(Bounds(1, 20));
    Variant count, e1, e5, e7, e12, e14;
    SplitTabLine(env, c.line, fields, count, e1, e5, e7, e12, e14);
    EXPECT_EQ(count.toDouble(), c.count);
    EXPECT_EQ(e1.toDouble(), c.empty1);
    EXPECT_EQ(e5.toDouble(), c.empty5);
    EXPECT_EQ(e7.toDouble(), 0);
    EXPECT_EQ(fields(6).toDouble(), c.sixth);
  }
  // Fields beyond the array are passed over.
  VbArray<Variant, 1> small(Bounds(1, 2));
  // The count is still 3 with room for only two fields: every field is counted, but only those
  // within the array's bounds are stored.
  Variant count, e1, e5, e7, e12, e14;
  SplitTabLine(env, "1\t2\t3", small, count, e1, e5, e7, e12, e14);
  EXPECT_EQ(count.toDouble(), 3);
  EXPECT_EQ(small(2).toDouble(), 2);
}

}  // namespace
}  // namespace qel
