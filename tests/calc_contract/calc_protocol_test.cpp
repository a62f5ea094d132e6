// The messages between the program and its calculation helper: a request
// and an answer read back as written, and a message that is not one of
// ours (cut, lengthened, counts or places beyond what it holds) refused
// with one error before anything is allocated for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc_contract/calc_protocol.h"

namespace qel::wbfile {
namespace {

CalcRequest Sample() {
  CalcRequest q;
  q.resultTextBudget = 1000;
  q.sharedTextBudget = 2000;
  q.columns = 1024;
  q.sheetNames = {"S", "Données"};
  q.values = {{0, 1, 1, CalcValueKind::Number, 2.5, ""},
              {1, 3, 2, CalcValueKind::Text, 0, "texte"},
              {1, 4, 2, CalcValueKind::Boolean, 1, ""}};
  q.pending = {{0, 1, 2, "A1*2"}, {1, 5, 5, ""}};
  q.masters = {{0, 2, 1, "A1+1"}};
  q.followers = {{0, 3, 1}, {0, 4, 1}};
  return q;
}

TEST(CalcProtocol, ARequestAndItsAnswerReadBackAsWritten) {
  const CalcRequest q = Sample();
  const std::string bytes = EncodeCalcRequest(q);
  const CalcRequest back = DecodeCalcRequest(bytes);
  EXPECT_EQ(EncodeCalcRequest(back), bytes);
  EXPECT_EQ(back.sheetNames, q.sheetNames);
  ASSERT_EQ(back.values.size(), 3u);
  EXPECT_EQ(back.values[1].text, "texte");
  EXPECT_EQ(back.pending[0].formula, "A1*2");
  EXPECT_EQ(back.followers[1].row, 4);

  CalcResponse a;
  a.results = {{CalcResultKind::Number, 5, ""}, {CalcResultKind::Text, 0, "abc"}};
  a.followerFormulas = {"A2+1", ""};
  a.sharedLeftOut = 1;
  a.warnings = {"one warning"};
  const CalcResponse answer = DecodeCalcResponse(EncodeCalcResponse(a), q);
  EXPECT_EQ(answer.results[0].number, 5);
  EXPECT_EQ(answer.results[1].text, "abc");
  EXPECT_EQ(answer.followerFormulas, a.followerFormulas);
  EXPECT_EQ(answer.sharedLeftOut, 1u);
  EXPECT_EQ(answer.warnings, a.warnings);
}

// The bytes of the sample request changed at an offset into its fields.
std::string Changed(std::size_t at, const void* value, std::size_t size) {
  std::string bytes = EncodeCalcRequest(Sample());
  std::memcpy(bytes.data() + kCalcHeaderBytes + at, value, size);
  return bytes;
}

TEST(CalcProtocol, AMessageNotOfOursIsRefused) {
  const std::string good = EncodeCalcRequest(Sample());
  const std::uint32_t huge = 0xFFFFFFF0u;
  const std::int32_t zero = 0;
  const std::int32_t beyondColumns = 16385;
  const double nan = std::nan("");
  const std::uint32_t two = 2;
  // The fields' offsets: budgets 0 and 8, columns 16, sheet count 20, the
  // first name's length 24 ("S"), the second's 29 ("Données", 8 bytes),
  // the value count 41, the first value from 45: its sheet, row 49, column
  // 53, kind 57, number 58.
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  std::string longer = good + "x";
  std::string wrongLength = good;
  wrongLength[8] = static_cast<char>(wrongLength[8] + 1);
  std::string otherVersion = good;
  otherVersion[4] = 9;
  // An older one, not taken for ours either.
  const std::uint32_t below = kCalcProtocolVersion - 1;
  std::string olderVersion = good;
  std::memcpy(olderVersion.data() + 4, &below, sizeof below);
  const std::string olderError = "the message is of version " + std::to_string(below);
  std::string declaredHuge = good;
  const std::uint64_t beyond = kMaxCalcMessageBytes + 1;
  std::memcpy(declaredHuge.data() + 8, &beyond, sizeof beyond);
  const Case cases[] = {
      {"empty", "", "the message cut short"},
      {"cut", good.substr(0, good.size() - 1), "the message of another length than its header says"},
      {"longer", longer, "the message of another length than its header says"},
      {"length", wrongLength, "the message of another length than its header says"},
      {"mark", "XELC" + good.substr(4), "the message is not one of the calculation helper's"},
      {"version", otherVersion, "the message is of version 9"},
      {"older version", olderVersion, olderError.c_str()},
      {"declared beyond the bound", declaredHuge, "the message is longer than any workbook needs"},
      {"column count", Changed(16, &zero, 4), "the message holds a place outside the sheet"},
      {"sheet count", Changed(20, &huge, 4), "the message counts more records than it may hold"},
      {"name length", Changed(24, &huge, 4), "the message holds a text longer than it may be"},
      {"value count", Changed(41, &huge, 4), "the message counts more records than it may hold"},
      {"sheet index", Changed(45, &two, 4), "the message refers to a record it does not hold"},
      {"row", Changed(49, &zero, 4), "the message holds a place outside the sheet"},
      {"column", Changed(53, &beyondColumns, 4), "the message holds a place outside the sheet"},
      {"kind", Changed(57, "\x07", 1), "the message holds a cell of no known kind"},
      {"number", Changed(58, &nan, 8), "the message holds a number that is not finite"},
  };
  for (const Case& c : cases) {
    try {
      DecodeCalcRequest(c.bytes);
      ADD_FAILURE() << c.name << " was read";
    } catch (const CalcProtocolError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
  }
}

TEST(CalcProtocol, AnAnswerIsCheckedAgainstItsRequest) {
  const CalcRequest q = Sample();
  CalcResponse a;
  a.results = {{CalcResultKind::Number, 5, ""}};  // one of two
  a.followerFormulas = {"", ""};
  EXPECT_THROW(DecodeCalcResponse(EncodeCalcResponse(a), q), CalcProtocolError);
  a.results.push_back({CalcResultKind::Text, 0, std::string(1001, 'x')});  // beyond the budget
  EXPECT_THROW(DecodeCalcResponse(EncodeCalcResponse(a), q), CalcProtocolError);
  a.results.back().text = std::string(1000, 'x');
  EXPECT_NO_THROW(DecodeCalcResponse(EncodeCalcResponse(a), q));
  a.sharedLeftOut = 3;  // more than the followers
  EXPECT_THROW(DecodeCalcResponse(EncodeCalcResponse(a), q), CalcProtocolError);
}

}  // namespace
}  // namespace qel::wbfile
