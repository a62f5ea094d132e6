#include "engine/driver/run_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/run_request.h"
#include "engine/driver/memory_budget.h"
#include "engine/driver/model_sizing.h"
#include "engine/geometry/geometry_builder.h"
#include "numerics/vb_error.h"
#include "support/expect_bounds.h"
#include "support/scripted_port.h"

namespace qel::test {
namespace {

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

TEST(RunState, DbLinesUsedOnlyGrowsForTheMaterials) {
  struct Case {
    Long held, nModelMat, expectedHigh;
  };
  // 104 rows needed against 300 held; 220 needed against 200.
  for (const Case& c : {Case{300, 1, 300}, Case{200, 30, 220}}) {
    SCOPED_TRACE(c.held);
    RunState run;
    run.thruster.dbLinesUsed.redim(Bounds{0, c.held});
    run.thruster.dbLinesUsed(0) = 2;
    run.thruster.dbLinesUsed(1) = 17;
    run.thruster.dbLinesUsed(c.held) = 250;
    run.EnsureDbLinesUsed(c.nModelMat);
    ExpectBounds(run.thruster.dbLinesUsed, {{0, c.expectedHigh}});
    EXPECT_EQ(2, run.thruster.dbLinesUsed(0).toDouble());
    EXPECT_EQ(17, run.thruster.dbLinesUsed(1).toDouble());
    EXPECT_EQ(250, run.thruster.dbLinesUsed(c.held).toDouble());
  }
}

TEST(DriverProcessState, FixedTablesOfTheProcess) {
  DriverProcessState process;
  ExpectBounds(process.rotTable, {{-1, 360}, {1, 2}});
  ExpectBounds(process.thrFrameCopy, {{0, 4}, {0, 3}});
  EXPECT_EQ(-1, RunRequest{}.spectrum);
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
    MeasureModelLines(env, model, L, run, std::uint64_t{1} << 32);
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

// The last line's volume layers store as many cells as the line, in the
// spare rows after it; the next spare row takes the run's bounds.
TEST(ModelSizing, VolumeLayersOfTheLastLineStoreItsCells) {
  SizingRig rig({"A rect 1 1 cells 30 20", "T cyl 0.1 2 3.5 cells 6 4"});
  rig.run.SizeForModel(rig.L, rig.run.model.maxNx, rig.run.model.maxNy);
  struct Case {
    Long prim;
    std::size_t cellsStored;
  };
  const Case cases[] = {{2, 7 * 9}, {3, 7 * 9}, {4, 7 * 9}, {5, 31 * 21}};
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


// The sizing pass as a run takes it: measured, sized and built, with the
// budget of the run's tables (4 GiB unless a test says).
struct ModelRunRig {
  ScriptedPort port;
  LibraryState lib;
  Env env{port, lib};
  RunState run;
  GeometryState geometry;
  VbArray<Text, 2> model;
  Long L = 0;
  std::uint64_t budget;
  bool goesOn = false;

  explicit ModelRunRig(const std::vector<Text>& specs, std::uint64_t tableBudget = std::uint64_t{1} << 32)
      : budget(tableBudget) {
    port.separators = {".", ""};
    L = static_cast<Long>(specs.size());
    model.redim(Bounds{0, L + 10}, Bounds{1, 11});
    Long r = 0;
    for (const Text& s : specs) model(++r, 2) = s;
  }

  void sizeAndBuild() {
    run.SizeNames(L);
    goesOn = MeasureModelLines(env, model, L, run, budget);
    if (!goesOn) return;  // the run stops
    run.SizeForModel(L, run.model.maxNx, run.model.maxNy);
    Long nPrim = L;
    run.autoRotation.rotPrimIndex = 0;
    geometry.autoRotationList(0) = 0;
    aSpaceApplicationGeometry(env, geometry, model, run.model, nPrim, run.autoRotation);
  }
  double header(Long p, int f) const { return run.model.cellTable.header(p, f); }
};

// Lines as a careless engineer types them: each refused line gets one message
// naming it and its counts, builds nothing, and the lines around it build.
TEST(ModelSizing, RunawayCountsAreRefusedAndTheRestBuilds) {
  struct Case {
    const char* cells;
    const char* message;  // after "line 2 (Panel): "
  };
  const Case cases[] = {
      {"cells 3000 3000", "cells 3000 x 3000 is more than 1000 x 1000 allowed"},
      {"cells 1e9 1e9", "cells 1000000000 x 1000000000 is more than 1000 x 1000 allowed"},
      {"cells 4 1001", "cells 4 x 1001 is more than 1000 x 1000 allowed"},
      {"cells -3 4", "cells -3 x 4 is not allowed: each count is a number from 1 to 1000"},
      {"cells 0 4", "cells 0 x 4 is not allowed: each count is a number from 1 to 1000"},
      {"cells 0.5 4", "cells .5 x 4 is not allowed: each count is a number from 1 to 1000"},
      // A word where a number is read names itself.
      {"cells nan 4", "\"Panel rect 2 1 cells nan 4\" gives \"nan\", which is not a number"},
      // The terms written right after the sizes: R and X read as the counts.
      {"R X 90", "\"Panel rect 2 1 R X 90\": the word \"R\" is not understood where the cell counts are read"},
  };
  for (const Case& c : cases) {
    ModelRunRig rig({"Body rect 1 1 cells 4 4", Text("Panel rect 2 1 ") + c.cells, "Boom cyl 0.1 2 0.5 cells 8 4"});
    rig.port.answer(MsgAnswer::OK);
    rig.sizeAndBuild();
    ASSERT_EQ(1u, rig.port.prompts.size()) << c.cells;
    const RecordedPrompt& box = rig.port.prompts[0];
    EXPECT_EQ(Text("line 2 (Panel): ") + c.message, box.prompt) << c.cells;
    EXPECT_EQ("Model line not built", box.title);
    EXPECT_EQ(MsgButtons::OK, box.buttons);
    EXPECT_EQ(MsgIcon::Exclamation, box.icon);
    EXPECT_TRUE(rig.goesOn);

    EXPECT_EQ(16 + 32, rig.run.model.cellCount) << c.cells;
    EXPECT_EQ(8, rig.run.model.maxNx) << c.cells;
    EXPECT_EQ(0, rig.header(2, headerfield::Nx)) << c.cells;
    EXPECT_EQ(0, rig.run.model.cellTable(2, 1, 1, cellfield::Area)) << c.cells;
    EXPECT_EQ(4, rig.header(1, headerfield::Nx)) << c.cells;
    EXPECT_EQ(8, rig.header(3, headerfield::Nx)) << c.cells;
    EXPECT_NE(0, rig.run.model.cellTable(3, 8, 4, cellfield::Area)) << c.cells;
    EXPECT_EQ("Panel", rig.run.model.primNames(2));
  }
}

// A word where a number is read, which would read as 0 or as a number no
// cell holds: the box quotes the line as written and names the word; the
// line builds nothing, its neighbours build, and nothing else is said (no
// box of the number reader, no box of its terms).
TEST(ModelSizing, WordsThatGiveNoNumberAreRefusedByName) {
  const struct {
    const char* line;     // line 2
    const char* message;  // after "line 2 (Panel): " and the quoted line
  } cases[] = {
      // Misspelt keywords: the counts, or the sizes, read from words.
      {"Panel rect 2 1 cels 6 8", ": the word \"cels\" is not understood where the cell counts are read"},
      {"Panel rect 2 1 CELS 6 8", ": the word \"CELS\" is not understood where the cell counts are read"},
      {"Panel rect siz 2 1 cells 6 8", ": the word \"siz\" is not understood where the sizes are read"},
      {"Panel rect 2 x 1 cells 6 8", ": the word \"x\" is not understood where the sizes are read"},
      // Words and numbers that are no finite Single, wherever they stand.
      {"Panel rect nan 1.8 cells 6 8", " gives \"nan\", which is not a number"},
      {"Panel rect 2 1 cells 6 8 T 0 -Inf 0", " gives \"-Inf\", which is not a number"},
      {"Panel rect 2 1 cells 6 8 A R Y Infinity", " gives \"Infinity\", which is not a number"},
      {"Panel rect 1e308 1e308 cells 6 8",
       " gives \"1e308\", which is too large a number: a cell holds at most 3.402823E+38"},
      {"Panel rect 2 1 cells 6 8 R Y -4e38", " gives \"-4e38\", which is too large a number: a cell holds at most "
                                             "3.402823E+38"},
      {"Panel rect 2 1 cells 6 8 T 0 1e999 0", " gives \"1e999\", which is too large a number: a cell holds at "
                                               "most 3.402823E+38"},
  };
  for (const auto& c : cases) {
    ModelRunRig rig({"Body rect 1 1 cells 4 4", c.line, "Boom cyl 0.1 2 0.5 cells 8 4"});
    rig.port.answer(MsgAnswer::OK);
    rig.sizeAndBuild();
    ASSERT_EQ(1u, rig.port.prompts.size()) << c.line;
    const RecordedPrompt& box = rig.port.prompts[0];
    EXPECT_EQ(Text("line 2 (Panel): \"") + c.line + "\"" + c.message, box.prompt);
    EXPECT_EQ("Model line not built", box.title);
    EXPECT_TRUE(rig.port.warnings.empty()) << c.line;
    EXPECT_TRUE(rig.goesOn);
    EXPECT_EQ(16 + 32, rig.run.model.cellCount) << c.line;
    EXPECT_EQ(0, rig.header(2, headerfield::Nx)) << c.line;
    EXPECT_EQ("Panel", rig.run.model.primNames(2));
    EXPECT_FALSE(rig.run.model.lineCells[2].built) << c.line;
    EXPECT_TRUE(rig.run.model.lineCells[1].built && rig.run.model.lineCells[3].built) << c.line;
    EXPECT_EQ(8, rig.header(3, headerfield::Nx)) << c.line;
  }
}

// Words the parse reads where they belong stay allowed: the keyword cells
// read as the third size of a type that takes three, a decimal comma, the
// largest Single, axis letters and marking words among the terms.
TEST(ModelSizing, WordsThatAreNoFaultBuild) {
  for (const char* line : {"Panel sph 1 2 cells 8 4", "Panel rect 2,5 1 cells 6 8", "Panel rect 3.4e38 1 cells 1 1",
                           "Panel rect 2 1 cells 6 8 R X 90 AutomaticRotation R Z T 0 0.5 0"}) {
    ModelRunRig rig({"Body rect 1 1 cells 4 4", line});
    rig.sizeAndBuild();
    EXPECT_TRUE(rig.port.prompts.empty()) << line;
    EXPECT_TRUE(rig.run.model.lineCells[2].built) << line;
    EXPECT_NE(0, rig.header(2, headerfield::Nx)) << line;
  }
}

// A line the geometry cannot build, whatever stops it, is marked so for the
// result files' model summary; the lines it builds are not.
TEST(ModelSizing, LinesNotBuiltAreMarked) {
  ModelRunRig rig({"Body rect 1 1 cells 4 4", "Panel", "Dish dish 1 1 cells 4 4", "Free cylfree 1 2 3 4 5 cells 4 4",
                   "Wide rect 1 1 cells 4000 4", "Boom rect 1 1 cells 2 2"});
  rig.port.answerRepeatedly(MsgAnswer::OK);
  rig.sizeAndBuild();
  const std::vector<bool> built = {true, false, false, false, false, true};
  for (std::size_t i = 0; i < built.size(); ++i) EXPECT_EQ(built[i], rig.run.model.lineCells[i + 1].built) << i + 1;
}

// A fraction stays allowed: 2.5 builds two whole columns.
TEST(ModelSizing, FractionalCountsStayAllowed) {
  ModelRunRig rig({"Body rect 1 1 cells 2.5 2"});
  rig.sizeAndBuild();
  EXPECT_TRUE(rig.port.prompts.empty());
  EXPECT_EQ(2.5, rig.header(1, headerfield::Nx));
  EXPECT_NE(0, rig.run.model.cellTable(1, 2, 2, cellfield::Area));
  EXPECT_EQ(0, rig.run.model.cellTable(1, 3, 2, cellfield::Area));
}

// 600 x 600 cells fit the budget and the tables hold only the fields written;
// under a smaller budget the line is refused with the sizes.
TEST(ModelSizing, LinesMustFitTheMemoryBudget) {
  {
    ModelRunRig rig({"Body rect 1 1 cells 4 4", "Array rect 6 2 cells 600 600"});
    rig.sizeAndBuild();
    EXPECT_TRUE(rig.port.prompts.empty());
    EXPECT_EQ(600, rig.header(2, headerfield::Nx));
    const ModelTables& m = rig.run.model;
    // The few fields the geometry writes, not all 2 x 121 of them.
    EXPECT_LT(m.cellTable.storedBytes() + m.cellCorners.storedBytes(), std::size_t{30} * 601 * 601 * sizeof(float));
  }
  {
    ModelRunRig rig({"Body rect 1 1 cells 4 4", "Array rect 6 2 cells 600 600", "Boom rect 1 1 cells 8 4"},
                    std::uint64_t{256} << 20);
    rig.port.answer(MsgAnswer::OK);
    rig.sizeAndBuild();
    ASSERT_EQ(1u, rig.port.prompts.size());
    EXPECT_EQ("line 2 (Array): cells 600 x 600 is more than the memory allowed: the model's tables would take 341 MB "
              "of the 256 MB a run may use; the whole model would need 341 MB",
              rig.port.prompts[0].prompt);
    EXPECT_EQ(0, rig.header(2, headerfield::Nx));
    EXPECT_EQ(8, rig.header(3, headerfield::Nx));
    EXPECT_EQ(8, rig.run.model.cellTable.ubound(2));
  }
}

// However much memory the machine has free, a run's tables stay under the
// ceiling.
TEST(ModelSizing, TheBudgetIsHalfTheFreeMemoryUnderAFixedCeiling) {
  constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
  struct Case {
    std::uint64_t available, budget;
  };
  const Case cases[] = {{0, GiB}, {2 * GiB, GiB}, {6 * GiB, 3 * GiB}, {10 * GiB, 4 * GiB}, {512 * GiB, 4 * GiB}};
  for (const Case& c : cases) EXPECT_EQ(c.budget, TableBudget(c.available)) << c.available;
  EXPECT_LE(MachineTableBudget(), kTableCeiling);
}

// Fifty lines of a million cells on a machine with 10 GB free: the lines
// that fit the ceiling are kept, the others refused before anything is
// allocated, the first refusal in a box that says what the whole model
// would need, the others in the warning log.
TEST(ModelSizing, FiftyMillionCellLinesAreRefusedBeyondTheCeiling) {
  std::vector<Text> lines;
  for (int k = 1; k <= 50; ++k) lines.push_back("L" + std::to_string(k) + " rect 1 1 cells 1000 1000");
  ModelRunRig rig(lines);
  rig.port.answer(MsgAnswer::OK);
  rig.run.SizeNames(rig.L);
  EXPECT_TRUE(MeasureModelLines(rig.env, rig.model, rig.L, rig.run, TableBudget(std::uint64_t{10} << 30)));
  ASSERT_EQ(1u, rig.port.prompts.size());
  EXPECT_EQ("line 5 (L5): cells 1000 x 1000 is more than the memory allowed: the model's tables would take 4658 MB "
            "of the 4096 MB a run may use; the whole model would need 45.2 GB",
            rig.port.prompts[0].prompt);
  EXPECT_EQ("Model line not built", rig.port.prompts[0].title);
  ASSERT_EQ(45u, rig.port.warnings.size());
  EXPECT_EQ("_line 50 (L50): cells 1000 x 1000 is more than the memory allowed: the model's tables would take "
            "4658 MB of the 4096 MB a run may use; the whole model would need 45.2 GB",
            rig.port.warnings.back());
  EXPECT_EQ(4 * 1000 * 1000, rig.run.model.cellCount);
  EXPECT_EQ(1000, rig.run.model.lineCells[4].nx);
  EXPECT_EQ(0, rig.run.model.lineCells[5].nx);
}

// A line text beyond 64 KB is refused before it is read; the others build.
TEST(ModelSizing, OverlongLineTextIsRefused) {
  Text terms;
  while (terms.size() <= 65536) terms += " T 1 0 0";
  const Text panel = "Panel rect 1 1 cells 2 2" + terms;
  ModelRunRig rig(std::vector<Text>{"Body rect 1 1 cells 4 4", panel, "Boom rect 1 1 cells 8 4"});
  rig.port.answer(MsgAnswer::OK);
  rig.sizeAndBuild();
  ASSERT_EQ(1u, rig.port.prompts.size());
  EXPECT_EQ(
      "line 2 (Panel): the text of " + std::to_string(panel.size()) + " characters is more than the 65536 allowed",
      rig.port.prompts[0].prompt);
  EXPECT_EQ(0, rig.header(2, headerfield::Nx));
  EXPECT_EQ(8, rig.header(3, headerfield::Nx));
}

// Several refused lines: the first is shown, the others go to the warning
// log; with no line left the run stops with a message.
TEST(ModelSizing, OneBoxPerPassAndAStopWhenNothingFits) {
  {
    ModelRunRig rig({"A rect 1 1 cells 0 0", "B rect 1 1 cells 4 4", "C rect 1 1 cells 5000 2"});
    rig.port.answer(MsgAnswer::OK);
    rig.sizeAndBuild();
    EXPECT_TRUE(rig.goesOn);
    ASSERT_EQ(1u, rig.port.prompts.size());
    EXPECT_EQ("line 1 (A): cells 0 x 0 is not allowed: each count is a number from 1 to 1000",
              rig.port.prompts[0].prompt);
    ASSERT_EQ(1u, rig.port.warnings.size());
    EXPECT_EQ("_line 3 (C): cells 5000 x 2 is more than 1000 x 1000 allowed", rig.port.warnings[0]);
    EXPECT_EQ(4, rig.header(2, headerfield::Nx));
  }
  {
    ModelRunRig rig({"A rect 1 1 cells 0 0", "Panel", "C rect 1 1 cells -1 2"});
    rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::OK);
    rig.sizeAndBuild();
    EXPECT_FALSE(rig.goesOn);
    ASSERT_EQ(2u, rig.port.prompts.size());
    EXPECT_EQ("No model line can be built: the run stops", rig.port.prompts[1].prompt);
    EXPECT_EQ(MsgIcon::Critical, rig.port.prompts[1].icon);
  }
}

}  // namespace
}  // namespace qel::test
