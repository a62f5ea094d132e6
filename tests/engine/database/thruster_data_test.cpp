/*
 * Tests aSpaceApplicationthrusterData. For the named model it reads the Table 1 row, the two
 * species shares from Table 10, and charge and molar mass from Table 6 for each species, then
 * writes them into the record TD. It appends every database line it reads to dbLinesUsed, whose
 * entry 0 holds the count. ThrusterBlock builds a small database in which each line's trailing
 * comment gives the line number recorded, and Run sets the model name before calling. Models with
 * out-of-order charges, a single species, or tables too large for TD raise boxes, yet still fill
 * what they can.
 */
#include "engine/database/thruster_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/database/database_fixture.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::MakeDatabase;
using test::ScriptedPort;

// Prefix of the box raised when a model's first species has the higher charge; the two charges
// follow it.
const char* const kChargeOrder = "Error in database: the lowest charge shall be written first CHARGE1=";

// Lets one test put a much larger first table in place of M1000's.
test::DatabaseBlock ThrusterBlock(const std::string& tabulatedFirstTable = "0 1;2 3") {
  return MakeDatabase({
      "Table      1 Thrusters",                                                              // 1
      "Model|Unused|I|E|c5|c6|c7|c8|c9|c10|c11|c12|c13|c14|c15|c16|Code",                    // 2
      "PPS|x|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15",                                           // 3
      "SOLO|x|1|2|3|4|5|6|7|8|9|10|11|12|13|14|0",                                           // 4
      "SWAP|x|1|2|3|4|5|6|7|8|9|10|11|12|13|14|0",                                           // 5
      "M1000|x|4.2|300|" + tabulatedFirstTable + "|0|0|0|0|0|1 2;3 4;5 6|7 8|0|0|0|0|1000",  // 6
      "",                                                                                    // 7
      "Table     10 Extra data",                                                             // 8
      "Model|Species|Number",                                                                // 9
      "PPS|Xe+|0.9",                                                                         // 10
      "SOLO|Xe+|1",                                                                          // 11
      "SWAP|Xe++|0.1",                                                                       // 12
      "M1000|Xe+|0.9",                                                                       // 13
      "PPS|Xe++|0.1",                                                                        // 14
      "SWAP|Xe+|0.9",                                                                        // 15
      "M1000|Xe++|0.1",                                                                      // 16
      "",                                                                                    // 17
      "Table      6 Ions",                                                                   // 18
      "Name|Unused|Charge|Molar mass",                                                       // 19
      "Xe+|x|1|131.29",                                                                      // 20
      "Xe++|x|2|131.29",                                                                     // 21
  });
}

class ThrusterDataTest : public ::testing::Test {
 protected:
  ThrusterDataTest() : env{port, state} {
    port.separators = {".", ""};
    // TD spans -10 to 300: negative slots hold species names and table bounds, and the table
    // values follow from 25.
    TD.redim(Bounds{-10, 300});
    used.redim(Bounds{0, 200});
    used(0) = 0;
  }
  void Run(const std::string& model, const test::DatabaseBlock& db) {
    thruster.thrModelName = model;
    aSpaceApplicationthrusterData(env, db.table, db.rows, thruster,
                                  PhysicalConstants{.elemCharge = 1.6e-19, .avogadro = 6.023e23});
  }
  // Reads the count from used(0), then entries 1 to that count.
  std::vector<double> Used() const {
    std::vector<double> rows;
    for (Long i = 1; i <= static_cast<Long>(used(0).toDouble()); ++i) rows.push_back(used(i).toDouble());
    return rows;
  }

  ScriptedPort port;
  LibraryState state;
  Env env;
  ThrusterSetup thruster;
  VbArray<Variant, 1>& TD = thruster.td;
  VbArray<Variant, 1>& used = thruster.dbLinesUsed;
};

TEST_F(ThrusterDataTest, TwoSpeciesSharesAndRowsUsed) {
  Run("PPS", ThrusterBlock());
  EXPECT_TRUE(port.prompts.empty());
  for (int i = 0; i <= 14; ++i) EXPECT_EQ(TD(10 + i).toDouble(), i + 1) << "TD(" << 10 + i << ")";
  EXPECT_EQ(TD(-3).toDouble(), 24);
  EXPECT_TRUE(TD(-4).isEmpty() && TD(-5).isEmpty() && TD(-6).isEmpty());
  EXPECT_EQ(TD(-1).toText(), "Xe+");
  EXPECT_EQ(TD(-2).toText(), "Xe++");
  EXPECT_EQ(TD(1).toDouble(), 2);
  EXPECT_EQ(TD(2).toDouble(), 1);
  EXPECT_EQ(TD(3).toDouble(), 0.9);
  EXPECT_EQ(TD(4).toDouble(), 131.29);
  // TD(5) and TD(9) sum to 1 and match 0.9 and 0.1 × 2^1.5, each divided by their sum 1.1828.
  EXPECT_NEAR(TD(5).toDouble(), 0.76088, 5e-6);
  EXPECT_EQ(TD(6).toDouble(), 2);
  EXPECT_EQ(TD(7).toDouble(), 0.1);
  EXPECT_EQ(TD(8).toDouble(), 131.29);
  EXPECT_NEAR(TD(9).toDouble(), 0.23912, 5e-6);
  // Table 1 title, heading, row; Table 10 title, heading, both rows; Table 6
  // title, heading and the two species' rows.
  EXPECT_EQ(Used(), (std::vector<double>{1, 2, 3, 8, 9, 10, 14, 18, 19, 20, 21}));
}

