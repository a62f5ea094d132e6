#include "workbook/error_policy.h"

#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

bool PassedOver(int number) {
  for (int n : {53, 52, 5, 50290, 91, 448, 75, 1004})
    if (n == number) return true;
  return false;
}

}  // namespace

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
  if (PassedOver(e.number())) return;
  if (InStr(e.description(), "ubsc") > 0)
    cx.port.messageBox("error CommExcel   ", Text(), MsgButtons::OK, MsgIcon::Critical);
  ShowAbortPrompt(cx.port);
}

}  // namespace qel
