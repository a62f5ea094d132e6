#pragma once
// What the calculation helper is sent of the cells standing with a value:
// the model's side of the conversation (workbook/calc_request.h) behind a
// face of its own, so that the launcher (workbook/calc_helper.h) and the
// model's side need not know each other.
#include <vector>

#include "calc_contract/calc_protocol.h"
#include "workbook/read_stop.h"

namespace qel {

// The cells standing with a value, for the helper: those within the reach
// it asks for, piece by piece.
class CalcCellSource {
 public:
  virtual ~CalcCellSource() = default;
  // Picks the cells within the reach; looks at the stop as it goes.
  virtual void select(const calc_contract::CalcReach& reach, const ReadStop* stop) = 0;
  // Fills `piece` (empty) with the next cells picked, up to about
  // calc_contract::kCalcPieceFill bytes of their texts; leaves it empty at the end.
  virtual void next(std::vector<calc_contract::CalcValueCell>& piece) = 0;
};

}  // namespace qel
