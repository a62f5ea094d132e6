#pragma once
// Answers the next modal dialog from a timer: waits for it to become the
// active modal widget, lets a check look at it, then acts on it.
#include <QApplication>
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

}  // namespace qel::ui::test
