#include "numerics/vb_text.h"
#include "numerics/warning_log.h"
#include "workbook/read_steps.h"
#include "workbook/workbook_layer.h"
#include "workbook/workbook_link.h"

namespace qel {

namespace {

// The application stopped answering: release it quietly.
bool IsNoAnswer(int number) {
  return number == 424 || number == -2147417848 /* &H80010108 */ || number == -2147418111 /* &H80010001 */ ||
         number == -2147023170 /* &H800706BE */ || number == 50290;
}

// What the watch compares of a window: its caption and the file's stamp,
// so that a save of the file counts as a new caption.
Text WatchedCaption(const ExcelWorkbook& wb, Long window) {
  return wb.Windows(window).Caption() + "|" + wb.Windows(window).ChangeStamp();
}

void ReRead(LinkContext& cx, const Text& formula) {
  cx.shared.NoExcelFlag = 0;
  CommExcel(cx);
  cx.watch.LastActiveFormula = formula;
  cx.watch.WatchState = 0;
}

// The handler of the workbook reads; true when the call is to return.
bool WatchHandler(LinkContext& cx, ExcelApplication& app, const VbError& e) {
  LinkShared& sh = cx.shared;
  const int number = e.number();
  if (IsNoAnswer(number)) {
    app = ExcelApplication();
    sh.ExcelNoAnswer = 0;
    return true;
  }
  if (number == err::ObjectMissing) {
    // An application without a workbook: show it, or offer to quit it.
    sh.ExcelNoAnswer = 1;
    bool visible = true;
    try {
      visible = app.Visible();
    } catch (const VbError&) {
    }
    if (!visible) {
      try {
        app.SetVisible(true);
      } catch (const VbError&) {
      }
      app = ExcelApplication();
      sh.ExcelNoAnswer = 0;
      return true;
    }
    if (cx.port.messageBox("The Excel Worksheet do not answer. Do you want to quit Excel (recommended) ?",
                           "Excel Still running in the memory", MsgButtons::OKCancel, MsgIcon::None) == MsgAnswer::OK) {
      try {
        app.Quit();
      } catch (const VbError&) {
      }
      app = ExcelApplication();
      sh.NoExcelFlag = 0;
      CommExcel(cx);
    } else {
      cx.port.messageBox(
          "Close Excel or use  the keys \"Control+Alt+Supp\" and in the task window, terminate the process Excel",
          "Help", MsgButtons::OK, MsgIcon::Critical);
      app = ExcelApplication();
    }
    sh.ExcelNoAnswer = 0;
    return true;
  }
  if (number == 53 || number == 52) return false;
  // Anything else is reported; the call ends with the application released.
  app = ExcelApplication();
  cx.port.messageBox(e.description(), "Error W D", MsgButtons::OK, MsgIcon::Critical);
  ShowAbortPrompt(cx.port);
  return true;
}

}  // namespace

void NoteReadForWatch(LinkContext& cx, const ExcelWorkbook& wb) {
  Text caption, sheet, formula;
  try {
    caption = WatchedCaption(wb, wb.WindowsCount());
    sheet = wb.ActiveSheetName();
    formula = wb.Windows(1).ActiveCell().Formula();
  } catch (const VbError&) {
    // Left to the watch's next look.
    return;
  }
  WatchExcelState& w = cx.watch;
  w.LastWindowCaption = caption;
  w.LastSheetName = sheet;
  w.LastActiveFormula = formula;
  w.WatchState = 0;
}

void WatchExcel(LinkContext& cx) {
  LinkShared& sh = cx.shared;
  WatchExcelState& w = cx.watch;
  sh.ExcelNoAnswer = 0;
  if (sh.ExcelLinkState != 1 || sh.CommExcelBusy == 1 || sh.FileArgFlag == 1 || sh.NoExcelFlag >= 1 || cx.comm.running)
    return;

  Text formula;
  ExcelApplication app;
  bool attached = true;
  try {
    // A file refused before is read again only once it is saved anew.
    app = cx.layer.Attach(RefusedFile::LeaveUntilChanged);
  } catch (const VbError&) {
    attached = false;
  }
  if (attached) {
    ExcelWorkbook wb;
    Long windows = 0;
    Text caption;
    Text sheet;
    auto step = [&](auto&& read) {
      try {
        read();
        return false;
      } catch (const VbError& e) {
        return WatchHandler(cx, app, e);
      }
    };
    if (step([&] { app.Name(); })) return;
    if (step([&] {
          wb = app.ActiveWorkbook();
          wb.Name();
        }))
      return;
    if (step([&] { windows = wb.WindowsCount(); })) return;
    if (step([&] { caption = WatchedCaption(wb, windows); })) return;
    if (step([&] { sheet = wb.ActiveSheetName(); })) return;
    if (step([&] { formula = wb.Windows(1).ActiveCell().Formula(); })) return;
    if (sheet != w.LastSheetName) {
      w.LastSheetName = sheet;
      SeedWatch(w);
    }
    if (caption != w.LastWindowCaption) {
      w.LastWindowCaption = caption;
      SeedWatch(w);
    }
    app = ExcelApplication();
  }

  const Text& keyword = sh.MainKeyword;
  auto holdsKeyword = [&](const Text& t) { return InStr(t, keyword) > 0; };
  if (w.LastActiveFormula == formula) return;
  if (w.WatchState == 0) {
    if (holdsKeyword(w.LastActiveFormula) && holdsKeyword(formula)) {
      ReRead(cx, formula);
      return;
    }
    w.PendingFormula = formula;
    w.WatchState = 1;
  }
  if (w.WatchState == 1 && formula != w.PendingFormula) {
    ReRead(cx, formula);
    return;
  }
  if (!holdsKeyword(formula) && !holdsKeyword(w.PendingFormula) && sh.UserSpecFlag >= 1) {
    formula = sh.UserSpec;
    if (w.LastActiveFormula != formula) ReRead(cx, formula);
  }
}

}  // namespace qel
