#include "ui/warning_window.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScreen>

#include "ui/beside_placement.h"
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

namespace {

ScreenRect RectOf(const QRect& r) { return ScreenRect{r.left(), r.top(), r.width(), r.height()}; }

// Beside the main window and wholly on its screen: left to itself, the
// window opens where the windowing system puts a new one, which may be a
// corner of the screen with its lower part off it. A window not yet shown
// has no frame of its own: it is given the main window's.
void OpenBesideMainWindow(QWidget& window) {
  const QWidget* main = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
  if (main == nullptr || main->screen() == nullptr) return;
  const QRect frame = main->frameGeometry();
  const QSize edges = frame.size() - main->geometry().size();
  const QSize size = window.size() + edges;
  const ScreenPoint at =
      PlaceBeside(RectOf(frame), size.width(), size.height(), RectOf(main->screen()->availableGeometry()));
  window.move(at.x, at.y);
}

}  // namespace

void WarningsMemo::warning_MouseDown() {
  if (!window_->isVisible()) OpenBesideMainWindow(*window_);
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
