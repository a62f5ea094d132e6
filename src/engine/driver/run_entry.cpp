#include "engine/driver/run_entry.h"

#include "engine/database/materials.h"
#include "engine/driver/computation_sequence.h"
#include "engine/driver/plot_choice.h"
#include "engine/driver/plot_directive.h"
#include "engine/driver/result_column_names.h"
#include "engine/driver/step_policy.h"

namespace qel {

void aSpaceApplication(DriverServices& s, RunArguments& a) {
  RunState& run = s.run;
  RunRecord& rec = s.process.record;
  s.extras.stepSeconds.assign(51, 0.0);
  StepPolicy policy(s.port, s.process, run, &s.extras.stepSeconds);
  s.extras.runStartClock = s.window.monotonicSeconds();
  policy.step(0, [&] {
    run.SizeNames(a.L);
    run.processText.clear();
  });
  if (a.databaseTable(1, 1).empty()) {
    s.port.messageBox("Comm Excel : Syncho with Excel malfunction. To re do  ", "Warning", MsgButtons::OK,
                      MsgIcon::Information);
    return;
  }
  policy.step(0, [&] {
    run.model.materialCol = 1;
    run.model.specCol = 2;
    ModelMaterialsPrepare(s.port, a.modelTable, run.model.materialCol, run.model.specCol, a.L, a.databaseTable, a.R,
                          s.extras.listMaterialUsed);
  });
  policy.step(0, [&] { SetResultColumnNames(s.extras.listMaterialUsed, run.resultColumnNames); });
  run.results.formulationArg = 0;
  s.process.compatRelease = CompatRelease();

  if (!ChoosePlot(s)) return;
  policy.step(0, [&] {
    Env env = s.env();
    ApplyPlotDirective(ReadPlotDirective(env, rec.plotsUsedDirective), s.process, run);
  });
  SetRedepositionSwitches(s);
  SetFormulationAndStatusBar(s);
  run.optionLine = TakeOptionLineValues(a.optionValues);
  RunComputationSequence(s, a, policy);
}

void ReplotLastRun(DriverServices& s, double plot, Long primCount) {
  s.process.record.indexPlotShown = plot;
  s.run.indexPlotArg = plot;
  HandOverToView(s, primCount, false);
}

}  // namespace qel
