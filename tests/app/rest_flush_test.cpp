// The flush that lets the window's composition drop its last whole-window
// upload at rest: it paints one pixel, and it is done when it returns (the
// heap is given back right after it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include "app/rest_flush.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;

// A widget that adds up the regions it was asked to paint.
class PaintRecorder : public QWidget {
 public:
  using QWidget::QWidget;
  QRegion painted;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* e) override {
    painted += e->region();
    ++paints;
  }
};

struct Layout {
  const char* name;
  bool childAtCorner;  // a child (as the menu bar) covers the window's first pixel
};

class RestFlush : public testing::TestWithParam<Layout> {};

TEST_P(RestFlush, PaintsOnePixelBeforeItReturns) {
  EnsureApplication();
  PaintRecorder window;
  window.resize(300, 200);
  auto* child = new PaintRecorder(&window);
  child->setGeometry(GetParam().childAtCorner ? QRect(0, 0, 300, 20) : QRect(50, 50, 100, 100));
  window.show();
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_GT(window.paints, 0) << "the window was never painted: no flush to look at";
  window.painted = child->painted = QRegion();
  window.paints = child->paints = 0;

  FlushOnePixel(window);

  // Painted now, not posted for later: the heap given back next must find
  // the old upload already freed.
  const QRegion all = window.painted + child->painted;
  EXPECT_EQ(all, QRegion(0, 0, 1, 1));
  EXPECT_EQ(window.paints + child->paints, 1 + (GetParam().childAtCorner ? 1 : 0));
  // Nothing more is left to paint afterwards: one flush, not a stream.
  QApplication::processEvents();
  EXPECT_EQ(window.painted + child->painted, QRegion(0, 0, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RestFlush,
                         testing::Values(Layout{"BareCorner", false}, Layout{"ChildAtCorner", true}),
                         [](const testing::TestParamInfo<Layout>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace qel::app
