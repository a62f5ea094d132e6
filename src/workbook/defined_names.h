#pragma once
// The defined names a reader meets, kept within the bounds the calculation
// helper takes them in (calc_bounds.h): a name or a definition longer than
// its bound, or names beyond the count or the bytes of them all, is left
// out, said once per read; a formula that uses it then finds no such name.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "workbook/sheet_model.h"

namespace qel::wbfile {

class DefinedNameBudget {
 public:
  // The longest definition a reader collects: one byte more than a formula
  // may have, so that a longer one is known to be longer.
  static constexpr std::size_t kCollected = calc_contract::kMaxFormulaText + 1;

  // A name and its definition in UTF-8, "=" before it or not: the name
  // kept, counted against the bounds, or none when it is left out.
  std::optional<DefinedName> admit(std::string_view name, std::string_view formula);
  void warnLeftOut(WorkbookModel& model) const;

 private:
  std::size_t count_ = 0;
  std::size_t bytes_ = 0;
  std::size_t leftOut_ = 0;
  std::string firstLeftOut_;
};

}  // namespace qel::wbfile
