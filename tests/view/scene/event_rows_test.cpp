// The point rows of a time series: coloured by the event series (by value,
// or by intervals), broken at the marked rows, drawn as a single point too
// after an event whose value is not whole; and the origin label.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

using Rgb = std::array<int, 3>;
const Rgb kNominal{0, 0, 254};  // 255 over 256
const Rgb kEvent{254, 0, 0};
const Rgb kBackground{0, 0, 0};

class EventRows : public SceneTest {
 protected:
  EventRows() {
    // Six rows dated 1..6 along x from -5 to 5; events at 2.5 and 4.5.
    for (Long r = 0; r < 6; ++r) {
      view.plotPoints(r, 0) = static_cast<Single>(r + 1);
      view.plotPoints(r, 1) = static_cast<Single>(2 * r - 5);
    }
    view.nbPlotPoints = 6;
    const Single dates[4] = {2.5f, 4.5f, 100, 200};
    for (Long r = 0; r < 4; ++r) view.eventPoints(r, 0) = dates[r];
    view.nbEventPoints = 3;
    gl.PlotIndexHigh = 5;
    opt.Colour[6] = 0, opt.Colour[7] = 0, opt.Colour[8] = 255;
    opt.Colour[9] = 255, opt.Colour[10] = 0, opt.Colour[11] = 0;
    opt.NoOriginLabel = 1;
    opt.ThicknessLinePlot = 3;
    glx.Camera.SetOrthoExtents(-6, 6, -6, 6);
    glx.Camera.SetPosition(0, 0, 10);
  }
  // Two frames (the second runs the rows upwards); the pixels at x.
  std::vector<Rgb> along(const std::vector<double>& xs) {
    std::vector<std::array<int, 2>> w;
    frame([&] { gl.DrawScene(); });
    frame([&] {
      glLineWidth(3);
      gl.DrawScene();
      for (double x : xs) w.push_back(Projected(x, 0, 0));
    });
    std::vector<Rgb> p;
    for (const auto& a : w) {
      const Pixel q = at(a[0], a[1]);
      p.push_back({q[0], q[1], q[2]});
    }
    return p;
  }
  void flags(Single f0, Single f1, Single f2, Single f3) {
    view.eventPoints(0, 1) = f0, view.eventPoints(1, 1) = f1, view.eventPoints(2, 1) = f2,
    view.eventPoints(3, 1) = f3;
  }
};

TEST_F(EventRows, EachEventsValueColoursTheRowsFromItsDateOn) {
  gl.EventFlagColumn = 0;
  struct Case {
    Single second;  // the value of the event at 4.5
    Rgb late;       // the colour of the row at 5 (x = 3) after it
    double marker;
  };
  for (const Case c : {Case{0.11f, kEvent, 1}, Case{0.1f, kNominal, 1}, Case{2, kEvent, 0}}) {
    SCOPED_TRACE(c.second);
    flags(2, c.second, 0, 0);
    const auto p = along({-4, 0, 3, 4});
    EXPECT_EQ(p[0], kNominal);  // before the first event
    EXPECT_EQ(p[1], kEvent);    // after the event valued 2
    EXPECT_EQ(p[2], c.late);
    // A row drawn as a single point too restarts the strip at itself: no
    // line joins two such rows.
    EXPECT_EQ(p[3], c.marker == 1 ? kBackground : kEvent);
    EXPECT_EQ(gl.eventMarker(), c.marker);
  }
}

TEST_F(EventRows, IntervalsColourTheRowsInsideThem) {
  gl.EventFlagColumn = 1;
  flags(1, 0, 1, 0);
  const auto p = along({-4, 0, 4});
  EXPECT_EQ(p[0], kNominal);
  EXPECT_EQ(p[1], kEvent);
  EXPECT_EQ(p[2], kNominal);
  EXPECT_EQ(gl.eventActive(), 0);
  EXPECT_EQ(gl.eventMarker(), 0);  // never a single point with intervals
}

TEST_F(EventRows, AMarkedRowBreaksTheStrip) {
  gl.EventFlagColumn = 1;
  flags(1, 0, 1, 0);
  view.plotPoints(2, 4) = -1;  // the row at x = -1
  const auto p = along({-4, -2, 0, 2});
  EXPECT_EQ(p[0], kNominal);
  EXPECT_EQ(p[1], kBackground);
  EXPECT_EQ(p[2], kBackground);
  EXPECT_NE(p[3], kBackground);  // the strip starts again at x = 1
}

TEST_F(EventRows, TheOriginLabelShowsTheOffsetsWhileTheSceneKeepsItsScale) {
  gl.EventFlagColumn = 1;
  opt.NoOriginLabel = 0;
  opt.Colour[0] = 255, opt.Colour[1] = 0, opt.Colour[2] = 0;
  gl.AxesTable[1].Offset = -5;
  gl.AxesTable[3].Offset = 2.5;
  struct Case {
    double globalScale;
    Long plotIndexHigh;
    bool label;
  };
  for (const Case c : {Case{1, 5, true}, Case{1.01, 5, false}, Case{1, 0, false}}) {
    view.globalScale = c.globalScale;
    gl.PlotIndexHigh = c.plotIndexHigh;
    frame([&] { gl.DrawScene(); });
    ASSERT_EQ(glx.overlay().size(), c.label ? 1u : 0u) << c.globalScale << " " << c.plotIndexHigh;
    if (!c.label) continue;
    EXPECT_EQ(glx.overlay()[0].text, "-5 , 0 , 2.5 , ");
    EXPECT_EQ(gl.labelColour(), 16711680);
    EXPECT_EQ(glx.overlay()[0].colour, 255);
  }
}

}  // namespace
}  // namespace qel::view::test
