#include "workbook/class_interface.h"

#include "numerics/locale_parse.h"
#include "numerics/number_picture.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

ClassInterface::ClassInterface(Env env, DataPlotState& data, PointBuffers buffers)
    : env_(env), data_(data), buffers_(buffers) {}

void ClassInterface::InterFaceXls(const Text& title, const Variant& value) {
  data_.DataTitle = title;
  data_.InterfaceValue = value;
}

bool ClassInterface::ReadBlock(const Text& text, VbArray<Text, 2>& table, Long& rowCount) {
  if (text.empty()) return false;
  // The warning is shown once per call, whichever limit comes first.
  bool warned = false;
  auto warnDataLost = [&] {
    if (warned) return;
    warned = true;
    env_.port.messageBox("Some Data are to be lost", "Overflow", MsgButtons::OK, MsgIcon::Critical);
    ShowAbortPrompt(env_.port);
  };
  if (text.size() > 65000) warnDataLost();
  const Long lastRow = table.ubound(1);
  const int lastCell = table.ubound(2);
  Text rest = text;
  do {
    // Text after the last CR is not read.
    const std::size_t cr = InStr(rest, "\r");
    if (cr == 0) break;
    // The table's rows are all the instance can ever hold: the rest is lost.
    if (rowCount >= lastRow) {
      warnDataLost();
      break;
    }
    Text row = Trim(Left(rest, cr - 1));
    ++rowCount;
    int c = 0;
    do {
      const std::size_t tab = InStr(row, "\t");
      Text cell;
      if (tab > 0) {
        cell = Trim(Left(row, tab - 1));
        row = Trim(Mid(row, tab + 1));
      } else {
        cell = Trim(row);
        row.clear();
      }
      if (c == lastCell) {
        warnDataLost();  // cells beyond the table's columns
        break;
      }
      table(rowCount, ++c) = cell;
    } while (!row.empty());
    rest = Mid(rest, cr + 2);  // the row, its CR and the LF after it
  } while (rest.size() >= 2);
  return true;
}

Single ClassInterface::CommaTolerantValue(const Text& cell) {
  // The cell written with many decimals, a decimal comma turned into a point.
  const double v = ExcelVal(env_, Variant(cell)).toDouble();
  Text s = FormatPicture(env_.port, v, "#0.00000000000000000");
  const std::size_t comma = InStr(s, ",");
  if (comma > 0) s[comma - 1] = '.';
  return static_cast<Single>(LeadingNumber(s));
}

void ClassInterface::GlrayonXls(const Text& text, double scale) {
  if (!ReadBlock(text, data_.XlsTextCells, TextRowCount) || scale == 0) return;
  buffers_.NbPlotPoints = TextRowCount;
  for (Long i = 1; i <= buffers_.NbPlotPoints; ++i)
    for (int c = 1; c <= 3; ++c)
      buffers_.PlotPoints(i - 1, c) = static_cast<Single>(LeadingNumber(data_.XlsTextCells(i, c)) * scale);
  buffers_.NbPlotPoints -= 1;
  buffers_.GlobalScale = scale;
}

void ClassInterface::GlrayonXlsT(const Text& text, double scale) {
  if (!ReadBlock(text, data_.XlsTextCells, TextRowCountT) || scale == 0) return;
  for (Long i = 1; i <= buffers_.NbPlotPoints + 1; ++i)
    buffers_.PlotPoints(i - 1, 0) = CommaTolerantValue(data_.XlsTextCells(i, 1));
}

void ClassInterface::GlEventsXls(const Text& text, double scale) {
  if (!ReadBlock(text, data_.XlsEventCells, EventRowCount) || scale == 0) return;
  buffers_.NbEventPoints = EventRowCount;
  for (Long i = 1; i <= buffers_.NbEventPoints; ++i) {
    buffers_.EventPoints(i - 1, 0) = CommaTolerantValue(data_.XlsEventCells(i, 1));
    const Text u = Right(data_.XlsEventCells(i, 2), 1);
    Single flag;
    if (u == "1" || u == "S") {
      flag = 1;
    } else if (u == "0" || u == "E") {
      flag = 0;
    } else {
      flag = static_cast<Single>(LeadingNumber(u));
    }
    buffers_.EventPoints(i - 1, 1) = flag;
  }
  buffers_.NbEventPoints -= 1;
  buffers_.GlobalScale = scale;
}

}  // namespace qel
