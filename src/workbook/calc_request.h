#pragma once
// What the calculation helper is sent of a workbook model: the formulas
// (the request), then of the cells standing with a value only those within
// what the formulas reach, converted to UTF-8 one piece at a time, so that
// the model's cells are never held a second time whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc_contract/calc_protocol.h"
#include "calc_contract/cell_place.h"
#include "workbook/calc_cell_source.h"
#include "workbook/pending_formulas.h"
#include "workbook/read_stop.h"
#include "workbook/shared_formulas.h"
#include "workbook/sheet_model.h"

namespace qel::wbfile {

// The request for the pending formulas and the shared formulas' followers;
// followerCells receives the place of each follower sent, in order.
calc_contract::CalcRequest CalcRequestOf(const WorkbookModel& model, const std::vector<PendingFormula>& pending,
                          const std::vector<SharedFormulas>& shared, std::vector<PendingFormula>& followerCells);

// The model's cells with a value, for the helper.
class ModelCalcCells : public CalcCellSource {
 public:
  explicit ModelCalcCells(const WorkbookModel& model) : model_(model) {}
  void select(const calc_contract::CalcReach& reach, const ReadStop* stop) override;
  void next(std::vector<calc_contract::CalcValueCell>& piece) override;

 private:
  using Place = calc_contract::CellPlace;
  // The next cell with a value, if any is left.
  const CellContent* advance(Place& at);

  const WorkbookModel& model_;
  bool everyCell_ = false;
  std::vector<Place> picked_;  // sorted, each once; or every cell
  std::size_t nextPicked_ = 0;
  // Every cell: the sheet and the next cell of it.
  std::size_t sheet_ = 0;
  std::optional<SheetCells::Iterator> cell_;  // none until the sheet is begun
};

}  // namespace qel::wbfile
