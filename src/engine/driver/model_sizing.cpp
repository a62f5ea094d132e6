#include "engine/driver/model_sizing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/cell_counts.h"
#include "engine/core/line_lead_port.h"
#include "engine/core/model_line_name.h"
#include "engine/geometry/spec_parser.h"
#include "numerics/general_format.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

double BuiltColumnCount(const Text& k, double nx) {
  if (k == "CYLSHAPE" || k == "CYLSCREEN" || k == "CYLSHAPEB" || k == "CYLSCREENB") return std::max(nx, 3.0);
  if (k == "CYLSHAPE4" || k == "CYLSCREEN4" || k == "CYLSHAPE4B" || k == "CYLSCREEN4B") return std::max(nx, 5.0);
  if (k == "CYLSHAPE44" || k == "CYLSCREEN44") return std::max(nx, 9.0);
  if (k == "CYLSHAPEX6" || k == "CYLSCREENX6" || k == "CYLSHAPEX6B" || k == "CYLSCREENX6B") {
    const double ns = std::floor((std::max(nx, 8.0) - 2) / 6);
    return 6 * ns + 2;
  }
  return nx;
}

namespace {

using namespace runlimits;

constexpr const char* kRefusedTitle = "Model line not built";

// "line 4 (Panel): ", the name cut to 40 characters.
Text LineLabel(Long r, const Text& name) {
  return "line " + std::to_string(r) + " (" + (name.size() > 40 ? name.substr(0, 40) + "..." : name) + "): ";
}

Text CountText(double v) { return GeneralNumberText(v); }

// "341 MB" up to 9999 MB, then "47.5 GB" (MB and GB of 2^20 and 2^30 bytes).
Text MemorySize(std::uint64_t bytes) {
  const std::uint64_t mb = (bytes + (1u << 20) - 1) >> 20;
  if (mb < 10000) return std::to_string(mb) + " MB";
  const std::uint64_t tenths = (bytes * 10 + (std::uint64_t{1} << 30) - 1) >> 30;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " GB";
}

// Cells a line's primitive stores (as SizeForModel sizes it), times the
// primitives it makes.
std::uint64_t LineBytes(double builtNx, double ny, Long layers) {
  const auto lastX = static_cast<std::uint64_t>(RoundedUpCount(builtNx));
  const auto lastY = static_cast<std::uint64_t>(RoundedUpCount(std::max(ny, static_cast<double>(kMinCellsY))));
  return (lastX + 1) * (lastY + 1) * static_cast<std::uint64_t>(layers) * kCellBytes;
}

// The outline table (0..L+20, 0..MaxNx, 0..120) of Singles.
std::uint64_t OutlineBytes(Long L, double maxNx) {
  const auto lastX = static_cast<std::uint64_t>(RoundedUpCount(std::max(maxNx, static_cast<double>(kMinCellsX))));
  return static_cast<std::uint64_t>(L + kSpareOutlinePrims + 1) * (lastX + 1) * (kLastField + 1) * sizeof(float);
}

// The primitives a line makes: a cylinder's Percent above 1 asks for volume
// layers (at most 10).
Long LayersOf(const ParsedSpec& s) {
  if ((s.primType != "CYL" && s.primType != "CYLELLIPSE") || !(s.percent > 1)) return 1;
  return static_cast<Long>(std::min(std::floor(s.percent), 10.0));
}

// The refusals of one pass, told once the pass has seen every line (a line
// refused for memory then says what the whole model would need): the first
// is shown, the others are logged.
struct Refusals {
  UserPort& port;
  struct Refusal {
    Text text;
    bool memory = false;
  };
  std::vector<Refusal> refusals{};
  Long count() const { return static_cast<Long>(refusals.size()); }
  void add(const Text& text, bool memory = false) { refusals.push_back({text, memory}); }
  void report(std::uint64_t wholeModelBytes) {
    for (std::size_t k = 0; k < refusals.size(); ++k) {
      Text text = refusals[k].text;
      if (refusals[k].memory) text += "; the whole model would need " + MemorySize(wholeModelBytes);
      if (k == 0)
        port.messageBox(text, kRefusedTitle, MsgButtons::OK, MsgIcon::Exclamation);
      else
        PetiteErreur(port, "_" + text);
    }
  }
};

}  // namespace

