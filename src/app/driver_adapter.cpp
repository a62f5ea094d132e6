#include "app/driver_adapter.h"

#include "engine/core/plot_kind.h"
#include "engine/driver/run_entry.h"

namespace qel {

void DriverAdapter::TakeReadOptions() {
  const RunOptions& o = link_.options;
  OptionsRecord& opt = services_.process.opt;
  opt.keywordCellText = link_.KeywordCellText;
  opt.modelName = link_.ModelName;
  opt.databaseName = link_.DatabaseName;
  opt.workbookCaption = link_.WorkbookCaption;
  opt.runStartTime = link_.RunStartTime;
  opt.spectrum = o.Spectrum;
  opt.silent = o.Silent;
  opt.recto = o.Recto;
  opt.logScale = o.LogScale;

  RunInputs& in = services_.inputs;
  in.autoRotation = RotationOption{o.AutoRotStart, o.AutoRotEnd, o.AutoRotStep};
  in.twall = o.Twall;
  in.notHidden = o.NotHidden;
  in.momentWC = o.MomentWC;
  in.tableList = o.TableList;
  in.physics = o.Physics;
  in.workbookPath = link_.WorkbookPath;
  in.traceResultsFile = link_.TraceResultsFile;
  in.mainKeyword = shared_.MainKeyword;
  in.databaseKeyword = shared_.DatabaseKeyword;
}

void DriverAdapter::aSpaceApplication(VbArray<Text, 2>& ModelTable, Variant& ModelLineCount,
                                      VbArray<Text, 2>& DatabaseTable, Variant& DbRowCount,
                                      VbArray<Text, 1>& DatabaseLines, VbArray<Variant, 1>& OptionValues,
                                      Text& OptionLineText) {
  if (!plotkind::IsPlotChosen(services_.process.opt.indexPlot)) TakeReadOptions();
  Long L = CLng(ModelLineCount.toDouble());
  RunArguments a{ModelTable,    L, DatabaseTable, CLng(DbRowCount.toDouble()), DatabaseLines, OptionValues,
                 OptionLineText};
  qel::aSpaceApplication(services_, a);
  ModelLineCount = L;
}

}  // namespace qel
