#include "engine/driver/run_state.h"

#include <gtest/gtest.h>

#include "engine/driver/model_sizing.h"
#include "numerics/vb_error.h"
#include "support/scripted_port.h"

namespace qel::test {
namespace {

template <typename Table>
void ExpectBounds(const Table& a, std::initializer_list<Bounds> bounds) {
  int d = 1;
  for (const Bounds& b : bounds) {
    EXPECT_EQ(b.lo, a.lbound(d)) << "dimension " << d;
    EXPECT_EQ(b.hi, a.ubound(d)) << "dimension " << d;
    ++d;
  }
}

TEST(RunState, CellTablesSizedFromTheModel) {
  RunState run;
  run.SizeForModel(4, 2, 3);
  // At least six positions on X, and nine on Y for the statistics cells 1..8.
  ExpectBounds(run.model.cellTable, {{0, 14}, {0, 5}, {0, 8}, {0, 120}});
  ExpectBounds(run.model.cellCorners, {{0, 14}, {0, 5}, {0, 8}, {0, 120}});
  ExpectBounds(run.model.primOutline, {{0, 24}, {0, 5}, {0, 120}});
  EXPECT_EQ(5, run.model.maxNx);
  EXPECT_EQ(8, run.model.maxNy);

  run.model.cellTable.set(3, 1, 1, 4, 2);
  run.SizeForModel(1, 32, 16);
  ExpectBounds(run.model.cellTable, {{0, 11}, {0, 32}, {0, 16}, {0, 120}});
  EXPECT_EQ(0, run.model.cellTable(3, 1, 1, 4));  // cleared by the re-dimension

  run.SizeNames(4);
  ExpectBounds(run.model.primNames, {{0, 14}});
}

TEST(RunState, RotationStepsAndTables) {
  struct Case {
    double first, second;
    Integer nRot;
  };
  for (const Case& c : {Case{0, 10, 36}, Case{0, 7, 51}, Case{30, 10, -16}}) {
    RunState run;
    run.SetRotationSteps(c.first, c.second);
    EXPECT_EQ(c.nRot, run.rotation.nRot);
    EXPECT_EQ(c.first, run.rotation.rotStart);
    EXPECT_EQ(360, run.rotation.rotEnd);
  }

  RunState run;
  run.SetRotationSteps(0, 10);
  run.SizeRotationTables(run.rotation.nRot);
  ExpectBounds(run.rotation.rotCellResults, {{0, 36}, {0, 72}, {0, 72}, {0, 120}});
  ExpectBounds(run.rotation.rotStepMinMax, {{-1, 36}, {1, 2}});
  ExpectBounds(run.rotation.redepLive, {{0, 36}, {0, 32}, {0, 32}, {0, 15}, {0, 40}});
  ExpectBounds(run.rotation.redepStep, {{-1, 36}, {1, 2}, {0, 15}, {0, 40}});
  ExpectBounds(run.rotation.rotCellVec, {{0, 36}, {0, 72}, {0, 72}, {0, 3}, {0, 20}});

  // Two equal angles: the division fails and the previous count stays.
  EXPECT_THROW(run.SetRotationSteps(20, 20), VbError);
  EXPECT_EQ(36, run.rotation.nRot);
  EXPECT_EQ(0, run.rotation.rotStep);
}

TEST(RunState, AutoRotSumsFollowTheAutomaticRotation) {
  RunState run;
  run.SizeVectorLines(0, 0, 360, 10);
  ExpectBounds(run.heatFlux.vectorLines, {{0, 12000}, {0, 3}});
  ExpectBounds(run.heatFlux.autoRotSums, {{0, 1}, {0, 1}});
  run.SizeVectorLines(3, 0, 360, 10);
  ExpectBounds(run.heatFlux.autoRotSums, {{0, 36}, {0, 120}});
  // One row per step the pass takes: 0, 40, 80, 120 and 160.
  run.SizeVectorLines(3, 0, 180, 40);
  ExpectBounds(run.heatFlux.autoRotSums, {{0, 5}, {0, 120}});
  run.SizeVectorLines(3, 0, 100, 30);
  ExpectBounds(run.heatFlux.autoRotSums, {{0, 4}, {0, 120}});
  run.SizeVectorLines(3, 0, 360, 7);
  ExpectBounds(run.heatFlux.autoRotSums, {{0, 52}, {0, 120}});
  // An option the pass cannot run sizes for its defaults.
  run.SizeVectorLines(3, 0, 360, 0);
  ExpectBounds(run.heatFlux.autoRotSums, {{0, 36}, {0, 120}});
}

TEST(RunState, ThrusterRecordMaterialsAndSummaries) {
  RunState run;
  run.SizeThrusterRecord();
  ExpectBounds(run.thruster.td, {{-10, 300}});
  ExpectBounds(run.thruster.dbLinesUsed, {{0, 200}});
  run.thruster.dbLinesUsed(0) = 2;
  run.thruster.dbLinesUsed(1) = 17;
  run.thruster.dbLinesUsed(2) = 18;
  // Enlarged for the materials, the rows of the thruster record kept.
  run.EnlargeDbLinesUsed(3);
  ExpectBounds(run.thruster.dbLinesUsed, {{0, 112}});
  EXPECT_EQ(2, run.thruster.dbLinesUsed(0).toDouble());
  EXPECT_EQ(18, run.thruster.dbLinesUsed(2).toDouble());
  EXPECT_TRUE(run.thruster.dbLinesUsed(3).isEmpty());

  run.SizeMaterials(3);
  ExpectBounds(run.materials.matName, {{1, 3}});
  ExpectBounds(run.materials.matProp, {{1, 3}, {1, 80}});
  ExpectBounds(run.materials.modelMatList, {{0, 3}});

  run.SizeSummaryTables(6);
  ExpectBounds(run.results.primSumCheck, {{0, 6}});
  ExpectBounds(run.results.primQuantitySums, {{0, 6}, {0, 120}});
}

TEST(DriverProcessState, FixedTablesOfTheProcess) {
  DriverProcessState process;
  ExpectBounds(process.rotTable, {{-1, 360}, {1, 2}});
  ExpectBounds(process.thrFrameCopy, {{0, 4}, {0, 3}});
  EXPECT_EQ(-1, process.opt.spectrum);
}

// The sizing pass over the model lines.
struct SizingRig {
  ScriptedPort port;
  LibraryState lib;
  Env env{port, lib};
  RunState run;
  VbArray<Text, 2> model;
  Long L = 0;

