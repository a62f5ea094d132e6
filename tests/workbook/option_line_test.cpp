// The option line: keywords at the start of words, their numbers, the run
// options and the physical constants.
#include "workbook/option_line.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "support/scripted_port.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::ScriptedPort;

struct Expect {
  const char* line;
  double rotStart = 0, rotEnd = 360, rotStep = 10;
  double twall = 300;
  double notHidden = 0, logScale = 0, recto = 0, spectrum = -1, silent = 0, momentWC = 0;
  std::vector<float> table = {};
  std::array<double, 3> t = {0, 0, 0};
  bool precise = false;
};

TEST(ReadOptionLine, SetsTheRunOptionsOfEachKeyword) {
  const Expect cases[] = {
      {.line = ""},
      {.line = "Rotation 0 180 5", .rotEnd = 180, .rotStep = 5},
      {.line = "Rotation", .rotEnd = 0, .rotStep = 0},
      {.line = "Rotation -1 359 10"},
      {.line = "rotation 0 90 10", .rotEnd = 90},
      {.line = "Twall", .twall = 1},
      {.line = "Twall 350 Rotation 0 90 10", .rotEnd = 90, .twall = 350},
      {.line = "NotHidden 2", .notHidden = 2},
      {.line = "NotHidden 0"},
      {.line = "NotHidden", .notHidden = 1},
      {.line = "Log 2 Recto 1", .logScale = 2, .recto = 1},
      {.line = "Spectrum 0", .spectrum = 0},
      {.line = "Spectrum 0 Silent", .spectrum = 0, .silent = 1},
      {.line = "Table 5 7 9 Silent 1", .silent = 1, .table = {5, 7, 9}},
      {.line = "Table 4 0 8", .table = {4}},
      {.line = "T 1 2 3", .t = {1, 2, 3}},
      {.line = "T 5", .t = {5, 0, 0}},
      {.line = "Silent\xA0"
               "1 T",
       .silent = 1},
      {.line = "Haccuracy", .precise = true},
      {.line = "Haccuracy 2"},
      // Keywords count only at the start of a word: "Rotation" holds no
      // "Ta", "MomentWC" no "Tw", and "Silent 1" no word "T".
      {.line = "Rotation 10 350 20", .rotStart = 10, .rotEnd = 350, .rotStep = 20},
      {.line = "MomentWC 1", .momentWC = 1},
      {.line = "Silent 1", .silent = 1},
      {.line = "Test 4"},
  };
  for (const Expect& e : cases) {
    ScriptedPort port;
    port.separators = {".", ","};
    LibraryState library;
    Env env{port, library};
    RunOptions o;
    VbArray<Variant, 1> values(Bounds(0, 3));
    values(1) = 9.0;  // a stale value from an earlier read
    Text lineText;
    ASSERT_TRUE(ReadOptionLine(env, e.line, o, values, lineText, "case.xlsx\\Case")) << e.line;
    EXPECT_EQ(lineText, Trim(Replace(e.line, "\xA0", " ")));
    EXPECT_EQ(o.AutoRotStart, e.rotStart) << e.line;
    EXPECT_EQ(o.AutoRotEnd, e.rotEnd) << e.line;
    EXPECT_EQ(o.AutoRotStep, e.rotStep) << e.line;
    EXPECT_EQ(o.Twall, e.twall) << e.line;
    EXPECT_EQ(o.NotHidden, e.notHidden) << e.line;
    EXPECT_EQ(o.LogScale, e.logScale) << e.line;
    EXPECT_EQ(o.Recto, e.recto) << e.line;
    EXPECT_EQ(o.Spectrum, e.spectrum) << e.line;
    EXPECT_EQ(o.Silent, e.silent) << e.line;
    EXPECT_EQ(o.MomentWC, e.momentWC) << e.line;
    ASSERT_EQ(o.TableList(0), static_cast<float>(e.table.size())) << e.line;
    for (std::size_t i = 0; i < e.table.size(); ++i) EXPECT_EQ(o.TableList(static_cast<int>(i) + 1), e.table[i]);
    EXPECT_EQ(values(0).toDouble(), 2);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(values(i).toDouble(), e.t[i - 1]) << e.line << " T(" << i << ")";
    EXPECT_EQ(o.Physics.elemCharge, e.precise ? 1.60218e-19 : 1.6e-19) << e.line;
    EXPECT_EQ(o.Physics.avogadro, e.precise ? 6.02214e+23 : 6.023e+23) << e.line;
    EXPECT_EQ(o.Physics.boltzmann, 1.3806504999999999e-23);
  }
}

