/*
 * Checks how the placement terms that follow a primitive line move its cells: R rotations, T
 * translations, and A or Automatic rotation markings. Each test builds lines through BuilderRig
 * and reads back centres, normals, corners and outline points, plus the prompts and warnings
 * recorded by the scripted port. Terms apply in the order written, so rotating and then
 * translating lands elsewhere than the reverse. The marking tests read the automatic-rotation list
 * and the rig's rotPrim, rotAxis and autoRotSwitch. InsertRig then replays the step-rotation
 * insertion that a rebuild performs, which needs the switch and axis left by an earlier build().
 */
#include "engine/geometry/placement_terms.h"

#include <gtest/gtest.h>

#include "builder_rig.h"
#include "numerics/vb_text.h"

namespace qel::test {
namespace {

// One cell (1 x 1 rectfree) centred at (x, y, 0), followed by terms.
Text CellAt(double x, double y, const char* terms) {
  // std::to_string writes six decimals, so CellAt(1, 0, "R Y 90") yields "C rectfree 0.500000
  // 1.500000 -0.500000 0.500000 cells 1 1 R Y 90"; the decimal points are what the locale test
  // later replaces.
  return "C rectfree " + std::to_string(x - 0.5) + " " + std::to_string(x + 0.5) + " " + std::to_string(y - 0.5) +
         " " + std::to_string(y + 0.5) + " cells 1 1 " + terms;
}

// One cell centred at (x, y), the terms that follow it, and the centre and normal expected for
// cell (1, 1) once the build is done.
struct TermsCase {
  double x, y;
  const char* terms;
  Point3 centre, normal;
};

// Worked case: with the cell at (1, 0, 0), "R Z 90" gives (0, 1, 0) and "T 1 0 0" then gives (1,
// 1, 0), while translating first gives (2, 0, 0), which turns to (0, 2, 0). Normals turn with
// rotations and ignore translations.
TEST(PlacementTerms, RotationsAndTranslationsInTheirOrder) {
  const TermsCase cases[] = {
      {0, 1, "R X 90", {0, 0, 1}, {0, -1, 0}},
      {0, 1, "RX90", {0, 0, 1}, {0, -1, 0}},  // blanks are optional
      {1, 0, "R Z 90 T 1 0 0", {1, 1, 0}, {0, 0, 1}},
      {1, 0, "T 1 0 0 R Z 90", {0, 2, 0}, {0, 0, 1}},
      {1, 0, "R Y 90", {0, 0, -1}, {1, 0, 0}},
      {1, 0, "T 0.5 -2 3", {1.5, -2, 3}, {0, 0, 1}},  // normals stay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terms);
    const Text spec = CellAt(c.x, c.y, c.terms);
    BuilderRig rig({spec.c_str()});
    rig.build();
    ExpectNearPoint(c.centre, rig.centre(1, 1, 1), "centre");
    ExpectNearPoint(c.normal, rig.normal(1, 1, 1), "normal");
    // Valid terms raise no box, and a scripted answer that was never consumed would show up as a
    // prompt here.
    EXPECT_TRUE(rig.port.prompts.empty());
  }
}

TEST(PlacementTerms, CornersAndOutlineFollowTheCell) {
  // Two cells on a 2 x 1 sheet; column 1 lies at the high-x end, so its centre is at x 0.5 before
  // the turn, and T adds 5 to z after it.
  BuilderRig rig({"Panel rect 2 1 cells 2 1 R X 90 T 0 0 5"});
  rig.build();
  // Sheet x in -1..1, y in -0.5..0.5 turned about X: y becomes z.
  ExpectNearPoint({-1, 0, 4.5}, rig.outlinePoint(1, 1, 1));
  ExpectNearPoint({1, 0, 4.5}, rig.outlinePoint(1, 1, 2));
  ExpectNearPoint({1, 0, 5.5}, rig.outlinePoint(1, 1, 3));
  ExpectNearPoint({-1, 0, 5.5}, rig.outlinePoint(1, 1, 4));
  // Corner 2 of the first cell sits exactly on outline point 2, the sheet's (x2, y1) corner.
  ExpectNearPoint({1, 0, 4.5}, rig.corner(1, 1, 1, 2));
  ExpectNearPoint({0.5, 0, 5}, rig.centre(1, 1, 1));
}

TEST(PlacementTerms, UnknownAxisTurnsAboutY) {
  // W is no axis letter; the first answer dismisses the Critical information box, and Retry on the
  // second box still lets the build go on to turn the cell about Y.
  BuilderRig rig({CellAt(1, 0, "R W 30").c_str()});
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  rig.build();
  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ("Information missing", rig.port.prompts[0].title);
  EXPECT_EQ(MsgIcon::Critical, rig.port.prompts[0].icon);
  EXPECT_EQ("line 1 (C): r w 30 PB at:Error Rotation with no correct axis name in imput data : r w 30 axe Y taken by "
            "default",
            rig.port.prompts[0].prompt);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, rig.port.prompts[1].buttons);
  // Turning (1, 0, 0) about Y by t gives (cos t, 0, -sin t); at 30 degrees that is about (0.866,
  // 0, -0.5).
  const double t = 30 * 3.141592653589793 / 180;
  ExpectNearPoint({std::cos(t), 0, -std::sin(t)}, rig.centre(1, 1, 1));
}

TEST(PlacementTerms, UnknownLetterIsReportedAndTheRestApplied) {
  // With Ignore, the stray Q is reported once and the T after it still lifts the cell to z 1; with
  // Abort, build() throws AbortRequested.
  BuilderRig rig({CellAt(0, 0, "Q T 0 0 1").c_str()});
  rig.port.answer(MsgAnswer::Ignore);
  rig.build();
  ASSERT_EQ(1u, rig.port.prompts.size());
  EXPECT_EQ("line 1 (C): q t 0 0 1 PB at:Q this specification of rotation translation is not allowed here. See Tavrin ",
            rig.port.prompts[0].prompt);
  ExpectNearPoint({0, 0, 1}, rig.centre(1, 1, 1));

  BuilderRig aborting({CellAt(0, 0, "Q T 0 0 1").c_str()});
  aborting.port.answer(MsgAnswer::Abort);
  EXPECT_THROW(aborting.build(), AbortRequested);
}

// The terms of the second line, the axis and automatic-rotation switch expected after the build,
// and the keyword form recorded for the marking.
struct MarkCase {
  const char* terms;
  const char* axis;
  Long rotSwitch;
  const char* form;
};

TEST(PlacementTerms, MarkingListsThePrimitiveOnce) {
  const MarkCase cases[] = {
      {"A R Y", "Y", 0, "A"},
      {"A Y", "Y", 0, "A"},  // the full build takes the axis without its R
      {"AutomaticRotation R Z T 0 0 1", "Z", 7, "AutomaticRotation"},
      {"T 0 0 1 Automatic R X", "X", 0, "Automatic"},
      {"A R Y A R Y", "Y", 0, "A"},  // marked twice, listed once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terms);
    BuilderRig rig({"First rect 1 1 cells 1 1", CellAt(0, 0, c.terms).c_str()});
    rig.build();
    // Entry 0 of the list counts the marked primitives and entry 1 names primitive 2, even when
    // the line marks it twice.
    EXPECT_EQ(1, rig.state.autoRotationList(0));
    EXPECT_EQ(2, rig.state.autoRotationList(1));
    EXPECT_EQ(2, rig.rotPrim);
    EXPECT_EQ(c.axis, rig.rotAxis);
    EXPECT_EQ(c.rotSwitch, rig.autoRotSwitch);
    EXPECT_EQ(c.form, rig.state.autoRotKeywordForm);
    EXPECT_EQ(c.form, rig.state.markedRotations(1).keywordForm);
  }
}

// The step rotation put into one primitive's terms, as a rebuild does.
struct InsertRig : BuilderRig {
  using BuilderRig::BuilderRig;
  // Uses the rotAxis and autoRotSwitch left by the last build(), so build() must run first;
  // "prefix" heads any message the insertion reports, and the terms come back rewritten.
  Text insert(Long q, Text terms, double angle) {
    BuilderCall call{env, state, cells, corners, true, angle, rotAxis, autoRotSwitch};
    InsertStepRotation(call, q, terms, "prefix");
    return terms;
  }
};

TEST(PlacementTerms, StepRotationGoesFirstOrInPlaceOfTheMarking) {
  InsertRig rig({CellAt(0, 0, "T 1 0 0 A R Y").c_str(), CellAt(0, 0, "AutomaticRotation R Z T 0 0 1").c_str()});
  rig.build();
  // Line 1 ended with its marking: the step rotation goes in front.
  EXPECT_EQ("R Y 12.5 t 1 0 0 a r y", rig.insert(1, "t 1 0 0 a r y", 12.5));
  // Line 2's marking was followed by a term: replaced in place.
  EXPECT_EQ("    R Z 10.      t 0 0 1", rig.insert(2, "automaticrotation r z t 0 0 1", 10));
  EXPECT_TRUE(rig.port.prompts.empty());
}

TEST(PlacementTerms, RebuildTurnsInPlaceOfAMarkingThatStartsTheTerms) {
  // The insertion leaves blanks in front of the step rotation: they are no term.
  BuilderRig rig({CellAt(1, 0, "AutomaticRotation R Z T 0 0 1").c_str()});
  // After the first build the switch is nonzero and the cell sits at (1, 0, 1). A rebuild by 90
  // degrees turns about Z in place of the marking, before the T: (1, 0, 0) becomes (0, 1, 0), and
  // the T lifts it to (0, 1, 1).
  rig.build();
  ASSERT_EQ(7, rig.autoRotSwitch);
  ExpectNearPoint({1, 0, 1}, rig.centre(1, 1, 1));
  rig.rebuild(90);
  EXPECT_TRUE(rig.port.prompts.empty());
  ExpectNearPoint({0, 1, 1}, rig.centre(1, 1, 1));
  ExpectNearPoint({0, 0, 1}, rig.normal(1, 1, 1));
}

// Each case pairs a decimal mark with a grouping mark, and the step angle must be written so that
// the rebuild reads 7.5 back.
TEST(PlacementTerms, StepAngleReadsBackUnderEveryLocale) {
  struct Case {
    LocaleSeparators separators;
    const char* inserted;
  } cases[] = {
      {{",", Text(1, kNbsp)}, "R Z 7.5 a r z"},
      {{".", ","}, "R Z 7.5 a r z"},
      // A point groups thousands here and would be dropped: 7.5 would turn by 75 degrees.
      {{",", "."}, "R Z 7,5 a r z"},
  };
  for (const auto& c : cases) {
    // The line itself is typed with the locale's decimal mark.
    const Text line = Replace(CellAt(1, 0, "A R Z"), ".", c.separators.decimal);
    InsertRig rig({line.c_str()});
    rig.port.separators = c.separators;
    rig.build();
    EXPECT_EQ(c.inserted, rig.insert(1, "a r z", 7.5));
    rig.rebuild(7.5);
    const double t = 7.5 * 3.141592653589793 / 180;
    ExpectNearPoint({std::cos(t), std::sin(t), 0}, rig.centre(1, 1, 1));
    EXPECT_TRUE(rig.port.prompts.empty());
  }
}

// A marking followed by a lone Q leaves the switch at 1 and the terms unchanged. "5 5" after the
// marking gets an in-place replacement; the insertion adds three boxes to the two from the build,
// and the first of them reports the marking as not compliant.
TEST(PlacementTerms, InPlaceMarkingNotFollowedByATermIsReported) {
  InsertRig rig({CellAt(0, 0, "A R Z Q").c_str()});
  rig.port.answer(MsgAnswer::Ignore);  // the letter Q in the full build
  rig.build();
  EXPECT_EQ(1, rig.autoRotSwitch);  // one character follows: nothing inserted
  EXPECT_EQ("a r z q", rig.insert(1, "a r z q", 10));

  InsertRig two({CellAt(0, 0, "A R Z 5 5").c_str()});
  two.port.answer(MsgAnswer::Ignore).answer(MsgAnswer::Ignore);  // the two stray digits
  two.build();
  two.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore).answer(MsgAnswer::Ignore);
  EXPECT_EQ("    R Z 10.      5 5", two.insert(1, "a r z 5 5", 10));
  ASSERT_EQ(5u, two.port.prompts.size());
  EXPECT_EQ("prefix PB at:Automatic rotation specification not compliant , see user manual... Primitive a r z 5 5",
            two.port.prompts[2].prompt);
  EXPECT_EQ("Automatic rotation specification not compliant ", two.port.warnings.back());
}

