#include "ui/warning_window.h"

#include <QEvent>
#include <QPlainTextEdit>

#include "view/qt_edge/twips.h"

namespace qel::ui {

using qt_edge::WholePixelsOf;

WarningWindow::WarningWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmWarning");
  setWindowTitle("Warnings");
  warning_ = new QPlainTextEdit(this);
  warning_->setObjectName("warning");
  warning_->setReadOnly(true);
  warning_->setToolTip("This is a memo for the warnings");
  warning_->setGeometry(WholePixelsOf(120), WholePixelsOf(120), WholePixelsOf(3495), WholePixelsOf(2415));
  resize(WholePixelsOf(120) * 2 + WholePixelsOf(3495), WholePixelsOf(120) * 2 + WholePixelsOf(2415));
}

WarningsMemo::WarningsMemo(QPlainTextEdit* memo, QWidget* memoFrame, QWidget* parent)
    : QObject(parent),
      memo_(memo),
      viewport_(memo->viewport()),
      memoFrame_(memoFrame),
      window_(new WarningWindow(parent)) {
  // The presses reach the memo's viewport.
  viewport_->installEventFilter(this);
}

void WarningsMemo::showLog(const QStringList& newestFirst) {
  const QString log = newestFirst.join('\n');
  window_->warning()->setPlainText(log);
  memo_->setPlainText(log);
  if (window_->Tag != kWarningsShownTag) memoFrame_->show();
}

void WarningsMemo::warning_MouseDown() {
  window_->show();
  window_->raise();
  window_->Tag = kWarningsShownTag;
  memoFrame_->hide();
}

bool WarningsMemo::eventFilter(QObject* watched, QEvent* e) {
  // The viewport kept at the start: while the memo is destroyed, its events
  // still come here and the memo is no longer whole enough to ask.
  if (watched == viewport_ && e->type() == QEvent::MouseButtonPress) warning_MouseDown();
  return QObject::eventFilter(watched, e);
}

}  // namespace qel::ui
