#pragma once
// The workbook link's two entries: reading a computation case out of the
// workbook and starting the driver, and watching the workbook for changes.
#include "workbook/link_state.h"

namespace qel {

// Reads the model block, the option line and the database block of the
// active sheet and calls the driver with them; with a plot number set
// (a re-plot) calls the driver at once with the tables of the last read.
// A call while one is under way (through the event pump) is refused. In
// launch mode, and when the person chooses to end the program, throws
// AbortRequested.
void CommExcel(LinkContext& cx);

// Re-reads the workbook (CommExcel) when its sheet, its window or its file
// changed, or when the active cell's formula shows an edit of the keyword
// cell or a second change.
void WatchExcel(LinkContext& cx);

}  // namespace qel