TEST_F(ThrusterDataTest, UsedRowsFollowWhatIsAlreadyListed) {
  used(0) = 2;
  used(1) = 40;
  used(2) = 41;
  Run("PPS", ThrusterBlock());
  ASSERT_EQ(used(0).toDouble(), 13);
  EXPECT_EQ(used(1).toDouble(), 40);
  EXPECT_EQ(used(3).toDouble(), 1);
}

TEST_F(ThrusterDataTest, HigherChargeFirstIsReportedAndRecordStillFilled) {
  // SWAP lists Xe++ first. The box shows CHARGE1=2 CHARGE2=1 and is answered OK, then Ignore on
  // its abort prompt; the charges and shares are still written.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  Run("SWAP", ThrusterBlock());
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, std::string(kChargeOrder) + "2    CHARGE2=1");
  EXPECT_EQ(port.prompts[0].title, "Error Critical, see Tavrin");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
  EXPECT_EQ(TD(1).toDouble(), 2);
  EXPECT_EQ(TD(2).toDouble(), 2);
  EXPECT_EQ(TD(6).toDouble(), 1);
  EXPECT_NEAR(TD(5).toDouble() + TD(9).toDouble(), 1, 1e-12);
}

TEST_F(ThrusterDataTest, OneSpeciesGetsBothMessages) {
  // Two boxes, each followed by an abort prompt, need four answers.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore).answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  Run("SOLO", ThrusterBlock());
  EXPECT_EQ(TD(1).toDouble(), 1);
  EXPECT_EQ(TD(5).toDouble(), 1);
  // With no second species, its charge, share, mass and name slots stay empty, and the order box
  // shows an empty CHARGE2.
  for (int i = 6; i <= 9; ++i) EXPECT_TRUE(TD(i).isEmpty()) << "TD(" << i << ")";
  EXPECT_TRUE(TD(-2).isEmpty());
  ASSERT_EQ(port.prompts.size(), 4u);
  EXPECT_EQ(port.prompts[0].prompt,
            "Thruster without double chage not existing. If you need a new Model please contact Dravik.");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Information);
  EXPECT_FALSE(port.prompts[0].title.empty());
  EXPECT_EQ(port.warnings, std::vector<Text>{"faute x17 "});
  EXPECT_EQ(port.prompts[2].prompt, std::string(kChargeOrder) + "1    CHARGE2=");
  EXPECT_EQ(Used(), (std::vector<double>{1, 2, 4, 8, 9, 11, 18, 19, 20}));
}

TEST_F(ThrusterDataTest, TabulatedModelReadsItsThreeTables) {
  Run("M1000", ThrusterBlock());
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_EQ(TD(24).toDouble(), 1000);
  const double expected[] = {0, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8};
  // The three tables are flattened in turn: "0 1;2 3", then "1 2;3 4;5 6", then "7 8".
  for (int i = 0; i < 12; ++i) EXPECT_EQ(TD(25 + i).toDouble(), expected[i]) << "TD(" << 25 + i << ")";
  // TD(-3) to TD(-6) mark table bounds: 24, then 24 + 4 = 28, 28 + 6 = 34 and 34 + 2 = 36.
  EXPECT_EQ(TD(-3).toDouble(), 24);
  EXPECT_EQ(TD(-4).toDouble(), 28);
  EXPECT_EQ(TD(-5).toDouble(), 34);
  EXPECT_EQ(TD(-6).toDouble(), 36);
}

TEST_F(ThrusterDataTest, TablesBeyondTheRecordAreReportedAndTheRestFilled) {
  std::string big;
  // 140 pairs are 280 values from TD(25), which passes the upper bound of 300 and raises the
  // out-of-range error.
  for (int i = 0; i < 140; ++i) big += (i ? ";" : "") + std::to_string(i) + " 1";
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  Run("M1000", ThrusterBlock(big));
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, "Error fautea_SpaceApplicationthrusterData ");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Information);
  EXPECT_EQ(port.prompts[1].prompt, "Subscript out of range");
  EXPECT_EQ(port.prompts[1].title, "Error fautea_SpaceApplicationthrusterData");
  EXPECT_EQ(port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
  // The failing table records no bound, yet the shares and all 11 lines are still written.
  EXPECT_TRUE(TD(-4).isEmpty());
  EXPECT_NEAR(TD(5).toDouble(), 0.76088, 5e-6);
  EXPECT_EQ(used(0).toDouble(), 11);
}

}  // namespace
}  // namespace qel
