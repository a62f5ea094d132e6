/*
 * Checks how ReadPotentialFunctionTables fills each cell's potential (field kV) from the text in a
 * primitive's model row. It covers position-dependent functions, plain or mirrored value lists,
 * and the checks against cell coordinates on two-sided rectangles. Prim builds model rows and cell
 * headers by hand, Read runs the reader over rows up to lines, and V reads the results back.
 * ScriptedPort records prompts and warnings, so a test can tell a problem that was shown from one
 * that was only logged. Every Prim must come before Read, since Prim also raises lines.
 */
#include "engine/plume/potentials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/vb_error.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

// The cell table's fourth index for a cell's potential; at (p,0,0,kV), the primitive's header, the
// reader leaves 1 once it has read a potential for that row.
constexpr int kV = 63;

class PotentialsTest : public ::testing::Test {
 protected:
  PotentialsTest() : env{port, state} {
    port.separators = {".", ""};
    // Rows 0..14 and text columns 1..11; Prim fills columns 1 and 2, and the reader looks for the
    // potential text from column 3 (tables.potentialCol) on.
    model.redim(Bounds{0, 14}, Bounds{1, 11});
    tables.potentialCol = 3;
    cells.redim(Bounds{0, 14}, Bounds{0, 6}, Bounds{0, 6}, Bounds{0, 120});
    // Per-cell x (index 1) and y (index 2), set only by the two-sided rectangle tests.
    coords.redim(Bounds{0, 100}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 2});
  }
  // Primitive p of nx x ny cells, every cell's potential preset to -1.
  void Prim(Long p, Long nx, Long ny, double typeCode = 1) {
    cells.set(p, 0, 0, 1, static_cast<float>(nx));
    cells.set(p, 0, 0, 2, static_cast<float>(ny));
    // Header fields 1 and 2 hold nx and ny; field 10 holds the type code, which the two-sided
    // rectangle tests set to 15 or 16.
    cells.set(p, 0, 0, 10, static_cast<float>(typeCode));
    // The -1 preset tells a cell the reader skipped from one it wrote.
    for (Long i = 1; i <= nx; ++i)
      for (Long j = 1; j <= ny; ++j) cells.set(p, i, j, kV, -1);
    model(p, 1) = "Al";
    model(p, 2) = "p rect 1 1";
    if (p > lines) lines = p;
  }
  void Read() { ReadPotentialFunctionTables(env, model, tables, lines, coords); }
  float V(Long p, Long i, Long j) const { return cells(p, i, j, kV); }

  ScriptedPort port;
  LibraryState state;
  Env env;
  VbArray<Text, 2> model;
  ModelTables tables;
  CellTable& cells = tables.cellTable;
  VbArray<float, 4> coords;
  Long lines = 0;
};

