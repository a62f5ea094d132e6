#include "engine/driver/result_column_names.h"

#include <gtest/gtest.h>

#include <vector>

#include "numerics/vb_text.h"

namespace qel::test {
namespace {

VbArray<Text, 1> Materials(std::vector<Text> names) {
  VbArray<Text, 1> list(Bounds{0, 10});
  list(0) = std::to_string(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) list(static_cast<Long>(i + 1)) = names[i];
  return list;
}

TEST(SetResultColumnNames, FixedNamesWithTheirUnits) {
  VbArray<Text, 1> names(Bounds{0, 120});
  SetResultColumnNames(Materials({}), names);
  EXPECT_EQ("Area (m\xB2)", names(4));
  EXPECT_EQ("NormalizedIonCurrentDensity (A.m-\xB2/A)", names(14));
  EXPECT_EQ("JcurrentDensity(R) ( A/m\xB2 )", names(15));
  EXPECT_EQ("HeatFlowMaxCellCorner(W/m\xB2)", names(57));
  EXPECT_EQ("Density (m-3)", names(13));
  EXPECT_EQ("Sputtering (m/s)", names(19));
  EXPECT_EQ("notUsed ()", names(21));
  EXPECT_EQ("Heatflux (W/m2)", names(22));
  EXPECT_EQ("MzTpos (N.m)", names(81));
  for (int slot : {0, 32, 58, 82, 89, 105, 120}) EXPECT_EQ("", names(slot)) << slot;
  int named = 0;
  for (int slot = 1; slot <= 81; ++slot) named += names(slot).empty() ? 0 : 1;
  EXPECT_EQ(79, named);
}

TEST(SetResultColumnNames, RedepositionNamesWithoutMaterials) {
  VbArray<Text, 1> names(Bounds{0, 120});
  VbArray<Text, 1> none(Bounds{0, 3});  // an empty slot 0 counts as no material
  SetResultColumnNames(none, names);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ("Redeposition (m/s)", names(89 + k));
    EXPECT_EQ("SputteringCleaning (m/s)", names(94 + k));
    EXPECT_EQ("NetRedeposition (m/s)", names(99 + k));
  }
}

TEST(SetResultColumnNames, MaterialNamesWithoutTblAndEarlierNamesKept) {
  VbArray<Text, 1> names(Bounds{0, 120});
  SetResultColumnNames(Materials({}), names);
  SetResultColumnNames(Materials({"Al", "TblKapton"}), names);
  EXPECT_EQ("Redeposition Al(m/s)", names(90));
  EXPECT_EQ("Redeposition Kapton(m/s)", names(91));
  EXPECT_EQ("SputtClean. Al(m/s)", names(95));
  EXPECT_EQ("SputtClean. Kapton(m/s)", names(96));
  EXPECT_EQ("NetRedep. Al(m/s)", names(100));
  EXPECT_EQ("NetRedep. Kapton(m/s)", names(101));
  // The slots of missing materials keep the earlier call's names.
  EXPECT_EQ("Redeposition (m/s)", names(92));
  EXPECT_EQ("SputteringCleaning (m/s)", names(99));
  EXPECT_EQ("NetRedeposition (m/s)", names(104));
}

TEST(SetResultColumnNames, OnlyTheFirstFiveMaterials) {
  VbArray<Text, 1> names(Bounds{0, 120});
  SetResultColumnNames(Materials({"M1", "M2", "M3", "M4", "M5", "M6", "M7"}), names);
  EXPECT_EQ("Redeposition M5(m/s)", names(94));
  EXPECT_EQ("SputtClean. M1(m/s)", names(95));
  EXPECT_EQ("NetRedep. M5(m/s)", names(104));
  EXPECT_EQ("", names(105));
}

}  // namespace
}  // namespace qel::test
