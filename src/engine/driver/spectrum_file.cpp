#include "engine/driver/spectrum_file.h"

#include "engine/core/cell_fields.h"
#include "engine/driver/summary_statistics.h"
#include "engine/driver/trace_file.h"
#include "numerics/result_name.h"

namespace qel {

SpectrumFile::SpectrumFile(ResultFilesContext& ctx)
    : ctx_(ctx), file_(ctx.env.port, ctx.env.state, &ctx.files), sink_(file_) {}

void SpectrumFile::open(const RunStamp& stamp) {
  auto& r = ctx_.run.results;
  r.runDateText = stamp.dateText;
  r.runTimeText = stamp.timeText;
  TakenResultName taken =
      TakeResultName(ctx_.env.port, ctx_.files, SpectrumFileName(ctx_.workbookPath, ctx_.request.modelName, stamp));
  r.currentFileName = taken.name;
  r.lastErrNumber = 0;
  file_.openTaken(std::move(taken));
  WriteTraceHeader(ctx_, sink_, TraceHeaderForm::Standard, stamp);
}

void SpectrumFile::step(double angle) {
  auto& r = ctx_.run.results;
  sink_.line(NewResultLine(ctx_).text("SPECTRUM for angle ").join().number(angle).join().text(" deg"));
  r.summaryQuantity = cellfield::Sputtering;
  r.tableLastPrim = ctx_.run.model.nPrimSurf;
  r.groupedCollection = 0;
  r.forceLayout = 0;
  SummaryTable(ctx_, sink_);
}

void SpectrumFile::completed(double angle) {
  sink_.line(NewResultLine(ctx_).text("SPECTRUM completed at angle ").join().number(angle).join().text(" deg"));
}

void SpectrumFile::close() { file_.close(); }

}  // namespace qel
