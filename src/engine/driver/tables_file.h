#pragma once
// The accumulating tables file: per primitive one line of maxima and the
// trace line, newest run first, at most 15,000 earlier lines kept.
#include "engine/driver/result_context.h"

namespace qel {

// Today comes from the port's clock, the file's last day from the file
// system; the file is replaced whole (a temporary beside it, then a rename)
// under its lock, so copies of the program writing at once lose no lines.
// A file that cannot be written (no space left, a read-only folder) keeps its
// earlier content and the person is told which and why; the workbook the
// link attached is refused with its message.
void WriteAccumulatingTables(ResultFilesContext& ctx);

// The number of earlier lines carried over.
constexpr Long kTablesFileOldLines = 15000;

}  // namespace qel
