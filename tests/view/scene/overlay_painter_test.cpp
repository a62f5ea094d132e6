// The overlay as the painter shows it: engine text read as Windows-1252, and
// title lines shown whole whatever the frame's width.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <vector>

#include "overlay_fixture.h"
#include "ui/qt_app.h"
#include "view/scene/widget/overlay_painter.h"

namespace qel::view::test {
namespace {

// The columns of an image where some pixel is not black.
struct Ink {
  int left = -1, right = -1;
};

Ink InkOf(const QImage& image, int top, int bottom) {
  Ink ink;
  for (int x = 0; x < image.width(); ++x)
    for (int y = top; y < bottom; ++y)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) {
        if (ink.left < 0) ink.left = x;
        ink.right = x;
        break;
      }
  return ink;
}

class OverlayPainter : public OverlayScene {
 protected:
  // The first title line alone, painted on a black image.
  QImage paintedTitle(int width) {
    qel::ui::test::EnsureApplication();
    std::vector<OverlayItem> items = overlay();
    items.resize(1);
    QImage image(width, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintOverlay(painter, items, 1);
    return image;
  }
};

// A model or material name with a right quote, a euro sign and an ellipsis
// (Windows-1252 bytes 0x92, 0x80, 0x85) shows those characters.
TEST_F(OverlayPainter, EngineTextIsReadAsWindows1252) {
  qel::ui::test::EnsureApplication();
  const QString shown = QString::fromUtf8("   Radiator\u2019s \u20ac cost \u2026");
  view.dataTitle = "Radiator\x92s \x80 cost \x85";
  EXPECT_EQ(OverlayString(overlay()[0].text), shown);

  const QImage painted = paintedTitle(400);
  QImage expected(400, 30, QImage::Format_RGB32);
  expected.fill(Qt::black);
  {
    QPainter painter(&expected);
    QFont font("Arial");
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(0, 3 + QFontMetrics(font).ascent()), shown);
  }
  EXPECT_EQ(painted, expected);
  EXPECT_GT(InkOf(painted, 0, 30).right, 0);
}

// A title line longer than the frame is wide ends inside the frame, all of
// it drawn; one that fits keeps its size.
TEST_F(OverlayPainter, TitleLinesAreNeverCutAtTheRightEdge) {
  view.dataTitle = " M  Sputtering (m/s) Scale 1.2E-12 -> 3.4E-09 Case demo of the wing Model:Demo Database:Demo";
  const Ink wide = InkOf(paintedTitle(2000), 0, 30);
  ASSERT_GT(wide.right, 400) << "the title is longer than the narrow frame";
  for (const int width : {200, 400}) {
    const Ink narrow = InkOf(paintedTitle(width), 0, 30);
    EXPECT_LT(narrow.right, width - 1) << width;
    // The whole line in a smaller font still spans most of the frame.
    EXPECT_GT(narrow.right, width * 3 / 4) << width;
  }
  view.dataTitle = "Erosion";
  const Ink shortTitle = InkOf(paintedTitle(200), 0, 30);
  EXPECT_EQ(shortTitle.right, InkOf(paintedTitle(2000), 0, 30).right);
}

}  // namespace
}  // namespace qel::view::test
