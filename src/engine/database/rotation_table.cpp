#include "engine/database/rotation_table.h"

#include <cmath>
#include <string>

#include "numerics/cell_tables.h"
#include "numerics/cell_tokens.h"
#include "numerics/number_picture.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
constexpr Long kLastColumn = 11;
constexpr int kMaxSteps = 360;
constexpr Long kSpecColumn = 2;  // the primitive's text, its name first

const Text kRefusedTitle = "Rot% table not used";

// "line 7 (WingPlusY)": the model line and the name its text starts with.
Text LineLabel(const VbArray<Text, 2>& modelTable, Long row) {
  const Text spec = Trim(modelTable(row, kSpecColumn));
  const Text name = spec.substr(0, spec.find(' '));
  return "line " + std::to_string(row) + " (" + (name.size() > 40 ? name.substr(0, 40) + "..." : name) + ")";
}

Long FirstEmptyColumn(const VbArray<Text, 2>& modelTable, Long row, Long fromCol) {
  for (Long c = fromCol; c <= kLastColumn; ++c)
    if (Trim(modelTable(row, c)).empty()) return c;
  return 0;
}

// Reads the found cell into the table; returns the sum of the weights.
double ReadRotationCell(Env& env, VbArray<Text, 2>& modelTable, Integer& rotTableCol, Long row, Long col,
                        VbArray<Variant, 2>& rotTable) {
  const Text t = UTrim(modelTable(row, col));
  const std::size_t p = InStr(t, "ROT%");

  double shift = 0;
  if (InStr(t, "SHIFT") > 0) {
    // The angle written after the keyword, before "Rot% ".
    Text before = Left(t, p - 1);
    const std::size_t s = InStr(before, "SHIFT");
    if (s > 0) before = Mid(before, s + 5);
    Extract1(env, before, shift);
  }
  rotTable(-1, 1) = shift;

  // The rotation text moves to the first empty column when that lies before it.
  const Long empty = FirstEmptyColumn(modelTable, row, rotTableCol);
  if (empty > 0 && empty < col) {
    modelTable(row, empty) = modelTable(row, col);
    rotTableCol = static_cast<Integer>(empty);
  } else {
    rotTableCol = static_cast<Integer>(col);
  }

  // A longer table is counted and refused before any of its numbers is read,
  // so its box is the only word about the cell (a cell cut at the sheet's
  // limit ends in the middle of a pair).
  const Text list = Trim(Mid(t, p + 4));
  const std::size_t count = SplitTable(list).pairs.size();
  if (count > static_cast<std::size_t>(kMaxSteps)) {
    env.port.messageBox("The Rot% table of " + LineLabel(modelTable, row) + " has " + std::to_string(count) +
                            " pairs, more than the " + std::to_string(kMaxSteps) +
                            " allowed: the default table of 36 steps of 10 degrees is used",
                        kRefusedTitle, MsgButtons::OK, MsgIcon::Exclamation);
    return 0;
  }
  VbArray<Variant, 2> pairs(Bounds{0, kMaxSteps}, Bounds{0, 2});
  int n = kMaxSteps;
  TableToXY(env, list, pairs, n);
  rotTable(-1, 2) = n;
  double sum = 0;
  for (int k = 1; k <= n; ++k) {
    rotTable(k, 1) = pairs(k, 1).toDouble();
    rotTable(k, 2) = pairs(k, 2).toDouble();
    sum += pairs(k, 2).toDouble();
  }
  rotTable(0, 1) = 0;
  rotTable(0, 2) = sum;

  if (std::fabs(sum - 1) > 0.1) {
    env.port.messageBox(
        "Error integral Rot%   that should be equal to unity  (100%). Please check that data in the model.", Text(),
        MsgButtons::OK, MsgIcon::Critical);
    PetiteErreur(env.port, "Error integral Rot%  ");
  }

  bool allEqual = true;
  for (int k = 2; k <= n; ++k)
    if (rotTable(k, 2).toDouble() != rotTable(k - 1, 2).toDouble()) allEqual = false;
  if (allEqual)
    for (int k = 1; k <= n; ++k) rotTable(k, 2) = 1.0 / n;
  return sum;
}

// The passes step from one angle to the next: they need two increasing angles.
bool StepsUsable(const VbArray<Variant, 2>& rotTable) {
  if (rotTable(-1, 2).toDouble() < 2) return false;
  return rotTable(2, 1).toDouble() - rotTable(1, 1).toDouble() > 0;
}
}  // namespace

void ReadRotPercentShiftTable(Env& env, VbArray<Text, 2>& modelTable, Integer& rotTableCol, Long nModelLines,
                              VbArray<Variant, 2>& rotTable, bool autoRotMarked) {
  rotTable(0, 2) = 0;
  Long foundRow = 0, foundCol = 0;
  Long searchEnd = nModelLines + 1;
  for (Long r = 1; r <= nModelLines && foundRow == 0; ++r) {
    for (Long c = rotTableCol; c <= kLastColumn; ++c) {
      if (!Trim(modelTable(r, c)).empty() && InStr(UTrim(modelTable(r, c)), "ROT%") > 0) {
        foundRow = r;
        foundCol = c;
        searchEnd = r;
        break;
      }
    }
  }

  double sum = 0;
  if (foundRow > 0) {
    sum = ReadRotationCell(env, modelTable, rotTableCol, foundRow, foundCol, rotTable);
    if (sum > 0.1 && !StepsUsable(rotTable)) {
      PetiteErreur(env.port,
                   "Error Rot%   two angles or more are needed, the second above the first: the default table of 36 "
                   "steps of 10 degrees is used ");
      sum = 0;
    }
  }
  if (sum > 0.1) return;

  rotTable(-1, 1) = 0;
  rotTable(-1, 2) = 36;
  rotTable(0, 1) = 0;
  double total = 0;
  Text summary = "Shift 0 Rot% ";
  for (int k = 1; k <= 36; ++k) {
    const double angle = 10.0 * (k - 1);
    const double weight = 1.0 / 36;
    rotTable(k, 1) = angle;
    rotTable(k, 2) = weight;
    total += weight;
    summary += FormatPicture(env.port, angle, "#0.##") + " " + FormatPicture(env.port, weight, "#0.####") + " | ";
  }
  rotTable(0, 2) = total;
  summary = Replace(summary, ",", ".");

  const Long targetRow = searchEnd - 1;
  const Long targetCol = FirstEmptyColumn(modelTable, targetRow, rotTableCol);
  if (targetCol > 0 && autoRotMarked) {
    modelTable(targetRow, targetCol) = summary;
    rotTableCol = static_cast<Integer>(targetCol);
  }
}

}  // namespace qel
