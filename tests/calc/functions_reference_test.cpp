// ROWS and COLUMNS count what a reference spans, held or not, whole
// columns and rows to the sheet's edge; each formula as the spreadsheet
// that writes .ods calculated it on the case sheet (case_sheet.h).
#include <gtest/gtest.h>

#include "calc/case_sheet.h"

namespace qel::calc {
namespace {

TEST(FunctionsReference, RowsAndColumnsOfWhatAReferenceSpans) {
  ExpectReads(
      {
          {"ROWS(B1:B5)", "5"},
          {"ROWS(B3:B1)", "3"},
          {"ROWS(B1)", "1"},
          {"ROWS(B7)", "1"},
          {"ROWS(B:B)", "1048576"},
          {"ROWS(1:1)", "1"},
          {"ROWS(1:3)", "3"},
          {"ROWS(5)", "#VALUE!"},
          {"ROWS(\"a\")", "#VALUE!"},
          {"ROWS(1/0)", "#DIV/0!"},
          {"COLUMNS(B1:C5)", "2"},
          {"COLUMNS(B1)", "1"},
          {"COLUMNS(B:D)", "3"},
          {"COLUMNS(1:1)", "16384"},
          {"COLUMNS(\"a\")", "#VALUE!"},
          {"COLUMNS(1/0)", "#DIV/0!"},
          // A whole row's empty cells reach the sheet's last column too: row
          // 1 holds A1 (the first case), B1, C1 and D1.
          {"COUNTBLANK(1:1)", "16380"},
      },
      CaseSheet());
}

}  // namespace
}  // namespace qel::calc
