#include "engine/driver/model_sizing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/cell_counts.h"
#include "engine/core/line_lead_port.h"
#include "engine/core/model_line_name.h"
#include "engine/geometry/spec_parser.h"
#include "numerics/cell_tokens.h"
#include "numerics/general_format.h"
#include "numerics/locale_parse.h"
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


// "line 4 (Panel): ", the name cut to 40 characters.
Text LineLabel(Long r, const Text& name) {
  return "line " + std::to_string(r) + " (" + (name.size() > 40 ? name.substr(0, 40) + "..." : name) + "): ";
}

Text CountText(double v) { return GeneralNumberText(v); }

// A word the number reader reads a number from: a sign, then a digit or a
// decimal mark before one ("-.5", "2m"), after the quote a cell may give.
bool StartsANumber(const Text& word) {
  std::size_t i = !word.empty() && word[0] == '"' ? 1 : 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  const auto digit = [&](std::size_t k) { return k < word.size() && word[k] >= '0' && word[k] <= '9'; };
  return digit(i) || (i < word.size() && (word[i] == '.' || word[i] == ',') && digit(i + 1));
}

// Why a word would give a number no cell holds ("" when it would not):
// "nan" and "inf" read as 0 with no word, and a number beyond a Single's
// range becomes an infinity in the cell tables.
Text NotFiniteReason(const Text& word) {
  if (IsNonFiniteWord(word)) return "which is not a number";
  if (!StartsANumber(word)) return Text();
  double v = std::numeric_limits<double>::infinity();
  try {
    v = LeadingNumber(Replace(word.substr(word[0] == '"' ? 1 : 0), ",", "."));
  } catch (const VbError&) {
    // Beyond a Double: infinite as well.
  }
  if (std::fabs(v) <= std::numeric_limits<float>::max()) return Text();
  return "which is too large a number: " + CellRangeText();
}

// The refusal of a line with a word no cell can hold as a number, anywhere
// after its type keyword (sizes, counts, terms); "" when there is none.
Text NotFiniteRefusal(const Env& env, const VbArray<Text, 2>& modelTable, Long r, Long specCol, const Text& label) {
  for (const Text& word : WordsOfRead(env.state, PrimSpecificationAfterType(modelTable, r, specCol), Text::npos)) {
    const Text reason = NotFiniteReason(word);
    if (!reason.empty())
      return label + QuotedModelLine(Trim(modelTable(r, specCol))) + " gives \"" + word + "\", " + reason;
  }
  return Text();
}

// The refusal of a parsed line with a word read as a size or a count that is
// no number (a misspelt keyword, a term where the counts stand); "" when
// there is none. The keyword cells read as a size is none: the counts follow
// it. The word is named as written.
Text NotUnderstoodRefusal(const VbArray<Text, 2>& modelTable, Long r, Long specCol, const ParsedSpec& s,
                          const Text& label) {
  const auto first = [](const std::vector<Text>& words, bool cellsAllowed) {
    for (const Text& w : words)
      if (!StartsANumber(w) && !(cellsAllowed && w == "cells")) return w;
    return Text();
  };
  Text word = first(s.sizeWords, true);
  const char* where = "sizes";
  if (word.empty()) {
    word = first(s.countWords, false);
    where = "cell counts";
  }
  if (word.empty()) return Text();
  const Text written = PrimSpecificationAfterType(modelTable, r, specCol);
  const std::size_t at = LCase(written).find(word);
  if (at != Text::npos) word = written.substr(at, word.size());
  return label + QuotedModelLine(Trim(modelTable(r, specCol))) + ": the word \"" + word +
         "\" is not understood where the " + where + " are read";
}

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
        port.messageBox(text, kLineNotBuiltTitle, MsgButtons::OK, MsgIcon::Exclamation);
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
      {
        // Read, such a word would go into the tables unseen.
        const Text trimmed = Trim(text);
        const Text name = trimmed.substr(0, trimmed.find(' '));
        const Text refusal = NotFiniteRefusal(env, modelTable, r, m.specCol, LineLabel(r, name));
        if (!refusal.empty()) {
          // Not parsed, but named in the result files' model summary.
          m.primNames(r) = name;
          line.refusal = ModelTables::Refusal::NotFinite;
          refusals.add(refusal);
          continue;
        }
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
      const Text notUnderstood = NotUnderstoodRefusal(modelTable, r, m.specCol, s, LineLabel(r, m.primNames(r)));
      if (!notUnderstood.empty()) {
        line.refusal = ModelTables::Refusal::NotUnderstood;
        refusals.add(notUnderstood);
        continue;
      }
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
    env.port.messageBox("No model line can be built: the run stops", kLineNotBuiltTitle, MsgButtons::OK,
                        MsgIcon::Critical);
    return false;
  }
  return true;
}

}  // namespace qel
