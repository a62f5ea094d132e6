// The reasons an answer gives for its formulas not calculated and the
// errors it made: each text once in a table, each such result an index
// into it, read back as written; an index the table does not hold, a
// formula not calculated without a reason, or a table beyond its bounds
// refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_contract/calc_protocol.h"

namespace qel::calc_contract {
namespace {

CalcRequest ThreeFormulas() {
  CalcRequest q;
  q.resultTextBudget = 1000;
  q.columns = 16;
  q.sheetNames = {"S"};
  q.pending = {{0, 1, 1, "A2*2"}, {0, 1, 2, "1/0"}, {0, 1, 3, "B1+1"}};
  return q;
}

CalcResponse Answer() {
  CalcResponse a;
  a.reasons = {"it refers to itself through a circle of references",
               "it reads #DIV/0!, the error of a division by zero"};
  a.results = {{CalcResultKind::NotCalculated, 0, "", 0},
               {CalcResultKind::Error, 0, "#DIV/0!", 1},
               {CalcResultKind::Error, 0, "#N/A", kCalcNoReason}};
  return a;
}

TEST(CalcReasonsProtocol, EachResultKeepsItsReason) {
  const CalcResponse back = DecodeCalcResponse(EncodeCalcResponse(Answer()), ThreeFormulas());
  EXPECT_EQ(back.reasons, Answer().reasons);
  ASSERT_EQ(back.results.size(), 3u);
  EXPECT_EQ(back.results[0].kind, CalcResultKind::NotCalculated);
  EXPECT_EQ(back.results[0].reason, 0u);
  EXPECT_EQ(back.results[1].text, "#DIV/0!");
  EXPECT_EQ(back.results[1].reason, 1u);
  EXPECT_EQ(back.results[2].reason, kCalcNoReason);
}

TEST(CalcReasonsProtocol, AReasonOutOfRangeOrBeyondTheBoundsIsRefused) {
  struct Case {
    const char* name;
    void (*spoil)(CalcResponse&);
    const char* error;
  };
  const Case cases[] = {
      {"a formula not calculated, its reason one past the table", [](CalcResponse& a) { a.results[0].reason = 2; },
       "the message refers to a record it does not hold"},
      {"a formula not calculated without a reason", [](CalcResponse& a) { a.results[0].reason = kCalcNoReason; },
       "the message refers to a record it does not hold"},
      {"an error, its reason one past the table", [](CalcResponse& a) { a.results[1].reason = 2; },
       "the message refers to a reason it does not hold"},
      {"no table, yet a reason", [](CalcResponse& a) { a.reasons.clear(); },
       "the message refers to a record it does not hold"},
      {"an empty reason", [](CalcResponse& a) { a.reasons[1].clear(); }, "the message holds an empty reason"},
      {"a reason longer than it may be",
       [](CalcResponse& a) { a.reasons[1] = std::string(kMaxCalcReasonBytes + 1, 'x'); },
       "the message holds a text longer than it may be"},
      {"more reasons than the table may hold",
       [](CalcResponse& a) {
         for (std::size_t k = a.reasons.size(); k <= kMaxCalcReasons; ++k) a.reasons.push_back(std::to_string(k));
       },
       "the message counts more records than it may hold"},
  };
  for (const Case& c : cases) {
    CalcResponse a = Answer();
    c.spoil(a);
    try {
      DecodeCalcResponse(EncodeCalcResponse(a), ThreeFormulas());
      ADD_FAILURE() << c.name << " was read";
    } catch (const CalcProtocolError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
  }
}

// The reader allocates for an answer no more than the bound: the fullest
// table of reasons, and a reason for each formula, fit within it.
TEST(CalcReasonsProtocol, TheFullestTableFitsTheAnswersBound) {
  const CalcRequest q = ThreeFormulas();
  CalcResponse a = Answer();
  a.reasons.clear();
  for (std::size_t k = 0; k < kMaxCalcReasons; ++k)
    a.reasons.push_back(std::string(kMaxCalcReasonBytes - 3, 'x') + std::to_string(k + 100));
  a.results[2] = {CalcResultKind::Error, 0, std::string(64, '#'), kMaxCalcReasons - 1};
  const std::string bytes = EncodeCalcResponse(a);
  EXPECT_LE(bytes.size(), CalcResponseBound(q));
  EXPECT_EQ(DecodeCalcResponse(bytes, q).reasons.size(), kMaxCalcReasons);
}

}  // namespace
}  // namespace qel::calc_contract
