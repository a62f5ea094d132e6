#include "engine/geometry/geometry_builder.h"

#include <algorithm>
#include <vector>

#include "engine/core/cell_counts.h"
#include "engine/core/line_lead_port.h"
#include "engine/core/model_line_name.h"
#include "engine/core/procedure_handler.h"
#include "engine/geometry/branches.h"
#include "engine/geometry/builder_call.h"
#include "engine/geometry/column_sweep.h"
#include "engine/geometry/finite_cells.h"
#include "engine/geometry/fixed_bounds.h"
#include "engine/geometry/outline_refill.h"
#include "engine/geometry/placement_terms.h"
#include "engine/geometry/rebuild_repeats.h"
#include "engine/geometry/spec_parser.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

// A line that is not built: its header gets the counts, its cells stay zero.
void NotBuilt(BranchContext& ctx, const Text& detail) {
  UserPort& port = ctx.env.port;
  port.messageBox(ctx.linePrefix() + detail, Text(), MsgButtons::OK, MsgIcon::Critical);
  ctx.genCount = 1;
  WriteHeader(ctx, ctx.prim, headerfield::Nx, ctx.spec.cellsNx);
  WriteHeader(ctx, ctx.prim, headerfield::Ny, ctx.spec.cellsNy);
  ShowAbortPrompt(port);
}

// How the sizing pass took line i (lines it did not measure were not refused).
ModelTables::Refusal RefusalOf(const ModelTables& model, Long i) {
  if (i < 1 || static_cast<std::size_t>(i) >= model.lineCells.size()) return ModelTables::Refusal::None;
  return model.lineCells[static_cast<std::size_t>(i)].refusal;
}

// False when the line's type cannot be built.
bool Dispatch(BranchContext& ctx) {
  const Text& k = ctx.spec.primType;
  auto is = [&](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (k == w) return true;
    return false;
  };
  if (is({"RECTORIENTED"})) {
    BuildRectOriented(ctx);
  } else if (is({"RECTFREE", "RECT"})) {
    BuildRect(ctx);
  } else if (is({"RECT2SIDES"})) {
    BuildRect2Sides(ctx);
  } else if (is({"CON2", "DISC", "CON"})) {
    BuildConeDisc(ctx);
  } else if (is({"SPH", "ELLI", "PAR"})) {
    BuildSphereEllipsoidParaboloid(ctx);
  } else if (is({"THR"})) {
    BuildThruster(ctx);
  } else if (is({"CYL", "CYLELLIPSE"})) {
    BuildCylinder(ctx);
  } else if (is({"CYLSHAPE", "CYLSCREEN", "CYLSHAPEB", "CYLSCREENB"})) {
    BuildCylShape(ctx);
  } else if (is({"CYLSHAPEX6", "CYLSCREENX6", "CYLSHAPEX6B", "CYLSCREENX6B"})) {
    BuildCylShapeX6(ctx);
  } else if (is({"CYLSHAPE4", "CYLSCREEN4", "CYLSHAPE4B", "CYLSCREEN4B"})) {
    BuildCylShape4(ctx);
  } else if (is({"CYLSHAPE44", "CYLSCREEN44"})) {
    BuildCylShape44(ctx);
  } else if (is({"CYLFREE"})) {
    NotBuilt(ctx, "error not set up ");
    return false;
  } else {
    NotBuilt(ctx, UCase(k) + " this specification is not allowed. See Tavrin ");
    return false;
  }
  return true;
}

// The fields of the reference copy.
constexpr std::initializer_list<int> kKept = {cellfield::CentreX, cellfield::CentreY, cellfield::CentreZ,
                                              cellfield::NormalX, cellfield::NormalY, cellfield::NormalZ};

// The reference copy's cells (i, j, 1..lastK) as one block, the kept fields
// of each cell in a row; null when a kept field lies beyond the copy.
float* RefGeometryBlock(VbArray<float, 4>& copy, Long i, Long j, Long lastK) {
  for (int f : kKept)
    if (!copy.contains(i, j, 1, f) || !copy.contains(i, j, lastK, f)) return nullptr;
  return &copy(i, j, 1, copy.lbound(4));
}

