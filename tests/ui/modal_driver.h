#pragma once
// Answers the next modal dialog from a timer: waits for it to become the
// active modal widget, lets a check look at it, then acts on it.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qel::ui::test {

inline void WhenModalShows(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

// While it lives, notes every modal box or dialog that comes and closes it
// (a box through its Escape button), so that a test meeting a box it did
// not look for fails on what it saw instead of waiting for an answer. A box
// is noted as "box " and the start of its text, a dialog as "dialog " and
// its object name.
class EveryModalAnswered {
 public:
  static constexpr int kNotedChars = 40;
  static QString BoxNote(const QString& text) { return "box " + text.left(kNotedChars); }

  EveryModalAnswered() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      auto* box = qobject_cast<QMessageBox*>(modal);
      seen << (box != nullptr ? BoxNote(box->text()) : "dialog " + modal->objectName());
      if (look) look(modal);
      if (box != nullptr && box->escapeButton() != nullptr) {
        box->escapeButton()->click();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    });
    timer_.start();
  }

  QStringList seen;
  // What a test looks at of each, before it is closed.
  std::function<void(QWidget*)> look;

 private:
  QTimer timer_;
};

}  // namespace qel::ui::test