TEST_F(PotentialsTest, FunctionOfThePositionAcrossThePrimitive) {
  struct Case {
    const char* cell;
    Long i, j;
    float expected;
  };
  // The expected values fit one turn across the primitive, 360 x (i-1)/(n-1) degrees times the
  // number after the function, each factor taken from -1..1 to 0..1 and the product spread between
  // the two values. On five cells, (2,1) gives cos 90 = 0, so 10 + 0.5 x 40 = 30, and (3,3) gives
  // cos 180 twice, so 0 x 0 and 10.
  const Case cases[] = {
      {"V 10 50 COS 1 COS 1", 1, 1, 50},
      {"V 10 50 COS 1 COS 1", 5, 5, 50},
      {"V 10 50 COS 1 COS 1", 3, 3, 10},
      {"V 10 50 COS 1 COS 1", 1, 3, 10},
      {"V 10 50 COS 1 COS 1", 2, 1, 30},
      {"v 10 50 cos 1 cos 1", 2, 1, 30},
      {"V 0 100 SIN 1 COS 0", 2, 4, 100},  // sin 90 = 1 and cos 0 = 1
      {"PotentialFuntion 0 100 SlopeDownUp 1 SlopeDownUp -1", 1, 3, 100},
      {"PotentialFuntion 0 100 SlopeDownUp 1 SlopeDownUp -1", 1, 1, 0},
      {"potentialfuntion 0 100 slopedownup 1 slopedownup -1", 2, 2, 25},  // 0.5 x 0.5
  };
  for (const auto& c : cases) {
    // Resets every cell to -1, so each case reads only its own result.
    Prim(1, 5, 5);
    model(1, 3) = c.cell;
    Read();
    EXPECT_NEAR(V(1, c.i, c.j), c.expected, 1e-5) << c.cell << " (" << c.i << "," << c.j << ")";
    EXPECT_EQ(cells(1, 0, 0, kV), 1);
  }
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(PotentialsTest, ListsLaidOutPlainOrMirrored) {
  struct Case {
    const char* keyword;
    float v11, v21, v12, v22;
  };
  // Vtable fills (1,1), (2,1), (1,2), (2,2) in list order; VtableSym reverses the whole order;
  // VtableSymMajor reverses the order within each row. The trailing blank parts keyword from list.
  const Case cases[] = {
      {"Vtable ", 5, 6, 7, 8},
      {"VtableSym ", 8, 7, 6, 5},
      {"VtableSymMajor ", 6, 5, 8, 7},
  };
  // Pairs between separators, or a list written with blanks only.
  for (const char* list : {"1 5|2 6|1 7|2 8", "1 5 2 6 1 7 2 8"}) {
    for (const auto& c : cases) {
      Prim(1, 2, 2);
      model(1, 3) = std::string(c.keyword) + list;
      Read();
      EXPECT_EQ(V(1, 1, 1), c.v11) << c.keyword << list;
      EXPECT_EQ(V(1, 2, 1), c.v21) << c.keyword << list;
      EXPECT_EQ(V(1, 1, 2), c.v12) << c.keyword << list;
      EXPECT_EQ(V(1, 2, 2), c.v22) << c.keyword << list;
    }
  }
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(PotentialsTest, ShortListWarnsAndLeavesTheCellWithoutAPair) {
  Prim(1, 2, 2);
  // Three pairs for four cells gives two warnings, and cell (2,2) keeps its -1 preset.
  model(1, 3) = "Vtable 1 5|2 6|1 7";
  port.answerRepeatedly(MsgAnswer::Ignore);
  Read();
  EXPECT_EQ(port.warnings, (std::vector<Text>{"faute xx6 ", "faute xx7 "}));
  EXPECT_EQ(V(1, 1, 2), 7);
  EXPECT_EQ(V(1, 2, 2), -1);
}

TEST_F(PotentialsTest, CellWarningIsShownOnceThenLogged) {
  Prim(1, 2, 2);
  Prim(2, 2, 2);
  // Each list's first numbers disagree with the column they land in twice, four warnings in all;
  // only one answer is scripted, and one prompt shows the later warnings are only logged.
  model(1, 3) = "VtableSym 2 5|2 6|2 7|2 8";
  model(2, 3) = "VtableSym 1 5|1 6|1 7|1 8";
  port.answer(MsgAnswer::Ignore);
  Read();
  EXPECT_EQ(port.warnings, std::vector<Text>(4, "faute xx8 "));
  EXPECT_EQ(port.prompts.size(), 1u);
}

TEST_F(PotentialsTest, EachRowTakesItsOwnKeyword) {
  Prim(1, 2, 2);
  Prim(2, 3, 3);
  Prim(3, 2, 2);
  model(1, 3) = "Vtable 1 5|2 6|1 7|2 8";
  model(2, 3) = "V 1 1 COS 1 COS 1";
  Read();
  EXPECT_EQ(V(2, 2, 2), 1);
  // Primitive 3 has no potential text, so its header flag stays 0.
  EXPECT_EQ(cells(3, 0, 0, kV), 0);  // no potential cell: no flag, nothing written
  EXPECT_EQ(V(3, 1, 1), -1);
}

TEST_F(PotentialsTest, CellMovesToTheFirstEmptyColumn) {
  Prim(1, 2, 2);
  Prim(2, 2, 2);
  Prim(3, 2, 2);
  // After Read, row 1 holds the cell in both columns 3 and 4; row 2 holds it in column 4, with
  // column 3's text copied into column 5.
  model(1, 4) = "V 1 1 COS 1 COS 1";  // column 3 empty
  model(2, 3) = "Rot% 0 1";
  model(2, 5) = "V 2 2 COS 1 COS 1";  // column 4 empty
  for (Long c = 3; c <= 11; ++c) model(3, c) = "x";
  // Columns 3 to 11 are all taken, so the cell stays in column 7 and is still read.
  model(3, 7) = "V 3 3 COS 1 COS 1";  // no empty column
  Read();
  EXPECT_EQ(model(1, 3), "V 1 1 COS 1 COS 1");
  EXPECT_EQ(model(1, 4), "V 1 1 COS 1 COS 1");
  EXPECT_EQ(model(2, 3), "Rot% 0 1");
  EXPECT_EQ(model(2, 4), "V 2 2 COS 1 COS 1");
  EXPECT_EQ(model(2, 5), "Rot% 0 1");
  EXPECT_EQ(model(3, 7), "V 3 3 COS 1 COS 1");
  EXPECT_EQ(V(1, 2, 2), 1);
  EXPECT_EQ(V(2, 2, 2), 2);
  EXPECT_EQ(V(3, 2, 2), 3);
}

TEST_F(PotentialsTest, SingleColumnTakesAngleZeroWithALogNote) {
  // One column has no span, so x takes angle 0 (factor 1) and only y varies: on three rows, j=2 is
  // 180 degrees and gives 10.
  Prim(1, 1, 3);
  Prim(2, 2, 2);
  model(1, 3) = "V 10 50 COS 1 COS 1";
  model(2, 3) = "V 7 7 COS 1 COS 1";
  Read();
  EXPECT_EQ(V(1, 1, 1), 50);
  EXPECT_NEAR(V(1, 1, 2), 10, 1e-5);
  EXPECT_EQ(V(1, 1, 3), 50);
  EXPECT_EQ(V(2, 1, 1), 7);
  ASSERT_EQ(port.warnings.size(), 1u);
  EXPECT_EQ(port.warnings[0].substr(0, 2), "_ ");
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(PotentialsTest, FailingRowDoesNotStopTheLaterRows) {
  Prim(1, 2, 2);
  Prim(2, 2, 2);
  std::string longList = "Vtable ";
  // 220 pairs, far more than a 2 x 2 primitive takes.
  for (int k = 0; k < 220; ++k) longList += (k ? "|" : "") + std::to_string(k % 2 + 1) + " 4";
  model(1, 3) = longList;
  model(2, 3) = "V 9 9 COS 1 COS 1";
  try {
    Read();
    ADD_FAILURE() << "the buffer overflow is raised to the caller";
  } catch (const VbError& e) {
    EXPECT_TRUE(IsSubscriptError(e));
  }
  // Row 2 was still read before the subscript error reached the caller.
  EXPECT_EQ(V(2, 1, 1), 9);
}

TEST_F(PotentialsTest, TwoSidedRectangleUsesItsCellCoordinates) {
  // Columns laid from x = 4 down to 0 at unequal steps; rows 0.25 and 0.75,
  // the second sheet restarting at 0.25.
  for (double type : {16.0, 15.0}) {
    // Type 16 gets one sheet of two rows; type 15 gets four rows, their y restarting at 0.25.
    const Long ny = type == 16 ? 2 : 4;
    Prim(1, 3, ny, type);
    const float xs[] = {4, 3, 0};
    for (Long i = 1; i <= 3; ++i)
      for (Long j = 1; j <= ny; ++j) {
        coords(1, i, j, 1) = xs[i - 1];
        coords(1, i, j, 2) = (j - 1) % 2 == 0 ? 0.25f : 0.75f;
      }
    // Header fields 6 and 7 equal the first cell's x and y (4 and 0.25), so no warning is
    // expected.
    cells.set(1, 0, 0, 6, 4);
    cells.set(1, 0, 0, 7, 0.25f);
    model(1, 3) = "V 0 100 SlopeDownUp 1 SlopeDownUp 1";
    Read();
    for (Long j = 1; j <= ny; ++j) {
      EXPECT_NEAR(V(1, 1, j), 100, 1e-4) << type;
      EXPECT_NEAR(V(1, 2, j), 50, 1e-4) << type;  // a quarter of the width: 90 degrees
      EXPECT_NEAR(V(1, 3, j), 100, 1e-4) << type;
    }
  }
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(PotentialsTest, TwoSidedHeaderDifferingFromTheCellsIsReportedOnce) {
  Prim(1, 3, 2, 16);
  for (Long i = 1; i <= 3; ++i)
    for (Long j = 1; j <= 2; ++j) {
      coords(1, i, j, 1) = static_cast<float>(3 - i);
      coords(1, i, j, 2) = static_cast<float>(j);
    }
  // Both header values differ from the first cell's (x 2, y 1), giving one warning each; the
  // middle column, x 1, is half of the width 2, and its potential follows the cell coordinates.
  cells.set(1, 0, 0, 6, 2.5f);
  cells.set(1, 0, 0, 7, 0);
  model(1, 3) = "V 0 100 SlopeDownUp 1 SlopeDownUp 1";
  port.answerRepeatedly(MsgAnswer::Ignore);
  Read();
  EXPECT_EQ(port.warnings, (std::vector<Text>{"faute x10 ", "faute x11 "}));
  EXPECT_NEAR(V(1, 2, 1), 0, 1e-5);  // the middle column, from the cell coordinates
}

}  // namespace
}  // namespace qel