// After the branch: keep the unmoved centres and normals, place every
// primitive of the line text by the line's terms, and number the cells.
void CommonTail(BuilderCall& call, BranchContext& ctx) {
  GeometryState& st = call.state;
  auto& t = call.cellTable;
  const Long i = ctx.prim;
  const Long nx = LoopCount(t(i, 0, 0, headerfield::Nx));
  const Long ny = LoopCount(t(i, 0, 0, headerfield::Ny));

  ColumnSweeps& sweeps = *ctx.sweeps;
  const bool beyond = nx >= 1 && ny >= 1 && (i > kFixedPrimLast || nx >= kRefGeometryCells || ny >= kRefGeometryCells);
  if (i <= kFixedPrimLast) {
    const Long lastJ = std::min<Long>(nx, kRefGeometryCells - 1), lastK = std::min<Long>(ny, kRefGeometryCells - 1);
    const bool inside = SweepInside(i, lastJ, lastK, {{t, kKept}});
    sweeps.add(i, lastJ, lastK, {{t, kKept}}, [&st, &t, i, lastK, inside](Long j) {
      if (inside) {
        // The column's values read as runs where they are stored, written
        // into its block of the copy, where the fields of a cell follow
        // each other.
        VbArray<float, 4>& copy = st.refGeometry;
        float* block = RefGeometryBlock(copy, i, j, lastK);
        for (int f : kKept) {
          const float* run = t.columnRun(i, j, 1, lastK, f);
          if (block == nullptr) {
            for (Long k = 1; k <= lastK; ++k) copy(i, j, k, f) = run ? run[k - 1] : t(i, j, k, f);
            continue;
          }
          const auto fieldsPerCell = static_cast<std::size_t>(copy.ubound(4) - copy.lbound(4) + 1);
          float* to = block + (f - copy.lbound(4));
          for (Long k = 1; k <= lastK; ++k, to += fieldsPerCell) *to = run ? run[k - 1] : t(i, j, k, f);
        }
        return;
      }
      for (Long k = 1; k <= lastK; ++k)
        for (int f : kKept) st.refGeometry(i, j, k, f) = t(i, j, k, f);
    });
  }
  if (beyond) {
    ReportFixedBound(call.env.port, st.refGeometryBoundWarned,
                     ctx.linePrefix() + "reference geometry kept for primitives up to 100 and cells below 65 x 65 only;"
                                        " primitive " + std::to_string(i) + " is not kept whole for the full dump",
                     /*logOnly=*/true);
  }

  const Text remainder = ctx.spec.specRest;
  if (ctx.genCount < 1) ctx.genCount = 1;
  for (Long q = i; q <= i + ctx.genCount - 1; ++q) {
    Text terms = remainder;
    if (call.rebuild) InsertStepRotation(call, q, terms, ctx.messagePrefix);
    ApplyPlacementTerms(call, q, terms, ctx.messagePrefix);
  }

  const bool inside = SweepInside(i, nx, ny, {{t, {cellfield::Column, cellfield::Row}}});
  sweeps.add(i, nx, ny, {{t, {cellfield::Column, cellfield::Row}}}, [&t, i, ny, inside](Long j) {
    if (inside) {
      float* column = t.columnRef(i, j, 1, ny, cellfield::Column);
      float* row = t.columnRef(i, j, 1, ny, cellfield::Row);
      for (Long k = 1; k <= ny; ++k) {
        column[k - 1] = static_cast<float>(j);
        row[k - 1] = static_cast<float>(k);
      }
      return;
    }
    for (Long k = 1; k <= ny; ++k) {
      t.set(i, j, k, cellfield::Column, static_cast<float>(j));
      t.set(i, j, k, cellfield::Row, static_cast<float>(k));
    }
  });
}

// What a full build's marking terms change, taken before a line is placed:
// a line taken out again leaves no marking behind.
struct MarkingBefore {
  Long listed = 0;
  Long rotPrimOut = 0;
  Text axis;
  Long rotSwitch = 0;
  Text form;

  static MarkingBefore Of(const BuilderCall& call) {
    return {call.state.autoRotationList(0), call.rotPrimOut, call.rotAxisText, call.autoRotSwitch,
            call.state.autoRotKeywordForm};
  }
  void restore(BuilderCall& call) const {
    call.state.autoRotationList(0) = listed;
    call.rotPrimOut = rotPrimOut;
    call.rotAxisText = axis;
    call.autoRotSwitch = rotSwitch;
    call.state.autoRotKeywordForm = form;
  }
};

