#include "engine/database/rotation_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

const char* const kIntegral =
    "Error integral Rot%   that should be equal to unity  (100%). Please check that data in the model.";

class RotationTableTest : public ::testing::Test {
 protected:
  RotationTableTest() : env{port, state} {
    port.separators = {".", ""};
    model.redim(Bounds{0, 13}, Bounds{1, 11});
    for (Long r = 1; r <= 3; ++r) {
      model(r, 1) = "Al";
      model(r, 2) = "p" + std::to_string(r) + " rect 1 1 cells 2 2";
    }
    rot.redim(Bounds{-1, 360}, Bounds{1, 2});
  }
  void Read(bool marked = false) { ReadRotPercentShiftTable(env, model, col, 3, rot, marked); }
  double At(Long k, int c) const { return rot(k, c).toDouble(); }
  void ExpectDefaultTable() {
    EXPECT_EQ(At(-1, 1), 0);
    EXPECT_EQ(At(-1, 2), 36);
    EXPECT_NEAR(At(0, 2), 1, 1e-12);
    for (Long k = 1; k <= 36; ++k) {
      EXPECT_EQ(At(k, 1), 10.0 * (k - 1));
      EXPECT_EQ(At(k, 2), 1.0 / 36);
    }
  }
  void ExpectIntegralMessage(std::size_t at = 0) {
    ASSERT_GT(port.prompts.size(), at);
    EXPECT_EQ(port.prompts[at].prompt, kIntegral);
    EXPECT_EQ(port.prompts[at].icon, MsgIcon::Critical);
    ASSERT_FALSE(port.warnings.empty());
    EXPECT_EQ(port.warnings[0], "Error integral Rot%  ");
  }

  ScriptedPort port;
  LibraryState state;
  Env env;
  VbArray<Text, 2> model;
  VbArray<Variant, 2> rot;
  Integer col = 3;
};

TEST_F(RotationTableTest, ReadsAnglesAndWeights) {
  // Pairs between separators, or a list written with blanks only.
  for (const char* cell : {"Rot% 0 0.25|90 0.25|180 0.25|270 0.25", "Rot% 0 0.25 90 0.25 180 0.25 270 0.25"}) {
    model(2, 3) = cell;
    rot.redim(Bounds{-1, 360}, Bounds{1, 2});
    rot(40, 1) = 7.0;  // rows beyond the table keep what they held
    Read();
    EXPECT_TRUE(port.prompts.empty()) << cell;
    EXPECT_EQ(At(-1, 1), 0) << cell;
    EXPECT_EQ(At(-1, 2), 4) << cell;
    EXPECT_EQ(At(0, 1), 0) << cell;
    EXPECT_EQ(At(0, 2), 1) << cell;
    for (Long k = 1; k <= 4; ++k) {
      EXPECT_EQ(At(k, 1), 90.0 * (k - 1)) << cell;
      EXPECT_EQ(At(k, 2), 0.25) << cell;
    }
    EXPECT_EQ(At(40, 1), 7) << cell;
    EXPECT_EQ(col, 3) << cell;
  }
}

TEST_F(RotationTableTest, ShiftBeforeTheKeywordInAnyCase) {
  model(1, 3) = "shift 15 rot% 0 0.5;180 0.5";
  Read();
  EXPECT_EQ(At(-1, 1), 15);
  EXPECT_EQ(At(-1, 2), 2);
  EXPECT_EQ(At(2, 1), 180);
}

TEST_F(RotationTableTest, WeightsAreCheckedAndEqualOnesMadeExact) {
  struct Case {
    const char* cell;
    bool message;
    std::vector<double> weights;
    double sum;
  };
  const Case cases[] = {
      {"Rot% 0 1|90 1|180 1|270 1", true, {0.25, 0.25, 0.25, 0.25}, 4},
      {"Rot% 0 0.2|120 0.3|240 0.5", false, {0.2, 0.3, 0.5}, 1},
      {"Rot% 0 0.35|120 0.35|240 0.35", false, {1.0 / 3, 1.0 / 3, 1.0 / 3}, 0.35 + 0.35 + 0.35},
  };
  for (const auto& c : cases) {
    ScriptedPort local;
    local.separators = {".", ""};
    Env localEnv{local, state};
    if (c.message) local.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    model(1, 3) = c.cell;
    ReadRotPercentShiftTable(localEnv, model, col, 3, rot, false);
    EXPECT_EQ(local.prompts.size(), c.message ? 2u : 0u) << c.cell;
    for (std::size_t k = 0; k < c.weights.size(); ++k)
      EXPECT_EQ(At(static_cast<Long>(k) + 1, 2), c.weights[k]) << c.cell << " step " << k + 1;
    EXPECT_EQ(At(0, 2), c.sum) << c.cell;
  }
}

TEST_F(RotationTableTest, TextMovesToTheFirstEmptyColumnBeforeIt) {
  model(2, 3) = "V 0 10 COS 1 COS 1";
  model(2, 5) = "Rot% 0 0.5|180 0.5";
  Read();
  EXPECT_EQ(model(2, 4), "Rot% 0 0.5|180 0.5");
  EXPECT_EQ(model(2, 5), "Rot% 0 0.5|180 0.5");
  EXPECT_EQ(col, 4);
}

