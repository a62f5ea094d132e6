#include "numerics/vb_text.h"
#include "workbook/read_steps.h"
#include "workbook/workbook_layer.h"

namespace qel {

ReadFlow AttachApplication(LinkContext& cx) {
  CommExcelState& s = cx.comm;
  ReadFlow flow = ReadFlow::Go;
  for (;;) {
    try {
      s.ExcelApp = cx.layer.Attach();
      cx.library.attachedWorkbook = cx.layer.AttachedFile();
      break;
    } catch (const VbError&) {
      // The workbook of an earlier read may be gone with its file: nothing
      // of it is used again. The link reads files, so the person is told
      // which file and what is wrong with it: Retry reads it again, Cancel
      // ends the read and the tables of the last good read stay.
      s.ExcelApp = ExcelApplication();
      ++s.AttachAttempts;
      if (cx.layer.NoWorkbookOpen() && cx.shared.UserSpecFlag == 0) {
        // The person is asked for a range, or presses "Run Demo".
        const ReadFlow answer = AwaitSpecOrDemo(cx);
        if (answer == ReadFlow::Retry) continue;
        if (answer == ReadFlow::Ended) {
          flow = ReadFlow::Ended;
          break;
        }
        // A range typed with no workbook open has no cells to be read from:
        // the person is told so and asked again, the buttons back.
        cx.port.messageBox("No workbook is open, so the range \"" + cx.shared.UserSpec +
                               "\" has no cells to read: open a workbook with \"Open workbook\x85\" or press "
                               "\"Run Demo\".",
                           "Workbook not read", MsgButtons::OK, MsgIcon::Exclamation);
        cx.shared.UserSpec.clear();
        cx.shared.UserSpecFlag = 0;
        continue;
      }
      cx.host.SetProgressVisible(false);
      const MsgAnswer answer = cx.port.messageBox(ToCp1252(cx.layer.AttachFailure()), "Workbook not read",
                                                  MsgButtons::RetryCancel, MsgIcon::Exclamation);
      cx.host.SetProgressVisible(true);
      if (answer != MsgAnswer::Retry) {
        if (!cx.comm.tables.ModelTable.dimensioned()) {
          // Nothing was read in this session, so the view holds nothing: the
          // workbook is given up and the person is asked for a range or a
          // workbook, as when none is named.
          cx.layer.Decline();
          cx.shared.UserSpec.clear();
          cx.shared.UserSpecFlag = 0;
          continue;
        }
        flow = ReadFlow::Ended;
        break;
      }
    }
  }
  cx.shared.ExcelLinkState = 1;
  cx.out.RunStartTime = TimeOfDay(cx.port);
  return flow;
}

}  // namespace qel
