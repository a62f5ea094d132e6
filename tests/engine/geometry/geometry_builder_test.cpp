/*
 * Tests of the geometry builder driven through BuilderRig: each test gives model lines as text,
 * queues the answers the rig's port returns to message boxes, calls build() and then checks the
 * header, cell, corner and outline tables, the names, the primitive counts and the prompts it
 * recorded. The answers are used in the order queued, so each test's queue matches the boxes its
 * lines raise. A later rebuild(angle) at a rotation step touches only the lines named in the
 * automatic rotation list that build() filled. One test also reads the warnings the port logs
 * instead of asking.
 */
#include "engine/geometry/geometry_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder_rig.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"

namespace qel::test {
namespace {

// Header fields 1 and 2 equal the cell counts 4 and 2, and field 10 is 1, the code the every-type
// table gives a rect.
TEST(GeometryBuilder, OneRectLine) {
  BuilderRig rig({"Panel rect 2 1 cells 4 2"});
  rig.build();
  EXPECT_EQ(4, rig.header(1, 1));
  EXPECT_EQ(2, rig.header(1, 2));
  EXPECT_EQ(1, rig.header(1, 10));
  EXPECT_EQ(1, rig.nPrim);
  EXPECT_EQ(1, rig.nPrimSurf);
  EXPECT_EQ(1, rig.genCount);
  EXPECT_EQ(0, rig.rotPrim);
  // No line is marked A, so entry 0 of the automatic rotation list, its count, stays 0, and so
  // does rotPrim.
  EXPECT_EQ(0, rig.state.autoRotationList(0));
  EXPECT_EQ("Panel", rig.names(1));
  // The cells are numbered, and the unmoved geometry is kept.
  EXPECT_EQ(3, rig.cells(1, 3, 2, cellfield::Column));
  EXPECT_EQ(2, rig.cells(1, 3, 2, cellfield::Row));
  // The line has no placement terms, so field 1 of a cell matches the reference copy.
  EXPECT_EQ(rig.cells(1, 3, 2, 1), rig.state.refGeometry(1, 3, 2, 1));
  EXPECT_EQ(1.0f, rig.state.refGeometry(1, 3, 2, 7));
  EXPECT_TRUE(rig.port.prompts.empty());
}

// The unmoved centre of the one cell is (1, 1, 0); turning it 90 degrees about x sends y = 1 to z
// = 1, giving (1, 0, 1), and T 0 0 5 lifts it to (1, 0, 6).
TEST(GeometryBuilder, ReferenceCopyIsTheUnmovedGeometry) {
  BuilderRig rig({"Panel rectfree 0 2 0 2 cells 1 1 R X 90 T 0 0 5"});
  rig.build();
  ExpectNearPoint({1, 1, 0}, {rig.state.refGeometry(1, 1, 1, 1), rig.state.refGeometry(1, 1, 1, 2),
                              rig.state.refGeometry(1, 1, 1, 3)});
  ExpectNearPoint({1, 0, 6}, rig.centre(1, 1, 1));
}

TEST(GeometryBuilder, UnknownKeywordIsReportedAndTheNextLineBuilt) {
  BuilderRig rig({"Crate box 1 1 1 cells 2 2", "Panel rect 2 1 cells 4 2"});
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.build();
  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ("line 1 (Crate): PB at:BOX this specification is not allowed. See Tavrin ", rig.port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Critical, rig.port.prompts[0].icon);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, rig.port.prompts[1].buttons);
  EXPECT_EQ(kAbortPromptText, rig.port.prompts[1].prompt);  // the question stays as it is
  // The counts read from "cells 2 2" stay, but the type code, the areas and the outline are left
  // at zero.
  EXPECT_EQ(2, rig.header(1, 1));
  EXPECT_EQ(2, rig.header(1, 2));
  EXPECT_EQ(0, rig.header(1, 10));
  EXPECT_EQ(0, rig.cells(1, 1, 1, cellfield::Area));
  EXPECT_EQ(0, rig.outline(1, 0, 0));
  EXPECT_EQ(1, rig.header(2, 10));
  // 2 by 1 over 4 by 2 cells gives cells of 0.5 by 0.5, an area of 0.25.
  EXPECT_EQ(0.25f, rig.cells(2, 4, 2, cellfield::Area));

