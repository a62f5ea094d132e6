#pragma once
// The main window's place on its screen: wholly on the screen's free area
// (the screen less its panels), its frame included, whatever size it asks
// for. Plain rectangles in screen pixels, so the rule is tested without a
// display.
#include "ui/beside_placement.h"

namespace qel::ui {

// What the window's frame (its title bar and borders) adds on each side of
// the client area.
struct FrameEdges {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The client area of a window asked for at `wanted` (its frame around it),
// brought wholly onto the free area: each side no longer than the area
// leaves once the frame is counted (at least 1 pixel), and moved in as
// little as puts its frame inside the area.
ScreenRect BroughtOnScreen(const ScreenRect& wanted, const FrameEdges& frame, const ScreenRect& freeArea);

// The client area at the first start: the window's design size, made
// smaller where the free area is, centred on the area.
ScreenRect FirstPlaceOnScreen(int width, int height, const FrameEdges& frame, const ScreenRect& freeArea);

}  // namespace qel::ui
