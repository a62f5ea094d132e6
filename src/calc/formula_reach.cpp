#include "calc/formula_reach.h"

#include <algorithm>

#include "calc_contract/calc_bounds.h"

namespace qel::calc {

using calc_contract::kSheetRows;

namespace {

// The part of first..last (from 0, either order) within 0..whole-1, from 1.
std::optional<std::pair<std::int64_t, std::int64_t>> Within(std::int64_t first, std::int64_t last,
                                                            std::int64_t whole) {
  const std::int64_t low = std::max<std::int64_t>(std::min(first, last), 0);
  const std::int64_t high = std::min<std::int64_t>(std::max(first, last), whole - 1);
  if (low > high) return std::nullopt;
  return std::pair{low + 1, high + 1};
}

}  // namespace

std::optional<calc_contract::CalcRectangle> ReachOf(const ixion::formula_token& token, const ixion::abs_address_t& at,
                                             const CellBounds& bounds) {
  ixion::abs_range_t a;
  bool allRows = false, allColumns = false;
  switch (token.get_opcode()) {
    case ixion::fop_single_ref:
      a = ixion::abs_range_t(token.get_single_ref().to_abs(at));
      break;
    case ixion::fop_range_ref: {
      const ixion::range_t r = token.get_range_ref();
      a = r.to_abs(at);
      allRows = r.all_rows();
      allColumns = r.all_columns();
      break;
    }
    case ixion::fop_table_ref:
      a = ixion::abs_range_t(at);
      allRows = allColumns = true;
      break;
    default:
      return std::nullopt;
  }
  const auto sheets = Within(a.first.sheet, a.last.sheet, static_cast<std::int64_t>(bounds.sheets));
  const auto rows = allRows ? std::pair<std::int64_t, std::int64_t>{1, kSheetRows}
                            : Within(a.first.row, a.last.row, kSheetRows);
  const auto columns = allColumns ? std::pair<std::int64_t, std::int64_t>{1, bounds.columns}
                                  : Within(a.first.column, a.last.column, bounds.columns);
  if (!sheets || !rows || !columns) return std::nullopt;
  return calc_contract::CalcRectangle{static_cast<std::uint32_t>(sheets->first - 1),
                               static_cast<std::uint32_t>(sheets->second - 1),
                               static_cast<std::int32_t>(rows->first),
                               static_cast<std::int32_t>(rows->second),
                               static_cast<std::int32_t>(columns->first),
                               static_cast<std::int32_t>(columns->second)};
}

std::uint64_t CellsOf(const calc_contract::CalcRectangle& r) {
  return std::uint64_t{r.lastSheet - r.firstSheet + 1} * static_cast<std::uint64_t>(r.lastRow - r.firstRow + 1) *
         static_cast<std::uint64_t>(r.lastColumn - r.firstColumn + 1);
}

}  // namespace qel::calc
