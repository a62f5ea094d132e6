#include "engine/geometry/spec_parser.h"

#include <gtest/gtest.h>

#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "support/scripted_port.h"

namespace qel::test {
namespace {

// Blank runs folded to one blank, to compare remainders.
Text Folded(Text t) {
  while (t.find("  ") != Text::npos) t = Replace(t, "  ", " ");
  return t;
}

struct ParserRig {
  ScriptedPort port;
  LibraryState lib;
  Env env{port, lib};
  VbArray<Text, 2> model{Bounds{0, 12}, Bounds{1, 11}};
  VbArray<Text, 1> names{Bounds{0, 12}};
  ParsedSpec spec;

  ParserRig() { port.separators = {".", ""}; }
  void parse(Long row, const char* text) {
    model(row, 2) = text;
    ParsePrimSpecification(env, model, row, 2, names, spec);
  }
};

struct ParseCase {
  const char* text;
  const char* name;
  const char* type;
  double sizeX, sizeY, percent, nx, ny;
  const char* rest;
};

TEST(ParsePrimSpecification, NameTypeSizesCountsAndTerms) {
  const ParseCase cases[] = {
      {"MyBeam cyl size 1  3.5    5 cells 32   32  T -2   0  -0.8", "MyBeam", "CYL", 1, 3.5, 5, 32, 32, "t -2 0 -0.8"},
      // The word size is optional, and a word before it is dropped.
      {"MyBeam cyl 1  3.5    5 cells 32   32  T -2   0  -0.8", "MyBeam", "CYL", 1, 3.5, 5, 32, 32, "t -2 0 -0.8"},
      {"MyBeam cyl my comment size 1 3.5 5 cells 32 32 T -2 0 -0.8", "MyBeam", "CYL", 1, 3.5, 5, 32, 32, "t -2 0 -0.8"},
      // Without the word cells the two numbers after the sizes are the counts.
      {"Panel rect 2 1 4 2 R Z 30", "Panel", "RECT", 2, 1, 0, 4, 2, "r z 30"},
      // A rotation right after the sizes: R and X read as the counts 0 and 0.
      {"Panel rect 2 1 R X 90", "Panel", "RECT", 2, 1, 0, 0, 0, "90"},
      // Keywords in any case; the name keeps its case.
      {"Antenna RECT size 2 1 cells 4 2", "Antenna", "RECT", 2, 1, 0, 4, 2, ""},
      {"Antenna Rect size 2 1 cells 4 2", "Antenna", "RECT", 2, 1, 0, 4, 2, ""},
      {"Nozzle CON size 0.5 1 0.25 CELLS 8 3 A R Z", "Nozzle", "CON", 0.5, 1, 0.25, 8, 3, "a r z"},
  };
  for (const auto& c : cases) {
    ParserRig rig;
    rig.parse(1, c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.name, rig.names(1));
    EXPECT_EQ(c.type, rig.spec.primType);
    EXPECT_DOUBLE_EQ(c.sizeX, rig.spec.sizeX);
    EXPECT_DOUBLE_EQ(c.sizeY, rig.spec.sizeY);
    EXPECT_DOUBLE_EQ(c.percent, rig.spec.percent);
    EXPECT_DOUBLE_EQ(c.nx, rig.spec.cellsNx);
    EXPECT_DOUBLE_EQ(c.ny, rig.spec.cellsNy);
    EXPECT_EQ(c.rest, Folded(rig.spec.specRest));
    EXPECT_TRUE(rig.port.prompts.empty());
  }
}

TEST(ParsePrimSpecification, ValuesATypeDoesNotReadCarryOver) {
  ParserRig rig;
  rig.parse(1, "Nozzle con size 0.5 1 0.25 cells 8 3");
  rig.parse(2, "Panel rect size 2 1 cells 4 2");
  EXPECT_DOUBLE_EQ(0.25, rig.spec.percent);  // rect reads no Percent
  EXPECT_DOUBLE_EQ(2, rig.spec.sizeX);

  rig.parse(3, "Free rectfree size 0 3 1 2 cells 3 1");
  EXPECT_DOUBLE_EQ(0, rig.spec.sizeE1);
  EXPECT_DOUBLE_EQ(3, rig.spec.sizeE2);
  EXPECT_DOUBLE_EQ(1, rig.spec.sizeE3);
  EXPECT_DOUBLE_EQ(2, rig.spec.sizeE4);
  EXPECT_DOUBLE_EQ(2, rig.spec.sizeX);  // rectfree reads no SizeX either

  rig.parse(4, "Plate rect2sides size 0 1 0 2 1.5 1.2 0.1 cells 4 6");
  const double extra[] = {1.5, 1.2, 0.1};
  for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(extra[i - 1], rig.spec.sizeExtra(i));
  EXPECT_DOUBLE_EQ(2, rig.spec.sizeE4);
}

TEST(ParsePrimSpecification, SixArcWideFormFillsSizeExtraFromMinusOne) {
  ParserRig rig;
  rig.parse(1, "Grid cylshapeX6b size 1 2 0.5 4 5 6 7 8 9 10 cells 14 3");
  EXPECT_EQ("CYLSHAPEX6B", rig.spec.primType);
  EXPECT_DOUBLE_EQ(1, rig.spec.sizeX);
  EXPECT_DOUBLE_EQ(2, rig.spec.sizeY);
  EXPECT_DOUBLE_EQ(0.5, rig.spec.percent);
  for (int i = -1; i <= 5; ++i) EXPECT_DOUBLE_EQ(i + 5, rig.spec.sizeExtra(i)) << i;
  EXPECT_DOUBLE_EQ(14, rig.spec.cellsNx);
}

TEST(ParsePrimSpecification, MissingValuesReadAsZero) {
  // A size short: the word cells stands in its place and reads as 0.
  ParserRig rig;
  rig.parse(1, "Nozzle con size 0.5 1 cells 8 3");
  EXPECT_DOUBLE_EQ(1, rig.spec.sizeY);
  EXPECT_DOUBLE_EQ(0, rig.spec.percent);
  EXPECT_DOUBLE_EQ(8, rig.spec.cellsNx);
  EXPECT_DOUBLE_EQ(3, rig.spec.cellsNy);
  EXPECT_TRUE(rig.port.prompts.empty());

  // Nothing left for the sizes nor the counts: both reads report the line.
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore).answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.parse(2, "Nozzle con 0.5");
  EXPECT_DOUBLE_EQ(0.5, rig.spec.sizeX);
  EXPECT_DOUBLE_EQ(0, rig.spec.sizeY);
  EXPECT_DOUBLE_EQ(0, rig.spec.cellsNx);
  ASSERT_EQ(4u, rig.port.prompts.size());
  EXPECT_EQ("Input data in Excel sheet not correct: line ==>0.5<== !   Please read user manual   ",
            rig.port.prompts[0].prompt);
}

TEST(ParsePrimSpecification, UnsplittableSpecificationRaisesInvalidArgument) {
  ParserRig rig;
  rig.parse(1, "Nozzle con size 0.5 1 0.25 cells 8 3");
  for (const char* text : {"Panel", "Panel rect", "  Panel  "}) {
    rig.model(2, 2) = text;
    try {
      ParsePrimSpecification(rig.env, rig.model, 2, 2, rig.names, rig.spec);
      ADD_FAILURE() << text;
    } catch (const VbError& e) {
      EXPECT_EQ(err::InvalidProcedureCall, e.number()) << text;
    }
    EXPECT_EQ("CON", rig.spec.primType) << text;
  }
  EXPECT_EQ("Panel", rig.names(2));  // cut before the type failed
  EXPECT_THROW(GetPrimTypeKeyword(rig.model, 2, 2), VbError);
}

TEST(GetPrimTypeKeyword, TrimmedUpperCaseKeyword) {
  ParserRig rig;
  rig.model(3, 2) = "  Wing   rectFree  size 0 1 0 1 cells 2 2";
  EXPECT_EQ("RECTFREE", GetPrimTypeKeyword(rig.model, 3, 2));
  EXPECT_EQ("", rig.names(3));  // stores nothing
}

}  // namespace
}  // namespace qel::test
