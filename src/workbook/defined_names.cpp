#include "workbook/defined_names.h"

#include "numerics/vb_text.h"

namespace qel::wbfile {

using calc_contract::WholeMiB;
using calc_contract::kMaxDefinedNameBytes;
using calc_contract::kMaxDefinedNameText;
using calc_contract::kMaxDefinedNames;
using calc_contract::kMaxFormulaText;

std::optional<DefinedName> DefinedNameBudget::admit(std::string_view name, std::string_view formula) {
  if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  if (name.empty()) return std::nullopt;  // nothing can use it
  const std::size_t bytes = name.size() + formula.size();
  if (name.size() > kMaxDefinedNameBytes || formula.size() > kMaxFormulaText || count_ >= kMaxDefinedNames ||
      bytes > kMaxDefinedNameText - bytes_) {
    if (leftOut_++ == 0) firstLeftOut_ = FromCp1252(ToCp1252(std::string(name.substr(0, 64))));
    return std::nullopt;
  }
  ++count_;
  bytes_ += bytes;
  DefinedName kept;
  kept.name = name;
  kept.formula = formula;
  return kept;
}

void DefinedNameBudget::warnLeftOut(WorkbookModel& model) const {
  if (leftOut_ == 0) return;
  model.warnings.push_back("its " + std::to_string(leftOut_) + " defined names beyond the first " +
                           std::to_string(kMaxDefinedNames) + ", longer than " + std::to_string(kMaxFormulaText) +
                           " characters or beyond " + WholeMiB(kMaxDefinedNameText) + " together (the first " +
                           firstLeftOut_ + ") are left out: a formula that uses one finds no such name");
}

}  // namespace qel::wbfile
