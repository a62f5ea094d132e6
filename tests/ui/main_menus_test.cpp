// The warnings memo with its window and the "Shown" mark, the presentation
// frame's buttons, and the port's clipboard, on Qt's offscreen platform (the
// menu bar's tree is tested on the program's window, whose wiring decides
// which items can be chosen).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "support/scripted_port.h"
#include "ui/main_window.h"
#include "ui/presentation_frame.h"
#include "ui/qt_app.h"
#include "ui/qt_user_port.h"
#include "ui/warning_window.h"
#include "ui/window_fixture.h"

namespace qel::ui {
namespace {

using test::EnsureApplication;
using test::Window;

void PressOn(QWidget* w) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// The memo shows every new log until a press on it shows the warnings
// window and marks it "Shown"; then only the window keeps the log.
TEST(WarningsWindow, APressOnTheMemoShowsTheWindowAndTheMemoStaysHiddenAfter) {
  Window f;
  f.w.show();
  WarningsMemo& memo = *f.w.warnings();
  WarningWindow& window = *memo.frmWarning();
  QWidget* memoFrame = f.w.warningMemo()->parentWidget();
  EXPECT_EQ(window.windowTitle(), "Warnings");
  EXPECT_EQ(window.warning()->toolTip(), "This is a memo for the warnings");
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.Tag, "");

  f.w.showWarnings({"second", "first"});
  EXPECT_TRUE(memoFrame->isVisible());
  EXPECT_EQ(f.w.warningMemo()->toPlainText(), "second\nfirst");
  EXPECT_EQ(window.warning()->toPlainText(), "second\nfirst");
  EXPECT_FALSE(window.isVisible());

  PressOn(f.w.warningMemo()->viewport());
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isModal());
  // Wholly on the main window's screen, beside the main window when there
  // is room.
  const QRect free = f.w.screen()->availableGeometry();
  EXPECT_TRUE(free.contains(window.frameGeometry())) << window.frameGeometry().x() << "," << window.frameGeometry().y();
  const QRect main = f.w.frameGeometry();
  if (main.right() + window.frameGeometry().width() <= free.right()) {
    EXPECT_EQ(window.frameGeometry().left(), main.right() + 1);
    EXPECT_EQ(window.frameGeometry().top(), main.top());
  }
  EXPECT_EQ(window.Tag, "Shown");
  EXPECT_FALSE(memoFrame->isVisible());

  f.w.showWarnings({"third", "second", "first"});
  EXPECT_FALSE(memoFrame->isVisible());
  EXPECT_EQ(window.warning()->toPlainText(), "third\nsecond\nfirst");
  f.w.hide();
  window.hide();
}

TEST(PresentationFrame, ShowsTheCommandLineSelectedAndItsButtonsAct) {
  Window f;
  f.w.show();
  PresentationFrame& frame = *f.w.presentationFrame();
  EXPECT_FALSE(frame.isVisible());
  EXPECT_EQ(frame.title(), "To run in PowerPoint");
  EXPECT_EQ(frame.Command4->text(), "Copy to the clipboard");
  EXPECT_EQ(frame.Command5->text(), "Close this window");
  EXPECT_EQ(frame.Label2[0]->text(), "Copy the command line for a PowerPoint presentation :");
  EXPECT_TRUE(frame.Label2[2]->text().startsWith("During your presentation , enjoy to run OmbixExcelPro"));

  const QString commandLine = "\"/opt/qel/qelombix\" \"/work/PowerPoint20241205_140509.txt\"";
  f.w.showPresentationFrame(commandLine);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.Text1->text(), commandLine);
  EXPECT_EQ(frame.Text1->selectedText(), commandLine);
  EXPECT_EQ(frame.x(), 0);
  EXPECT_GT(frame.y(), 0);

  QStringList copied;
  int closes = 0;
  frame.onCopy = [&](const QString& t) { copied << t; };
  frame.onClose = [&] {
    ++closes;
    frame.sendBackAndHide();
  };
  frame.Command4->click();
  EXPECT_EQ(copied, QStringList{commandLine});

  // A move over the frame hides the first picture for good.
  EXPECT_TRUE(frame.Picture1[0]->isVisible());
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), frame.mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&frame, &move);
  EXPECT_FALSE(frame.Picture1[0]->isVisible());
  EXPECT_TRUE(frame.Picture1[1]->isVisible());

  frame.Command5->click();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(frame.isVisible());
  f.w.showPresentationFrame(commandLine);
  EXPECT_FALSE(frame.Picture1[0]->isVisible());
  f.w.hide();
}

TEST(QtUserPort, TheClipboardTakesThePlainText) {
  EnsureApplication();
  QtUserPort port;
  QGuiApplication::clipboard()->setText("earlier");
  port.setClipboardText("\"/opt/qel/qelombix\" \"/work/Angle\xB0.txt\"");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("\"/opt/qel/qelombix\" \"/work/Angle°.txt\""));
}

}  // namespace
}  // namespace qel::ui
