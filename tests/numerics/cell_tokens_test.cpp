/*
 * Tests the number and word readers that consume text from its front: SplitNumbers and
 * SplitSingles into arrays, the fixed-arity Extract functions, and ExtractText11 and
 * SplitTextTokens for words. It also tests the one-pass TextReader, which a randomized test holds
 * to the same results as the Text-based readers. Too few values raise the shortage report, a
 * critical OK box followed by the abort prompt, and the tests queue its answers on the
 * ScriptedPort beforehand. TokenTest starts commaCount at 1 so the first-comma log stays out of
 * these checks.
 */
#include "numerics/cell_tokens.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "support/param_names.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

const Text kAbortPrompt = "Do you want to abort? See Tavrin if the error cannot be solved ";

// The line is quoted exactly as the reader received it, before any trimming or separator cleaning.
Text ShortageText(const Text& line) {
  return "Input data in Excel sheet not correct: line ==>" + line + "<== !   Please read user manual   ";
}

// The shortage report is a critical OK box followed by the abort prompt.
void ExpectShortageReport(const ScriptedPort& port, std::size_t at, const Text& line) {
  // at indexes the report box, and the abort prompt must follow it directly.
  ASSERT_GE(port.prompts.size(), at + 2);
  EXPECT_EQ(port.prompts[at].prompt, ShortageText(line));
  EXPECT_EQ(port.prompts[at].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[at].buttons, MsgButtons::OK);
  EXPECT_EQ(port.prompts[at + 1].prompt, kAbortPrompt);
  EXPECT_EQ(port.prompts[at + 1].buttons, MsgButtons::AbortRetryIgnore);
}

class TokenTest : public ::testing::Test {
 protected:
  ScriptedPort port;
  LibraryState state;
  Env env{port, state};
  void SetUp() override { state.commaCount = 1; }  // the first-comma note is tested elsewhere
};

