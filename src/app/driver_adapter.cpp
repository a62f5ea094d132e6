#include "app/driver_adapter.h"

#include "app/display_choice_take.h"

namespace qel {

RunRequest DriverAdapter::ReadRequest() {
  const RunOptions& o = link_.options;
  RunRequest req = engine_.request();
  req.keywordCellText = link_.KeywordCellText;
  req.modelName = link_.ModelName;
  req.databaseName = link_.DatabaseName;
  req.workbookCaption = link_.WorkbookCaption;
  req.runStartTime = link_.RunStartTime;
  req.spectrum = o.Spectrum;
  req.silent = o.Silent;
  req.recto = o.Recto;
  // A read shows the mean data until the person asks for the steps, and its
  // option line's log scale until the person sets one.
  app::TakeDisplayChoice(display_, req, o.LogScale);
  req.autoRotation = RotationOption{o.AutoRotStart, o.AutoRotEnd, o.AutoRotStep};
  req.twall = o.Twall;
  req.notHidden = o.NotHidden;
  req.momentWC = o.MomentWC;
  req.tableList = o.TableList;
  req.physics = o.Physics;
  req.workbookPath = link_.WorkbookPath;
  req.traceResultsFile = link_.TraceResultsFile;
  req.mainKeyword = shared_.MainKeyword;
  req.databaseKeyword = shared_.DatabaseKeyword;
  // The Update command's mark lasts until the link's run ends: the
  // sputtering pass shows its truncation boxes again after an Update.
  req.updateRequested = link_.UpdateRequested;
  return req;
}

void DriverAdapter::aSpaceApplication(VbArray<Text, 2>& ModelTable, Variant& ModelLineCount,
                                      VbArray<Text, 2>& DatabaseTable, Variant& DbRowCount,
                                      VbArray<Text, 1>& DatabaseLines, VbArray<Variant, 1>& OptionValues,
                                      Text& OptionLineText) {
  engine_.SetRequest(ReadRequest());
  Long L = CLng(ModelLineCount.toDouble());
  RunArguments a{ModelTable,    L, DatabaseTable, CLng(DbRowCount.toDouble()), DatabaseLines, OptionValues,
                 OptionLineText};
  engine_.Run(a);
  ModelLineCount = L;
}

void DriverAdapter::Replot(double plot, LinkTables& lastRead) {
  app::TakeDisplayChoice(display_, engine_);
  const Long L = CLng(lastRead.ModelLineCount.toDouble());
  engine_.Replot(plot, L);
  // The count goes back as a whole number, as after a full run.
  lastRead.ModelLineCount = L;
}

}  // namespace qel
