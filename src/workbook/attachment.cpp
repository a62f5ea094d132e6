#include "numerics/vb_text.h"
#include "workbook/read_steps.h"
#include "workbook/workbook_layer.h"

namespace qel {

void AttachApplication(LinkContext& cx) {
  CommExcelState& s = cx.comm;
  for (;;) {
    try {
      s.ExcelApp = cx.layer.Attach();
      cx.library.attachedWorkbook = cx.layer.AttachedFile();
      break;
    } catch (const VbError&) {
      // The workbook of an earlier read may be gone with its file: nothing
      // of it is used again, and the next call meets the no-workbook path.
      s.ExcelApp = ExcelApplication();
      if (++s.AttachAttempts >= 2) break;
      cx.host.SetProgressVisible(false);
      const MsgAnswer answer =
          cx.port.messageBox(Text("You can open your Excel speadsheet now, and after click on OK.  ") + "\n" +
                                 "Else, click on Cancel to show, if exist, the previous plot, or the original demo.",
                             "Excel not running!", MsgButtons::OKCancel, MsgIcon::None);
      cx.host.SetProgressVisible(true);
      if (answer != MsgAnswer::OK) break;
    }
  }
  cx.shared.ExcelLinkState = 1;
  cx.out.RunStartTime = TimeOfDay(cx.port);
}

}  // namespace qel