bool MeasureModelLines(Env& env, const VbArray<Text, 2>& modelTable, Long L, RunState& run, std::uint64_t tableBudget) {
  ModelTables& m = run.model;
  m.maxNx = 0;
  m.maxNy = 0;
  m.cellCount = 0;
  m.lineCells.assign(static_cast<std::size_t>(std::max<Long>(L, 0)) + 1, ModelTables::LineCells{});
  Refusals refusals{env.port};
  std::uint64_t cellBytes = 0;       // of the lines kept
  std::uint64_t wholeCellBytes = 0;  // of every line whose counts are allowed
  double wholeMaxNx = 0;
  Long kept = 0;
  // An error that ends the pass (not an Abort) still lets the refusals so far be told.
  try {
    for (m.primRow = 1; m.primRow <= L; ++m.primRow) {
      const Long r = m.primRow;
      ModelTables::LineCells& line = m.lineCells[static_cast<std::size_t>(r)];
      const Text& text = modelTable(r, m.specCol);
      if (text.size() > kMaxLineText) {
        const Text trimmed = Trim(text);
        line.refusal = ModelTables::Refusal::Text;
        refusals.add(LineLabel(r, trimmed.substr(0, trimmed.find(' '))) + "the text of " + std::to_string(text.size()) +
                     " characters is more than the " + std::to_string(kMaxLineText) + " allowed");
        continue;
      }
      try {
        // A box of the parse names the line first.
        const Text trimmed = Trim(text);
        LineLeadPort linePort(env.port);
        linePort.setLead(ModelLineName(r, trimmed.substr(0, trimmed.find(' '))) + ":");
        Env lineEnv{linePort, env.state};
        ParsePrimSpecification(lineEnv, modelTable, r, m.specCol, m.primNames, run.parsed);
      } catch (const VbError& e) {
        // A line the geometry cannot split is not built either.
        if (e.number() == err::InvalidProcedureCall) continue;
        throw;
      }
      const ParsedSpec& s = run.parsed;
      const double builtNx = BuiltColumnCount(s.primType, s.cellsNx);
      const Text cells = "cells " + CountText(s.cellsNx) + " x " + CountText(s.cellsNy);
      const Text label = LineLabel(r, m.primNames(r)) + cells;
      // NaN fails every comparison, so it is refused with the counts below 1.
      if (!(builtNx >= 1 && s.cellsNy >= 1)) {
        line.refusal = ModelTables::Refusal::Cells;
        refusals.add(label + " is not allowed: each count is a number from 1 to " + CountText(kMaxLineCells));
        continue;
      }
      if (builtNx > kMaxLineCells || s.cellsNy > kMaxLineCells) {
        line.refusal = ModelTables::Refusal::Cells;
        refusals.add(label + " is more than " + CountText(kMaxLineCells) + " x " + CountText(kMaxLineCells) +
                     " allowed");
        continue;
      }
      const Long layers = LayersOf(s);
      const std::uint64_t bytes = LineBytes(builtNx, s.cellsNy, layers);
      wholeCellBytes += bytes;
      wholeMaxNx = std::max(wholeMaxNx, builtNx);
      const std::uint64_t total = cellBytes + bytes + OutlineBytes(L, std::max(m.maxNx, builtNx));
      if (total > tableBudget) {
        line.refusal = ModelTables::Refusal::Cells;
        refusals.add(label + " is more than the memory allowed: the model's tables would take " + MemorySize(total) +
                         " of the " + MemorySize(tableBudget) + " a run may use",
                     true);
        continue;
      }
      cellBytes += bytes;
      ++kept;
      m.cellCount += s.cellsNx * s.cellsNy;
      line.nx = builtNx;
      line.ny = s.cellsNy;
      line.layers = layers;
      m.maxNx = std::max(m.maxNx, builtNx);
      m.maxNy = std::max(m.maxNy, s.cellsNy);
    }
  } catch (const VbError&) {
    refusals.report(wholeCellBytes + OutlineBytes(L, wholeMaxNx));
    throw;
  }
  refusals.report(wholeCellBytes + OutlineBytes(L, wholeMaxNx));
  if (kept == 0 && refusals.count() > 0) {
    env.port.messageBox("No model line can be built: the run stops", kRefusedTitle, MsgButtons::OK, MsgIcon::Critical);
    return false;
  }
  return true;
}

}  // namespace qel
