#pragma once
// A call's arguments given as values, and the cells their references
// reach, for the tests of single functions without a formula around them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/call_arguments.h"
#include "calc/formula_fault.h"
#include "calc/function_table.h"
#include "calc/formula_value.h"

namespace qel::calc::testing {

// The cells of the test's workbook: (sheet, column, row) to a value.
using FakeCells = std::map<std::tuple<std::uint32_t, std::int32_t, std::int32_t>, Value>;

// A reference to A1-style cells of sheet 0: Ref(1, 1, 3, 2) is A1:B3.
inline Value Ref(std::int32_t firstRow, std::int32_t firstColumn, std::int32_t lastRow, std::int32_t lastColumn,
                 std::uint32_t sheet = 0) {
  return Value::Reference(CellRange{sheet, sheet, firstRow, lastRow, firstColumn, lastColumn});
}
// Values written short, for the tables of cases.
inline Value N(double x) { return Value::Of(x); }
inline Value T(const char* t) { return Value::Text(t); }
inline Value B(bool b) { return Value::Bool(b); }
inline Value E(ErrorValue e) { return Value::Error(e); }

inline Value Missing() { return Value::Made(Value::Kind::Empty, -1.0); }  // an argument left empty

class FakeCallArguments : public CallArguments {
 public:
  FakeCallArguments(std::vector<Value> args, FakeCells cells = {}, bool ods = false)
      : args_(std::move(args)),
        cells_(std::move(cells)),
        rules_(RulesOf(ods ? calc_contract::CalcWorkbookKind::Ods : calc_contract::CalcWorkbookKind::Xlsx)) {}
  std::size_t size() const override { return args_.size(); }
  bool missing(std::size_t i) const override {
    return args_[i].kind == Value::Kind::Empty && args_[i].number == -1.0;
  }
  Value value(std::size_t i) override {
    ++evaluated_[i];
    return missing(i) ? Value{} : args_[i];
  }
  Value scalar(std::size_t i) override {
    Value v = value(i);
    if (v.kind != Value::Kind::Range) return v;
    if (!v.range.oneCell()) throw FormulaRefused{FormulaFault::RangeAsValue, ""};
    return cell(v.range.firstSheet, v.range.firstRow, v.range.firstColumn);
  }
  void eachCell(const CellRange& r,
                const std::function<bool(const Value&, std::uint32_t, std::int32_t, std::int32_t)>& f) override {
    for (const auto& [at, v] : cells_) {
      const auto& [s, c, row] = at;
      if (s < r.firstSheet || s > r.lastSheet || c < r.firstColumn || c > r.lastColumn || row < r.firstRow ||
          row > r.lastRow || v.kind == Value::Kind::Empty)
        continue;
      if (!f(v, s, row, c)) return;
    }
  }
  CellRange usedPart(const CellRange& r) override {
    CellRange used = r;
    used.lastRow = r.firstRow - 1;
    used.lastColumn = r.firstColumn - 1;
    for (const auto& [at, v] : cells_) {
      const auto& [s, c, row] = at;
      if (s < r.firstSheet || s > r.lastSheet || c < r.firstColumn || c > r.lastColumn || row < r.firstRow ||
          row > r.lastRow || v.kind == Value::Kind::Empty)
        continue;
      used.lastRow = std::max(used.lastRow, row);
      used.lastColumn = std::max(used.lastColumn, c);
    }
    if (used.lastRow < used.firstRow || used.lastColumn < used.firstColumn) {
      used.lastRow = r.firstRow - 1;
      used.lastColumn = r.firstColumn - 1;
    }
    return used;
  }
  Value cell(std::uint32_t sheet, std::int32_t row, std::int32_t column) override {
    const auto it = cells_.find({sheet, column, row});
    return it == cells_.end() ? Value{} : it->second;
  }
  const SpreadsheetRules& rules() const override { return rules_; }
  RangeIndexes* rangeIndexes() override { return indexes_; }
  // The counts and lookups go through these indexes, kept by the test
  // from call to call, instead of walking their ranges.
  void shareIndexes(RangeIndexes* indexes) { indexes_ = indexes; }
  std::string_view functionName() const override { return "F"; }

  // How many times argument i was evaluated (IF's branches are lazy).
  int evaluated(std::size_t i) const {
    const auto it = evaluated_.find(i);
    return it == evaluated_.end() ? 0 : it->second;
  }

 private:
  std::vector<Value> args_;
  FakeCells cells_;
  SpreadsheetRules rules_;
  RangeIndexes* indexes_ = nullptr;
  std::map<std::size_t, int> evaluated_;
};

// A function's value as its formula reads it: an error thrown given back
// as the error value (a refusal is left to throw).
inline Value Call(FunctionImpl f, FakeCallArguments& args) {
  try {
    return f(args);
  } catch (const ErrorResult& e) {
    return Value::Error(e.error);
  }
}
inline Value Call(FunctionImpl f, std::vector<Value> args, FakeCells cells = {}, bool ods = false) {
  FakeCallArguments a(std::move(args), std::move(cells), ods);
  return Call(f, a);
}

}  // namespace qel::calc::testing
