#include "engine/driver/full_dump.h"

#include <cmath>

#include "engine/core/cell_fields.h"
#include "engine/driver/trace_file.h"
#include "numerics/number_format.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

// The geometry keeps the unmoved cells of primitives 0..100 below 65 x 65;
// beyond that the dump writes 0 in the six unmoved columns.
constexpr Long kRefPrims = 100;
constexpr Long kRefCells = 65;

}  // namespace

void WriteFullDump(ResultFilesContext& ctx, const RunStamp& stamp) {
  RunState& run = ctx.run;
  auto& r = run.results;
  if (ctx.process.fullDumpFlag != 1 && !r.geometryPlot) return;

  r.dumpFileName = FullDumpFileName(ctx.workbookPath, ctx.request.modelName);
  r.currentFileName = r.dumpFileName;
  r.lastErrNumber = 0;
  ResultFileOutput file(ctx.env.port, ctx.env.state, &ctx.files);
  file.open(r.currentFileName);
  OutputSink out(file);
  WriteTraceHeader(ctx, out, TraceHeaderForm::Standard, stamp);
  out.line(Text());
  out.line(Text());

  const int q = static_cast<int>(run.indexPlotArg);
  const Text quantity = Replace(run.resultColumnNames(q), " ", "_");
  const CellTable& cells = run.model.cellTable;
  const VbArray<float, 4>* ref = ctx.refGeometry;
  SigFormat& sig = ResultSig(ctx);

  for (Long p = 1; p <= ctx.primCount; ++p) {
    out.line(NewResultLine(ctx).number(static_cast<double>(p)).zone().text(run.model.primNames(p)));
    out.line("    I   J   Xloc   Yloc   Zloc   Nxloc  Nyloc  Nzloc  X   Y   Z   Nx  Ny  Nz  Square  " + quantity +
             "  IncidenceOnElem(\xB0)" + " DistToElem(m)  IndicatrixFromThr(\xB0) JcurrentDensity(A/m\xB2) " +
             "EnergySimpleCharge(eV)");
    const bool thruster = p == run.thruster.thrPrim;
    const Long nx = thruster ? 1 : static_cast<Long>(std::floor(cells.header(p, headerfield::Nx)));
    const Long ny = thruster ? 1 : static_cast<Long>(std::floor(cells.header(p, headerfield::Ny)));
    const ResultLine blank = NewResultLine(ctx);
    WriteRows(out, sig, 1, nx, [&](Long i, SigFormat& format, Text& bytes) {
      for (Long j = 1; j <= ny; ++j) {
        ResultLine line = blank;
        line.number(static_cast<double>(i)).zone().number(static_cast<double>(j));
        const bool kept =
            ref != nullptr && p <= kRefPrims && i < kRefCells && j < kRefCells && ref->contains(p, i, j, cellfield::NormalZ);
        for (int f : {cellfield::CentreX, cellfield::CentreY, cellfield::CentreZ, cellfield::NormalX,
                      cellfield::NormalY, cellfield::NormalZ})
          line.zone().text(format(kept ? (*ref)(p, i, j, f) : 0.0f, 4));
        for (int f : {cellfield::CentreX, cellfield::CentreY, cellfield::CentreZ, cellfield::NormalX,
                      cellfield::NormalY, cellfield::NormalZ, cellfield::Area, q, cellfield::Incidence,
                      cellfield::Distance, cellfield::AxisAngle, cellfield::Current, cellfield::Energy})
          line.zone().text(format(cells(p, i, j, f), 4));
        bytes += line.str();
      }
    });
    if (thruster) out.line(WithNbsp(" Source Point of the Thruster's Exit plane"));
  }
  file.close();
}

}  // namespace qel
