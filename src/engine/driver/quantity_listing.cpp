#include "engine/driver/quantity_listing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/cell_fields.h"
#include "engine/core/plot_kind.h"
#include "engine/core/prim_type.h"
#include "engine/driver/summary_statistics.h"
#include "numerics/number_format.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

Long Count(float v) { return static_cast<Long>(std::floor(v)); }

double Distance(const CellTable& cells, Long p, Long i0, Long j0, Long i1, Long j1) {
  const double dx = static_cast<double>(cells(p, i1, j1, cellfield::CentreX)) - cells(p, i0, j0, cellfield::CentreX);
  const double dy = static_cast<double>(cells(p, i1, j1, cellfield::CentreY)) - cells(p, i0, j0, cellfield::CentreY);
  const double dz = static_cast<double>(cells(p, i1, j1, cellfield::CentreZ)) - cells(p, i0, j0, cellfield::CentreZ);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Running coordinates measured along the cells hide the rounding of the sums.
double ZeroBelow(double v) { return std::fabs(v) < 1e-6 ? 0 : v; }

}  // namespace

Text AxisUnitText(double code) {
  if (code == 1) return "(m)";
  if (code == 2) return "(deg)";
  if (code == 3) return "Ray(m)";
  if (code == 4) return "RayProj(m)";
  return "m";
}

