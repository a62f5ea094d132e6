// Names the run looks up that the code page would merge: the model lines
// name their materials, the database block lists materials, species and
// thrusters, and a run that reads "Mat-α" and "Mat-β" both as "Mat-?" takes
// two materials for one, in silence. The read stops before that.
#include <string>
#include <vector>

#include "numerics/vb_text.h"
#include "workbook/error_policy.h"
#include "workbook/merged_texts.h"
#include "workbook/read_steps.h"

namespace qel {

ReadFlow CheckMergedNames(LinkContext& cx) {
  const CommExcelState& s = cx.comm;
  const std::vector<wbfile::CellArea> areas = {
      {s.ModelFirstRow, s.KeywordCol, s.ModelLastRow, s.KeywordCol + 10},
      {s.BlockFirstRow, s.DbKeyCol, s.BlockLastRow, s.DbKeyCol + 20},
  };
  std::string merged;
  Statement(cx, [&] { merged = s.ExcelApp.MergedTextsWithin(areas); });
  if (merged.empty()) return ReadFlow::Go;
  cx.port.messageBox("In \"" + s.WindowCaption + "\\" + s.SheetName + "\", the " + ToCp1252(merged) +
                         ": the run looks materials, species and thrusters up by name and would take the two for "
                         "one.\rRename one of them so that they differ in characters Windows-1252 holds: no "
                         "computation is done.",
                     Text(), MsgButtons::OK, MsgIcon::Critical);
  return ReadFlow::Ended;
}

}  // namespace qel
