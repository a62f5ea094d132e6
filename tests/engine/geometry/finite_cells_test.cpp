// Model lines whose numbers are each a finite Single but whose cells are
// not (an area the product of two sizes, a corner a size plus a
// translation): the builder takes the line out with one box that quotes it
// and names what is not finite, and no value that is not finite stays in
// the tables. Lines of ordinary sizes are built as ever.
#include "engine/geometry/finite_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "builder_rig.h"

namespace qel::test {
namespace {

constexpr const char* kBefore = "Before rect 2 1 cells 4 2";

// Whether any value of primitive p in the cell, corner or outline table is
// not finite.
bool AnyNonFiniteValue(const BuilderRig& rig, Long p) {
  for (Long j = 0; j <= rig.cells.ubound(2); ++j)
    for (Long k = 0; k <= rig.cells.ubound(3); ++k)
      for (int f = 0; f <= 120; ++f)
        if (!std::isfinite(rig.cells(p, j, k, f)) || !std::isfinite(rig.corners(p, j, k, f))) return true;
  for (Long m = 0; m <= rig.outline.ubound(2); ++m)
    for (int f = 0; f <= 120; ++f)
      if (!std::isfinite(rig.outline(p, m, f))) return true;
  return false;
}

// Every primitive type, and a placement, with numbers whose products or sums
// a Single does not hold; the line follows one of ordinary sizes.
TEST(FiniteCells, ALineWhoseCellsAreNotFiniteIsTakenOutWithOneBox) {
  const struct {
    const char* text;
    const char* parts;
  } cases[] = {
      {"Huge rect 1e30 1e30 cells 4 6", "cell areas"},
      {"Huge rect 1e20 1e20 cells 4 6", "cell areas"},
      {"Huge rectfree -3e38 3e38 0 1 cells 1 2", "cell steps"},
      {"Huge rectOriented 0 0 0 1e30 0 0 1e30 1e30 0 0 1e30 0 cells 3 2", "cell areas"},
      {"Huge rect2sides -1e30 1e30 -1e30 1e30 1 1 0 cells 4 6", "cell areas"},
      {"Huge rect2sides -1e30 1e30 -1e30 1e30 1.2 1.1 0.1 cells 4 6", "cell areas"},
      {"Huge con 1e30 1e30 1 cells 6 3", "cell areas"},
      {"Huge con2 1e30 1e30 1 20 cells 6 3", "cell areas"},
      {"Huge disc 1e20 0.5 1 cells 6 3", "cell areas"},
      {"Huge sph 1e20 2e20 1 cells 6 4", "cell areas"},
      {"Huge elli 1e30 1.5 1 2 cells 6 4", "cell areas"},
      {"Huge par 1e30 0.15 1 cells 6 4", "cell areas"},
      {"Huge thr 1e30 1 cells 6 3", "cell areas"},
      {"Huge cyl 1e20 1e20 1 cells 6 3", "cell areas"},
      {"Huge cyl 1e20 1e20 3 cells 6 3", "cell areas"},  // with its volume layers
      {"Huge cylellipse 1e20 1e20 1 0.5 cells 6 3", "cell areas"},
      {"Huge cylshape 1e20 1e20 0.5 cells 8 3", "cell areas"},
      {"Huge cylscreenb 1e20 1e20 0.5 cells 8 3", "cell areas"},
      {"Huge cylshape44 1e20 1e20 0.5 cells 10 3", "cell areas"},
      {"Huge cylshape4 1e20 1e20 0.5 cells 7 3", "cell areas"},
      {"Huge cylshape4b 1e20 1e20 0.5 cells 7 3", "cell areas"},
      {"Huge cylshapeX6 1e20 1e20 0.5 cells 14 3", "cell areas"},
      {"Huge cylshapeX6b 1e20 1e20 0.5 -1 0 1 2 3 4 5 cells 14 3", "cell areas"},
      {"Huge rect 3e38 1 cells 1 1 T 3e38 0 0", "cell corners"},
      {"Huge rect 1 1 cells 1 1 T 3e38 0 0 T 3e38 0 0", "cell centres and cell corners"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BuilderRig rig({kBefore, c.text}, 20, 12);
    rig.tables.lineCells.assign(3, {});
    rig.port.answer(MsgAnswer::OK);
    rig.build();
    ASSERT_EQ(rig.port.prompts.size(), 1u);
    EXPECT_EQ(rig.port.prompts[0].prompt, std::string("line 2 (Huge): \"") + c.text + "\" gives " + c.parts +
                                              " that are not finite: a cell holds at most 3.402823E+38");
    EXPECT_EQ(rig.port.prompts[0].title, "Model line not built");
    EXPECT_EQ(rig.port.prompts[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(rig.tables.lineCells[1].built);
    EXPECT_FALSE(rig.tables.lineCells[2].built);
    // Taken out whole: nothing of it, its volume layers included, is left.
    EXPECT_EQ(rig.genCount, 1);
    EXPECT_EQ(rig.nPrim, 2);
    for (Long p = 2; p <= 4; ++p) {
      EXPECT_TRUE(rig.cellsZero(p)) << p;
      for (int f = 0; f <= 120; ++f) EXPECT_EQ(rig.header(p, f), 0) << p << " " << f;
      EXPECT_EQ(rig.outline(p, 0, 0), 0) << p;
    }
    for (Long p = 0; p <= rig.cells.ubound(1); ++p) EXPECT_FALSE(AnyNonFiniteValue(rig, p)) << p;
    EXPECT_EQ(rig.header(1, headerfield::Nx), 4);
  }
}

// The same sizes a little smaller give finite cells: built, no box.
TEST(FiniteCells, LargeButFiniteCellsAreBuilt) {
  for (const char* text : {"Big rect 1e19 1e19 cells 1 1", "Big cyl 1e30 2 1 cells 6 3", "Big sph 1e30 2 1 cells 6 4",
                           "Big rect 1 1 cells 1 1 T 3e38 0 0"}) {
    SCOPED_TRACE(text);
    BuilderRig rig({text}, 20, 12);
    rig.tables.lineCells.assign(2, {});
    rig.build();
    EXPECT_TRUE(rig.port.prompts.empty());
    EXPECT_TRUE(rig.tables.lineCells[1].built);
    EXPECT_GT(rig.header(1, headerfield::Nx), 0);
    EXPECT_FALSE(AnyNonFiniteValue(rig, 1));
  }
}

// A line taken out leaves no marking for automatic rotation behind: the
// marking of the line before stays the one the build returns, and a
// rebuild at a rotation step turns only that line.
TEST(FiniteCells, ALineTakenOutLeavesNoMarking) {
  BuilderRig rig({"Wing rect 2 1 cells 4 2 A R Y", "Huge rect 1 1 cells 1 1 A R Z T 3e38 0 0 T 3e38 0 0"}, 20, 12);
  rig.tables.lineCells.assign(3, {});
  rig.port.answer(MsgAnswer::OK);
  rig.build();
  ASSERT_EQ(rig.port.prompts.size(), 1u);
  EXPECT_EQ(rig.state.autoRotationList(0), 1);
  EXPECT_EQ(rig.state.autoRotationList(1), 1);
  EXPECT_EQ(rig.rotPrim, 1);
  EXPECT_EQ(rig.rotAxis, "Y");
  rig.rebuild(15);
  EXPECT_EQ(rig.port.prompts.size(), 1u);
  EXPECT_TRUE(rig.cellsZero(2));
  EXPECT_FALSE(AnyNonFiniteValue(rig, 2));
}

// Where a value that is not finite lies decides the words that name it.
TEST(FiniteCells, NonFinitePartsNameWhereTheValuesLie) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    bool corner;  // in the corner table, else the cell table
    Long j, k;
    int field;
    float value;
    std::vector<Text> parts;
  } cases[] = {
      {false, 2, 3, cellfield::Area, kInf, {"cell areas"}},
      {false, 1, 1, cellfield::CentreY, -kInf, {"cell centres"}},
      {false, 3, 2, cellfield::NormalZ, kNaN, {"cell normals"}},
      {true, 3, 3, CornerField(4, 2), kNaN, {"cell corners"}},
      {false, 0, 0, headerfield::Step2, kInf, {"cell steps"}},
      {false, 0, 0, headerfield::First1, kNaN, {"first cell places"}},
      {false, 0, 0, headerfield::Radius, kInf, {"radius"}},
      {false, 0, 0, 40, kInf, {"primitive header"}},
      // Beyond the cells the header counts: not the primitive's.
      {false, 4, 1, cellfield::Area, kInf, {}},
      {false, 1, 4, cellfield::Area, kInf, {}},
      // A field the builder does not write.
      {false, 1, 1, cellfield::Distance, kInf, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.j) + " " + std::to_string(c.k) + " " + std::to_string(c.field));
    CellTable cells(Bounds{0, 2}, Bounds{0, 5}, Bounds{0, 5}, Bounds{0, 120});
    CellTable corners(Bounds{0, 2}, Bounds{0, 5}, Bounds{0, 5}, Bounds{0, 120});
    cells.set(1, 0, 0, headerfield::Nx, 3);
    cells.set(1, 0, 0, headerfield::Ny, 3);
    for (Long j = 1; j <= 3; ++j)
      for (Long k = 1; k <= 3; ++k) cells.set(1, j, k, cellfield::Area, 1);
    (c.corner ? corners : cells).set(1, c.j, c.k, c.field, c.value);
    EXPECT_EQ(NonFiniteParts(cells, corners, 1), c.parts);
    EXPECT_TRUE(NonFiniteParts(cells, corners, 2).empty());
  }
}

TEST(FiniteCells, PartsAreJoinedAsASentenceSaysThem) {
  const struct {
    std::vector<Text> parts;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{"cell areas"}, "cell areas"},
      {{"cell areas", "cell corners"}, "cell areas and cell corners"},
      {{"cell centres", "cell areas", "radius"}, "cell centres, cell areas and radius"},
  };
  for (const auto& c : cases) EXPECT_EQ(NonFinitePartsText(c.parts), c.text);
}

}  // namespace
}  // namespace qel::test
