#pragma once
// Finding a numbered table of the database block and its rows, and the list
// of database rows a run used (printed in every trace header).
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Finds table tableNumber: its title row is the first row whose column-1 cell
// holds "Table " and the number between two blanks. headingRow = title + 1.
// Range look-up (rowName empty): firstRow..lastRow are its data rows (none
// when lastRow < firstRow). Named look-up: firstRow = the data row of this
// table whose key equals rowName exactly; lastRow is not written, and a name
// the table does not hold is reported and leaves firstRow as it was.
// A missing table, a missing name and a failed read are reported with the
// abort prompt (Abort throws AbortRequested).
void DataBaseTableRows(UserPort& port, const VbArray<Text, 2>& databaseTable, Long dbRowCount, Long tableNumber,
                       const Text& rowName, Long& firstRow, Long& lastRow, Long& headingRow);

// The last data row of the table whose data start at firstRow: the row before
// the first column-1 cell that is empty (no-break spaces count as blanks) or
// starts with "Table"; dbRowCount when there is none.
Long DataBaseTableLastRow(const VbArray<Text, 2>& databaseTable, Long dbRowCount, Long firstRow);

// Adds database row r to the used-rows list, whose running count is n;
// the list grows when full. Element 0 is left for the caller to set.
void AppendDbLine(VbArray<Variant, 1>& dbLinesUsed, Long& n, Long r);

}  // namespace qel
