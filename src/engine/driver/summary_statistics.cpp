#include "engine/driver/summary_statistics.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/cell_fields.h"
#include "engine/core/plot_kind.h"
#include "engine/core/prim_type.h"
#include "numerics/general_format.h"
#include "numerics/number_format.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

Long Count(float v) { return static_cast<Long>(std::floor(v)); }

// The per-step minima and maxima over a turn: " angle  min  max " per step.
template <class MinMax>
Text StepList(ResultFilesContext& ctx, MinMax minMax) {
  const RotationTables& rot = ctx.run.rotation;
  const Long steps = std::min<Long>(Count(rot.rotCellResults(0, 0, 0, stepfield::Steps)), rot.rotCellResults.ubound(1));
  Text list;
  for (Long step = 1; step <= steps; ++step) {
    const auto [lo, hi] = minMax(step);
    list += " " + Replace(GeneralNumberText(rot.rotCellResults(step, 0, 0, stepfield::Value), true), ",", ".") + " " +
            ResultSig(ctx)(lo, 3) + " " + ResultSig(ctx)(hi, 3) + " ";
  }
  return list;
}

Text NumberAndName(const ResultFilesContext& ctx, Long p) { return std::to_string(p) + ctx.run.model.primNames(p); }

// The model material slot of a redeposition, cleaning or net-redeposition
// quantity: each kind takes the materials 1 to 5 in the same order. Only a
// slot without material falls back to finding a material named in the
// quantity's name (0: none).
Long RedepMaterial(ResultFilesContext& ctx, int q, Text& materialName) {
  const MaterialTables& mat = ctx.run.materials;
  const Long slot = (q - cellfield::Redeposition) % 5 + 1;
  if (slot <= mat.nModelMat && mat.modelMatList.contains(slot) && !Trim(mat.modelMatList(slot)).empty()) {
    materialName = Replace(mat.modelMatList(slot), "Tbl", "");
    return slot;
  }
  const Text& quantityName = ctx.run.resultColumnNames(q);
  for (Long k = 1; k <= mat.nModelMat; ++k) {
    const Text name = Replace(mat.modelMatList(k), "Tbl", "");
    if (!name.empty() && InStr(quantityName, name) > 0) {
      materialName = name;
      return k;
    }
  }
  ReportThenAbortPrompt(ctx.env.port, "Wrong thing in Synthetic table " + quantityName, "Error see Tavrin");
  materialName.clear();
  return 0;
}

}  // namespace

namespace {

// What PrimStatistics finds, from reads only.
struct FoundStats {
  PrimStats s;
  bool twoSheets = false;
  float sheetLo[2] = {0, 0}, sheetHi[2] = {0, 0};
};

FoundStats FindPrimStatistics(const CellTable& cells, Long thrPrim, Long p, int q) {
  const bool thruster = p == thrPrim;
  const Long nx = thruster ? 1 : Count(cells.header(p, headerfield::Nx));
  const Long ny = thruster ? 1 : Count(cells.header(p, headerfield::Ny));
  FoundStats found;
  PrimStats& s = found.s;
  s.minimum = s.maximum = cells(p, 1, 1, q);
  for (Long j = 1; j <= nx; ++j) {
    for (Long k = 1; k <= ny; ++k) {
      const double v = cells(p, j, k, q);
      const double a = std::fabs(cells(p, j, k, cellfield::Area));
      if (v < s.minimum) s.minimum = v;
      if (v > s.maximum) s.maximum = v;
      s.area += a;
      s.sum += v;
      s.weighted += v * a;
    }
  }
  // A two-sheet rectangle: the cells k = 1..Ny/2 are the first sheet.
  if (primtype::KeepsSheetStatistics(cells.header(p, headerfield::TypeCode))) {
    found.twoSheets = true;
    const Long half = Count(cells.header(p, headerfield::Ny)) / 2;
    for (Long sheet = 1; sheet <= 2; ++sheet) {
      const Long first = (sheet - 1) * half + 1;
      float lo = cells(p, 1, first, q), hi = lo;
      for (Long j = 1; j <= Count(cells.header(p, headerfield::Nx)); ++j) {
        for (Long k = first; k <= sheet * half; ++k) {
          const float v = cells(p, j, k, q);
          if (v < lo) lo = v;
          if (v > hi) hi = v;
        }
      }
      found.sheetLo[sheet - 1] = lo;
      found.sheetHi[sheet - 1] = hi;
    }
  }
  return found;
}

// Whether every read of FindPrimStatistics lies inside the table, so that it
// cannot fail.
bool StatisticsInside(const CellTable& cells, Long thrPrim, Long p, int q) {
  for (int f : {headerfield::Nx, headerfield::Ny, headerfield::TypeCode})
    if (!cells.contains(p, 0, 0, f)) return false;
  if (!cells.contains(p, 1, 1, q) || !cells.contains(p, 1, 1, cellfield::Area)) return false;
  const bool thruster = p == thrPrim;
  const Long nx = thruster ? 1 : Count(cells.header(p, headerfield::Nx));
  const Long ny = thruster ? 1 : Count(cells.header(p, headerfield::Ny));
  if (nx >= 1 && ny >= 1 && (!cells.contains(p, nx, ny, q) || !cells.contains(p, nx, ny, cellfield::Area)))
    return false;
  if (!primtype::KeepsSheetStatistics(cells.header(p, headerfield::TypeCode))) return true;
  const Long rows = Count(cells.header(p, headerfield::Nx));
  const Long half = Count(cells.header(p, headerfield::Ny)) / 2;
  // The sheets read their first cells, and rows 1..Nx of columns 1..2 * half.
  if (!cells.contains(p, 1, half + 1, q)) return false;
  return rows < 1 || half < 1 || cells.contains(p, rows, 2 * half, q);
}

PrimStats StorePrimStatistics(ResultFilesContext& ctx, Long p, int q, const FoundStats& found) {
  CellTable& cells = ctx.run.model.cellTable;
  const PrimStats& s = found.s;
  cells.set(p, 0, statrow::Minimum, q, static_cast<float>(s.minimum));
  cells.set(p, 0, statrow::Maximum, q, static_cast<float>(s.maximum));
  cells.set(p, 0, statrow::Sum, q, static_cast<float>(s.sum));
  cells.set(p, 0, statrow::Weighted, q, static_cast<float>(s.weighted));
  ctx.run.results.primSumCheck(p) = s.weighted + s.sum;
  if (found.twoSheets)
    for (Long sheet = 1; sheet <= 2; ++sheet) {
      cells.set(p, 0, statrow::SheetMinimum(sheet), q, found.sheetLo[sheet - 1]);
      cells.set(p, 0, statrow::SheetMaximum(sheet), q, found.sheetHi[sheet - 1]);
    }
  return s;
}

}  // namespace

