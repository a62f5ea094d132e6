/*
 * Tests the readers that turn pair text such as "0 0|50 0.1" into numbers. ReadTable writes into a
 * Variant array after a given index, TableToXY fills an n x 2 array, and CachedTable keeps
 * recently read texts in the library state's cache slots. The TableTest fixture gives each test a
 * scripted port and a fresh LibraryState. ReportedRead runs one read whose faulty text raises a
 * critical report followed by the abort prompt. Bounds failures are caught as VbError subscript
 * errors, and an Abort answer comes back as AbortRequested.
 */
#include "numerics/cell_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "support/param_names.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

// A one-character text holding the non-breaking space, used as a separator in the cases.
const Text kNb(1, kNbsp);
const Text kOddReport = "error ReadTable from TableXYInCell$ : not Even number of values in ";

class TableTest : public ::testing::Test {
 protected:
  ScriptedPort port;
  LibraryState state;
  Env env{port, state};

  // Builds n pairs "i 10i" joined by "|"; for example, n = 2 gives "1 10|2 20". Used for the size
  // limits.
  static Text PairsText(int n) {
    Text t;
    for (int i = 1; i <= n; ++i) t += std::to_string(i) + " " + std::to_string(10 * i) + (i < n ? "|" : "");
    return t;
  }
  // Passes only if f throws a VbError that is a subscript error; returning normally counts as a
  // failure.
  static void ExpectSubscriptError(const std::function<void()>& f) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
      EXPECT_TRUE(IsSubscriptError(e)) << e.what();
    }
  }
};

