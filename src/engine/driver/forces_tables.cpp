#include "engine/driver/forces_tables.h"

#include <algorithm>

#include "engine/core/cell_fields.h"
#include "engine/driver/trace_file.h"
#include "numerics/element_tab.h"
#include "numerics/general_format.h"
#include "numerics/result_file.h"

namespace qel {

namespace {

// After the angle: the forces (WC1 with WC2, minimum with maximum), the
// translated moments (WC1 with WC2, minimum with maximum, negative with
// positive), heat flux, forces, moments, and the WC moments in pairs.
constexpr int kColumns[] = {39, 48, 40, 49, 41, 50, 64, 67, 65, 68, 66, 69, 45, 54, 46, 55,
                            47, 56, 70, 73, 71, 74, 72, 75, 76, 79, 77, 80, 78, 81, 22, 57,
                            23, 24, 25, 36, 37, 38, 26, 27, 28, 42, 51, 43, 52, 44, 53};

const Text kAngleCell = "          ##0.##             ";
const Text kValueCell = "##0.########              ";

}  // namespace

void ForceMomentStepTables(ResultFilesContext& ctx, ResultSink& out) {
  const RunState& run = ctx.run;
  const RunRecord& rec = ctx.process.record;
  const auto& sums = run.heatFlux.autoRotSums;
  out.line(" " + WithNbsp("NO TIME ratio PONDERATION FOR FORCE and MOMENT TABLES (it was active only for QelOmbix "
                          "Release 53 to 55).  AutoRotation on " +
                          rec.autoRotMarkedName + " n\xB0: " + GeneralNumberText(rec.autoRotMarked)));
  const Long steps = std::min<Long>(static_cast<Long>(sums(0, 0)), sums.ubound(1));
  Long numbersAdded = 0, second = 0, third = 0;
  for (Long s = 0; s <= steps; ++s) {
    const double mode = s == 0 ? 1 : 0;
    Text label = " AngleAutoRotationDeg ";
    ElementTab(ctx.env, mode, label, kAngleCell, sums(s, 0), numbersAdded, second, third);
    for (int f : kColumns) {
      label = WithNbsp(run.resultColumnNames(f) + (f == cellfield::HeatFlux ? " MAX " : ""));
      ElementTab(ctx.env, mode, label, kValueCell, sums(s, f), numbersAdded, second, third);
    }
    Text line;
    ElementTab(ctx.env, -1, line, kValueCell, 0, numbersAdded, second, third);
    out.line(line);
  }
}

void WriteForcesAndMomentsFile(ResultFilesContext& ctx, const RunStamp& stamp) {
  if (!(ctx.process.record.autoRotPrim > 0)) return;
  const Text name = ForcesAndMomentsFileName(ctx.workbookPath);
  ctx.process.tableFileName = name;
  ResultFileOpenClose file(ctx.env.port, ctx.env.state, &ctx.files);
  file.open(name, -1);
  NewestFirstSink out(file);
  WriteTraceHeader(ctx, out, TraceHeaderForm::Standard, stamp);
  ForceMomentStepTables(ctx, out);
  file.close(-1);
}

}  // namespace qel
