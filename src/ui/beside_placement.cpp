#include "ui/beside_placement.h"

#include <algorithm>

namespace qel::ui {

namespace {

// v moved into [lo, hi - size], lo when it does not fit.
int Within(int v, int size, int lo, int hi) { return std::max(lo, std::min(v, hi - size)); }

}  // namespace

ScreenPoint PlaceBeside(const ScreenRect& mainWindow, int width, int height, const ScreenRect& freeArea) {
  int x = freeArea.right() - width, y = mainWindow.top;
  if (mainWindow.right() + width <= freeArea.right()) {
    x = mainWindow.right();
  } else if (mainWindow.left - width >= freeArea.left) {
    x = mainWindow.left - width;
  } else if (mainWindow.bottom() + height <= freeArea.bottom()) {
    x = mainWindow.left;
    y = mainWindow.bottom();
  } else if (mainWindow.top - height >= freeArea.top) {
    x = mainWindow.left;
    y = mainWindow.top - height;
  }
  return ScreenPoint{Within(x, width, freeArea.left, freeArea.right()),
                     Within(y, height, freeArea.top, freeArea.bottom())};
}

}  // namespace qel::ui
