#include "calc/named_columns.h"

#include <algorithm>
#include <vector>

#include "calc_contract/calc_bounds.h"

namespace qel::calc {

using calc_contract::kSheetColumns;

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNamePart(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.'; }

}  // namespace

std::int32_t WidestColumnNamed(std::string_view formula) {
  std::int32_t widest = 0;
  bool inText = false;
  for (std::size_t k = 0; k < formula.size(); ++k) {
    const char c = formula[k];
    if (c == '"') inText = !inText;
    if (inText || !IsLetter(c) || (k > 0 && IsNamePart(formula[k - 1]))) continue;
    // Up to three letters, then a row (after an optional "$") or a ":".
    std::size_t end = k;
    std::int32_t column = 0;
    while (end < formula.size() && end - k < 3 && IsLetter(formula[end])) {
      column = column * 26 + (formula[end] | 0x20) - 'a' + 1;
      ++end;
    }
    if (end < formula.size() && IsLetter(formula[end])) continue;
    const std::size_t after = end < formula.size() && formula[end] == '$' ? end + 1 : end;
    // A whole column's last ("C:AB"), but not the last of a 3-D reference's sheets.
    const bool lastOfColumns = k > 0 && formula[k - 1] == ':' && (end == formula.size() || formula[end] != '!');
    // A whole column's first ("C:AB"), but not the first of a 3-D
    // reference's sheets ("Jan:Dec!B2").
    bool firstOfColumns = end < formula.size() && formula[end] == ':';
    if (firstOfColumns) {
      std::size_t next = end + 1;
      while (next < formula.size() && IsNamePart(formula[next])) ++next;
      firstOfColumns = next == formula.size() || formula[next] != '!';
    }
    const bool reference = (after < formula.size() && IsDigit(formula[after])) || firstOfColumns || lastOfColumns;
    if (reference) widest = std::max(widest, std::min(column, kSheetColumns));
  }
  return widest;
}

std::int32_t ModelColumns(const calc_contract::CalcRequest& q) {
  std::int32_t columns = q.columns;
  auto widest = [](const calc_contract::CalcFormulaCell& f) {
    return f.formula.size() <= calc_contract::kMaxFormulaText ? WidestColumnNamed(f.formula) : 0;
  };
  for (const calc_contract::CalcFormulaCell& f : q.pending) columns = std::max(columns, widest(f));
  std::vector<std::int32_t> shifted(q.masters.size(), 0);  // the farthest each master moves right
  for (const calc_contract::CalcFollowerCell& f : q.followers)
    if (f.master < q.masters.size())
      shifted[f.master] = std::max(shifted[f.master], f.column - q.masters[f.master].column);
  for (std::size_t k = 0; k < q.masters.size(); ++k)
    columns = std::max(columns, std::min(widest(q.masters[k]) + shifted[k], kSheetColumns));
  return columns;
}

}  // namespace qel::calc
