#pragma once
// The areas of the sheet a run reads, as the read found them: where the
// checks of what the run would take (texts that read as one, formulas not
// calculated) look, from one place.
#include <vector>

#include "workbook/link_state.h"
#include "workbook/merged_texts.h"

namespace qel {

// What of the run reads an area.
enum class RunPart { OptionLine, ModelLines, DatabaseBlock };

struct RunArea {
  RunPart part;
  wbfile::CellArea cells;
};

// In the order the run takes them: the option line (the cell beside the
// keyword), the model lines (the keyword's column and the ten after it) and
// the database block (its key column and the twenty after it). An area not
// found yet has its last row before its first.
std::vector<RunArea> AreasTheRunReads(const CommExcelState& s);

}  // namespace qel
