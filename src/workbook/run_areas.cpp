#include "workbook/run_areas.h"

namespace qel {

std::vector<RunArea> AreasTheRunReads(const CommExcelState& s) {
  return {
      {RunPart::OptionLine, {s.KeywordRow, s.KeywordCol + 1, s.KeywordRow, s.KeywordCol + 1}},
      {RunPart::ModelLines, {s.ModelFirstRow, s.KeywordCol, s.ModelLastRow, s.KeywordCol + 10}},
      {RunPart::DatabaseBlock, {s.BlockFirstRow, s.DbKeyCol, s.BlockLastRow, s.DbKeyCol + 20}},
  };
}

}  // namespace qel