TEST_F(RotationTableTest, NoCellGivesTheDefaultTableWrittenOnlyWithAMarkedPrimitive) {
  Read(false);
  ExpectDefaultTable();
  for (Long r = 0; r <= 3; ++r)
    for (Long c = 3; c <= 11; ++c) EXPECT_EQ(model(r, c), "");

  Read(true);
  ExpectDefaultTable();
  std::string expected = "Shift 0 Rot% ";
  for (int k = 0; k < 36; ++k) expected += std::to_string(10 * k) + ". 0.0278 | ";
  EXPECT_EQ(model(3, 3), expected);
  EXPECT_EQ(col, 3);
}

TEST_F(RotationTableTest, SummaryTextAlwaysWritesDecimalPoints) {
  port.separators = {",", " "};
  Read(true);
  EXPECT_EQ(model(3, 3).substr(0, 31), "Shift 0 Rot% 0. 0.0278 | 10. 0.");
}

TEST_F(RotationTableTest, UnusableTablesFallBackOnTheDefault) {
  struct Case {
    const char* cell;
    std::size_t boxes;  // the integral message and its warning, or the warning of an unusable step
    const char* warning;
  };
  const Case cases[] = {
      {"Rot% 0 0|90 0|180 0", 2, "Error integral Rot%  "},  // weights of 0
      {"Rot%", 2, "Error integral Rot%  "},                 // nothing after the keyword
      {"Rot% 0 1", 1, nullptr},                             // a single angle
      {"Rot% 90 0.5|0 0.5", 1, nullptr},                    // a step below 0
      {"Rot% 0 0.5|0 0.5", 1, nullptr},                     // a step of 0
      {"Rot% 0 0.5 0 0.5", 1, nullptr},                     // a step of 0, written without bars
      {"Rot% 10 0.5 0 0.5", 1, nullptr},                    // a step below 0, written without bars
  };
  for (const auto& c : cases) {
    ScriptedPort local;
    local.separators = {".", ""};
    local.answerRepeatedly(MsgAnswer::Ignore);
    Env localEnv{local, state};
    model(1, 3) = c.cell;
    ReadRotPercentShiftTable(localEnv, model, col, 3, rot, false);
    EXPECT_EQ(local.prompts.size(), c.boxes) << c.cell;
    ASSERT_EQ(local.warnings.size(), 1u) << c.cell;
    if (c.warning != nullptr) {
      EXPECT_EQ(local.warnings[0], c.warning);
    } else {
      EXPECT_EQ(local.warnings[0].substr(0, 10), "Error Rot%");
    }
    ExpectDefaultTable();
  }
}

// A table of more pairs than the rotation tables hold is refused, named by
// its line, and the default table used; 360 pairs still fit. Its box is the
// only word about the cell: a value left alone at its end (a cell of 100,000
// entries cut at the sheet's 32,767 characters, in the middle of a pair), or
// a number too large to read, is not reported as well.
TEST_F(RotationTableTest, TablesBeyond360PairsAreRefused) {
  struct Case {
    int pairs;
    const char* separator;  // between two pairs
    std::size_t cutAt;      // the cell's length at most, ending after an X (0: whole)
    const char* tail;       // after the pairs
  };
  for (const Case c : {Case{361, " ", 0, ""}, Case{50000, " ", 0, ""}, Case{50000, "|", 0, ""},
                       Case{100000, " ", 32767, ""}, Case{100000, "|", 32767, ""}, Case{400, "|", 0, "|1e999 0.5"}}) {
    ScriptedPort local;
    local.separators = {".", ""};
    local.answer(MsgAnswer::OK);
    Env localEnv{local, state};
    Text cell = "Shift 5 Rot%";
    int whole = 0;  // the pairs the cell holds whole
    for (int k = 0; k < c.pairs; ++k, ++whole) {
      const Text x = (k == 0 ? " " : c.separator) + std::to_string(k), y = " 0.5";
      if (c.cutAt > 0 && cell.size() + x.size() + y.size() > c.cutAt) {
        cell += x;
        break;
      }
      cell += x + y;
    }
    cell += c.tail;
    ASSERT_LE(cell.size(), c.cutAt > 0 ? c.cutAt : cell.size());
    const int counted = whole + (*c.tail != 0 ? 1 : 0);
    model(2, 3) = cell;
    ReadRotPercentShiftTable(localEnv, model, col, 3, rot, false);
    ASSERT_EQ(local.prompts.size(), 1u) << c.pairs;
    EXPECT_EQ(local.prompts[0].prompt, "The Rot% table of line 2 (p2) has " + std::to_string(counted) +
                                           " pairs, more than the 360 allowed: the default table of 36 steps of 10 "
                                           "degrees is used");
    EXPECT_EQ(local.prompts[0].title, "Rot% table not used");
    EXPECT_EQ(local.prompts[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(local.warnings.empty());
    ExpectDefaultTable();
  }
  Text cell = "Rot%";
  for (int k = 0; k < 360; ++k) cell += " " + std::to_string(k) + " 0.0027778";
  model(2, 3) = cell;
  Read();
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_EQ(At(-1, 2), 360);
  EXPECT_EQ(At(360, 1), 359);
  EXPECT_EQ(At(360, 2), 1.0 / 360);
}

}  // namespace
}  // namespace qel
