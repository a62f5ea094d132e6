#pragma once
// OpenDocument formulas in the A1 notation the workbook's formula texts
// use: the .ods reader's cells and defined names both go through it.
#include <string>
#include <string_view>

namespace qel::wbfile {

// An OpenDocument formula ("of:=SUM([.A1:.B2];[Sheet2.C3])") in the A1
// notation of the workbook's formula texts ("=SUM(A1:B2,Sheet2!C3)").
std::string OdfFormulaToA1(std::string_view formula);

}  // namespace qel::wbfile