  BuilderRig aborting({"Crate box 1 1 1 cells 2 2", "Panel rect 2 1 cells 4 2"});
  aborting.port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  EXPECT_THROW(aborting.build(), AbortRequested);
}

// cylfree ends in an error box whose text quotes the line's trailing terms in lower case; its
// counts 3 and 2 are kept while the area and outline stay zero.
TEST(GeometryBuilder, CylFreeIsNotSetUp) {
  BuilderRig rig({"Tube cylfree 0 1 0 2 0.5 cells 3 2 T 1 0 0"});
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  rig.build();
  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ("line 1 (Tube): t 1 0 0 PB at:error not set up ", rig.port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Critical, rig.port.prompts[0].icon);
  EXPECT_EQ(3, rig.header(1, 1));
  EXPECT_EQ(2, rig.header(1, 2));
  EXPECT_EQ(0, rig.cells(1, 2, 2, cellfield::Area));
  EXPECT_EQ(0, rig.outline(1, 0, 0));
}

// A line of only a name, or a name and a keyword, cannot be split into a specification.
TEST(GeometryBuilder, UnsplittableSpecificationBuildsNothing) {
  for (const char* bad : {"Panel", "Panel rect"}) {
    SCOPED_TRACE(bad);
    BuilderRig rig({"Nozzle con 0.5 1 0.25 cells 4 2", bad, "Plate rect 2 1 cells 2 2"});
    rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    rig.build();
    ASSERT_EQ(2u, rig.port.prompts.size());
    EXPECT_EQ("line 2 (Panel): PB at:" + Text(bad) + " this specification is not allowed. See Tavrin ",
              rig.port.prompts[0].prompt);
    // Not a copy of the cone before it.
    EXPECT_EQ(0, rig.header(2, 1));
    EXPECT_EQ(0, rig.header(2, 10));
    EXPECT_TRUE(rig.cellsZero(2));
    EXPECT_EQ(0, rig.outline(2, 0, 0));
    // The cone before keeps type code 4, and the plate after is built: 2 by 1 over 2 by 2 cells
    // gives an area of 0.5.
    EXPECT_EQ(4, rig.header(1, 10));
    EXPECT_EQ(1, rig.header(3, 10));
    EXPECT_EQ(0.5f, rig.cells(3, 2, 2, cellfield::Area));
  }
}

TEST(GeometryBuilder, DivisionByZeroLeavesTheLineAtZero) {
  BuilderRig rig({"Panel rect 2 1 cells 0 2 T 0 0 1", "Plate rect 2 1 cells 2 2", "Flap rect 2 1 cells 3 0"});
  rig.port.answer(MsgAnswer::Ignore);  // silences the box for the rest of the call
  rig.build();
  ASSERT_EQ(1u, rig.port.prompts.size());
  EXPECT_EQ("line 1 (Panel): t 0 0 1 PB at:Division by zero", rig.port.prompts[0].prompt);
  EXPECT_EQ("Error fautea_SpaceApplicationGeometry", rig.port.prompts[0].title);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, rig.port.prompts[0].buttons);
  EXPECT_TRUE(rig.cellsZero(1));
  EXPECT_TRUE(rig.cellsZero(3));
  EXPECT_EQ(0, rig.header(3, 10));
  EXPECT_EQ(0.5f, rig.cells(2, 2, 2, cellfield::Area));
}

// The box of a line that fails names it by its number and primitive: the
// second line here, whichever name its text gives.
TEST(GeometryBuilder, AFailedLineIsNamedByItsNumberAndPrimitive) {
  // The second case has extra spaces and no terms, so the box names the first word and quotes
  // nothing before "PB at:".
  const struct {
    const char* line;
    const char* box;
  } cases[] = {
      {"Flap rect 2 1 cells 3 0 T 0 0 1", "line 2 (Flap): t 0 0 1 PB at:Division by zero"},
      {"  Flap  rect 2 1 cells 3 0", "line 2 (Flap): PB at:Division by zero"},
  };
  for (const auto& c : cases) {
    BuilderRig rig({"Plate rect 2 1 cells 2 2", c.line});
    rig.port.answer(MsgAnswer::Retry);
    rig.build();
    ASSERT_EQ(1u, rig.port.prompts.size()) << c.line;
    EXPECT_EQ(c.box, rig.port.prompts[0].prompt) << c.line;
    EXPECT_EQ("Error fautea_SpaceApplicationGeometry", rig.port.prompts[0].title);
  }
}

