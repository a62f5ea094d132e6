// The main window's resize layout in twips: the view between the toolbar
// and the status bar once the load has ended, the specification list, the
// demo prompt and "Run Demo" above the status bar's top, the three buttons
// side by side from the right edge, and the clamping of a tiny window.
#include <gtest/gtest.h>

#include "ui/form_resize_layout.h"

namespace qel::ui {
namespace {

struct LayoutCase {
  const char* name;
  double H, W0, toolbar, statusBar, formLoaded;
  bool moveView;
  double viewTop, viewWidth, viewHeight;
  double combo1, textTempo, command6;
  double left7, left8, left9, top789;
};

class FormResize : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FormResize, PlacesTheViewAndTheBottomControls) {
  const LayoutCase& c = GetParam();
  FormResizeInput in;
  in.ScaleHeight = c.H;
  in.ScaleWidth = c.W0;
  in.toolbarHeight = c.toolbar;
  in.statusBarHeight = c.statusBar;
  in.FormLoaded = c.formLoaded;
  const FormResizeLayout at = Form_ResizeLayout(in);
  EXPECT_EQ(at.moveView, c.moveView);
  if (c.moveView) {
    EXPECT_EQ(at.viewLeft, 0);
    EXPECT_EQ(at.viewTop, c.viewTop);
    EXPECT_EQ(at.viewWidth, c.viewWidth);
    EXPECT_EQ(at.viewHeight, c.viewHeight);
  }
  EXPECT_EQ(at.Combo1Top, c.combo1);
  EXPECT_EQ(at.TextTempoTop, c.textTempo);
  EXPECT_EQ(at.Command6Top, c.command6);
  EXPECT_EQ(at.Command7.left, c.left7);
  EXPECT_EQ(at.Command8.left, c.left8);
  EXPECT_EQ(at.Command9.left, c.left9);
  EXPECT_EQ(at.Command7.top, c.top789);
  EXPECT_EQ(at.Command8.top, c.top789);
  EXPECT_EQ(at.Command9.top, c.top789);
  // The status text ends a few pixels before the buttons that show.
  EXPECT_EQ(at.StatusTextRight, c.left8 - 60);
  EXPECT_LT(at.StatusTextRight, at.Command7.left);
}

// Design sizes: toolbar 420, status bar 252, TextTempo 247 high, Command6
// 375 high, Command7..9 1215 x 195.
INSTANTIATE_TEST_SUITE_P(
    Window, FormResize,
    ::testing::Values(
        LayoutCase{"Loaded", 6000, 9000, 420, 252, 1, true, 420, 9000, 5328, 5580, 5333, 4958, 7177.5, 5962.5,
                   4747.5, 5775},
        LayoutCase{"DuringTheLoadTheViewStays", 6000, 9000, 420, 252, 0, false, 0, 0, 0, 5580, 5333, 4958, 7177.5,
                   5962.5, 4747.5, 5775},
        LayoutCase{"FactorySettingsLeaveTwo", 6000, 9000, 420, 252, 2, false, 0, 0, 0, 5580, 5333, 4958, 7177.5,
                   5962.5, 4747.5, 5775},
        // The run made the status bar taller: the controls stay where the
        // toolbar's height puts them.
        LayoutCase{"TallStatusBar", 6000, 9000, 420, 600, 1, true, 420, 9000, 4980, 5580, 5333, 4958, 7177.5,
                   5962.5, 4747.5, 5775},
        // Smaller than the toolbar and the status bar together, and no width.
        LayoutCase{"TinyWindow", 500, 0, 420, 252, 1, true, 420, 1, 1, 253, 6, -369, -1821.5, -3036.5, -4251.5,
                   448},
        // Whole twips, halves to even.
        LayoutCase{"HalfTwipsToEven", 1672.5, 9000.5, 420, 252, 1, true, 420, 9000, 1000, 1252, 1005, 630, 7177.5,
                   5962.5, 4747.5, 1447},
        LayoutCase{"HalfTwipsUp", 1673.5, 9001.5, 420, 252, 1, true, 420, 9002, 1002, 1254, 1007, 632, 7179.5,
                   5964.5, 4749.5, 1449}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qel::ui
