#include "app/driver_adapter.h"

namespace qel {

void DriverAdapter::TakeReadOptions() {
  const RunOptions& o = link_.options;
  RunRequest& req = engine_.request;
  req.keywordCellText = link_.KeywordCellText;
  req.modelName = link_.ModelName;
  req.databaseName = link_.DatabaseName;
  req.workbookCaption = link_.WorkbookCaption;
  req.runStartTime = link_.RunStartTime;
  req.spectrum = o.Spectrum;
  req.silent = o.Silent;
  req.recto = o.Recto;
  req.logScale = o.LogScale;
  // A read shows the mean data until the person asks for the steps.
  req.dataMode = 0;

  RunInputs& in = engine_.inputs;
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
  TakeReadOptions();
  Long L = CLng(ModelLineCount.toDouble());
  RunArguments a{ModelTable,    L, DatabaseTable, CLng(DbRowCount.toDouble()), DatabaseLines, OptionValues,
                 OptionLineText};
  engine_.Run(a);
  ModelLineCount = L;
}

void DriverAdapter::Replot(double plot, LinkTables& lastRead) {
  const Long L = CLng(lastRead.ModelLineCount.toDouble());
  engine_.Replot(plot, L);
  // The count goes back as a whole number, as after a full run.
  lastRead.ModelLineCount = L;
}

}  // namespace qel