TEST(GeometryBuilder, SubscriptErrorGetsItsOwnBoxFirst) {
  BuilderRig rig({"Panel rect 2 1 cells 9 2", "Plate rect 2 1 cells 2 2"}, 6, 8);
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  rig.build();
  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ("line 1 (Panel): error fautea_SpaceApplicationGeometry", rig.port.prompts[0].prompt);
  EXPECT_EQ("line 1 (Panel): PB at:Subscript out of range", rig.port.prompts[1].prompt);
  EXPECT_EQ(1, rig.header(2, 10));
}

TEST(GeometryBuilder, RebuildTouchesOnlyTheListedLines) {
  BuilderRig rig({"L1 rect 1 1 cells 2 2", "L2 rect 1 1 cells 2 2", "L3 rect 1 1 cells 2 2 A R Z",
                  "L4 rect 1 1 cells 2 2", "L5 rect 1 1 cells 2 2 T 1 0 0 A R X", "L6 rect 1 1 cells 2 2"});
  rig.build();
  ASSERT_EQ(2, rig.state.autoRotationList(0));
  EXPECT_EQ(3, rig.state.autoRotationList(1));
  EXPECT_EQ(5, rig.state.autoRotationList(2));
  EXPECT_EQ(5, rig.rotPrim);
  EXPECT_EQ("X", rig.rotAxis);

  // Marks that only a rebuild would overwrite.
  for (Long p = 1; p <= 6; ++p) {
    // A Distance of -1 and an outline value of -1 show which rows the rebuild rewrote: rebuilt
    // cells get 10000 again and rebuilt outlines lose the -1.
    rig.cells.set(p, 1, 1, cellfield::Distance, -1);
    rig.outline(p, 1, 1) = -1;
  }
  rig.rebuild(90);
  for (Long p = 1; p <= 6; ++p) {
    const bool listed = p == 3 || p == 5;
    EXPECT_EQ(listed ? 10000.0f : -1.0f, rig.cells(p, 1, 1, cellfield::Distance)) << p;
    EXPECT_EQ(listed, rig.outline(p, 1, 1) != -1) << p;
  }
  EXPECT_EQ(6, rig.nPrim);
  // Each wing turns about its own axis: line 3 about Z (its normal stays),
  // line 5 about X before its translation.
  ExpectNearPoint({0, 0, 1}, rig.normal(3, 1, 1));
  ExpectNearPoint({0.25, 0.25, 0}, rig.centre(3, 1, 1));  // from (0.25, -0.25)
  ExpectNearPoint({0, -1, 0}, rig.normal(5, 1, 1));
  ExpectNearPoint({1.25, 0, -0.25}, rig.centre(5, 1, 1));
  EXPECT_EQ(5, rig.rotPrim);
  EXPECT_EQ("X", rig.rotAxis);
  EXPECT_TRUE(rig.port.prompts.empty());
}

TEST(GeometryBuilder, LastLineVolumeLayersRaiseThePrimitiveCount) {
  // The tank's two volume layers raise nPrim to 4 while nPrimSurf counts only the two model lines;
  // the last layer is named with suffix __3 and takes the tank's 4 columns.
  BuilderRig rig({"Panel rect 2 1 cells 2 2", "Tank cyl 3 2 3.4 cells 4 2"});
  rig.build();
  EXPECT_EQ(4, rig.nPrim);
  EXPECT_EQ(2, rig.nPrimSurf);
  EXPECT_EQ(3, rig.genCount);
  EXPECT_EQ("Tank__1__3", rig.names(4));
  EXPECT_EQ(4, rig.header(4, 1));
  EXPECT_TRUE(rig.port.prompts.empty());

  // The next run's first line generates one primitive.
  BuilderRig next({"Panel rect 2 1 cells 2 2"});
  next.genCount = 3;
  next.build();
  EXPECT_EQ(1, next.nPrim);
  EXPECT_EQ(1, next.genCount);
}

