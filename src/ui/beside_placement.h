#pragma once
// Where a window that belongs to the main window opens: beside it and
// wholly on the screen's free area. Plain rectangles in screen pixels, so
// the rule is tested without a display.

namespace qel::ui {

struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
};

// The top left corner of a window of width x height (its frame included):
// right of the main window when it fits there, else left of it (its top
// level with the main window's), else below it, else above it (its left
// edge under the main window's), else at the free area's right edge over
// the main window. Moved in so that it lies wholly in the free area, and
// at the area's top left corner when it is larger.
struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint PlaceBeside(const ScreenRect& mainWindow, int width, int height, const ScreenRect& freeArea);

}  // namespace qel::ui
