#pragma once
// Formulas calculated down column A of one sheet S, as the helper
// calculates a request, with the cells they read given in columns B and
// beyond: for the tables of formulas and what they read.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc/formula_calculation.h"
#include "calc/result_reading.h"
#include "calc_contract/calc_protocol.h"

#include <gtest/gtest.h>

namespace qel::calc {

using calc_contract::CalcResult;
using calc_contract::CalcValueCell;
using calc_contract::CalcValueKind;

inline CalcValueCell NumberAt(std::int32_t row, std::int32_t column, double v) {
  return {0, row, column, CalcValueKind::Number, v, ""};
}
inline CalcValueCell TextAt(std::int32_t row, std::int32_t column, std::string utf8) {
  return {0, row, column, CalcValueKind::Text, 0, std::move(utf8)};
}

struct Expected {
  std::string formula;
  std::string reads;
};

// The formulas down column A of sheet S (the cells given stand in columns
// B and beyond), calculated together; `ods`: as in an .ods, where truth
// values in ranges count as numbers.
inline std::vector<std::string> CalculateDownColumnA(const std::vector<Expected>& formulas,
                                              const std::vector<CalcValueCell>& cells,
                                              std::vector<std::string>* warnings = nullptr, bool ods = false) {
  calc_contract::CalcRequest q;
  q.resultTextBudget = std::uint64_t{1} << 20;
  q.columns = 1024;
  q.truthValuesAreNumbers = ods;
  q.sheetNames = {"S"};
  for (std::size_t k = 0; k < formulas.size(); ++k)
    q.pending.push_back({0, static_cast<std::int32_t>(k + 1), 1, formulas[k].formula});
  const calc_contract::CalcResponse a = Calculate(q, cells);
  if (warnings != nullptr) *warnings = a.warnings;
  std::vector<std::string> read;
  for (const CalcResult& r : a.results) read.push_back(Read(r));
  return read;
}

inline void ExpectReads(const std::vector<Expected>& formulas, const std::vector<CalcValueCell>& cells,
                        bool ods = false) {
  const std::vector<std::string> read = CalculateDownColumnA(formulas, cells, nullptr, ods);
  ASSERT_EQ(read.size(), formulas.size());
  for (std::size_t k = 0; k < formulas.size(); ++k)
    EXPECT_EQ(read[k], formulas[k].reads) << "A" << k + 1 << " = " << formulas[k].formula;
}

// A formula with what it reads in an .xlsx and in an .ods where the two
// spreadsheets differ (the .ods value left empty where they agree).
struct KindCase {
  KindCase(std::string f, std::string x, std::string o = "")
      : formula(std::move(f)), xlsx(std::move(x)), ods(std::move(o)) {}
  std::string formula, xlsx, ods;
};

// Each case read as in an .xlsx and as in an .ods, whose formula spells the
// newer functions as LibreOffice saves them ("COM.MICROSOFT.MAXIFS").
inline void ExpectReadsByKind(const std::vector<KindCase>& cases, const std::vector<CalcValueCell>& cells) {
  std::vector<Expected> xlsx, ods;
  for (const KindCase& c : cases) {
    xlsx.push_back({c.formula, c.xlsx});
    std::string f = c.formula;
    for (std::size_t at; (at = f.find("_xlfn.")) != std::string::npos;) f.replace(at, 6, "COM.MICROSOFT.");
    ods.push_back({f, c.ods.empty() ? c.xlsx : c.ods});
  }
  {
    SCOPED_TRACE("as an .xlsx");
    ExpectReads(xlsx, cells);
  }
  {
    SCOPED_TRACE("as an .ods");
    ExpectReads(ods, cells, true);
  }
}

}  // namespace qel::calc
