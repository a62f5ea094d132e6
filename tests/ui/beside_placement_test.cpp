// Where the warnings window opens: beside the main window, on the free area
// of its screen, whatever room the main window leaves.
#include <gtest/gtest.h>

#include "ui/beside_placement.h"

namespace qel::ui {
namespace {

TEST(BesidePlacement, BesideTheMainWindowAndWhollyOnTheScreen) {
  // A 1280 x 1024 screen with a 40-pixel panel along its bottom; a 260 x
  // 210 window.
  const ScreenRect screen{0, 0, 1280, 984};
  struct Case {
    const char* what;
    ScreenRect main;
    int width, height;
    ScreenPoint at;
  };
  const Case cases[] = {
      {"room on the right", {100, 50, 800, 600}, 260, 210, {900, 50}},
      {"just room on the right", {0, 50, 1020, 600}, 260, 210, {1020, 50}},
      {"room on the left only", {400, 80, 880, 600}, 260, 210, {140, 80}},
      {"just room on the left", {260, 80, 1000, 600}, 260, 210, {0, 80}},
      {"no room on either side: below it", {100, 80, 1100, 600}, 260, 210, {100, 680}},
      {"just room below", {100, 80, 1100, 694}, 260, 210, {100, 774}},
      {"no room on either side nor below: above it", {100, 300, 1100, 600}, 260, 210, {100, 90}},
      {"just room above", {100, 210, 1100, 700}, 260, 210, {100, 0}},
      {"no room around it: over it at the right edge", {100, 150, 1100, 700}, 260, 210, {1020, 150}},
      {"below, moved in from the left edge", {-50, 80, 1400, 600}, 260, 210, {0, 680}},
      {"main window near the bottom: moved up", {100, 900, 800, 300}, 260, 210, {900, 774}},
      {"main window above the screen's top", {100, -30, 800, 600}, 260, 210, {900, 0}},
      {"main window off the right edge", {1200, 50, 800, 600}, 260, 210, {940, 50}},
      {"window larger than the screen", {100, 50, 800, 600}, 1400, 1200, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenPoint at = PlaceBeside(c.main, c.width, c.height, screen);
    EXPECT_EQ(at, c.at);
  }
  // A screen whose free area does not start at 0 (a second screen, a
  // panel on the left).
  EXPECT_EQ(PlaceBeside({1300, 1000, 600, 400}, 260, 210, {1280, 0, 1024, 1200}), (ScreenPoint{1900, 990}));
  EXPECT_EQ(PlaceBeside({1400, 100, 800, 400}, 260, 210, {1280, 0, 1024, 1200}), (ScreenPoint{1400, 500}));
  EXPECT_EQ(PlaceBeside({1400, 100, 800, 1000}, 260, 210, {1280, 0, 1024, 1200}), (ScreenPoint{2044, 100}));
}

}  // namespace
}  // namespace qel::ui
