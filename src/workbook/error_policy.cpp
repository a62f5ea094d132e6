#include "workbook/error_policy.h"

#include "numerics/passed_over_errors.h"
#include "numerics/warning_log.h"

namespace qel {

void GeneralHandler(LinkContext& cx, const VbError& e) {
  CommExcelState& s = cx.comm;
  s.LastErrorNumber = e.number();
  cx.port.pumpEvents();
  if (++s.ErrorCount > 100) {
    s.ErrorCount = 0;
    if (cx.port.messageBox("Multiple errors occurs, do you want to continue or abort?", "Errors",
                           MsgButtons::AbortRetryIgnore, MsgIcon::None) == MsgAnswer::Abort)
      throw AbortRequested{};
  }
  if (IsPassedOverError(e)) return;
  if (IsSubscriptError(e)) cx.port.messageBox("error CommExcel   ", Text(), MsgButtons::OK, MsgIcon::Critical);
  ShowAbortPrompt(cx.port);
}

}  // namespace qel