void QuantityListing(ResultFilesContext& ctx, ResultSink& sink) {
  RunState& run = ctx.run;
  auto& r = run.results;
  const CellTable& cells = run.model.cellTable;
  const int q = static_cast<int>(r.summaryQuantity);
  SigFormat& sig = ResultSig(ctx);
  // The primitives' rows are formatted together at the end (or before a
  // primitive whose rows may fail).
  HeldRows out(sink, sig,
               tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) > 1);
  const Text columnsLead = Text(" ") + kNbsp + " " + kNbsp + " ";

  for (Long p = 1; p <= r.tableLastPrim; ++p) {
    const Text axes = Text(" ") + kNbsp + " " + AxisUnitText(cells.header(p, headerfield::Unit1)) + "\\" +
                      AxisUnitText(cells.header(p, headerfield::Unit2)) + " ";
    const float typeCode = cells.header(p, headerfield::TypeCode);
    const bool twoSided = primtype::IsTwoSidedFamily(typeCode);
    const bool twoSheet = primtype::IsTwoSheetFamily(typeCode);

    r.primSumCheck(p) = static_cast<double>(cells(p, 0, statrow::Weighted, q)) + cells(p, 0, statrow::Sum, q);
    if (r.primSumCheck(p).toDouble() == 0) PrimStatistics(ctx, p, q);
    const bool hasValues = r.primSumCheck(p).toDouble() != 0;
    if (q == cellfield::Sputtering && p == ctx.process.record.rotPrim && hasValues)
      out.line(WithNbsp("Autorotation true Averaged values (over one complete turn) on : " +
                        run.model.primNames(CLng(ctx.process.record.rotPrim))));
    const bool thruster = p == run.thruster.thrPrim;
    if (!((!thruster || plotkind::IsGeometryPlot(q)) && (hasValues || p > run.model.nPrimSurf))) continue;

    out.line(NewResultLine(ctx)
                 .text(run.resultColumnNames(q))
                 .zone()
                 .text(" ")
                 .zone()
                 .text(std::to_string(p) + run.model.primNames(p))
                 .zone()
                 .text(WithNbsp(Trim(ctx.modelTable(p, run.model.materialCol))))
                 .zone()
                 .text(WithNbsp(Trim(ctx.modelTable(p, run.model.specCol)))));

    const Long nx = Count(cells.header(p, headerfield::Nx));
    const Long ny = Count(cells.header(p, headerfield::Ny));
    const double step1 = cells.header(p, headerfield::Step1), step2 = cells.header(p, headerfield::Step2);
    const double first1 = cells.header(p, headerfield::First1), first2 = cells.header(p, headerfield::First2);

    // The column numbers and coordinates, two lines formatted with the rows.
    auto heading = [&cells, blank = NewResultLine(ctx), columnsLead, axes, p, ny, twoSided, twoSheet, typeCode,
                    first2, step2](Long, SigFormat& format, Text& bytes) {
      ResultLine numbers = blank;
      numbers.text(columnsLead).zone();
      for (Long k = 1; k <= ny; ++k) numbers.number(static_cast<double>(k)).zone();
      bytes += numbers.str();

      ResultLine coords = blank;
      coords.text(axes).zone();
      double running = 0;
      for (Long k = 1; k <= ny; ++k) {
        double c;
        if (twoSided) {
          // The second sheet of a two-sheet rectangle starts its length anew.
          if (k == 1 || (twoSheet && ny % 2 == 0 && k == ny / 2 + 1))
            running = first2;
          else
            running += Distance(cells, p, 1, k - 1, 1, k);
          c = ZeroBelow(running);
        } else if (typeCode == primtype::kCap || typeCode == primtype::kCone) {
          const double x = cells(p, 1, k, cellfield::CentreX), y = cells(p, 1, k, cellfield::CentreY);
          c = std::sqrt(x * x + y * y);
        } else {
          c = first2 + (k - 1) * step2;
        }
        coords.text(format(c, 4)).zone();
      }
      bytes += coords.str();
    };
    // The coordinates read the centres of the first row's cells.
    if (ny < 1 || (cells.contains(p, 1, 1, cellfield::CentreX) && cells.contains(p, 1, ny, cellfield::CentreZ))) {
      out.rows(1, 1, std::move(heading));
    } else {
      out.flush();
      WriteRows(sink, sig, 1, 1, heading, false);
    }

    const double digits = q == cellfield::Hidden ? 4 : 3;
    // The thruster lists its first cell only.
    const Long lastRow = thruster ? std::min<Long>(nx, 1) : nx;
    std::vector<double> rowCoords(static_cast<std::size_t>(std::max<Long>(lastRow, 0)));
    double running = 0;
    for (Long j = 1; j <= lastRow; ++j) {
      double rowCoord;
      if (twoSided) {
        running = j == 1 ? first1 : running - Distance(cells, p, j - 1, 1, j, 1);
        rowCoord = ZeroBelow(running);
      } else if (typeCode == primtype::kCap) {
        rowCoord = step1 / 2 + (j - 1) * step1;
      } else {
        rowCoord = first1 + (j - 1) * step1;
      }
      rowCoords[static_cast<std::size_t>(j - 1)] = rowCoord;
    }
    const Long lastColumn = thruster ? 1 : ny;
    auto row = [rowCoords = std::move(rowCoords), blank = NewResultLine(ctx), &cells, p, lastColumn, q, digits](
                   Long j, SigFormat& format, Text& bytes) {
      ResultLine row = blank;
      row.number(static_cast<double>(j))
          .join()
          .text(" ")
          .join()
          .text(format(rowCoords[static_cast<std::size_t>(j - 1)], 4))
          .join()
          .text(" ")
          .join();
      for (Long k = 1; k <= lastColumn; ++k) row.text(format(cells(p, j, k, q), digits)).zone();
      bytes += row.text("").str();
    };
    // Rows that read only inside the table cannot fail: they wait for the
    // listing's one parallel region.
    if (lastRow < 1 || lastColumn < 1 || (cells.contains(p, 1, 1, q) && cells.contains(p, lastRow, lastColumn, q))) {
      out.rows(1, lastRow, std::move(row));
    } else {
      out.flush();
      WriteRows(sink, sig, 1, lastRow, row);
    }
    if (thruster && lastRow >= 1) out.line(WithNbsp(" Source Point of the Thruster's Exit plane"));
  }
}

}  // namespace qel