// The primitives line i made (itself and its volume layers) within the tables.
std::vector<Long> LinePrimitives(const CellTable& cells, Long i, Long genCount) {
  std::vector<Long> prims;
  for (Long q = i; q <= i + std::max<Long>(genCount, 1) - 1 && q <= cells.ubound(1); ++q) prims.push_back(q);
  return prims;
}

// After line i is placed: when a value of its primitives is not finite in
// Single (an area or corner of sizes each within the range, but not their
// product or sum), the primitives are cleared, the line named in one box and
// true returned. The box speaks as the sizing pass's refusal of a number no
// cell holds does.
bool TakenOutForNonFiniteValues(BuilderCall& call, VbArray<float, 3>& outline, Long i, Long genCount,
                                const Text& lineText) {
  std::vector<Text> parts;
  const std::vector<Long> prims = LinePrimitives(call.cellTable, i, genCount);
  for (Long q : prims)
    for (const Text& part : NonFiniteParts(call.cellTable, call.cellCorners, q))
      if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  if (parts.empty()) return false;
  for (Long q : prims) ClearPrimitive(call.cellTable, call.cellCorners, outline, call.state, q);
  call.env.port.messageBox(QuotedModelLine(Trim(lineText)) + " gives " + NonFinitePartsText(parts) +
                               " that are not finite: " + CellRangeText(),
                           kLineNotBuiltTitle, MsgButtons::OK, MsgIcon::Exclamation);
  return true;
}

// What a box about model line i begins with: "line 4 (BusPlusX):", the
// primitive's name as the parse stored it, else the line's first word.
Text LineLead(const VbArray<Text, 2>& modelTable, Long specCol, const VbArray<Text, 1>& primNames, Long i) {
  Text name = primNames.dimensioned() && i >= primNames.lbound() && i <= primNames.ubound() ? primNames(i) : Text();
  if (Trim(name).empty()) {
    name = Trim(modelTable(i, specCol));
    const std::size_t blank = InStr(name, " ");
    if (blank > 0) name = Left(name, blank - 1);
  }
  return ModelLineName(i, name) + ":";
}

}  // namespace

