/*
 * Implements the user port with Qt: message and input boxes over parent_, status text, the warning
 * list, event pumping, the clock, the clipboard and the numeric separators. messageBox maps the
 * engine's button set to standard buttons in order and works out an escape answer, so a box closed
 * without a click still returns one of the offered answers. Warnings are kept newest first, and
 * the whole list goes to onWarnings after each addition. onStatus and onWarnings may be left
 * empty.
 */
#include "ui/qt_user_port.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <clocale>
#include <utility>
#include <vector>

#include "numerics/format_pattern.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::FromQt;
using qt_edge::ToQt;

namespace {

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  MsgAnswer answer;
};

// Order matters: messageBox makes the first entry the default button. A value outside the
// enumeration falls back to a single OK.
std::vector<ButtonAnswer> ButtonsOf(MsgButtons buttons) {
  using B = QMessageBox;
  switch (buttons) {
    case MsgButtons::OK:
      return {{B::Ok, MsgAnswer::OK}};
    case MsgButtons::OKCancel:
      return {{B::Ok, MsgAnswer::OK}, {B::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::AbortRetryIgnore:
    case MsgButtons::AbortRetryIgnoreRetryFirst:
      return {{B::Abort, MsgAnswer::Abort}, {B::Retry, MsgAnswer::Retry}, {B::Ignore, MsgAnswer::Ignore}};
    case MsgButtons::YesNoCancel:
      return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}, {B::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo:
      return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}};
    case MsgButtons::RetryCancel:
    case MsgButtons::RetryCancelKeysRetry:
      return {{B::Retry, MsgAnswer::Retry}, {B::Cancel, MsgAnswer::Cancel}};
  }
  return {{B::Ok, MsgAnswer::OK}};
}

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer QtUserPort::messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) {
  QMessageBox box(parent_);
  // An empty title takes kDefaultBoxTitle.
  box.setWindowTitle(title.empty() ? QString(kDefaultBoxTitle) : ToQt(title));
  box.setText(ToQt(prompt));
  box.setIcon(IconOf(icon));
  const std::vector<ButtonAnswer> set = ButtonsOf(buttons);
  for (const ButtonAnswer& b : set) box.addButton(b.button);
  // The first button is the default one; Escape (or closing the box) gives
  // Cancel where there is one, else the only button, else No. A box that
  // offers Abort never takes it from Enter or Escape: both give the answer
  // that goes on, Ignore (Retry where it comes first); nor does one whose
  // Cancel gives up data take it from Escape.
  box.setDefaultButton(set.front().button);
  MsgAnswer escape = set.front().answer;
  // For YesNoCancel, escape moves from Yes to No and then to Cancel, since No no longer replaces a
  // Cancel; YesNo ends on No and OKCancel on Cancel.
  for (const ButtonAnswer& b : set)
    if (b.answer == MsgAnswer::Cancel || (b.answer == MsgAnswer::No && escape != MsgAnswer::Cancel)) {
      box.setEscapeButton(b.button);
      escape = b.answer;
    }
  // A single button, as with OK, is also the escape button, since the loop set none.
  if (set.size() == 1) box.setEscapeButton(set.front().button);
  if (buttons == MsgButtons::AbortRetryIgnore || buttons == MsgButtons::AbortRetryIgnoreRetryFirst) {
    const bool retry = buttons == MsgButtons::AbortRetryIgnoreRetryFirst;
    const QMessageBox::StandardButton goOn = retry ? QMessageBox::Retry : QMessageBox::Ignore;
    // Enter and Escape both give Ignore, or Retry for the Retry-first set, overriding the earlier
    // choice.
    box.setDefaultButton(goOn);
    box.setEscapeButton(goOn);
    escape = retry ? MsgAnswer::Retry : MsgAnswer::Ignore;
  }
  if (buttons == MsgButtons::RetryCancelKeysRetry) {
    // The default stays Retry, being first, so Escape and Enter agree.
    box.setEscapeButton(QMessageBox::Retry);
    escape = MsgAnswer::Retry;
  }
  box.exec();
  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  // A pressed button outside the set, such as none after closing the box, returns the escape
  // answer worked out above.
  for (const ButtonAnswer& b : set)
    if (b.button == pressed) return b.answer;
  return escape;
}

void QtUserPort::prependWarning(const Text& entry) {
  warnings_.prepend(ToQt(entry));
  if (onWarnings) onWarnings(warnings_);
}

void QtUserPort::prependWholeWarning(const std::string& utf8) {
  // Taken whole as UTF-8, with no engine text conversion.
  warnings_.prepend(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (onWarnings) onWarnings(warnings_);
}

Text QtUserPort::inputBox(const Text& prompt, const Text& title, const Text& defaultText) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(title.empty() ? QString(kDefaultBoxTitle) : ToQt(title));
  dialog.setLabelText(ToQt(prompt));
  dialog.setTextValue(ToQt(defaultText));
  // A cancelled box returns empty text, the same as an empty entry.
  if (dialog.exec() != QDialog::Accepted) return Text();
  return FromQt(dialog.textValue());
}

void QtUserPort::setStatusText(const Text& text) {
  if (onStatus) onStatus(ToQt(text));
}

void QtUserPort::pumpEvents() { QCoreApplication::processEvents(); }

double QtUserPort::now() {
  const QDateTime t = QDateTime::currentDateTime();
  const QDate d = t.date();
  // The time of day is added as a fraction of a day: at 18:00, 64,800,000 ms over 86,400,000 gives
  // .75.
  return DayNumber(d.year(), d.month(), d.day()) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// Seconds since midnight, with milliseconds as the fraction: 00:01:30.250 gives 90.25, and the
// count restarts at midnight.
double QtUserPort::timer() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

void QtUserPort::setClipboardText(const Text& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(ToQt(text));
}

LocaleSeparators QtUserPort::localeSeparators() {
  // The C library's numeric locale: the application set it from the
  // environment at start.
  const std::lconv* lc = std::localeconv();
  // Null fields fall back to a point and no thousands separator.
  return {Text(lc->decimal_point != nullptr ? lc->decimal_point : "."),
          Text(lc->thousands_sep != nullptr ? lc->thousands_sep : "")};
}

}  // namespace qel::ui
