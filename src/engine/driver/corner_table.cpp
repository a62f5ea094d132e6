#include "engine/driver/corner_table.h"

#include "engine/core/prim_type.h"
#include "engine/geometry/spec_parser.h"
#include "numerics/vb_text.h"

namespace qel {

void CornerTable(ResultFilesContext& ctx, ResultSink& out) {
  const RunState& run = ctx.run;
  const ModelTables& model = run.model;

  ResultLine title = NewResultLine(ctx);
  for (const char* item :
       {" ", "Corners", "==>", "Corner1", " 1", " 1", "Corner2", " 2", " 2", "Corner3", "3 ", "3 ", "Corner4"})
    title.text(item).zone();
  title.text(
      WithNbsp("Table of locations of the 4 corners for each primitives (note: those are not the centre of the "
               "corner cells, but really the corners). For Cone this give the summit location."));
  out.line(title);

  ResultLine heading = NewResultLine(ctx);
  heading.text(" ").zone().text("Primitive").zone().text("Data").zone().text("Shape").zone();
  for (int c = 1; c <= 4; ++c) {
    heading.text("x").zone().text("y").zone().text("z");
    if (c < 4) heading.zone();
  }
  out.line(heading);

  for (Long p = 1; p <= run.results.tableLastPrim; ++p) {
    const double typeCode = model.cellTable.header(p, headerfield::TypeCode);
    // Which outline elements stand for the primitive: all of a two-sheet
    // rectangle, two opposite ones of a revolution surface, else the first.
    // An odd element count steps by whole elements, half the count rounded
    // up (1 and 4 of 5), where a fractional step would name element 3.5.
    Long count = 1, step = 1;
    if (primtype::IsTwoSheetFamily(typeCode))
      count = static_cast<Long>(model.primOutline(p, 0, cornerfield::OutlineCount));
    if (primtype::IsRevolutionFamily(typeCode)) {
      count = static_cast<Long>(model.primOutline(p, 0, cornerfield::OutlineCount));
      step = (count + 1) / 2;
    }
    if (step < 1) step = 1;
    const bool thruster = p == run.thruster.thrPrim;
    for (Long k = 1; k <= count; k += step) {
      ResultLine line = NewResultLine(ctx);
      line.text(" ")
          .zone()
          .text(std::to_string(p) + "_" + std::to_string(k) + kNbsp + model.primNames(p))
          .zone()
          .text(WithNbsp(Trim(ctx.modelTable(p, model.materialCol))))
          .zone()
          .text(GetPrimTypeKeyword(ctx.modelTable, p, model.specCol))
          .zone();
      for (int m = 1; m <= (thruster ? 6 : 12); ++m) line.number(model.primOutline(p, k, m)).zone();
      if (thruster)
        line.text(
            WithNbsp("Note : for the thruster, only two points are given: the source point and at 1 m on the "
                     "plume axis. This allows the check of the plume orientation."));
      out.line(line);
    }
  }
}

}  // namespace qel
