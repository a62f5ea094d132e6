// MAXIFS and MINIFS, each formula as the spreadsheet that writes .ods
// calculated it on the case sheet (case_sheet.h): criteria read as COUNTIF
// reads them, the first range's numbers at the places all take, 0 where
// none does; a truth value among those numbers counts only in an .ods.
#include <gtest/gtest.h>

#include "calc/case_sheet.h"

namespace qel::calc {
namespace {

TEST(FunctionsConditional, MaxIfsAndMinIfsOverThePlacesEveryCriterionTakes) {
  ExpectReads(
      {
          {"_xlfn.MAXIFS(B1:B3,C1:C3,\"a\")", "2"},
          {"_xlfn.MAXIFS(B1:B5,C1:C5,\"b\")", "5"},
          {"_xlfn.MINIFS(B1:B6,C1:C6,\"a\")", "1"},
          {"_xlfn.MINIFS(B1:B3,C1:C3,C2)", "5"},
          {"_xlfn.MAXIFS(B1:B3,D1:D3,2)", "5"},
          {"_xlfn.MAXIFS(B2,C2,\"b\")", "5"},
          {"_xlfn.MAXIFS(B1:C3,C1:D3,\"a\")", "2"},
          {"_xlfn.MAXIFS(B:B,C:C,\"b\")", "5"},
          {"_xlfn.MINIFS(D1:D8,B1:B8,\"<3\")", "1"},
          {"_xlfn.MAXIFS(D1:D8,B1:B8,TRUE)", "5"},
          {"_xlfn.MAXIFS(D1:D8,B1:B8,\"#DIV/0!\")", "7"},
          {"_xlfn.MAXIFS(B1:B8,E1:E8,\"\")", "7"},
          // Several criteria, each over its own range.
          {"_xlfn.MAXIFS(B1:B5,C1:C5,\"a\",D1:D5,\">1\")", "2"},
          {"_xlfn.MINIFS(B1:B8,C1:C8,\"<>a\",D1:D8,\"<=4\")", "5"},
          {"_xlfn.MINIFS(B1:B8,D1:D8,\">=2\",D1:D8,\"<=3\")", "2"},
          // No number where the criteria match: 0.
          {"_xlfn.MAXIFS(B1:B5,C1:C5,\"z\")", "0"},
          {"_xlfn.MINIFS(B1:B5,C1:C5,\"z\")", "0"},
          {"_xlfn.MAXIFS(B1:B4,C1:C4,\"c\")", "0"},
          // An error where the criteria match is the result; elsewhere it
          // is passed over.
          {"_xlfn.MAXIFS(B1:B8,C1:C8,\"a\")", "#DIV/0!"},
          {"_xlfn.MAXIFS(B1:B8,C1:C8,\"A*\")", "#DIV/0!"},
          {"_xlfn.MAXIFS(B1:B8,E1:E8,\"<>\")", "#DIV/0!"},
          {"_xlfn.MAXIFS(B7:B8,C7:C8,\"b\")", "0"},
          {"_xlfn.MAXIFS(B1:B3,C1:C3,1/0)", "#DIV/0!"},
          // Ranges of other shapes, a criterion without its range.
          {"_xlfn.MAXIFS(B1:B5,C1:C4,\"a\")", "#VALUE!"},
          {"_xlfn.MAXIFS(B1:B5,C1:C5,\"a\",D1:D4,\">1\")", "#VALUE!"},
          {"_xlfn.MAXIFS(B1:B3,C1:C3,\"a\",D1:D3)", "#VALUE!"},
      },
      CaseSheet());
}

TEST(FunctionsConditional, ATruthValueCountsAsANumberOnlyInAnOds) {
  // B5 is TRUE: the spreadsheet that writes .ods counts it as 1, the one
  // that writes .xlsx passes it over.
  const std::vector<Expected> xlsx = {{"_xlfn.MINIFS(B1:B5,C1:C5,\"b\")", "5"}};
  const std::vector<Expected> ods = {{"COM.MICROSOFT.MINIFS(B1:B5,C1:C5,\"b\")", "1"}};
  ExpectReads(xlsx, CaseSheet());
  ExpectReads(ods, CaseSheet(), true);
}

}  // namespace
}  // namespace qel::calc