// count is the number asked for (0 for an open-ended read) and countBack what it holds afterwards;
// first is the first index written, and rest is the text left unread.
struct SplitCase {
  const char* name;
  Text text;
  int count;
  int first;
  std::vector<double> stored;  // values(first ..)
  int countBack;
  Text rest;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitNumbersCases : public TokenTest, public ::testing::WithParamInterface<SplitCase> {};

// The index after the last stored value must stay empty, showing nothing more was written; none of
// these cases prompts.
TEST_P(SplitNumbersCases, ReadsAndConsumes) {
  const SplitCase& c = GetParam();
  VbArray<Variant, 1> values({0, 12});
  Text text = c.text;
  int count = c.count;
  SplitNumbers(env, text, values, count, c.first, 1);
  EXPECT_EQ(count, c.countBack);
  EXPECT_EQ(text, c.rest);
  for (std::size_t i = 0; i < c.stored.size(); ++i)
    EXPECT_DOUBLE_EQ(values(c.first + static_cast<int>(i)).toDouble(), c.stored[i]) << "place " << c.first + i;
  EXPECT_TRUE(values(c.first + static_cast<int>(c.stored.size())).isEmpty());
  EXPECT_TRUE(port.prompts.empty());
}

// Open-ended reads stop at a zero and leave it in the text, while a fixed count takes zeros and
// words (R reads as 0). With first 0 and count 2, indices 0..2 are filled, so count is the last
// index, not a length. "1,2,3" reads as one number, 123.
INSTANTIATE_TEST_SUITE_P(Texts, SplitNumbersCases,
                         ::testing::Values(SplitCase{"OpenEndedStopsAtZero", "4 5 0 6", 0, 1, {4, 5}, 2, "0 6"},
                                           SplitCase{"OpenEndedToTheEnd", " 4   5;6 ", 0, 1, {4, 5, 6}, 3, ""},
                                           SplitCase{"OpenEndedZeroFirst", "0 6", 0, 1, {}, 0, "0 6"},
                                           SplitCase{"FixedCountKeepsZeros", "0 R 7 8", 3, 1, {0, 0, 7}, 3, "8"},
                                           SplitCase{"CountIsTheLastIndex", "1 2 3 4", 2, 0, {1, 2, 3}, 2, "4"},
                                           SplitCase{"DecimalCommasJoin", "1,2,3 4", 0, 1, {123, 4}, 2, ""},
                                           SplitCase{"SeparatingCommas", "1, 2, 3", 0, 1, {1, 2, 3}, 3, ""},
                                           SplitCase{"EmptyText", "", 0, 1, {}, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// count 4 meets only two numbers: count comes back as 2, the text is consumed, and the report
// quotes " 1;2 " untouched. A last argument of 1 makes the read silent, so the prompt count stays
// at the four from the first two reads.
TEST_F(TokenTest, ShortageIsReportedWithTheTextAsReceived) {
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  VbArray<Variant, 1> values({0, 5});
  Text text = " 1;2 ";
  int count = 4;
  SplitNumbers(env, text, values, count, 1, 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(text, "");
  ExpectShortageReport(port, 0, " 1;2 ");

  // Abort ends the process; a silent read says nothing.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  text = "7";
  count = 2;
  EXPECT_THROW(SplitNumbers(env, text, values, count, 1, 0), AbortRequested);
  text = "7";
  count = 2;
  SplitNumbers(env, text, values, count, 1, 1);
  EXPECT_EQ(port.prompts.size(), 4u);
}

// values ends at index 2, so storing the third number raises a subscript error.
TEST_F(TokenTest, StoringBeyondTheCallersBoundsIsASubscriptError) {
  VbArray<Variant, 1> values({1, 2});
  Text text = "1 2 3";
  int count = 0;
  try {
    SplitNumbers(env, text, values, count, 1, 0);
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_TRUE(IsSubscriptError(e));
  }
}

TEST_F(TokenTest, ExtractTwoAndThree) {
  Text text = "1.5 2 3";
  double a = -1, b = -1, c = -1;
  Extract2(env, text, a, b);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(text, "3");

  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  text = "1 2";
  Extract3(env, text, a, b, c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 0);  // missing value reads as 0
  EXPECT_EQ(text, "");
  ExpectShortageReport(port, 0, "1 2");
}

// v[11] reads as 0, and Retry at the abort prompt lets the read finish as Ignore would.
TEST_F(TokenTest, ExtractTwelveReadsInThreeGroups) {
  // Each group reports its own shortage with what was left for it.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  Text text = "1 2 3 4 5 6 7 8 9 10 11";
  double v[12];
  std::fill(std::begin(v), std::end(v), -1.0);
  Extract12(env, text, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(v[i], i + 1);
  EXPECT_EQ(v[11], 0);
  ExpectShortageReport(port, 0, "11");
}

// "2,5" reads as 2.5 because its comma sits between digits, and the unread word "rest" is what
// remains of the text.
TEST_F(TokenTest, ExtractFourCheckAgreesWithThePairReads) {
  Text text = "1 2,5 -3 4 rest";
  double a = 0, b = 0, c = 0, d = 0;
  Extract4Check(env, text, a, b, c, d);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2.5);
  EXPECT_EQ(c, -3);
  EXPECT_EQ(d, 4);
  EXPECT_EQ(text, "rest");
  EXPECT_TRUE(port.prompts.empty());

  // Too short: the four-value read and the second pair read each report it,
  // and both reads agree, so no self-check error follows.
  port.answerRepeatedly(MsgAnswer::Ignore);
  text = "1 2 3";
  Extract4Check(env, text, a, b, c, d);
  EXPECT_EQ(d, 0);
  // The four-value read quotes "1 2 3", while the second pair read quotes only the "3" left for
  // it.
  ASSERT_EQ(port.prompts.size(), 4u);
  ExpectShortageReport(port, 0, "1 2 3");
  ExpectShortageReport(port, 2, "3");
}

// SplitSingles treats expected as the count to read and starts storing at index 1, so 8 numbers
// fill 1..8 and index 0 keeps 0. When numbers run short, the count comes back as the number read.
// Values pass through Single, so 0.1 lands as 0.1f widened to double.
TEST_F(TokenTest, SingleReadRoundsAndAlwaysReports) {
  VbArray<float, 1> values({0, 8});
  Text text = "8 9 10 13 15 70 19 22 ";
  float expected = 8;
  SplitSingles(env, text, values, expected);
  EXPECT_EQ(expected, 8.0f);
  EXPECT_EQ(values(0), 0.0f);
  EXPECT_EQ(values(8), 22.0f);

  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  VbArray<double, 1> wide({0, 3});
  text = "0.1";
  double two = 2;
  SplitSingles(env, text, wide, two);
  EXPECT_EQ(two, 1.0);
  EXPECT_EQ(wide(1), static_cast<double>(0.1f));
  ExpectShortageReport(port, 0, "0.1");
}

// count 6 meets four words: words are kept as text, including "0", outputs past the last word stay
// empty, and the shortage report quotes the original text. With six words there is no report.
TEST_F(TokenTest, WordsAreTakenAsTheyAre) {
  Text text = "rect 0 X  -90 ";
  Text t[11];
  int count = 6;
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  int n = ExtractText11(env, count, text, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10]);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(t[0], "rect");
  EXPECT_EQ(t[1], "0");  // a zero word does not stop the read
  EXPECT_EQ(t[3], "-90");
  EXPECT_EQ(t[4], "");
  ExpectShortageReport(port, 0, "rect 0 X  -90 ");

  text = "a b c d e f";
  count = 6;
  EXPECT_EQ(ExtractText11(env, count, text, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10]), 6);
  EXPECT_EQ(t[5], "f");
  EXPECT_EQ(t[6], "");

  VbArray<Variant, 1> words({1, 10});
  text = "u v w";
  count = 0;
  // count 0 reads open-ended, so all three words are taken and count becomes 3.
  SplitTextTokens(env, text, words, count, 1, 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(words(3).toText(), "w");
}

// The one-pass reader against the Text readers it stands for: the same random
// steps (take a letter, a word, one or three numbers) over texts of numbers,
// letters, blanks, commas, ";" and non-breaking spaces give the same values,
// the same rest, the same reports and the same comma count, also when commas
// are decimal commas or the process met commas before.
TEST(TextReader, ReadsAsTheTextReaders) {
  // Blanks and commas appear twice, weighting the draw towards them; separators, signs, a point
  // and letters mix in, so random texts run through the cleaning paths often.
  const char alphabet[] = {'0', '1', '5', '9', ' ', ' ', ' ', ',', ',', ';', '\xA0', '.', '-', 'R', 'x', 'T', 'e'};
  std::mt19937 random(20261214);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 4000; ++round) {
    Text text;
    const int length = pick(40);
    for (int i = 0; i < length; ++i) text += alphabet[pick(static_cast<int>(sizeof alphabet))];
    // Every fifth round sets the decimal-comma flag, and two rounds in three start with 7 commas
    // already counted, so the first-comma log is both triggered and skipped.
    const Integer decimalComma = static_cast<Integer>(round % 5 == 0 ? 1 : 0);
    const Long commasBefore = round % 3 == 0 ? 0 : 7;

    ScriptedPort plainPort, readerPort;
    plainPort.answerRepeatedly(MsgAnswer::Ignore);
    readerPort.answerRepeatedly(MsgAnswer::Ignore);
    LibraryState plainLib, readerLib;
    plainLib.excelDecimalComma = readerLib.excelDecimalComma = decimalComma;
    plainLib.commaCount = readerLib.commaCount = commasBefore;
    Env plainEnv{plainPort, plainLib}, readerEnv{readerPort, readerLib};

    // plain is trimmed first to match the trimmed text the Text readers work on.
    Text plain = Trim(text);
    TextReader reader(text);
    for (int step = 0; step < 30 && !plain.empty(); ++step) {
      switch (pick(4)) {
        // Case 0 drops one character: Mid from 2 then Trim on one side, drop(1) on the other.
        case 0:
          ASSERT_EQ(plain[0], reader.front());
          plain = Trim(Mid(plain, 2));
          reader.drop(1);
          break;
        case 1: {
          // InStr is 1-based and returns 0 when nothing is found, and find must return the same
          // value; the word is then the first p - 1 characters, and drop(p) removes it together
          // with its blank.
          const std::size_t p = InStr(plain, " ");
          ASSERT_EQ(p, reader.find(' '));
          ASSERT_EQ(p == 0 ? plain : Left(plain, p - 1), p == 0 ? reader.text() : reader.left(p - 1));
          plain = p == 0 ? Text() : Trim(Mid(plain, p + 1));
          if (p == 0)
            reader.clear();
          else
            reader.drop(p);
          break;
        }
        case 2: {
          double a = -1, b = -1;
          Extract1(plainEnv, plain, a);
          reader.read(readerEnv, {&b});
          ASSERT_EQ(a, b) << text;
          break;
        }
        default: {
          double a[3] = {-1, -1, -1}, b[3] = {-1, -1, -1};
          Extract3(plainEnv, plain, a[0], a[1], a[2]);
          reader.read(readerEnv, {&b[0], &b[1], &b[2]});
          for (int i = 0; i < 3; ++i) ASSERT_EQ(a[i], b[i]) << text;
        }
      }
      ASSERT_EQ(plain, reader.text()) << "from \"" << text << "\"";
      ASSERT_EQ(plain.size(), reader.size());
    }
    // After all steps, both sides must have counted the same commas and produced the same boxes
    // and logs.
    ASSERT_EQ(plainLib.commaCount, readerLib.commaCount) << text;
    ASSERT_EQ(plainPort.boxTexts(), readerPort.boxTexts()) << text;
    ASSERT_EQ(plainPort.warnings, readerPort.warnings) << text;
  }
}

// A not-found 0 maps to one past the end, 8 for a 7-character text; a found position is returned
// unchanged.
TEST(PosOrEnd, NotFoundIsJustPastTheEnd) {
  EXPECT_EQ(PosOrEnd(0, "abcdefg"), 8u);
  EXPECT_EQ(PosOrEnd(3, "abcdefg"), 3u);
}

// The words a read takes are those the reader splits: the text left after
// the read is what follows them, and each reads the value the reader stored.
TEST_F(TokenTest, WordsOfAReadAreTheReadersOwn) {
  const struct {
    const char* text;
    std::vector<Text> words;  // of a read of three values
  } cases[] = {
      {"2 3 cels 6 8", {"2", "3", "cels"}},
      {"  1,5   2;x\xA0" "7", {"1,5", "2", "x"}},  // commas between digits stay, no-break spaces and ";" part
      {"1, 2,5 3", {"1", "2", "5"}},           // a comma beside a blank parts every comma
      {"4 5", {"4", "5"}},                     // fewer than asked
  };
  for (const auto& c : cases) {
    // Each word must parse with ValLocale to the value Extract3 stores, using a dot separator and
    // a fresh state.
    EXPECT_EQ(WordsOfRead(state, c.text, 3), c.words) << c.text;
    ScriptedPort quiet;
    quiet.separators = {".", ""};
    quiet.answerRepeatedly(MsgAnswer::Ignore);
    LibraryState fresh;
    Env e{quiet, fresh};
    Text rest = c.text;
    double v[3] = {0, 0, 0};
    Extract3(e, rest, v[0], v[1], v[2]);
    for (std::size_t k = 0; k < c.words.size(); ++k) {
      int flag = 0;
      EXPECT_EQ(ValLocale(e, c.words[k], flag).toDouble(), v[k]) << c.text << " " << k;
    }
  }
  // npos asks for every word, four here.
  EXPECT_EQ(WordsOfRead(state, "a b c d", Text::npos).size(), 4u);
}

// Only nan, inf or infinity in any case, with an optional sign on the infinities, count; prefixes,
// longer words and overflowing numbers such as 1e999 do not.
TEST(NonFiniteWords, AreTheWordsProgramsWriteForNoNumber) {
  for (const char* w : {"nan", "NaN", "-inf", "+Inf", "Infinity", "-INFINITY"}) EXPECT_TRUE(IsNonFiniteWord(w)) << w;
  for (const char* w : {"na", "info", "1e999", "", "-", "nanometre"}) EXPECT_FALSE(IsNonFiniteWord(w)) << w;
}

}  // namespace
}  // namespace qel
