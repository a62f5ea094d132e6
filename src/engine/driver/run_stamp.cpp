#include "engine/driver/run_stamp.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "numerics/number_format.h"
#include "numerics/number_picture.h"
#include "numerics/result_name.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

Text TwoDigits(long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The first n characters of the trimmed model name, then the tail.
Text NamePart(const Text& modelName, std::size_t n, const Text& tail) {
  return CleanName(Left(Trim(modelName), n) + tail);
}

}  // namespace

RunStamp MakeRunStamp(double now) {
  double day = std::floor(now);
  long seconds = std::lround((now - day) * 86400.0);
  if (seconds >= 86400) {  // rounded up to the next midnight
    seconds -= 86400;
    day += 1;
  }
  using namespace std::chrono;
  const year_month_day ymd{sys_days{1899y / December / 30} + days{static_cast<long>(day)}};
  RunStamp stamp;
  stamp.dateText = std::to_string(static_cast<int>(ymd.year())) + TwoDigits(static_cast<unsigned>(ymd.month())) +
                   TwoDigits(static_cast<unsigned>(ymd.day()));
  stamp.timeText = TwoDigits(seconds / 3600) + TwoDigits(seconds / 60 % 60) + TwoDigits(seconds % 60);
  return stamp;
}

Text SpectrumFileName(const Text& workbookPath, const Text& modelName, const RunStamp& stamp) {
  return workbookPath + "QelSpectrum" + NamePart(modelName, 36, " " + stamp.dateText + " " + stamp.timeText) + "_.xls";
}

Text PlotFileName(const Text& workbookPath, const Text& modelName, double indexPlotArg, const RunStamp& stamp) {
  const Text plot = Trim(FormatPicture(indexPlotArg, "#", "."));
  return workbookPath + "Qel" + NamePart(modelName, 44, "plot" + plot + " " + stamp.dateText + " " + stamp.timeText) +
         "_.xls";
}

Text AutoTableFileName(const Text& workbookPath, const Text& modelName, const RunStamp& stamp) {
  return workbookPath + "QelSputtAutoTable" + NamePart(modelName, 29, " " + stamp.dateText + " " + stamp.timeText) +
         "_.xls";
}

Text FullDumpFileName(const Text& workbookPath, const Text& modelName) {
  return workbookPath + "Qelfull" + NamePart(modelName, 44, "") + "_tmp_.xls";
}

Text TablesFileName(const Text& workbookPath) { return workbookPath + "QelforTables_.xls"; }

Text ForcesAndMomentsFileName(const Text& workbookPath) { return workbookPath + "QelForcesAndMoments_.xls"; }

void FormPlotFileNames(ResultFilesContext& ctx, const RunStamp& stamp) {
  auto& r = ctx.run.results;
  const Text& model = ctx.request.modelName;
  r.runDateText = stamp.dateText;
  r.runTimeText = stamp.timeText;
  r.currentFileName = PlotFileName(ctx.workbookPath, model, ctx.run.indexPlotArg, stamp);
  r.plotFileLabel = r.currentFileName.substr(ctx.workbookPath.size());
  r.autoTableFileName = AutoTableFileName(ctx.workbookPath, model, stamp);
  r.plotFileTaken = false;
  r.plotFile = TakenResultName();
}

void TakePlotFileName(ResultFilesContext& ctx) {
  auto& r = ctx.run.results;
  r.plotFile = TakeResultName(ctx.env.port, ctx.files, r.currentFileName);
  r.currentFileName = r.plotFile.name;
  r.plotFileLabel = r.currentFileName.substr(std::min(ctx.workbookPath.size(), r.currentFileName.size()));
  r.plotFileTaken = true;
}

}  // namespace qel
