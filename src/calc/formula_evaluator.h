#pragma once
// The helper's own evaluation of a formula's tree at its cell, as a
// spreadsheet calculates it: the operators on their operands' values, the
// calls through the function table, the references read through the
// calculation (which calculates a formula's cell before it is read).
#include <cstdint>
#include <functional>

#include "calc/formula_tree.h"
#include "calc/formula_value.h"

namespace qel::calc {

class RangeIndexes;

// What the evaluator reads cells through. Each may throw FormulaRefused (a
// formula read that is not calculated, or a circle).
class CellReader {
 public:
  virtual ~CellReader() = default;
  virtual Value cell(std::uint32_t sheet, std::int32_t row, std::int32_t column) = 0;
  virtual void each(const CellRange& r,
                    const std::function<bool(const Value&, std::uint32_t, std::int32_t, std::int32_t)>& f) = 0;
  virtual CellRange usedPart(const CellRange& r) = 0;
  // Kept for the whole calculation, where the reader keeps one.
  virtual RangeIndexes* rangeIndexes() { return nullptr; }
  // Work done beyond the cells read (call_arguments.h); may throw to stop
  // the calculation near its limits.
  virtual void spend(std::uint64_t work) { (void)work; }
};

struct EvaluationSettings {
  bool truthValuesAreNumbers = false;  // an .ods (call_arguments.h)
};

// The value of the formula at its cell: never a range (a one-cell
// reference read; several cells throw FormulaRefused WholeRange), an empty
// cell read as 0. Throws FormulaRefused where it is not calculated.
Value EvaluateFormula(const FormulaNode& root, std::uint32_t sheet, std::int32_t row, std::int32_t column,
                      CellReader& cells, const EvaluationSettings& settings);

// The operators, on values already read (one value each): exposed for the
// tests of the operator table.
Value ApplyOperator(Operator op, const Value& a, const Value& b = Value{});

}  // namespace qel::calc
