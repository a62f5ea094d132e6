/*
 * Locates numbered tables in the database block by scanning column 1 for their title rows, then
 * gives the data rows of a table or finds one keyed row in it, and keeps the growing list of
 * database rows a run used. FindTitleRow feeds DataBaseTableRows, which calls DataBaseTableLastRow
 * to end a range at the next blank or "Table" cell. A missing table, a missing name and a failed
 * read end in a critical abort prompt; a read error is caught here and does not reach the caller.
 */
#include "engine/database/database_lookup.h"

#include <algorithm>
#include <string>

#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
const char* const kCheckConformance =
    "The user is asked to check the conformance to the Database specification carrefuly";
const char* const kCriticalTitle = "Critical potential error";

Long FindTitleRow(const VbArray<Text, 2>& databaseTable, Long dbRowCount, Long tableNumber) {
  // The blanks round the number keep Table 1 from matching Table 10 and back.
  const Text probe = " " + std::to_string(tableNumber) + " ";
  // The first matching row wins, so a later title with the same number is never seen. A result of
  // 0 means no title was found.
  for (Long r = 1; r <= dbRowCount; ++r) {
    Text cell = Trim(databaseTable(r, 1));
    // Example: for table 1 the probe is " 1 ", which a title starting "Table 10 " does not hold
    // because its 1 is followed by 0.
    if (InStr(cell, "Table ") > 0 && InStr(cell, probe) > 0) return r;
  }
  return 0;
}
}  // namespace

Long DataBaseTableLastRow(const VbArray<Text, 2>& databaseTable, Long dbRowCount, Long firstRow) {
  for (Long r = firstRow; r <= dbRowCount; ++r) {
    // No-break spaces become blanks before the trim, so a cell holding only them counts as empty
    // and ends the table.
    Text cell = Trim(Replace(databaseTable(r, 1), Text(1, kNbsp), " "));
    if (cell.empty() || InStr(cell, "Table") == 1) return r - 1;
  }
  return dbRowCount;
}

void DataBaseTableRows(UserPort& port, const VbArray<Text, 2>& databaseTable, Long dbRowCount, Long tableNumber,
                       const Text& rowName, Long& firstRow, Long& lastRow, Long& headingRow) {
  try {
    Long titleRow = FindTitleRow(databaseTable, dbRowCount, tableNumber);
    Long dataFirst = 0, dataLast = -1;
    if (titleRow == 0) {
      ReportThenAbortPrompt(
          port, "Error in the database: Table " + std::to_string(tableNumber) + " is missing. " + kCheckConformance,
          kCriticalTitle);
      headingRow = 1;
      if (rowName.empty()) {
        // With no table, firstRow = dbRowCount + 3 lies above lastRow = dbRowCount, so a caller
        // looping firstRow..lastRow reads nothing.
        firstRow = dbRowCount + 3;
        lastRow = dbRowCount;
        return;
      }
    } else {
      headingRow = titleRow + 1;
      // Data start two rows below the title, after the heading row.
      dataFirst = titleRow + 2;
      dataLast = DataBaseTableLastRow(databaseTable, dbRowCount, dataFirst);
      if (rowName.empty()) {
        firstRow = dataFirst;
        lastRow = dataLast;
        return;
      }
    }
    // A named row is looked for in its own table only: a key of a later
    // table must not stand in for it.
    for (Long r = dataFirst; r <= dataLast; ++r) {
      // When the table was missing, dataFirst 0 and dataLast -1 keep this loop empty, so the name
      // is reported as missing after the table.
      if (Trim(databaseTable(r, 1)) == rowName) {
        firstRow = r;
        return;
      }
    }
    ReportThenAbortPrompt(port,
                          "Error in the database: Thruster name \"" + rowName + "\" is missing. " + kCheckConformance,
                          kCriticalTitle);
  } catch (const VbError&) {
    ReportThenAbortPrompt(port,
                          Text("Error in the database: the user is asked to check the conformance to the "
                               "Database specification carrefuly"),
                          kCriticalTitle);
  }
}

void AppendDbLine(VbArray<Variant, 1>& dbLinesUsed, Long& n, Long r) {
  ++n;
  // The capacity at least doubles: with an upper bound of 4, the fifth entry grows the list to 8.
  // The max with n covers an upper bound of 0.
  if (n > dbLinesUsed.ubound())
    dbLinesUsed.redimPreserve(Bounds{dbLinesUsed.lbound(), std::max(n, 2 * dbLinesUsed.ubound())});
  dbLinesUsed(n) = Variant(static_cast<int>(r));
}

}  // namespace qel
