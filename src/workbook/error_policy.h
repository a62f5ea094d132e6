#pragma once
// The error policy of a read: every spreadsheet call is one statement; when
// it fails, the general handler records the error and the read goes on with
// the next statement (the failed one's target keeps its value). The errors
// the engine's handlers pass over pass silently here too, the object-missing
// error (91) is left in LastErrorNumber for the read's own tests, any other is
// reported.
#include <utility>

#include "numerics/vb_error.h"
#include "workbook/link_state.h"

namespace qel {

// The general handler: records the number, pumps events, counts (every
// 101st error asks "Multiple errors occurs, ..."), passes over the listed
// numbers and reports the rest with the abort prompt. Abort throws
// AbortRequested; otherwise it returns and the read goes on.
void GeneralHandler(LinkContext& cx, const VbError& e);

// Runs one statement under the general handler; false when it failed.
template <typename F>
bool Statement(LinkContext& cx, F&& statement) {
  try {
    std::forward<F>(statement)();
    return true;
  } catch (const VbError& e) {
    GeneralHandler(cx, e);
    return false;
  }
}

}  // namespace qel
