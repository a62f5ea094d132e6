// The factorial, ODD, EVEN, FLOOR.MATH and CEILING.MATH, each formula as
// the spreadsheet that writes .ods calculated it on the case sheet
// (case_sheet.h). Where it reports an invalid argument, this calculation
// gives #NUM!, the other spreadsheet's error for a number outside the
// function's, as the other functions of numbers do. Very large and very
// negative arguments (1E10, -1E308, 2^31) are among the cases: none may be
// converted beyond what its type holds.
#include <gtest/gtest.h>

#include "calc/case_sheet.h"

namespace qel::calc {
namespace {

TEST(FunctionsIntegers, FactorialOfTheWholePartFrom0To170) {
  ExpectReads(
      {
          {"FACT(5)", "120"},
          {"FACT(0)", "1"},
          {"FACT(5.9)", "120"},
          {"FACT(20)", "2432902008176640000"},
          {"FACT(170)/1E306", "7.257416"},
          {"FACT(\"3\")", "6"},
          {"FACT(TRUE)", "1"},
          {"FACT(B6)", "1"},
          {"FACT(-1)", "#NUM!"},
          {"FACT(-0.5)", "#NUM!"},
          {"FACT(171)", "#NUM!"},
          {"FACT(1E10)", "#NUM!"},
          {"FACT(-1E308)", "#NUM!"},
          {"FACT(2^31)", "#NUM!"},
          {"FACT(B4)", "#VALUE!"},
          {"FACT(B7)", "#DIV/0!"},
      },
      CaseSheet());
}

TEST(FunctionsIntegers, OddAndEvenRoundAwayFromZero) {
  ExpectReads(
      {
          {"ODD(2)", "3"},
          {"ODD(1)", "1"},
          {"ODD(0)", "1"},
          {"ODD(1.5)", "3"},
          {"ODD(-2)", "-3"},
          {"ODD(-1)", "-1"},
          {"ODD(-0.5)", "-1"},
          {"ODD(1E10)", "10000000001"},
          {"ODD(-1E308)=-1E308", "TRUE"},
          {"ODD(\"4\")", "5"},
          {"ODD(B6)", "1"},
          {"EVEN(3)", "4"},
          {"EVEN(2)", "2"},
          {"EVEN(0)", "0"},
          {"EVEN(0.1)", "2"},
          {"EVEN(-3)", "-4"},
          {"EVEN(-0.1)", "-2"},
          {"EVEN(1E10)", "10000000000"},
          {"EVEN(1E20+1)=1E20", "TRUE"},
          {"EVEN(-1E308)=-1E308", "TRUE"},
          {"EVEN(B4)", "#VALUE!"},
      },
      CaseSheet());
}

TEST(FunctionsIntegers, FloorAndCeilingMathTakeTheSignificancesSizeAndTheModeForNegatives) {
  ExpectReads(
      {
          {"_xlfn.FLOOR.MATH(2.5)", "2"},
          {"_xlfn.FLOOR.MATH(-2.5)", "-3"},
          {"_xlfn.FLOOR.MATH(-2.5,1,1)", "-2"},
          {"_xlfn.FLOOR.MATH(2.5,-2)", "2"},
          {"_xlfn.FLOOR.MATH(-8.1,2)", "-10"},
          {"_xlfn.FLOOR.MATH(-8.1,2,1)", "-8"},
          {"_xlfn.FLOOR.MATH(-5.5,2,0.5)", "-4"},
          {"_xlfn.FLOOR.MATH(-5.5,2,-1)", "-4"},
          {"_xlfn.FLOOR.MATH(-5.5,2,1E10)", "-4"},
          {"_xlfn.FLOOR.MATH(6.7,0)", "0"},
          {"_xlfn.FLOOR.MATH(5.55,0.1)", "5.5"},
          {"_xlfn.FLOOR.MATH(0.3,0.1)", "0.3"},
          {"_xlfn.FLOOR.MATH(B6)", "0"},
          {"_xlfn.FLOOR.MATH(\"x\")", "#VALUE!"},
          {"_xlfn.FLOOR.MATH(1E308,1E-308)", "#NUM!"},
          {"_xlfn.CEILING.MATH(2.5)", "3"},
          {"_xlfn.CEILING.MATH(-2.5)", "-2"},
          {"_xlfn.CEILING.MATH(-2.5,1,1)", "-3"},
          {"_xlfn.CEILING.MATH(-8.1,2)", "-8"},
          {"_xlfn.CEILING.MATH(-8.1,2,-1)", "-10"},
          {"_xlfn.CEILING.MATH(-5.5,2,-1E308)", "-6"},
          {"_xlfn.CEILING.MATH(24.3,5)", "25"},
          {"_xlfn.CEILING.MATH(2.5,-2)", "4"},
          {"_xlfn.CEILING.MATH(6.7,0)", "0"},
          {"_xlfn.CEILING.MATH(0.3,0.1)", "0.3"},
          {"_xlfn.CEILING.MATH(4.42,0.05)", "4.45"},
          {"_xlfn.CEILING.MATH(1E308,3E307)/1E307", "12"},
          {"_xlfn.CEILING.MATH(B4)", "#VALUE!"},
      },
      CaseSheet());
}

}  // namespace
}  // namespace qel::calc