  SizingRig(std::initializer_list<const char*> specs) {
    port.separators = {".", ""};
    L = static_cast<Long>(specs.size());
    model.redim(Bounds{0, L + 10}, Bounds{1, 11});
    Long r = 0;
    for (const char* s : specs) model(++r, 2) = s;
    run.SizeNames(L);
    MeasureModelLines(env, model, L, run);
  }
};

TEST(ModelSizing, LargestCountsAndCellCount) {
  SizingRig rig({"A rect 1 1 cells 4 2", "B cyl 1 2 1 cells 16 3", "C rect 1 1 cells 2 7"});
  EXPECT_EQ(16, rig.run.model.maxNx);
  EXPECT_EQ(7, rig.run.model.maxNy);
  EXPECT_EQ(4 * 2 + 16 * 3 + 2 * 7, rig.run.model.cellCount);
  EXPECT_EQ("C", rig.run.model.primNames(3));
}

TEST(ModelSizing, CylinderShapeFamiliesSizeForTheColumnsTheyBuild) {
  struct Case {
    const char* spec;
    double maxNx;
  };
  const Case cases[] = {
      {"S cylshape 0.1 2 0.5 cells 1 4", 3},    {"S cylscreenb 0.1 2 0.5 cells 2 4", 3},
      {"S cylshape4 0.1 2 0.5 cells 2 4", 5},   {"S cylscreen4b 0.1 2 0.5 cells 4 4", 5},
      {"S cylshape44 0.1 2 0.5 cells 3 4", 9},  {"S cylshapeX6 0.1 2 0.5 cells 3 4", 8},
      {"S cylscreenX6 0.1 2 0.5 cells 13 4", 8}, {"S cylshapeX6 0.1 2 0.5 cells 19 4", 14},
      {"S cylshapeX6 0.1 2 0.5 cells 20 4", 20}, {"S cylshapeX6b 0.1 2 0.5 -1 0 1 2 3 4 5 cells 16 4", 14},
      {"S cyl 0.1 2 0.5 cells 2 4", 2},
  };
  for (const Case& c : cases) {
    SizingRig rig({c.spec});
    EXPECT_EQ(c.maxNx, rig.run.model.maxNx) << c.spec;
    EXPECT_EQ(4, rig.run.model.maxNy) << c.spec;
    rig.run.SizeForModel(rig.L, rig.run.model.maxNx, rig.run.model.maxNy);
    EXPECT_EQ(std::max(5.0, c.maxNx), rig.run.model.cellTable.ubound(2)) << c.spec;
  }
}

// Each measured line stores its own cells (columns as built, at least the
// statistics rows); an unsplittable line and the spare rows take room only
// when written, then at the run's bounds.
TEST(ModelSizing, EachLineStoresItsOwnCells) {
  SizingRig rig({"A rect 1 1 cells 30 20", "Panel", "S cylshape 0.1 2 0.5 cells 1 4", "F rect 1 1 cells 2.5 2"});
  rig.run.SizeForModel(rig.L, rig.run.model.maxNx, rig.run.model.maxNy);
  struct Case {
    Long prim;
    std::size_t cellsStored;
  };
  const Case cases[] = {{1, 31 * 21}, {2, 31 * 21}, {3, 4 * 9}, {4, 4 * 9}, {5, 31 * 21}};
  for (const Case& c : cases) {
    CellTable& t = rig.run.model.cellTable;
    const std::size_t before = t.storedBytes();
    t.set(c.prim, 1, 1, cellfield::Area, 1);
    EXPECT_EQ(c.cellsStored * sizeof(float), t.storedBytes() - before) << "primitive " << c.prim;
  }
}

TEST(ModelSizing, UnsplittableLineCountsNoCells) {
  SizingRig rig({"A rect 1 1 cells 30 20", "Panel", "B rect 1 1 cells 2 2"});
  EXPECT_EQ(30 * 20 + 2 * 2, rig.run.model.cellCount);
  EXPECT_TRUE(rig.port.prompts.empty());
}

}  // namespace
}  // namespace qel::test