PrimStats PrimStatistics(ResultFilesContext& ctx, Long p, int q) {
  ctx.run.results.primSumCheck(p) = 0;
  return StorePrimStatistics(ctx, p, q, FindPrimStatistics(ctx.run.model.cellTable, ctx.run.thruster.thrPrim, p, q));
}

void SummaryTable(ResultFilesContext& ctx, ResultSink& out) {
  RunState& run = ctx.run;
  auto& r = run.results;
  const int q = static_cast<int>(r.summaryQuantity);
  const bool grouped = r.groupedCollection != 0;
  const bool forceLayout = r.forceLayout == 1;
  const Text& name = run.resultColumnNames(q);
  const double rotPrim = ctx.process.record.rotPrim;
  SigFormat& format = ResultSig(ctx);
  auto sig = [&](double v) { return format(v, 3.0); };

  if (!grouped) out.line(name + " Summary_parameters " + " " + Text(32, '='));
  Text tail = " ";
  if (forceLayout) {
    if (plotkind::HasForceMinMaxColumns(q))
      tail = " Sum(Cells)  WC1  WC2  Fmin     Fmax";
    else if (!plotkind::HasMomentEnvelopeColumns(q))
      tail = " Sum(Cells)  WC1  WC2 ";
    else
      tail = " Sum(Cells)  WC1  WC2  Min Max  Neg  Pos  ";
  }
  if (q == cellfield::HeatFlux) tail = Text(" Sum(Cells)") + " Sum(Cell*CellArea)_(#*m\xB2)  Max/CellCorner";
  if (!grouped)
    out.line(NewResultLine(ctx)
                 .text(" n\xB0Name")
                 .zone()
                 .text("Material")
                 .zone()
                 .text("min/Cell")
                 .zone()
                 .text("Max/Cell")
                 .zone()
                 .text("Area_(m\xB2)")
                 .zone()
                 .text(tail));

  Long lists = 0;  // redeposition lists written in this table
  // The quantity's material, looked up once per table (its message too).
  Long redepSlot = -1;
  Text materialName;
  // The statistics read the cells only: those of the primitives whose reads
  // cannot fail are found in parallel first (each primitive's sums in the
  // plain order), then stored here in order as PrimStatistics stores them.
  const CellTable& cells = run.model.cellTable;
  const Long thrPrim = run.thruster.thrPrim;
  const Long lastPrim = r.tableLastPrim;
  std::vector<std::optional<FoundStats>> found(static_cast<std::size_t>(std::max<Long>(lastPrim, 0)));
  tbb::parallel_for(Long{1}, lastPrim + 1, [&](Long p) {
    if ((p == thrPrim && !plotkind::IsGeometryPlot(q)) || !StatisticsInside(cells, thrPrim, p, q)) return;
    found[static_cast<std::size_t>(p - 1)] = FindPrimStatistics(cells, thrPrim, p, q);
  });
  for (Long p = 1; p <= r.tableLastPrim; ++p) {
    if (p == run.thruster.thrPrim && !plotkind::IsGeometryPlot(q)) {
      if (!grouped) out.line(NewResultLine(ctx).text(" ").zone().text(NumberAndName(ctx, p)));
      continue;
    }
    const std::optional<FoundStats>& ready =
        p <= lastPrim ? found[static_cast<std::size_t>(p - 1)] : std::optional<FoundStats>();
    PrimStats s;
    if (ready) {
      r.primSumCheck(p) = 0;
      s = StorePrimStatistics(ctx, p, q, *ready);
    } else {
      s = PrimStatistics(ctx, p, q);
    }
    if (r.primSumCheck(p).toDouble() == 0 && !grouped) continue;
    const Text material = WithNbsp(Trim(ctx.modelTable(p, run.model.materialCol)));
    if (grouped) {
      r.primQuantitySums(p, q) = s.sum;
      r.primQuantitySums(0, q) = q;
      continue;
    }
    ResultLine line = NewResultLine(ctx);
    line.text(" ").zone().text(NumberAndName(ctx, p)).zone().text(material).zone();
    line.text(sig(s.minimum)).zone().text(sig(s.maximum)).zone().text(sig(s.area)).zone();
    if (forceLayout) {
      const int o = plotkind::WorstCaseShift(q);
      auto sums = [&](int f) { return format(r.primQuantitySums(p, f).toDouble(), 3.0); };
      line.text(sig(s.sum)).zone().text(sums(q + 16 - o)).zone().text(sums(q + 25 - o)).zone();
      if (plotkind::HasForceMinMaxColumns(q)) {
        line.text(sums(q + 41)).zone().text(sums(q + 44));
      } else if (plotkind::HasMomentEnvelopeColumns(q)) {
        line.text(sums(q + 34)).zone().text(sums(q + 37)).zone().text(sums(q + 40)).zone().text(sums(q + 43)).zone();
      }
      out.line(line);
      continue;
    }
    if (q == cellfield::HeatFlux)
      line.text(sig(s.sum))
          .zone()
          .text(sig(s.weighted))
          .zone()
          .text(sig(run.heatFlux.primMaxTable(p, cellfield::HeatFlowMaxCorner)))
          .zone();

    if (q == cellfield::Sputtering && p == rotPrim) {
      const Text list = StepList(ctx, [&](Long step) {
        return std::pair<float, float>{run.rotation.rotStepMinMax(step, 1), run.rotation.rotStepMinMax(step, 2)};
      });
      line.text(WithNbsp("for the true Average/Rotations."))
          .zone()
          .text(WithNbsp(" True Average MiniMaxi list of Sputtering for all rotation steps"))
          .zone()
          .text(WithNbsp(list))
          .zone()
          .text(WithNbsp("NOTE: The sum of the true Maxi is higher than the one given by Average/Rotations because the "
                         "cells where the Maxi occurs can be different."));
      out.line(line);
      out.line(Text());
      continue;
    }

    // The sputter cleaning gets a list on the rotating primitive only.
    const bool redepList =
        plotkind::IsRedepositionPlot(q) && rotPrim != 0 && (!plotkind::IsSputterCleaningPlot(q) || p == rotPrim);
    if (!redepList) {
      out.line(line);
      continue;
    }
    // The redeposition memory keeps primitives 0..40 only.
    if (redepSlot < 0 && p <= run.rotation.redepStep.ubound(4)) redepSlot = RedepMaterial(ctx, q, materialName);
    const Long slot = p <= run.rotation.redepStep.ubound(4) ? redepSlot : 0;
    const Long steps = std::min<Long>(Count(run.rotation.rotCellResults(0, 0, 0, stepfield::Steps)), run.rotation.redepStep.ubound(1));
    bool found = false;
    for (Long step = 1; slot > 0 && step <= steps && !found; ++step)
      found = run.rotation.redepStep(step, 2, slot, p) > 0;
    if (found) {
      ++lists;
      if (lists == 1) {
        line.text(
                WithNbsp("for the true AverageDeposition/Rotations. True Average MiniMaxi list for all rotation steps "
                         "of the rotating primitive: "))
            .zone();
        lists = 2;
      } else if (lists >= 3) {
        line.text(Text("  ") + kNbsp + " ").zone();
      }
      // A step at which the primitive received nothing lists 0 and 0.
      const Text list = StepList(ctx, [&](Long step) {
        const float lo = run.rotation.redepStep(step, 1, slot, p), hi = run.rotation.redepStep(step, 2, slot, p);
        if (!HasRedepExtremes(lo, hi)) return std::pair<float, float>{0, 0};
        return std::pair<float, float>{lo, hi};
      });
      line.text(WithNbsp(materialName)).zone().text(WithNbsp(list)).zone();
    }
    out.line(line);
    if (p == r.tableLastPrim && lists >= 1) {
      ResultLine note = NewResultLine(ctx);
      note.text(" ").zone();
      for (int i = 0; i < 6; ++i) note.text(Text(1, kNbsp) + " ").zone();
      note.text(
          WithNbsp(" NOTE: The sum of the True Average Maxi is higher than the one given by the True "
                   "Average/Rotations because the cells where the Maxi occurs may be not always the same."));
      out.line(note);
    }
    out.line(Text());
  }
  if (grouped) r.groupedCollection += 1;
}

}  // namespace qel