void aSpaceApplicationGeometry(Env& env, GeometryState& state, const VbArray<Text, 2>& modelTable, ModelTables& model,
                               Long& nPrim, AutoRotation& rotation) {
  // Every box about a line begins with the line's number and primitive name,
  // and a rebuild shows none the run has shown.
  const bool rebuild = rotation.rotPrimIndex != 0;
  if (!rebuild) state.runBoxesShown.clear();
  LineLeadPort linePort(env.port);
  RepeatsOncePerRun linePorts(linePort, state.runBoxesShown, rebuild, linePort);
  Env lineEnv{linePorts, env.state};
  const Long specCol = model.specCol;
  VbArray<Text, 1>& primNames = model.primNames;
  CellTable& cellTable = model.cellTable;
  CellTable& cellCorners = model.cellCorners;
  VbArray<float, 3>& primOutline = model.primOutline;
  Long& genCount = model.genCount;
  Long& nPrimSurf = model.nPrimSurf;
  Long& rotPrimIndex = rotation.rotPrimIndex;
  state.builderErrorFlag = 0;
  state.refGeometryBoundWarned = false;
  state.autoRotationBoundWarned = false;
  state.potentialCoordsBoundWarned = false;

  BuilderCall call{lineEnv,
                   state,
                   cellTable,
                   cellCorners,
                   rebuild,
                   rotation.rotStepAngle,
                   rotation.rotAxisText,
                   rotation.autoRotSwitch};
  call.rotPrimOut = call.rebuild ? rotPrimIndex : 0;

  // A line that fails is left as far as it got and the next one is built; the
  // error box names the line by its number and primitive (the port's lead),
  // then its terms.
  ProcedureHandler handler(linePorts, {.subscriptText = "error fautea_SpaceApplicationGeometry",
                                      .notice = ProcedureHandler::SubscriptNotice::PlainBox,
                                      .title = "Error fautea_SpaceApplicationGeometry"});

  // The lines of this call, and the primitives whose outlines follow them.
  std::vector<Long> lines, outlined;
  if (!call.rebuild) {
    for (Long i = 1; i <= nPrim; ++i) lines.push_back(i);
    outlined = lines;
    for (ModelTables::LineCells& line : model.lineCells) line.built = true;
  } else {
    genCount = 1;
    const Long count = state.autoRotationList(0);
    for (Long s = 1; s <= count; ++s) outlined.push_back(state.autoRotationList(s));
    if (count > 0) {
      for (Long i = state.autoRotationList(1); i <= state.autoRotationList(count); ++i)
        if (std::find(outlined.begin(), outlined.end(), i) != outlined.end()) lines.push_back(i);
    }
  }

  // The branches compare a line with the last model line; a rebuild gets the
  // count raised by volume layers, and the model lines are then nPrimSurf.
  const Long modelLines = call.rebuild && nPrimSurf > 0 ? nPrimSurf : nPrim;

  // The parse results carry from line to line: a type that reads no value
  // finds the previous line's.
  ParsedSpec spec;
  // What the result files' model summary marks.
  const auto notBuilt = [&](Long i) {
    if (!call.rebuild && i >= 1 && static_cast<std::size_t>(i) < model.lineCells.size())
      model.lineCells[static_cast<std::size_t>(i)].built = false;
  };
  for (Long i : lines) {
    Text prefix;
    linePort.setLead(LineLead(modelTable, specCol, primNames, i));
    try {
      // A listed row without a line text is a volume layer, rebuilt with its line.
      if (call.rebuild && Trim(modelTable(i, specCol)).empty()) continue;
      // A line the sizing pass refused was reported there and is not built;
      // one it parsed is parsed here too, so the values it leaves carry as ever.
      using Refusal = ModelTables::Refusal;
      const Refusal refusal = RefusalOf(model, i);
      if (refusal == Refusal::Text || refusal == Refusal::NotFinite) {
        genCount = 1;
        notBuilt(i);
        continue;
      }
      try {
        ParsePrimSpecification(lineEnv, modelTable, i, specCol, primNames, spec);
      } catch (const VbError& e) {
        if (e.number() != err::InvalidProcedureCall) throw;
        // No blank after the name or the type: nothing is built for the line.
        linePorts.messageBox(
            " PB at:" + Trim(modelTable(i, specCol)) + " this specification is not allowed. See Tavrin ", Text(),
            MsgButtons::OK, MsgIcon::Critical);
        genCount = 1;
        notBuilt(i);
        ShowAbortPrompt(linePorts);
        continue;
      }
      genCount = 1;
      linePort.setLead(LineLead(modelTable, specCol, primNames, i));
      if (refusal == Refusal::Cells || refusal == Refusal::NotUnderstood) {
        notBuilt(i);
        continue;
      }
      prefix = spec.specRest;
      BranchContext ctx{lineEnv,     state, primNames, cellTable,  cellCorners, primOutline,
                        spec,        i,     genCount,  modelLines, prefix};
      // The branch's, the copy's, the placement's and the numbering's sweeps
      // of the line's primitive run in one parallel region where they can,
      // each column taking them in turn, once the line is placed (or when an
      // error leaves it). Held after ctx, which they use.
      ColumnSweeps sweeps;
      const struct HeldSweeps {
        BuilderCall& call;
        ~HeldSweeps() { call.sweeps = nullptr; }
      } held{call};
      ctx.sweeps = call.sweeps = &sweeps;
      if (!Dispatch(ctx)) notBuilt(i);
      const MarkingBefore marking = MarkingBefore::Of(call);
      CommonTail(call, ctx);
      sweeps.run();
      if (TakenOutForNonFiniteValues(call, primOutline, i, genCount, modelTable(i, specCol))) {
        if (!call.rebuild) marking.restore(call);
        genCount = 1;
        notBuilt(i);
      }
    } catch (const VbError& e) {
      handler.report(e, prefix + " PB at:");
    }
  }
  linePort.setLead(Text());

  for (Long p : outlined) {
    try {
      RefillOutline(cellTable, cellCorners, primOutline, p);
    } catch (const VbError& e) {
      handler.report(e, " PB at:");
    }
  }

  if (!call.rebuild) {
    nPrimSurf = nPrim;
    if (genCount > 1) nPrim += genCount - 1;
  }
  rotPrimIndex = call.rotPrimOut;
}

}  // namespace qel
