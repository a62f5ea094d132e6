#include <string>
#include <vector>

#include "numerics/vb_text.h"
#include "workbook/cell_address.h"
#include "workbook/error_policy.h"
#include "workbook/read_steps.h"
#include "workbook/workbook_layer.h"

namespace qel {

namespace {

const Text kFirstTable = "Table      1";

// The rows under "Table      9" scanned for the end of the block, and the
// most a block may have: beyond them the block is cut, with a message.
constexpr Long kRowsUnderTable9 = 1000;
constexpr Long kMaxBlockRows = 10000;

// A keyword the database needs is nowhere in the sheet: no cell that merely
// happens to be active is taken in its place.
ReadFlow DatabaseKeywordMissing(LinkContext& cx, const Text& keyword) {
  const CommExcelState& s = cx.comm;
  cx.port.messageBox("Keyword not found in the current Excel sheet: \"" + keyword + "\"\r\"" + s.WindowCaption + "\\" +
                         s.SheetName + "\"\rThe database block cannot be read: no computation is done.",
                     Text(), MsgButtons::OK, MsgIcon::Critical);
  return ReadFlow::Ended;
}

// The copied text's lines, each ended by CR LF (a last one without it too).
std::vector<Text> CopiedLines(const Text& text) {
  std::vector<Text> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    if (end == Text::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// A Copy fills the clipboard; one that fails must not leave an older text there.
Text CopyToText(LinkContext& cx, const Text& address) {
  cx.layer.SetClipboard(Text());
  Statement(cx, [&] { cx.comm.ExcelApp.Range(address).Copy(); });
  return cx.layer.Clipboard();
}

// The title of the last table that starts in a copied column ("Table     10
// Thruster ion species"), "" when none does.
Text LastTableTitle(const std::vector<Text>& cells) {
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    const Text cell = Trim(Replace(*it, Text(1, kNbsp), " "));
    if (InStr(cell, "Table ") > 0) return cell;
  }
  return Text();
}

Text CellText(LinkContext& cx, Long row, Long column) {
  Text v;
  if (row <= calc_contract::kSheetRows) Statement(cx, [&] { v = cx.comm.ExcelApp.Cells(row, column).Value(); });
  return v;
}

// The block is cut after lastRow: names the table whose rows further down
// are not read.
void ReportCutBlock(LinkContext& cx, Long lastRow, const Text& title, const Text& why) {
  const CommExcelState& s = cx.comm;
  cx.port.messageBox("The database block of \"" + s.WindowCaption + "\\" + s.SheetName + "\" is cut after row " +
                         std::to_string(lastRow) + ", " + why + ": the rows of \"" + title +
                         "\" further down are not read",
                     "Database block cut", MsgButtons::OK, MsgIcon::Exclamation);
}

}  // namespace

ReadFlow FindDatabaseCells(LinkContext& cx, const ExcelWorkbook& wb) {
  CommExcelState& s = cx.comm;
  cx.shared.DatabaseKeyword = kDatabaseKeyword;
  if (!FindAndActivate(cx, wb, cx.shared.DatabaseKeyword)) return DatabaseKeywordMissing(cx, cx.shared.DatabaseKeyword);
  Statement(cx, [&] { s.DbKeyRow = wb.Windows(1).ActiveCell().Row(); });
  Statement(cx, [&] { s.DbKeyCol = wb.Windows(1).ActiveCell().Column(); });
  cx.shared.LastTableKeyword = kLastTableKeyword;
  if (!FindAndActivate(cx, wb, cx.shared.LastTableKeyword))
    return DatabaseKeywordMissing(cx, cx.shared.LastTableKeyword);
  Statement(cx, [&] { s.Table9Row = wb.Windows(1).ActiveCell().Row(); });
  return ReadFlow::Go;
}

void TestDecimalSeparator(LinkContext& cx) {
  const CommExcelState& s = cx.comm;
  const ExcelApplication& app = s.ExcelApp;
  const Long r = s.ModelLastRow + 1;
  const Long c = s.KeywordCol;
  Statement(cx, [&] { app.Cells(r, c).SetFormulaR1C1("=1/10"); });
  Text kept;
  Statement(cx, [&] { kept = app.Cells(r + 1, c).Value(); });
  Statement(cx, [&] { app.Cells(r + 1, c).SetFormulaR1C1("=ISERR(SEARCH(\",\",+R[-1]C))"); });
  Statement(cx, [&] { cx.library.excelDecimalComma = app.Cells(r + 1, c).ValueIsTrue() ? 0 : 1; });
  Statement(cx, [&] { app.Cells(r + 1, c).SetValue(kept); });
  Statement(cx, [&] { app.Cells(r, c).SetValue(Text()); });
}

Long BlockLastRowOf(const Text& copiedColumn, Long table9Row) {
  const std::vector<Text> lines = CopiedLines(copiedColumn);
  if (lines.empty()) return table9Row + 1;
  for (std::size_t k = 0;; ++k) {
    if (k + 1 >= lines.size()) return table9Row + static_cast<Long>(k) + 1;
    if (lines[k].empty() && lines[k + 1].empty()) return table9Row + static_cast<Long>(k);
  }
}

ReadFlow FindDatabaseBlock(LinkContext& cx, LinkTables& tables) {
  CommExcelState& s = cx.comm;
  const ExcelApplication& app = s.ExcelApp;

  // Start of the block: "Table      1" within 50 rows, else "NAME" within 100.
  Long row = s.DbKeyRow;
  Text sought = kFirstTable;
  for (;;) {
    ++row;
    Text v;
    Statement(cx, [&] { v = app.Cells(row, s.DbKeyCol).Value(); });
    if (InStr(Replace(v, Text(1, kNbsp), " "), sought) > 0) break;
    if (sought == kFirstTable && row - s.DbKeyRow > 50) {
      sought = "NAME";
      row = s.DbKeyRow;
    } else if (row - s.DbKeyRow > 100) {
      cx.port.messageBox("Database block not found: neither \"" + kFirstTable +
                             "\" within 50 rows nor \"NAME\" within 100 rows under the database keyword (row " +
                             std::to_string(s.DbKeyRow) +
                             "). Please check that the right Excel sheet is currently selected and restart.",
                         Text(), MsgButtons::OK, MsgIcon::Critical);
      return ReadFlow::Ended;
    }
  }
  s.BlockFirstRow = row;

  // End of the block: two empty cells in a row in the 1000 under "Table      9".
  const Text column =
      RangeAddress(cx.port, s.Table9Row + 1, s.DbKeyCol, s.Table9Row + kRowsUnderTable9, s.DbKeyCol);
  cx.port.pumpEvents();
  Text text = CopyToText(cx, column);
  cx.port.pumpEvents();
  if (text.empty()) {
    cx.port.messageBox("Comm Excel : Syncho with Excel malfunction. To re do once automatically with doevents added. ",
                       "Warning", MsgButtons::OK, MsgIcon::Information);
    cx.port.pumpEvents();
    text = CopyToText(cx, column);
    cx.port.pumpEvents();
    cx.port.pumpEvents();
  }
  // Puts the user's view back.
  Statement(cx, [&] { app.Range(CellAddress(cx.port, s.StartRow, s.StartCol)).Copy(); });
  Statement(cx, [&] { app.Cells(s.StartRow, s.StartCol).Activate(); });

  s.BlockLastRow = BlockLastRowOf(text, s.Table9Row);
  if (s.BlockLastRow == s.Table9Row + kRowsUnderTable9) {
    // No end in the rows scanned: the block is cut unless it ends right there.
    const Text next = CellText(cx, s.BlockLastRow + 1, s.DbKeyCol);
    const Text after = CellText(cx, s.BlockLastRow + 2, s.DbKeyCol);
    const std::vector<Text> under = CopiedLines(text);
    const bool ends = next.empty() && (after.empty() || (!under.empty() && under.back().empty()));
    if (!ends) {
      Text title = LastTableTitle(under);
      if (title.empty()) title = Trim(Replace(CellText(cx, s.Table9Row, s.DbKeyCol), Text(1, kNbsp), " "));
      ReportCutBlock(cx, s.BlockLastRow, title,
                     std::to_string(kRowsUnderTable9) + " rows under \"" + kLastTableKeyword + "\"");
    }
  }
  if (s.BlockLastRow - s.BlockFirstRow + 1 > kMaxBlockRows) {
    // Only as much as a block may hold is read; the column tells which table is cut.
    s.BlockLastRow = s.BlockFirstRow + kMaxBlockRows - 1;
    const Text keys = CopyToText(cx, RangeAddress(cx.port, s.BlockFirstRow, s.DbKeyCol, s.BlockLastRow, s.DbKeyCol));
    Statement(cx, [&] { app.Cells(s.StartRow, s.StartCol).Activate(); });
    ReportCutBlock(cx, s.BlockLastRow, LastTableTitle(CopiedLines(keys)),
                   "the " + std::to_string(kMaxBlockRows) + " rows a database block may have");
  }
  s.DbRowCount = s.BlockLastRow - s.BlockFirstRow + 1;
  if (s.DbRowCount <= 0) {
    cx.port.messageBox("The database block is empty: its first row (" + std::to_string(s.BlockFirstRow) +
                           ") lies below its last row (" + std::to_string(s.BlockLastRow) + "). Please check the \"" +
                           kFirstTable + "\" and \"" + kLastTableKeyword +
                           "\" cells of the sheet: no computation is done.",
                       Text(), MsgButtons::OK, MsgIcon::Critical);
    return ReadFlow::Ended;
  }
  tables.ModelLineCount = static_cast<int>(s.ModelLineCount);
  tables.DbRowCount = static_cast<int>(s.DbRowCount);
  tables.ModelTable.redim(Bounds(0, s.ModelLineCount + 10), Bounds(1, 11));
  tables.DatabaseTable.redim(Bounds(0, s.DbRowCount), Bounds(0, 21));
  tables.DatabaseLines.redim(Bounds(0, s.DbRowCount));
  return ReadFlow::Go;
}

void SplitDatabaseBlock(const Text& copiedBlock, Long rowCount, LinkTables& tables) {
  const Text& text = copiedBlock;
  std::size_t from = 0;  // where the text not yet split starts
  for (Long k = 1; k <= rowCount; ++k) {
    Text line;
    const std::size_t cr = from < text.size() ? text.find('\r', from) : Text::npos;
    if (cr != Text::npos) {
      line = text.substr(from, cr - from);
      from = cr + 2;
    } else {
      // A last line without CR LF loses its last character, as the copy
      // always ends its lines with CR LF.
      if (from < text.size()) line = text.substr(from, text.size() - from - 1);
      from = text.size();
    }
    tables.DatabaseLines(k) = line;
    for (int j = 1; j <= 21; ++j) {
      const std::size_t tab = InStr(line, "\t");
      Text field;
      if (tab == 1) {
        line = Mid(line, 2);
      } else if (tab > 1) {
        field = Trim(Left(line, tab - 1));
        line = Mid(line, tab + 1);
      } else {
        // A line with fewer fields leaves the later columns empty.
        field = Trim(line);
        line.clear();
      }
      tables.DatabaseTable(k, j) = field;
    }
  }
}

void TransferDatabaseBlock(LinkContext& cx, LinkTables& tables) {
  const CommExcelState& s = cx.comm;
  const Text block = RangeAddress(cx.port, s.BlockFirstRow, s.DbKeyCol, s.BlockLastRow, s.DbKeyCol + 20);
  const Text text = Replace(CopyToText(cx, block), Text(1, kNbsp), " ");
  SplitDatabaseBlock(text, s.DbRowCount, tables);
  Statement(cx, [&] { s.ExcelApp.Cells(s.StartRow, s.StartCol).Select(); });
}

}  // namespace qel
