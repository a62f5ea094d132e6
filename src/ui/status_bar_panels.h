#pragma once
// The main window's status bar: its hint (the bar's tip), where the window
// writes its status messages, and its text panels, numbered from 1, the
// first of which copies them. A mouse press anywhere on the bar and a
// click (press and release) on a panel reach the window's handlers with
// the button (1 left, 2 right, 4 middle) and the keys held (1 Shift,
// 2 Ctrl, 4 Alt, summed).
#include <QStatusBar>
#include <functional>
#include <vector>

#include "numerics/vb_types.h"

class QLabel;

namespace qel::ui {

class StatusBarPanels : public QStatusBar {
 public:
  explicit StatusBarPanels(QWidget* parent = nullptr);

  int panelCount() const { return static_cast<int>(panels_.size()); }
  QLabel* panel(int index) const;  // 1 .. panelCount()
  void setPanelText(int index, const QString& text);
  // The first panel's text ends that many pixels before the bar's right
  // end, which is kept for the buttons that lie over it.
  void reserveRightEnd(int pixels);
  QString hint() const { return toolTip(); }
  void setHint(const QString& text) { setToolTip(text); }

  std::function<void(Integer button, Integer shift)> onMouseDown;
  std::function<void(int panel)> onPanelClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::vector<QLabel*> panels_;
};

}  // namespace qel::ui
