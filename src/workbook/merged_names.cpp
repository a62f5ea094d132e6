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
#include "workbook/run_areas.h"

namespace qel {

ReadFlow CheckMergedNames(LinkContext& cx) {
  const CommExcelState& s = cx.comm;
  // Names are looked up in the model lines and the database block.
  std::vector<wbfile::CellArea> areas;
  for (const RunArea& a : AreasTheRunReads(s))
    if (a.part != RunPart::OptionLine) areas.push_back(a.cells);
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
