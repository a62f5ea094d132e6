// Temporary bodies so the faces link; replaced file by file.
#include "engine/driver/corner_table.h"
#include "engine/driver/forces_tables.h"
#include "engine/driver/full_dump.h"
#include "engine/driver/plot_file.h"
#include "engine/driver/primitive_parameters.h"
#include "engine/driver/quantity_listing.h"
#include "engine/driver/spectrum_file.h"
#include "engine/driver/summary_statistics.h"
#include "engine/driver/tables_file.h"
#include "engine/driver/trace_file.h"

namespace qel {
ResultLine NewResultLine(ResultFilesContext &) { return ResultLine(); }
Text WithNbsp(const Text &s) { return s; }
RunStamp MakeRunStamp(double) { return {}; }
Text SpectrumFileName(const Text &, const Text &, const RunStamp &) { return {}; }
Text PlotFileName(const Text &, const Text &, double, const RunStamp &) { return {}; }
Text AutoTableFileName(const Text &, const Text &, const RunStamp &) { return {}; }
Text FullDumpFileName(const Text &, const Text &) { return {}; }
Text TablesFileName(const Text &) { return {}; }
Text ForcesAndMomentsFileName(const Text &) { return {}; }
void FormPlotFileNames(ResultFilesContext &, const RunStamp &) {}
void WriteTraceHeader(ResultFilesContext &, ResultSink &, TraceHeaderForm, const RunStamp &) {}
void WriteTraceFile(ResultFilesContext &) {}
SpectrumFile::SpectrumFile(ResultFilesContext &ctx)
    : ctx_(ctx), file_(ctx.env.port, ctx.env.state, &ctx.files), sink_(file_) {}
void SpectrumFile::open(const RunStamp &) {}
void SpectrumFile::step(double) {}
void SpectrumFile::completed(double) {}
void SpectrumFile::close() {}
void WritePlotFile(ResultFilesContext &, const RunStamp &) {}
void WriteSputteringAutoTable(ResultFilesContext &, const RunStamp &) {}
void WriteResultFiles(ResultFilesContext &, const RunStamp &) {}
void WriteSyntheticParameters(ResultFilesContext &, ResultSink &) {}
Text MomentTranslationText(ResultFilesContext &) { return {}; }
void WriteFullDump(ResultFilesContext &, const RunStamp &) {}
void WriteAccumulatingTables(ResultFilesContext &) {}
void ForceMomentStepTables(ResultFilesContext &, ResultSink &) {}
void WriteForcesAndMomentsFile(ResultFilesContext &, const RunStamp &) {}
void PrimStatistics(ResultFilesContext &, Long, int) {}
void SummaryTable(ResultFilesContext &, ResultSink &) {}
Text AxisUnitText(double) { return {}; }
void QuantityListing(ResultFilesContext &, ResultSink &) {}
void CornerTable(ResultFilesContext &, ResultSink &) {}
}  // namespace qel