// A long line of terms places the primitive exactly as the short line it
// amounts to: the pairs of translations cancel exactly, whatever separators
// they are written with.
TEST(PlacementTerms, LongLineEqualsTheShortOne) {
  // Cells 2 2 on a 1 x 1 sheet give dx 0.5, so column 1 is centred at x 0.25 and the leading T
  // moves it to 1.25, which the final check confirms.
  const Text head = "Arm rect 1 1 cells 2 2 T 1 0.5 0";
  Text pairs;
  while (pairs.size() < 256 * 1024) pairs += " T 1 0.5 -2 T -1 -0.5 2 T 2;0.25;1 t -2\xA0-0.25 -1 T 4, 0, 0 T -4 0 0";
  const Text shortLine = head + " R X 90";
  const Text longLine = head + pairs + " R X 90";
  BuilderRig one({shortLine.c_str()}), other({longLine.c_str()});
  one.build();
  other.build();
  EXPECT_TRUE(one.port.prompts.empty());
  EXPECT_TRUE(other.port.prompts.empty());
  // ASSERT_EQ on the stored floats demands identical bits, not nearness, across index 0 and every
  // field up to 120.
  for (Long j = 0; j <= 2; ++j)
    for (Long k = 0; k <= 2; ++k)
      for (int f = 0; f <= 120; ++f) {
        ASSERT_EQ(one.cells(1, j, k, f), other.cells(1, j, k, f)) << j << " " << k << " " << f;
        ASSERT_EQ(one.corners(1, j, k, f), other.corners(1, j, k, f)) << j << " " << k << " " << f;
      }
  for (Long m = 0; m <= 2; ++m)
    for (int f = 0; f <= 12; ++f) ASSERT_EQ(one.outline(1, m, f), other.outline(1, m, f)) << m << " " << f;
  EXPECT_FLOAT_EQ(1.25f, one.cells(1, 1, 1, cellfield::CentreX));
}

TEST(PlacementTerms, MarkingsBeyondTheListAreReportedNotWritten) {
  BuilderRig rig({CellAt(0, 0, "A R Z").c_str(), CellAt(0, 0, "A R Z").c_str()});
  rig.port.answer(MsgAnswer::Ignore);
  rig.state.autoRotationList(0) = 99;
  rig.rotPrim = 0;
  // With the count preset to 99, the first marking becomes entry 100 and the second is refused:
  // one box, one warning, and entry 101 is never written, while rotPrim still ends at 2.
  aSpaceApplicationGeometry(rig.env, rig.state, rig.model, rig.tables, rig.nPrim, rig.rotation);
  EXPECT_EQ(100, rig.state.autoRotationList(0));
  EXPECT_EQ(1, rig.state.autoRotationList(100));
  ASSERT_EQ(1u, rig.port.prompts.size());
  ASSERT_EQ(1u, rig.port.warnings.size());
  EXPECT_EQ(0u, rig.port.warnings[0].find("a r z PB at:more than 100 primitives marked"));
  EXPECT_EQ(2, rig.rotPrim);
}

}  // namespace
}  // namespace qel::test
