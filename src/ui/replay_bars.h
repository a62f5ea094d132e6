#pragma once
// The bars under the 3D view: "Redraw" (up to which point of the line
// sequence the view is drawn), "Starting" (from which point) and
// "Redraw speed" (the replay step and the rotation's delay), each with the
// box that shows its value. A bar's value change, by the program or by a
// drag of its thumb, calls its handler at once.
#include <QWidget>
#include <functional>

class QLineEdit;
class QScrollBar;

namespace qel::ui {

class ReplayBars : public QWidget {
 public:
  explicit ReplayBars(QWidget* parent = nullptr);

  QScrollBar* HScroll1 = nullptr;  // Redraw, 0 to 1000
  QScrollBar* HScroll2 = nullptr;  // Redraw speed, 0 to 16
  QScrollBar* HScroll4 = nullptr;  // Starting, 0 to 1000
  QLineEdit* Text3 = nullptr;      // Redraw
  QLineEdit* Text2 = nullptr;      // Redraw speed
  QLineEdit* Text10 = nullptr;     // Starting

  std::function<void()> onRedrawChange;
  std::function<void()> onSpeedChange;
  std::function<void()> onStartChange;
};

}  // namespace qel::ui
