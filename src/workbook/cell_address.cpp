#include "workbook/cell_address.h"

#include <cmath>
#include <string>

#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

Text CellAddress(UserPort& port, Long row, Long col) {
  if (col > 256) {
    // Column 256 itself passes, whatever the message says.
    port.messageBox("ERROR: last column shall be less than 255 ie iv", "Retry   or    Voir Tavrin", MsgButtons::OK,
                    MsgIcon::Critical);
    ShowAbortPrompt(port);
  }
  // Each letter is a character code; one outside 0..255 is an invalid call.
  auto letter = [](Long code) {
    if (code < 0 || code > 255) throw InvalidProcedureCallError();
    return static_cast<char>(code);
  };
  Text letters;
  if (col <= 26) {
    letters += letter(64 + col);
  } else {
    letters += letter(64 + (col - 1) / 26);
    letters += letter(65 + (col - 1) % 26);
  }
  return letters + std::to_string(row);
}

Text RangeAddress(UserPort& port, Long row1, Long col1, Long row2, Long col2) {
  return CellAddress(port, row1, col1) + ":" + CellAddress(port, row2, col2);
}

namespace {

constexpr int kLetter = 1;
constexpr int kDigit = 2;
constexpr int kColon = 3;

const Text kPatternMessage =
    "Entry not compatible with the requirements Excel form for the range of cells: should be like A10:C200 ";
const Text kRebuildMessage =
    "High Entry not compatible with the requirements Excel form for the range of cells: should be like A10:C200 ";

// The row of a reference: its leading digits, 0 when there are none.
double LeadingDigits(const VbArray<Text, 1>& chars, int from, int to) {
  double v = 0;
  for (int i = from; i <= to; ++i) {
    const char ch = chars(i)[0];
    if (ch < '0' || ch > '9') break;
    v = v * 10 + (ch - '0');
  }
  return v;
}

// One cell reference of the character table from position at, its row text
// running to position end: the column from one or two letters, the row from
// the digits after them.
void ReadCellRef(const VbArray<Text, 1>& chars, const VbArray<int, 1>& kinds, int at, int end, Variant& col,
                 Variant& row) {
  const int c1 = static_cast<unsigned char>(chars(at)[0]) - 64;
  if (at + 1 > end || kinds(at + 1) != kLetter) {
    col = c1;
    row = LeadingDigits(chars, at + 1, end);
  } else {
    col = c1 * 26 + (static_cast<unsigned char>(chars(at + 1)[0]) - 64);
    row = LeadingDigits(chars, at + 2, end);
  }
}

}  // namespace

void ParseRangeSpec(UserPort& port, const Text& spec, Variant& firstCol, Variant& lastCol, Variant& firstRow,
                    Variant& lastRow) {
  auto rejectPattern = [&port] {
    port.messageBox(kPatternMessage, "Error entry", MsgButtons::OK, MsgIcon::Critical);
    ShowAbortPrompt(port);
  };
  const Text s = UCase(Trim(spec));
  constexpr int kMaxChars = 100;
  VbArray<Text, 1> chars(Bounds(1, kMaxChars));
  VbArray<int, 1> kinds(Bounds(1, kMaxChars));
  int n = 0;
  for (char ch : s) {
    if (ch == ' ') continue;
    // No range reference is that long.
    if (n == kMaxChars) {
      rejectPattern();
      return;
    }
    chars(++n) = Text(1, ch);
  }

  int colon = 0;
  for (int i = 1; i <= n; ++i) {
    const char ch = chars(i)[0];
    if (ch >= 'A' && ch <= 'Z')
      kinds(i) = kLetter;
    else if (ch >= '0' && ch <= '9')
      kinds(i) = kDigit;
    else if (ch == ':') {
      kinds(i) = kColon;
      colon = i;
    }
  }

  // Letters, digits, then optionally a colon and letters and digits again.
  int state = 1;
  int colonSeen = 0;
  for (int i = 1; i <= n; ++i) {
    if (kinds(i) == state) ++state;
    if (state == 4) {
      colonSeen = 4;
      state = 1;
    }
  }
  const bool isRange = state == 3 && colonSeen == 4;
  if (!(state == 3 && (colonSeen == 4 || colonSeen == 0))) {
    rejectPattern();
    return;
  }
  if (!isRange) colon = n + 1;

  ReadCellRef(chars, kinds, 1, colon - 1, firstCol, firstRow);
  lastCol = 0;
  lastRow = 0;
  if (isRange) ReadCellRef(chars, kinds, colon + 1, n, lastCol, lastRow);

  Text written;
  for (int i = 1; i <= n; ++i) written += chars(i);
  Text rebuilt = CellAddress(port, CLng(firstRow.toDouble()), CLng(firstCol.toDouble()));
  if (isRange) rebuilt += ":" + CellAddress(port, CLng(lastRow.toDouble()), CLng(lastCol.toDouble()));
  if (written != rebuilt) {
    port.messageBox(kRebuildMessage, "Error entry", MsgButtons::OK, MsgIcon::Critical);
    ShowAbortPrompt(port);
  }
}

void DemoCircle(VbArray<Single, 2>& PlotPoints, Variant& count, double& scale) {
  const double r = 10.5 * 29242.77201;
  // Point 1 the centre, point 2 left empty, points 3 to 8 on the circle
  // clockwise; with this pi the last one misses the first by about 1.6.
  double x[9] = {};
  double y[9] = {};
  for (int k = 3; k <= 8; ++k) {
    const double a = -72.0 * (k - 3);
    x[k] = r * std::cos(a * 3.14159 / 180);
    y[k] = r * std::sin(a * 3.14159 / 180);
  }
  for (int k = 1; k <= 8; ++k) {
    PlotPoints(k - 1, 0) = 0;
    PlotPoints(k - 1, 1) = static_cast<Single>(x[k]);
    PlotPoints(k - 1, 2) = static_cast<Single>(y[k]);
    PlotPoints(k - 1, 3) = 0;
  }
  count = 10;
  scale = 1.0 / 1000;
}

}  // namespace qel
