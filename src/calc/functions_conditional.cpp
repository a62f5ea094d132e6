// MAXIFS and MINIFS: the largest or smallest number of a range among the
// cells whose places match every criterion, each criterion read over a
// range of the first one's shape as COUNTIF reads it (criteria.h).
#include <functional>
#include <optional>
#include <vector>

#include "calc/criteria.h"
#include "calc/functions.h"
#include "calc/value_coercion.h"

namespace qel::calc::functions {
namespace {

bool SameShape(const CellRange& a, const CellRange& b) {
  return a.lastSheet - a.firstSheet == b.lastSheet - b.firstSheet && a.lastRow - a.firstRow == b.lastRow - b.firstRow &&
         a.lastColumn - a.firstColumn == b.lastColumn - b.firstColumn;
}

struct Condition {
  CellRange range;
  Criterion criterion;
};

// The extreme `better` picks among the numbers (truth values too, where
// the workbook's spreadsheet counts them) of the first range at the
// places every condition takes; 0 where none is. Only the cells of the
// first range that hold a value are visited, each condition read at its
// place. A matched cell's error is the result; one whose place does not
// match is passed over. Ranges of other shapes, or arguments not in
// (range, criterion) pairs, give #VALUE!; an error as a criterion is the
// result.
Value ExtremeIf(CallArguments& a, const std::function<bool(double, double)>& better) {
  if (a.size() < 3 || a.size() % 2 == 0) Fail(ErrorValue::Value);
  const CellRange values = RangeArgument(a, 0);
  std::vector<Condition> conditions;
  for (std::size_t i = 1; i + 1 < a.size(); i += 2) {
    const CellRange r = RangeArgument(a, i);
    if (!SameShape(values, r)) Fail(ErrorValue::Value);
    const Value criterion = a.scalar(i + 1);
    ThrowIfError(criterion);
    conditions.push_back({r, Criterion(criterion, a.rules())});
  }
  std::optional<double> best;
  a.eachCell(values, [&](const Value& v, std::uint32_t sheet, std::int32_t row, std::int32_t column) {
    const bool number = a.countsAsNumber(v);
    if (!number && !v.isError()) return true;
    for (const Condition& c : conditions) {
      const Value at =
          a.cell(c.range.firstSheet + (sheet - values.firstSheet), c.range.firstRow + (row - values.firstRow),
                 c.range.firstColumn + (column - values.firstColumn));
      if (!c.criterion.matches(at)) return true;
    }
    ThrowIfError(v);
    if (!best || better(v.number, *best)) best = v.number;
    return true;
  });
  return Value::Of(best.value_or(0));
}

}  // namespace

Value MaxIfs(CallArguments& a) {
  return ExtremeIf(a, [](double x, double best) { return x > best; });
}

Value MinIfs(CallArguments& a) {
  return ExtremeIf(a, [](double x, double best) { return x < best; });
}

}  // namespace qel::calc::functions