TEST(ReadOptionLine, ATableListStopsAtAHundredNumbers) {
  ScriptedPort port;
  LibraryState library;
  Env env{port, library};
  Text line = "Table";
  for (int i = 1; i <= 120; ++i) line += " " + std::to_string(i);
  RunOptions o;
  VbArray<Variant, 1> values(Bounds(0, 3));
  Text lineText;
  ASSERT_TRUE(ReadOptionLine(env, line, o, values, lineText, "case.xlsx\\Case"));
  EXPECT_EQ(o.TableList(0), 100);
  EXPECT_EQ(o.TableList(100), 100);
}

TEST(ReadOptionLine, ASpectrumOnlyRunIsConfirmedAndItsCancelStopsTheRun) {
  for (MsgAnswer answer : {MsgAnswer::OK, MsgAnswer::Cancel}) {
    ScriptedPort port;
    LibraryState library;
    Env env{port, library};
    port.answer(answer);
    RunOptions o;
    VbArray<Variant, 1> values(Bounds(0, 3));
    Text lineText;
    EXPECT_EQ(ReadOptionLine(env, "Spectrum", o, values, lineText, "case.xlsx\\Case"), answer == MsgAnswer::OK);
    ASSERT_EQ(port.prompts.size(), 1u);
    EXPECT_EQ(port.prompts[0].prompt, "Warning for special case:  Spectrum computations only Do you want to continue?");
    EXPECT_EQ(port.prompts[0].title, "Warning for special case");
    EXPECT_EQ(port.prompts[0].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(o.Spectrum, 1);
  }
}

// Values that would change the options without a word are told in one box
// naming the workbook; the options are read as before.
TEST(ReadOptionLine, NonNumbersAndErrorValuesAreToldOnce) {
  struct Case {
    const char* line;
    const char* message;  // after "The option line of "case.xlsx\Case" "
    double twall = 300, rotStart = 0;
  };
  const Case cases[] = {
      {"Twall nan", "gives Twall \"nan\", which is not a number: it reads as 0", 1},
      {"Rotation NaN 360 10 Twall -inf", "gives Rotation \"NaN\", Twall \"-inf\", which are not numbers: they read as 0",
       1},
      {"T 1 Infinity 2", "gives T \"Infinity\", which is not a number: it reads as 0"},
      {"Table 5 nan 7", "gives Table \"nan\", which is not a number: it reads as 0"},
      {"#REF!", "holds the error value #REF!: every option keeps its default"},
      {"#DIV/0!", "holds the error value #DIV/0!: every option keeps its default"},
      // Words the keywords do not read, and other words, stay unremarked.
      {"Rotation 0 360 10 nan", nullptr},
      {"Twall 350 Silent 1", nullptr, 350},
      {"Twall abc", nullptr, 1},
      {"Rotation 5 360 10 nanometre", nullptr, 300, 5},
  };
  for (const Case& c : cases) {
    ScriptedPort port;
    LibraryState library;
    Env env{port, library};
    if (c.message != nullptr) port.answer(MsgAnswer::OK);
    RunOptions o;
    VbArray<Variant, 1> values(Bounds(0, 3));
    Text lineText;
    ASSERT_TRUE(ReadOptionLine(env, c.line, o, values, lineText, "case.xlsx\\Case")) << c.line;
    EXPECT_EQ(lineText, c.line);
    EXPECT_EQ(o.Twall, c.twall) << c.line;
    EXPECT_EQ(o.AutoRotStart, c.rotStart) << c.line;
    if (c.message == nullptr) {
      EXPECT_TRUE(port.prompts.empty()) << c.line;
      continue;
    }
    ASSERT_EQ(port.prompts.size(), 1u) << c.line;
    EXPECT_EQ(port.prompts[0].prompt, Text("The option line of \"case.xlsx\\Case\" ") + c.message);
    EXPECT_EQ(port.prompts[0].title, "Option line");
    EXPECT_EQ(port.prompts[0].icon, MsgIcon::Exclamation);
  }
}

// A whole read names the workbook and the sheet of the option line.
TEST(ReadOptionLine, AReadNamesTheWorkbookAndSheet) {
  test::TempFolder dir;
  const auto file = dir / "case.xlsx";
  test::WriteXlsx(file, {test::CaseSheet(2, "Rotation 0 180 5 Twall nan")});
  test::LinkFixture f(file.string());
  f.port.answer(MsgAnswer::OK);
  CommExcel(f.cx);
  ASSERT_EQ(f.driver.calls, 1);
  ASSERT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.port.prompts[0].prompt,
            "The option line of \"case.xlsx\\Case\" gives Twall \"nan\", which is not a number: it reads as 0");
  EXPECT_EQ(f.driver.last.OptionLineText, "Rotation 0 180 5 Twall nan");
  EXPECT_EQ(f.out.options.Twall, 1);
}

}  // namespace
}  // namespace qel
