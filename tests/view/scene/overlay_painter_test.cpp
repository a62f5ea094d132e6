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
// it drawn, on further lines where the smallest size does not fit; one that
// fits keeps its size.
TEST_F(OverlayPainter, TitleLinesAreNeverCutAtTheRightEdge) {
  view.dataTitle = " M  Sputtering (m/s) Scale 1.2E-12 -> 3.4E-09 Case demo of the wing Model:Demo Database:Demo";
  const Ink wide = InkOf(paintedTitle(2000), 0, 30);
  ASSERT_GT(wide.right, 400) << "the title is longer than the narrow frame";
  for (const int width : {200, 400}) {
    const Ink narrow = InkOf(paintedTitle(width), 0, 30);
    EXPECT_LT(narrow.right, width - 1) << width;
    EXPECT_GT(narrow.right, width / 2) << width;
  }
  view.dataTitle = "Erosion";
  const Ink shortTitle = InkOf(paintedTitle(200), 0, 30);
  EXPECT_EQ(shortTitle.right, InkOf(paintedTitle(2000), 0, 30).right);
}

// The rows of an image where some pixel is not black.
struct InkRows {
  int top = -1, bottom = -1;
};

InkRows InkRowsOf(const QImage& image) {
  InkRows ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) {
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
        break;
      }
  return ink;
}

// The title lines and the legend painted apart as the frame lays them out:
// no pixel of one is a pixel of the other, the legend's labels start below
// the title's last line, no title ink reaches the frame's right edge, and
// no line is smaller than the window's smallest text. A title of one short
// line leaves the legend where the view put it.
TEST_F(OverlayPainter, TitleLinesAndLegendNeverOverlap) {
  qel::ui::test::EnsureApplication();
  const Text longLine = "Density (m-3) Scale 0. -> 188.E+12 Average #PlumeColumn = 69.36E+12 @ 27.95 m2";
  struct Case {
    const char* what;
    Text title;
  };
  const Case cases[] = {
      {"one line", "Erosion"},
      {"three lines", longLine + "\r    Average in the volume, max min  K1(rd.Hz) =  176.5E+06  245.E+06\r"
                                "    Phase shift for Freq=10GHz  1.011  deg"},
      {"one long line", longLine + " " + longLine},
  };
  view.scaleMin = view.scaleMin2 = 0;
  view.scaleMax = view.scaleMax2 = 188e12;
  for (const Case& c : cases) {
    view.dataTitle = c.title;
    const std::vector<OverlayItem> items = overlay();
    for (const int width : {1100, 800, 400, 200}) {
      const std::vector<ShownOverlayItem> shown = ShownOverlay(items, width, 1);
      std::vector<ShownOverlayItem> titles, legend;
      for (const ShownOverlayItem& s : shown) {
        if (s.item.role == OverlayItem::Role::TitleLine) titles.push_back(s);
        if (s.item.role == OverlayItem::Role::Legend) legend.push_back(s);
      }
      const auto painted = [&](const std::vector<ShownOverlayItem>& part) {
        QImage image(width, 500, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        PaintShownOverlay(painter, part, 1);
        return image;
      };
      const QImage t = painted(titles), l = painted(legend);
      int shared = 0;
      for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
          if ((t.pixel(x, y) & 0xFFFFFF) != 0 && (l.pixel(x, y) & 0xFFFFFF) != 0) ++shared;
      EXPECT_EQ(shared, 0) << c.what << " at " << width;
      std::vector<ShownOverlayItem> labels;
      for (const ShownOverlayItem& s : legend)
        if (s.item.kind == OverlayItem::Kind::Text) labels.push_back(s);
      EXPECT_LT(InkRowsOf(t).bottom, InkRowsOf(painted(labels)).top) << c.what << " at " << width;
      EXPECT_LT(InkOf(t, 0, t.height()).right, width - 1) << c.what << " at " << width;
      for (const ShownOverlayItem& s : titles) EXPECT_GE(s.points, 7) << c.what << " at " << width;
      if (titles.size() == 3 && titles[1].item.text.empty()) {
        for (std::size_t k = 0; k < shown.size(); ++k) {
          EXPECT_EQ(shown[k].item.y1, items[k].y1) << c.what << " at " << width << ": " << k;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qel::view::test
