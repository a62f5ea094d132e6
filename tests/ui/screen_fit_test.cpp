// The main window on its screen: at the first start its design size, or as
// much as the screen's free area holds, centred; a size or place asked for
// that goes beyond the free area brought wholly inside it, frame included.
#include <gtest/gtest.h>

#include "ui/screen_fit.h"

namespace qel::ui {
namespace {

// A title bar of 24 pixels and borders of 2.
constexpr FrameEdges kFrame{2, 24, 2, 2};

// The frame's rectangle around a client area.
ScreenRect Outer(const ScreenRect& r, const FrameEdges& f) {
  // Widens a client rectangle by the frame edges; with kFrame the client {2, 24, 1020, 742}
  // becomes {0, 0, 1024, 768}.
  return {r.left - f.left, r.top - f.top, r.width + f.left + f.right, r.height + f.top + f.bottom};
}

// Edges may touch: an outer rectangle exactly the size of the area counts as inside.
bool Inside(const ScreenRect& r, const ScreenRect& area) {
  return r.left >= area.left && r.top >= area.top && r.right() <= area.right() && r.bottom() <= area.bottom();
}

// Exact field-by-field equality, so EXPECT_TRUE can compare the integer rectangles.
bool operator==(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// The outer size of 1100 x 780 is 1104 x 806; on 1366 x 768 the height shrinks to 768 - 26 = 742
// and left is (1366 - 1104) / 2 + 2 = 133; on 1920 x 1080 top is (1080 - 806) / 2 + 24 = 161, plus
// 40 below a top panel.
TEST(ScreenFit, TheFirstStartFitsTheDesignSizeOnTheScreenCentred) {
  struct Case {
    const char* what;
    ScreenRect freeArea;
    ScreenRect client;
  };
  const Case cases[] = {
      // 1100 x 780 asked for.
      {"1024 x 768", {0, 0, 1024, 768}, {2, 24, 1020, 742}},
      {"1024 x 768 with a panel of 30 at the bottom", {0, 0, 1024, 738}, {2, 24, 1020, 712}},
      {"1366 x 768", {0, 0, 1366, 768}, {133, 24, 1100, 742}},
      {"1920 x 1080", {0, 0, 1920, 1080}, {410, 161, 1100, 780}},
      {"1920 x 1080 with a panel of 40 at the top", {0, 40, 1920, 1040}, {410, 181, 1100, 780}},
      {"a second screen right of the first", {1920, 0, 1366, 768}, {2053, 24, 1100, 742}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect r = FirstPlaceOnScreen(1100, 780, kFrame, c.freeArea);
    EXPECT_TRUE(r == c.client) << r.left << ", " << r.top << ", " << r.width << " x " << r.height;
    // The frame, not just the client, must stay within the free area.
    EXPECT_TRUE(Inside(Outer(r, kFrame), c.freeArea));
  }
}

// A rectangle is moved only as far as needed: a bottom at 200 + 700 + 2 = 902 on 768 rows moves
// the top to 768 - 2 - 700 = 66; one far off both edges is put against the right and bottom, 1024
// - 2 - 800 = 222 and 768 - 2 - 600 = 166, not centred.
TEST(ScreenFit, AGeometryOffTheScreenOrTooLargeIsBroughtInside) {
  struct Case {
    const char* what;
    ScreenRect freeArea;
    ScreenRect wanted;
    ScreenRect client;
  };
  const Case cases[] = {
      {"on the screen: kept", {0, 0, 1920, 1080}, {100, 100, 1100, 780}, {100, 100, 1100, 780}},
      {"at the free area's very corner: kept", {0, 0, 1366, 768}, {2, 24, 1000, 700}, {2, 24, 1000, 700}},
      {"too large for 1024 x 768", {0, 0, 1024, 768}, {0, 0, 1100, 780}, {2, 24, 1020, 742}},
      {"too large and off to the right", {0, 0, 1366, 768}, {900, 300, 1600, 900}, {2, 24, 1362, 742}},
      {"bottom off the screen", {0, 0, 1366, 768}, {100, 200, 1100, 700}, {100, 66, 1100, 700}},
      {"left of the screen", {0, 0, 1920, 1080}, {-500, 100, 1100, 780}, {2, 100, 1100, 780}},
      {"above the screen", {0, 0, 1920, 1080}, {300, -200, 1100, 780}, {300, 24, 1100, 780}},
      {"on a screen no longer there", {0, 0, 1024, 768}, {2500, 1400, 800, 600}, {222, 166, 800, 600}},
      {"under a panel at the top", {0, 40, 1366, 728}, {100, 10, 1100, 600}, {100, 64, 1100, 600}},
      {"on a second screen, off its right edge", {1920, 0, 1366, 768}, {3000, 50, 1100, 700}, {2184, 50, 1100, 700}},
      {"a screen smaller than the frame", {0, 0, 3, 20}, {10, 10, 400, 300}, {2, 24, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect r = BroughtOnScreen(c.wanted, kFrame, c.freeArea);
    EXPECT_TRUE(r == c.client) << r.left << ", " << r.top << ", " << r.width << " x " << r.height;
    // A 1 x 1 client has an outer size of 5 x 27, so only an area wider than 4 and higher than 26
    // can hold it; on the 3 x 20 area the client keeps the 1 x 1 size at the frame offset and
    // overflows.
    if (c.freeArea.width > 4 && c.freeArea.height > 26) {
      EXPECT_TRUE(Inside(Outer(r, kFrame), c.freeArea));
    }
  }
}

}  // namespace
}  // namespace qel::ui
