#include "ui/screen_fit.h"

#include <algorithm>

namespace qel::ui {

namespace {

// The start of a span of length `length` (its frame's `before` and `after`
// counted) brought inside [areaStart, areaStart + areaLength).
int MovedIn(int start, int length, int before, int after, int areaStart, int areaLength) {
  const int outerStart = start - before;
  const int outerLength = before + length + after;
  const int lastStart = areaStart + areaLength - outerLength;
  return std::max(areaStart, std::min(outerStart, lastStart)) + before;
}

}  // namespace

ScreenRect BroughtOnScreen(const ScreenRect& wanted, const FrameEdges& frame, const ScreenRect& freeArea) {
  ScreenRect r;
  r.width = std::max(1, std::min(wanted.width, freeArea.width - frame.left - frame.right));
  r.height = std::max(1, std::min(wanted.height, freeArea.height - frame.top - frame.bottom));
  r.left = MovedIn(wanted.left, r.width, frame.left, frame.right, freeArea.left, freeArea.width);
  r.top = MovedIn(wanted.top, r.height, frame.top, frame.bottom, freeArea.top, freeArea.height);
  return r;
}

ScreenRect FirstPlaceOnScreen(int width, int height, const FrameEdges& frame, const ScreenRect& freeArea) {
  ScreenRect r = BroughtOnScreen({freeArea.left, freeArea.top, width, height}, frame, freeArea);
  const int outerWidth = frame.left + r.width + frame.right;
  const int outerHeight = frame.top + r.height + frame.bottom;
  r.left = freeArea.left + (freeArea.width - outerWidth) / 2 + frame.left;
  r.top = freeArea.top + (freeArea.height - outerHeight) / 2 + frame.top;
  return BroughtOnScreen(r, frame, freeArea);
}

}  // namespace qel::ui