TEST(GeometryBuilder, OutlinesRefilledFromTheMovedCorners) {
  // rect2sides gives one outline entry per sheet, and R X 90 sets the two sheets in planes y = 0
  // and y = -0.1; the tube's strips run from the first row's corner 1 to the second row's corner
  // 3, at heights 3 to 5 after the lift.
  BuilderRig rig({"Plate rect2sides 0 1 0 1 1 1 0.1 cells 2 4 R X 90", "Tube cyl 1 2 1 cells 16 2 T 0 0 3"}, 16, 8);
  rig.build();
  // One entry per sheet, each flat in its own plane y = 0 or y = -0.1.
  ASSERT_EQ(2, rig.outline(1, 0, 0));
  for (int c = 1; c <= 4; ++c) {
    EXPECT_NEAR(0, rig.outlinePoint(1, 1, c).y, 1e-6);
    EXPECT_NEAR(-0.1, rig.outlinePoint(1, 2, c).y, 1e-6);
  }
  ExpectNearPoint({0, 0, 0}, rig.outlinePoint(1, 1, 1));
  ExpectNearPoint({1, 0, 1}, rig.outlinePoint(1, 1, 3));
  ExpectNearPoint({0, -0.1, 0}, rig.outlinePoint(1, 2, 1));
  // One strip per column over the full height, moved up by 3.
  ASSERT_EQ(16, rig.outline(2, 0, 0));
  for (Long m = 1; m <= 16; ++m) {
    ExpectNearPoint(rig.corner(2, m, 1, 1), rig.outlinePoint(2, m, 1));
    ExpectNearPoint(rig.corner(2, m, 2, 3), rig.outlinePoint(2, m, 3));
    EXPECT_NEAR(3, rig.outlinePoint(2, m, 2).z, 1e-6);
    EXPECT_NEAR(5, rig.outlinePoint(2, m, 4).z, 1e-6);
  }
}

TEST(GeometryBuilder, TurningVolumeLayersAreRebuiltWithTheirLine) {
  // The two volume layers join the rotation list, so its count is 3, and the rebuild turns all
  // three by 90 degrees about z to the same first normal.
  BuilderRig rig({"Tank cyl 3 2 3 cells 4 2 A R Z"});
  rig.build();
  ASSERT_EQ(3, rig.state.autoRotationList(0));  // the line and its two layers
  EXPECT_EQ(3, rig.nPrim);
  rig.rebuild(90);
  EXPECT_TRUE(rig.port.prompts.empty());
  const double h = std::sqrt(0.5);
  for (Long q = 1; q <= 3; ++q) ExpectNearPoint({-h, h, 0}, rig.normal(q, 1, 1));
  EXPECT_EQ(3, rig.nPrim);
}

TEST(GeometryBuilder, MoreThanAHundredLines) {
  std::vector<std::string> specs;
  // Each line is a single cell moved by T i 0 0, so its centre lies at x = i; the model table is
  // resized to hold all 103 rows.
  for (int i = 1; i <= 103; ++i) specs.push_back("P" + std::to_string(i) + " rect 1 1 cells 1 1 T " + std::to_string(i) + " 0 0");
  BuilderRig rig({"x"});
  rig.nPrim = 103;
  rig.model.redim(Bounds{0, 113}, Bounds{1, 11});
  for (int i = 1; i <= 103; ++i) rig.model(i, 2) = specs[i - 1];
  rig.size(5, 8);
  rig.build();
  EXPECT_EQ(103, rig.nPrimSurf);
  for (Long p : {1, 100, 101, 103}) EXPECT_NEAR(p, rig.centre(p, 1, 1).x, 1e-4) << p;
  EXPECT_EQ(100, rig.state.refGeometry.ubound(1));
  EXPECT_EQ(1.0f, rig.state.refGeometry(100, 1, 1, 7));
  // Lines beyond the reference copy are noted in the log, once asked of nobody.
  EXPECT_TRUE(rig.port.prompts.empty());
  ASSERT_EQ(3u, rig.port.warnings.size());
  for (const Text& w : rig.port.warnings) EXPECT_EQ('_', w[0]);
  EXPECT_NE(Text::npos, rig.port.warnings[0].find("primitive 101"));
}

}  // namespace
}  // namespace qel::test