struct TableCase {
  const char* name;
  Text text;
  std::vector<double> values;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class ReadTableCases : public TableTest, public ::testing::WithParamInterface<TableCase> {};

// Reading starts after index 3: values go to 4, 5, …, last is the index of the final value stored,
// pairs is half the value count, and slot 3 stays empty.
TEST_P(ReadTableCases, ReadsPairs) {
  const TableCase& c = GetParam();
  VbArray<Variant, 1> values({0, 20});
  int last = -1, pairs = -1;
  ReadTable(env, c.text, 3, values, last, pairs);
  EXPECT_EQ(last, 3 + static_cast<int>(c.values.size()));
  EXPECT_EQ(pairs, static_cast<int>(c.values.size()) / 2);
  for (std::size_t i = 0; i < c.values.size(); ++i)
    EXPECT_DOUBLE_EQ(values(4 + static_cast<int>(i)).toDouble(), c.values[i]);
  EXPECT_TRUE(values(3).isEmpty());
  EXPECT_TRUE(port.prompts.empty());
}

// In these cases any non-numeric mark separates values, a comma between digits stays a decimal
// mark, and a minus written apart joins the next number. "0,1|2,3" stores nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadTableCases,
    ::testing::Values(
        TableCase{"Pipes", "0 0|50 0.1|100 0.35", {0, 0, 50, 0.1, 100, 0.35}},
        TableCase{"Semicolons", "0 0; 50 0.1", {0, 0, 50, 0.1}},
        TableCase{"OtherSeparatorsAndBlanks", "  1  2 % 3" + kNb + "4$5 6 @ 7 -8 ", {1, 2, 3, 4, 5, 6, 7, -8}},
        TableCase{"TrailingSeparator", "0 1|10 2|", {0, 1, 10, 2}},
        TableCase{"DecimalCommas", "0,5 1,25|2 3", {0.5, 1.25, 2, 3}},
        TableCase{
            "BlankListReadAsPairs", "0 0.25 90 0.25 180 0.25 270 0.25", {0, 0.25, 90, 0.25, 180, 0.25, 270, 0.25}},
        TableCase{"BlankListWithSignsWrittenApart", "1 - 5  2" + kNb + "-6", {1, -5, 2, -6}},
        TableCase{"TwoNumbersWithSignWrittenApart", "3 - 5", {3, -5}},
        TableCase{"CommaJoinedPairsEndTheReading", "0,1|2,3", {}}, TableCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second read starts at the first's last index: 24 + 4 values gives 28, then 28 + 2 gives 30,
// and pairs counts only the second read. Starting at 299 in an array ending at 300 leaves no room
// for two values.
TEST_F(TableTest, SecondTableAppendsAfterTheFirst) {
  VbArray<Variant, 1> values({-10, 300});
  int e1 = 0, e2 = 0, pairs = 0;
  ReadTable(env, "1 2|3 4", 24, values, e1, pairs);
  ReadTable(env, "5 6", e1, values, e2, pairs);
  EXPECT_EQ(e1, 28);
  EXPECT_EQ(e2, 30);
  EXPECT_EQ(pairs, 1);
  EXPECT_EQ(values(29).toDouble(), 5);
  ExpectSubscriptError([&] { ReadTable(env, "1 2", 299, values, e1, pairs); });
}

// A table read whose one report is answered OK, then Ignore at the abort prompt.
struct ReportedRead {
  ScriptedPort port;
  LibraryState state;
  VbArray<Variant, 1> values{Bounds{0, 10}};
  int last = 0;

  // The queued OK answers the critical report and Ignore answers the abort prompt, so the read
  // goes on and the test can inspect what it stored.
  explicit ReportedRead(const Text& text) {
    port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    Env env{port, state};
    int pairs = 0;
    ReadTable(env, text, 0, values, last, pairs);
  }
};

// A lone trailing number is dropped, but "10 |" stores 10 with a 0 partner; the report quotes the
// text as given.
TEST_F(TableTest, ValueWithoutPartnerIsReported) {
  struct Case {
    Text text;
    std::vector<double> values;
  };
  const Case cases[] = {{"0 1|10", {0, 1}},
                        {"0 1|10 |", {0, 1, 10, 0}},
                        {"7", {}},
                        {"1 2 3", {1, 2}},  // a list with blanks only, an odd count
                        {"0 5 1 6 2", {0, 5, 1, 6}}};
  for (const Case& c : cases) {
    ReportedRead read(c.text);
    const ScriptedPort& p = read.port;
    EXPECT_EQ(read.last, static_cast<int>(c.values.size())) << c.text;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(read.values(1 + static_cast<int>(i)).toDouble(), c.values[i]);
    ASSERT_EQ(p.prompts.size(), 2u);
    EXPECT_EQ(p.prompts[0].prompt, kOddReport + c.text);
    EXPECT_EQ(p.prompts[0].icon, MsgIcon::Critical);
    EXPECT_EQ(p.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
  }
  // With Abort at the prompt the read throws, and the report shows the text with ";" already
  // turned into "|".
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  VbArray<Variant, 1> values({0, 10});
  int last = 0, pairs = 0;
  EXPECT_THROW(ReadTable(env, "1 2;3", 0, values, last, pairs), AbortRequested);
  EXPECT_EQ(port.prompts[0].prompt, kOddReport + "1 2|3");  // the cleaned text
}

// Only the first number after X is kept as Y. The first offending pair is shown in the box; each
// later one is only logged, prefixed "_", and both quote the cleaned text.
TEST_F(TableTest, SeveralValuesForOneYAreReportedNotJoined) {
  const Text kSeveral = "error ReadTable from TableXYInCell$ : pair ";
  struct Case {
    Text text;
    std::vector<double> values;
    Text shown;                // the one report of the call
    std::vector<Text> logged;  // the further ones
  };
  const Case cases[] = {
      {"1 2 3|4 5",
       {1, 2, 4, 5},
       kSeveral + "1 has several values for Y (2 3), only the first is read, in 1 2 3|4 5",
       {}},
      {"1 2|3 -4  5;6 7 8",
       {1, 2, 3, -4, 6, 7},
       kSeveral + "2 has several values for Y (-4  5), only the first is read, in 1 2|3 -4  5|6 7 8",
       {"_" + kSeveral + "3 has several values for Y (7 8), only the first is read, in 1 2|3 -4  5|6 7 8"}},
  };
  for (const Case& c : cases) {
    ReportedRead read(c.text);
    const ScriptedPort& p = read.port;
    ASSERT_EQ(read.last, static_cast<int>(c.values.size())) << c.text;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(read.values(1 + static_cast<int>(i)).toDouble(), c.values[i]) << c.text;
    ASSERT_EQ(p.prompts.size(), 2u) << c.text;
    EXPECT_EQ(p.prompts[0].prompt, c.shown);
    EXPECT_EQ(p.prompts[0].icon, MsgIcon::Critical);
    EXPECT_EQ(p.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(p.warnings, c.logged);
  }
}

// With n 0 on entry, 360 pairs fit but 361 raise a subscript error although the array has 400
// rows; with n 400 on entry, the 361 pairs are read. A 2-row array already fails at 3 pairs.
TEST_F(TableTest, TableToXYFillsRowsAndHonoursTheSizeHint) {
  VbArray<Variant, 2> xy({1, 400}, {1, 2});
  int n = 0;
  TableToXY(env, PairsText(360), xy, n);
  EXPECT_EQ(n, 360);
  EXPECT_EQ(xy(360, 1).toDouble(), 360);
  EXPECT_EQ(xy(360, 2).toDouble(), 3600);

  n = 0;
  ExpectSubscriptError([&] { TableToXY(env, PairsText(361), xy, n); });
  n = 400;
  TableToXY(env, PairsText(361), xy, n);
  EXPECT_EQ(n, 361);

  VbArray<Variant, 2> small({1, 2}, {1, 2});
  ExpectSubscriptError([&] { TableToXY(env, PairsText(3), small, n); });
}

TEST_F(TableTest, CacheServesRepeatsWithoutReadingAgain) {
  // An odd table reports when it is read; served from the cache it does not.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  VbArray<Variant, 2> xy({0, 36}, {0, 2});
  int n = 0;
  CachedTable(env, "0 1|10 2|30", xy, n);
  EXPECT_EQ(port.prompts.size(), 2u);
  // xy is redimmed and n reset before the repeat, so the values checked afterwards come from the
  // second call, and the unchanged prompt count shows the text was not parsed again; "0 1|10 2|30"
  // yields 2 pairs.
  xy.redim({0, 36}, {0, 2});
  n = 0;
  CachedTable(env, "0 1|10 2|30", xy, n);
  EXPECT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(xy(2, 1).toDouble(), 10);
  EXPECT_EQ(xy(2, 2).toDouble(), 2);
  // The key is the exact text.
  CachedTable(env, "0 1|10 2", xy, n);
  // A text differing only by its trailing "|30" is not a match, so it is read anew and stored in
  // slot 2.
  EXPECT_EQ(state.tableCache[2].key, "0 1|10 2");
}

TEST_F(TableTest, CacheSlotIsTheOneThePointerReached) {
  VbArray<Variant, 2> xy({1, 360}, {1, 2});
  int n = 0;
  const Text a = "1 1", b = "2 2", c = "3 3", d = "4 4", e = "5 5";
  // a fills slot 0 and b slot 1; after the served repeat, c and d take slots 3 and 4, so slot 2 is
  // never written.
  for (const Text& t : {a, b, a, c, d, e}) CachedTable(env, t, xy, n);
  // The repeat of a moved the pointer past slot 2, and e lands on slot 0,
  // which held a, the most recently used text.
  const std::vector<Text> keys = {e, b, "", c, d};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(state.tableCache[i].key, keys[i]) << "slot " << i;
  EXPECT_EQ(state.tableCache[0].pairs, 1);
  EXPECT_EQ(state.tableCache[0].xy[1][0], 5);
  EXPECT_EQ(state.tableCachePointer, 0);
}

// 360 pairs fit and are served from the cache on repeat. 361 pairs fail even with n 400 and are
// not kept in slot 2. A 10-row array fails even though the text is cached.
TEST_F(TableTest, CacheHoldsAtMost360Pairs) {
  VbArray<Variant, 2> xy({1, 400}, {1, 2});
  int n = 0;
  CachedTable(env, PairsText(360), xy, n);
  xy.redim({1, 400}, {1, 2});
  CachedTable(env, PairsText(360), xy, n);  // from the cache
  EXPECT_EQ(n, 360);
  EXPECT_EQ(xy(360, 2).toDouble(), 3600);

  n = 400;
  ExpectSubscriptError([&] { CachedTable(env, PairsText(361), xy, n); });
  EXPECT_NE(state.tableCache[2].key, PairsText(361));

  VbArray<Variant, 2> small({1, 10}, {1, 2});
  ExpectSubscriptError([&] { CachedTable(env, PairsText(360), small, n); });
}

}  // namespace
}  // namespace qel
