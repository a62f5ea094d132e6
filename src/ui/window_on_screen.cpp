#include "ui/window_on_screen.h"

#include <QScreen>
#include <QWidget>

#include "ui/screen_fit.h"

namespace qel::ui {

namespace {

// Room kept for the frame the window manager has not put around the window
// yet: a title bar and thin borders.
constexpr FrameEdges kUnframedAllowance{4, 32, 4, 4};

FrameEdges EdgesOf(const QWidget& window) {
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  const FrameEdges e{inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom()};
  if (e.left == 0 && e.top == 0 && e.right == 0 && e.bottom == 0) return kUnframedAllowance;
  return e;
}

}  // namespace

void OpenWithinScreen(QWidget& window, int width, int height) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    window.resize(width, height);
    return;
  }
  const QRect free = screen->availableGeometry();
  const FrameEdges edges = EdgesOf(window);
  const ScreenRect r =
      FirstPlaceOnScreen(width, height, edges, ScreenRect{free.left(), free.top(), free.width(), free.height()});
  window.resize(r.width, r.height);
  // A window's move places its frame.
  window.move(r.left - edges.left, r.top - edges.top);
}

}  // namespace qel::ui
