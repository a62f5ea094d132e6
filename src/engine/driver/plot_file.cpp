#include "engine/driver/plot_file.h"

#include <algorithm>
#include <cmath>

#include "engine/core/cell_fields.h"
#include "engine/core/plot_kind.h"
#include "engine/driver/forces_tables.h"
#include "engine/driver/full_dump.h"
#include "engine/driver/primitive_parameters.h"
#include "engine/driver/tables_file.h"
#include "engine/driver/trace_file.h"
#include "numerics/number_format.h"
#include "numerics/result_file.h"
#include "numerics/result_name.h"

namespace qel {

void WriteSputteringAutoTable(ResultFilesContext& ctx, const RunStamp& stamp) {
  const RotationTables& rot = ctx.run.rotation;
  auto& r = ctx.run.results;
  TakenResultName taken = TakeResultName(ctx.env.port, ctx.files, r.autoTableFileName);
  r.autoTableFileName = taken.name;
  ResultFileOutput file(ctx.env.port, ctx.env.state, &ctx.files);
  file.openTaken(std::move(taken), false);
  OutputSink out(file);
  WriteTraceHeader(ctx, out, TraceHeaderForm::AutoTable, stamp);
  out.line(Text());
  out.line("SputerringSpeed(m/s)");

  const auto& cells = rot.rotCellResults;
  const Long nx = static_cast<Long>(cells(0, 0, 0, stepfield::CellsX));
  const Long ny = static_cast<Long>(cells(0, 0, 0, stepfield::CellsY));
  ResultLine heading = NewResultLine(ctx);
  heading.text(" Rot\xB0").zone().text("Index").zone();
  for (Long j = 1; j <= ny; ++j) heading.number(static_cast<double>(j)).zone();
  out.line(heading);

  // One block of rows per rotation step, while the angle stays below the end;
  // a step of 0 or less has no rows.
  Long steps = 0;
  for (double angle = rot.rotStart; rot.rotStep > 0 && angle <= rot.rotEnd - 0.001; angle += rot.rotStep) {
    if (steps + 1 > cells.ubound(1)) break;
    ++steps;
  }
  const ResultLine blank = NewResultLine(ctx);
  auto stepRow = [&](Long s, Long i, SigFormat& format, Text& bytes) {
    ResultLine line = blank;
    line.number(cells(s, 0, 0, stepfield::Value)).zone().number(static_cast<double>(i)).zone();
    for (Long j = 1; j <= ny; ++j) line.text(format(cells(s, i, j, stepfield::Value), 3)).zone();
    bytes += line.text("").str();
  };
  // Rows that read only inside the table cannot fail and are formatted in
  // parallel; any other table is written row by row, where a read beyond it
  // fails at its row.
  const bool inside = steps < 1 || nx < 1 ||
                      (cells.contains(steps, nx, std::max<Long>(ny, 0), stepfield::Value) &&
                       cells.contains(1, 0, 0, stepfield::Value));
  if (inside) {
    // Row k is cell row i of step s, one after the other.
    if (nx >= 1)
      WriteRows(out, ResultSig(ctx), 1, steps * nx,
                [&](Long k, SigFormat& format, Text& bytes) { stepRow((k - 1) / nx + 1, (k - 1) % nx + 1, format, bytes); });
  } else {
    for (Long s = 1; s <= steps; ++s)
      for (Long i = 1; i <= nx; ++i) {
        Text bytes;
        stepRow(s, i, ResultSig(ctx), bytes);
        out.write(bytes);
      }
  }
  file.close();
}

void WritePlotFile(ResultFilesContext& ctx, const RunStamp& stamp) {
  RunState& run = ctx.run;
  auto& r = run.results;
  const RunRecord& rec = ctx.process.record;
  run.SizeSummaryTables(ctx.primCount);
  r.nbspChar = Text(1, kNbsp);
  r.groupedCollection = 0;
  r.forceLayout = 0;

  ResultFileOutput file(ctx.env.port, ctx.env.state, &ctx.files);
  r.lastErrNumber = 0;
  if (r.plotFileTaken)
    file.openTaken(std::move(r.plotFile));
  else
    file.open(r.currentFileName);
  OutputSink out(file);
  WriteTraceHeader(ctx, out, TraceHeaderForm::Standard, stamp);

  if (rec.rotPrim != 0 && plotkind::IsRotationPlot(rec.indexPlotShown)) WriteSputteringAutoTable(ctx, stamp);

  const double q = run.indexPlotArg;
  r.tableLastPrim = plotkind::CoversVolumeLayers(q) ? ctx.primCount : run.model.nPrimSurf;
  r.heatFluxPlot = plotkind::IsHeatFluxPlot(q);
  r.notSpecialPlot = !(plotkind::IsRotationPlot(q) || plotkind::CoversVolumeLayers(q) || r.heatFluxPlot);
  r.geometryPlot = plotkind::IsGeometryPlot(q);
  WriteSyntheticParameters(ctx, out);
  file.close();
}

void WriteResultFiles(ResultFilesContext& ctx, const RunStamp& stamp) {
  WritePlotFile(ctx, stamp);
  WriteFullDump(ctx, stamp);
  WriteAccumulatingTables(ctx);
  WriteForcesAndMomentsFile(ctx, stamp);
}

}  // namespace qel
