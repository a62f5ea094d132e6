// The workbook's defined names in the formulas saved without a result:
// each use written out before the formula is checked, so that a name for a
// cell, a range or a constant calculates, the cells it stands for are asked
// for, and a name the calculation cannot take leaves the formulas using it
// uncalculated with a warning naming the name and the first such cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/formula_calculation.h"
#include "calc/result_reading.h"
#include "calc/defined_names.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {

using calc_contract::CalcDefinedName;
using calc_contract::CalcRequest;
using calc_contract::CalcResultKind;
using calc_contract::CalcValueCell;
using calc_contract::CalcValueKind;
using calc_contract::kCalcWorkbookScope;

namespace {

using calc_contract::CalcDefinedName;
using calc_contract::CalcRequest;
using calc_contract::CalcResult;
using calc_contract::CalcResultKind;
using calc_contract::CalcValueCell;
using calc_contract::CalcValueKind;
using calc_contract::kCalcWorkbookScope;

// Sheets S and T; S!A1:A3 = 5, 7, 9, S!D20 = 0.5, T!A1 = 100.
std::vector<CalcValueCell> Cells() {
  auto number = [](std::uint32_t sheet, std::int32_t row, std::int32_t column, double v) {
    return CalcValueCell{sheet, row, column, CalcValueKind::Number, v, {}};
  };
  return {number(0, 1, 1, 5), number(0, 2, 1, 7), number(0, 3, 1, 9), number(0, 20, 4, 0.5), number(1, 1, 1, 100)};
}

CalcDefinedName Name(const std::string& name, const std::string& formula, std::uint32_t scope = kCalcWorkbookScope,
                     std::uint32_t sheet = 0, std::int32_t row = 1, std::int32_t column = 1) {
  return {name, scope, sheet, row, column, formula};
}

std::vector<CalcDefinedName> Names() {
  return {
      Name("Rate", "S!$D$20"),  // spelled like a function
      Name("Col", "S!$A$1:$A$3"),
      Name("Two", "2"),
      Name("Twice", "Rate*Two"),
      Name("Txt", "\"ab\""),
      Name("Local", "S!$A$2", 0),
      Name("Local", "T!$A$1", 1),
      Name("Whole", "S!$A:$A"),
      // The cell left of the one that uses it.
      Name("Left", "A1", kCalcWorkbookScope, 0, 1, 2),
      Name("Uni", "S!$A$1,S!$A$2"),
      Name("Circ", "Circ+1"),
      Name("Ping", "Pong*2"),
      Name("Pong", "Ping+1"),
      Name("Gone", "#REF!"),
      Name("Odd", "1+(("),
      // No formulas, with a quote or a lone "$".
      Name("Quote", "1'"),
      Name("Dollar", "S!$A$1+$"),
      Name("_xlnm.Print_Titles", "S!$1:$1,S!$A:$A"),  // used by no formula: said nowhere
  };
}

std::string AllWarnings(const calc_contract::CalcResponse& a) {
  std::string all;
  for (const std::string& w : a.warnings) all += w + "\n";
  return all;
}

TEST(DefinedNames, CalculateAsTheSheetGivesThem) {
  struct Case {
    std::uint32_t sheet;
    std::int32_t row, column;
    const char* formula;
    const char* reads;
  };
  const Case cases[] = {
      {0, 1, 5, "Rate*2", "1"},
      {0, 2, 5, "rate*4", "2"},  // letter case aside
      {0, 3, 5, "SUM(Col)", "21"},
      {0, 4, 5, "Two+1", "3"},
      {0, 5, 5, "Twice", "1"},
      {0, 6, 5, "LEN(Txt)", "2"},
      {0, 7, 5, "Local*2", "14"},  // the sheet's own before the workbook's
      {1, 1, 5, "Local*2", "200"},
      {1, 2, 5, "Rate+Local", "100.5"},
      {1, 3, 5, "S!Local+'t'!Local", "107"},  // a sheet's own, named with its sheet
      {0, 8, 5, "SUM(Whole)", "21"},
      {0, 3, 2, "Left+1", "10"},  // from B3: A3
      {0, 9, 5, "SUM(Col)+Rate", "21.5"},
      {1, 4, 5, "Twice+Two", "3"},
  };
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.names = Names();
  for (const Case& c : cases) q.pending.push_back({c.sheet, c.row, c.column, c.formula});
  const calc_contract::CalcResponse a = Calculate(q, Cells());
  for (std::size_t k = 0; k < q.pending.size(); ++k) EXPECT_EQ(Read(a.results[k]), cases[k].reads) << cases[k].formula;
  EXPECT_EQ(AllWarnings(a), "");
}

TEST(DefinedNames, CellsTheyStandForAreAskedFor) {
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.names = Names();
  q.pending = {{0, 1, 26, "Rate*2"}, {1, 1, 26, "Local"}};
  Calculation calculation(q);
  const calc_contract::CalcReach reach = calculation.reach();
  EXPECT_FALSE(reach.everyCell);
  const std::vector<calc_contract::CellRange> expected = {{0, 0, 20, 20, 4, 4}, {1, 1, 1, 1, 1, 1}};
  EXPECT_EQ(reach.rectangles, expected);
}

TEST(DefinedNames, OneTheCalculationCannotTakeIsNamedWithItsFirstCell) {
  struct Case {
    const char* formula;
    const char* warning;  // a piece of the one warning
  };
  const Case cases[] = {
      {"SUM(Uni)", "stands for several ranges at once (the name Uni, cell B1 of sheet S)"},
      {"Circ", "refers to itself (the name Circ, cell B1 of sheet S)"},
      {"Ping", "refers to itself (the name Ping, cell B1 of sheet S)"},
      {"Gone*2", "stands for a deleted cell (#REF!) (the name Gone, cell B1 of sheet S)"},
      {"Odd", "stands for what the calculation cannot read (the name Odd, cell B1 of sheet S)"},
      {"Quote+1", "stands for what the calculation cannot read (the name Quote, cell B1 of sheet S)"},
      {"Dollar", "stands for what the calculation cannot read (the name Dollar, cell B1 of sheet S)"},
      // A range as the whole value: a spreadsheet takes one of its cells by
      // the formula's place, or spills it.
      {"Col", "whose whole value is a range of several cells, which the calculation cannot evaluate (cell B1"},
      {"(Whole)", "whose whole value is a range of several cells, which the calculation cannot evaluate (cell B1"},
      // In arithmetic: a spreadsheet takes the cell of the formula's row.
      {"Col*2", "taking a range of several cells where one value is wanted (in arithmetic, a comparison, a join or "
                "a function that takes one value), which the calculation cannot evaluate (cell B1"},
  };
  for (const Case& c : cases) {
    CalcRequest q;
    q.columns = 1024;
    q.sheetNames = {"S", "T"};
    q.names = Names();
    q.pending = {{0, 1, 2, c.formula}, {0, 2, 2, "Rate*2"}};
    const calc_contract::CalcResponse a = Calculate(q, Cells());
    EXPECT_EQ(a.results[0].kind, CalcResultKind::NotCalculated) << c.formula;
    EXPECT_EQ(Read(a.results[1]), "1") << c.formula;
    ASSERT_EQ(a.warnings.size(), 1u) << c.formula << "\n" << AllWarnings(a);
    EXPECT_NE(a.warnings[0].find(c.warning), std::string::npos) << a.warnings[0];
    EXPECT_NE(a.warnings[0].find("is not calculated and reads #VALUE!"), std::string::npos) << a.warnings[0];
  }
}

TEST(DefinedNames, OneNotDefinedReadsNameErrorWithAWarning) {
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.pending = {{0, 1, 2, "Nowhere*2"}, {0, 2, 2, "A1+Nowhere"}};
  const calc_contract::CalcResponse a = Calculate(q, Cells());
  EXPECT_EQ(Read(a.results[0]), "#NAME?");
  EXPECT_EQ(Read(a.results[1]), "#NAME?");
  EXPECT_EQ(AllWarnings(a),
            "its 2 formulas saved without a result read #NAME?, the error of a name the calculation does not know "
            "(the first cell B1 of sheet S)\n");
}

// Names within names, each twice the one before: written out, the formula
// goes beyond what a formula may hold long before the depth bound.
TEST(DefinedNames, WrittenOutBeyondTheBoundsIsRefused) {
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.names.push_back(Name("Twin_0", "S!$A$1"));
  for (int k = 1; k <= 14; ++k) {
    const std::string before = "Twin_" + std::to_string(k - 1);
    q.names.push_back(Name("Twin_" + std::to_string(k), before + "+" + before));
  }
  // A chain one deeper than the bound, each name the next.
  q.names.push_back(Name("Deep_0", "1"));
  for (int k = 1; k <= 17; ++k)
    q.names.push_back(Name("Deep_" + std::to_string(k), "Deep_" + std::to_string(k - 1)));
  q.pending = {{0, 1, 2, "Twin_3"}, {0, 2, 2, "Twin_14"}, {0, 3, 2, "Deep_15"}, {0, 4, 2, "Deep_17"}};
  const calc_contract::CalcResponse a = Calculate(q, Cells());
  EXPECT_EQ(Read(a.results[0]), "40");
  EXPECT_EQ(a.results[1].kind, CalcResultKind::NotCalculated);
  EXPECT_EQ(Read(a.results[2]), "1");
  EXPECT_EQ(a.results[3].kind, CalcResultKind::NotCalculated);
  const std::string all = AllWarnings(a);
  EXPECT_NE(all.find("longer than 8192 characters (the name Twin_"), std::string::npos) << all;
  EXPECT_NE(all.find("cell B2 of sheet S) is not calculated"), std::string::npos) << all;
  EXPECT_NE(all.find("refers through more than 16 names (the name Deep_"), std::string::npos) << all;
  EXPECT_NE(all.find("cell B4 of sheet S) is not calculated"), std::string::npos) << all;
}

// A name whose definition is a formula, and a workbook's name spelled like
// a sheet's own (in whichever order the workbook lists them): the sheet's
// on its sheet, the workbook's elsewhere.
TEST(DefinedNames, FormulasAndTheSheetsOwnBeforeTheWorkbooks) {
  struct Case {
    std::uint32_t sheet;
    const char* formula;
    const char* reads;
  };
  const Case cases[] = {
      {0, "Twice2*2", "4"}, {1, "TWICE2+Twice2", "4"}, {0, "Share*2", "14"}, {1, "Share*2", "6"},
      {0, "SHARE", "7"},    {1, "share", "3"},         {0, "S!Share", "7"},
  };
  const std::vector<CalcDefinedName> workbooks = {Name("Twice2", "1+1"), Name("SHARE", "1+2")};
  const std::vector<CalcDefinedName> sheets = {Name("Share", "S!$A$2", 0)};
  for (const bool workbookFirst : {true, false}) {
    CalcRequest q;
    q.columns = 1024;
    q.sheetNames = {"S", "T"};
    q.names = workbookFirst ? workbooks : sheets;
    q.names.insert(q.names.end(), (workbookFirst ? sheets : workbooks).begin(),
                   (workbookFirst ? sheets : workbooks).end());
    for (std::size_t k = 0; k < std::size(cases); ++k)
      q.pending.push_back({cases[k].sheet, static_cast<std::int32_t>(k + 1), 5, cases[k].formula});
    const calc_contract::CalcResponse a = Calculate(q, Cells());
    for (std::size_t k = 0; k < std::size(cases); ++k)
      EXPECT_EQ(Read(a.results[k]), cases[k].reads)
          << cases[k].formula << " on sheet " << cases[k].sheet << (workbookFirst ? ", the workbook's first" : "");
    EXPECT_EQ(AllWarnings(a), "");
  }
}

// A name spelled like a cell of a column beyond the model's (SUM2 is the
// cell of column 13403, row 2): the name it is defined as. Disabled while
// the reader takes it for that cell, which reads 0.
TEST(DefinedNames, ANameSpelledLikeAFarCellIsTheName) {
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.names = {Name("Sum2", "1+1")};
  q.pending = {{0, 1, 5, "Sum2*2"}};
  const calc_contract::CalcResponse a = Calculate(q, Cells());
  EXPECT_EQ(Read(a.results[0]), "4");
}

// A chain of names, each the next: as many as the bound calculate, one
// more is refused.
TEST(DefinedNames, AChainOfAsManyNamesAsTheBoundIsCalculated) {
  struct Case {
    int names;
    const char* reads;
  };
  const Case cases[] = {{DefinedNames::kMaxNameDepth - 1, "1"},
                        {DefinedNames::kMaxNameDepth, "1"},
                        {DefinedNames::kMaxNameDepth + 1, "not calculated"}};
  for (const Case& c : cases) {
    CalcRequest q;
    q.columns = 1024;
    q.sheetNames = {"S", "T"};
    q.names.push_back(Name("Link_1", "1"));
    for (int k = 2; k <= c.names; ++k)
      q.names.push_back(Name("Link_" + std::to_string(k), "Link_" + std::to_string(k - 1)));
    q.pending = {{0, 1, 2, "Link_" + std::to_string(c.names)}, {0, 2, 2, "Link_1*3"}};
    const calc_contract::CalcResponse a = Calculate(q, Cells());
    EXPECT_EQ(Read(a.results[0]), c.reads) << c.names << " names";
    EXPECT_EQ(Read(a.results[1]), "3") << c.names << " names";
    if (a.results[0].kind == CalcResultKind::NotCalculated)
      EXPECT_EQ(AllWarnings(a).find("its formula saved without a result that uses a defined name that refers "
                                    "through more than 16 names (the name Link_"),
                0u)
          << AllWarnings(a);
    else
      EXPECT_EQ(AllWarnings(a), "") << c.names << " names";
  }
}

// The warning about a chain too long names the name the formula uses, not
// the last of the chain (which refers to no name at all). Disabled while it
// names the last.
TEST(DefinedNames, AChainTooLongIsNamedByTheNameUsed) {
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.names.push_back(Name("Link_1", "1"));
  for (int k = 2; k <= DefinedNames::kMaxNameDepth + 1; ++k)
    q.names.push_back(Name("Link_" + std::to_string(k), "Link_" + std::to_string(k - 1)));
  q.pending = {{0, 1, 2, "Link_17"}};
  const calc_contract::CalcResponse a = Calculate(q, Cells());
  EXPECT_EQ(AllWarnings(a), "its formula saved without a result that uses a defined name that refers through more "
                            "than 16 names (the name Link_17, cell B1 of sheet S) is not calculated and reads "
                            "#VALUE!\n");
}

// Formulas that use a name of 4096 characters: written out, the first 256
// make 1 MiB together and are calculated; the next is refused with why,
// and a formula using no name still calculates.
TEST(DefinedNames, FormulasWrittenOutWithinTheirTotalAreCalculated) {
  const std::size_t total = calc_contract::kMaxPendingFormulaText;
  const std::string definition = "LEN(\"" + std::string(4096 - 7, 'x') + "\")";
  ASSERT_EQ(definition.size(), 4096u);
  const std::size_t within = total / definition.size();
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.names = {Name("Big", definition)};
  for (std::size_t k = 0; k < within + 2; ++k) q.pending.push_back({0, static_cast<std::int32_t>(k + 1), 2, "Big"});
  q.pending.push_back({0, static_cast<std::int32_t>(within + 3), 2, "A1*2"});
  const calc_contract::CalcResponse a = Calculate(q, Cells());
  for (std::size_t k = 0; k < within; ++k) ASSERT_EQ(Read(a.results[k]), "4089") << "B" << k + 1;
  for (std::size_t k = within; k < within + 2; ++k) {
    EXPECT_EQ(a.results[k].kind, CalcResultKind::NotCalculated) << "B" << k + 1;
    ASSERT_LT(a.results[k].reason, a.reasons.size());
    EXPECT_EQ(a.reasons[a.results[k].reason],
              "it uses the defined name Big, which makes the formulas, written out, longer than 1 MiB together");
  }
  EXPECT_EQ(Read(a.results[within + 2]), "10");
  EXPECT_EQ(AllWarnings(a),
            "its 2 formulas saved without a result that use a defined name that makes the formulas, written out, "
            "longer than 1 MiB together (the first: the name Big, cell B257 of sheet S) are not calculated and read "
            "#VALUE!\n");
}

}  // namespace
}  // namespace qel::calc
