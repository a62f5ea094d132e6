// STDEV and STDEV.S, the sample's standard deviation, read their numbers
// as SUM does; each formula as the spreadsheet that writes .ods calculated
// it on the case sheet (case_sheet.h).
#include <gtest/gtest.h>

#include "calc/case_sheet.h"

namespace qel::calc {
namespace {

TEST(StandardDeviation, OfTheSampleFromTwoNumbersOn) {
  ExpectReads(
      {
          {"STDEV(B1:B3)", "2.081666"},
          {"_xlfn.STDEV.S(B1:B3)", "2.081666"},
          {"STDEV(1,2,3,4)", "1.290994"},
          {"STDEV(B1:B3,10)", "4.041452"},
          {"_xlfn.STDEV.S(D1:D8)", "2.44949"},
          {"STDEV(B6:B6,B1,B3)", "0.707107"},
          {"STDEV(B1)", "#DIV/0!"},
          {"STDEV(B6)", "#DIV/0!"},
          {"STDEV(B1:B8)", "#DIV/0!"},
      },
      CaseSheet());
  // B5 is TRUE: counted in an .ods (1, 5, 2, 1), passed over in an .xlsx.
  ExpectReads({{"STDEV(B1:B5)", "2.081666"}}, CaseSheet());
  ExpectReads({{"STDEV(B1:B5)", "1.892969"}}, CaseSheet(), true);
}

}  // namespace
}  // namespace qel::calc
