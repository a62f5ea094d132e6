/*
 * Tests the image surface on Qt's offscreen platform: font families and text measures in user
 * units, lines, points and text landing on the pixels the user scale gives, and a level-line plot
 * saved as PNG and read back. Each test first calls EnsureApplication, since fonts and text
 * measuring need a QGuiApplication.
 */
#include "view/image_surface.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>

#include "view/level_lines.h"
#include "view/synthetic_field.h"
#include "view/view_fixture.h"

namespace qel::view {
namespace {

using test::ViewFixture;

// One application for the whole test program, on the offscreen platform so
// that no display is needed.
void EnsureApplication() {
  // Static because QGuiApplication keeps argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "view_tests";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  // Set before the application is built, when the platform plugin is chosen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static so it lives until the program ends; later calls return at the check above.
  static QGuiApplication app(argc, argv);
}

TEST(ImageSurface, SerifFontAndTextMeasuresInUserUnits) {
  EnsureApplication();
  ImageSurface pic(400, 300);
  pic.setScale(0, 10, 20, -10);
  pic.setFontName("MS Serif");
  pic.setFontSize(8);
  EXPECT_EQ(ImageSurface::familyFor("MS Serif"), "DejaVu Serif");
  QFont f(ImageSurface::familyFor("MS Serif"));
  EXPECT_EQ(QFontInfo(f).family(), "DejaVu Serif");

  const double w1 = pic.textWidth("W"), w2 = pic.textWidth("WW");
  EXPECT_GT(w1, 0);
  EXPECT_NEAR(w2, 2 * w1, 1e-9);
  EXPECT_LT(pic.textHeight("W"), 0);  // the scale grows upward
  pic.setFontSize(16);
  EXPECT_GT(pic.textWidth("W"), 1.5 * w1);
}

TEST(ImageSurface, DrawsLinesPointsAndTextWhereTheScaleSays) {
  EnsureApplication();
  ImageSurface pic(200, 100);
  // 200 x 100 pixels over x 0..2 and y 1 down to 0: the line at y 0.5 lands on pixel row 50, and
  // the point (1.5, 0.8) on pixel (150, 20).
  pic.setScale(0, 1, 2, -1);
  pic.line(0, 0.5, 2, 0.5, RGB(255, 0, 0));
  EXPECT_EQ(pic.image().pixel(100, 50), qRgb(255, 0, 0));
  pic.setDrawWidth(3);
  pic.pset(1.5, 0.8, RGB(0, 0, 255));
  EXPECT_EQ(pic.image().pixel(150, 20), qRgb(0, 0, 255));
  EXPECT_EQ(pic.currentX(), 1.5);
  pic.clear();
  EXPECT_EQ(pic.image().pixel(100, 50), qRgb(255, 255, 255));
  pic.setCurrent(0.1, 0.9);
  pic.setForeColor(0);
  pic.print("Heat");
  // Text starts at (0.1, 0.9), pixel (10, 10), so dark pixels are counted in the upper-left
  // quarter.
  int dark = 0;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 50; ++y) dark += qGray(pic.image().pixel(x, y)) < 128;
  EXPECT_GT(dark, 10);
}

TEST(ImageSurface, ALevelLinePlotSavedAsPng) {
  EnsureApplication();
  ViewFixture f;
  LevelLineRequest request = test::SyntheticHeatFluxRequest();
  ImageSurface pic(400, 300);
  DrawLevelLineRequest(f.env, pic, request);

  // The lines take the palette's colours: some pixels are pure and saturated.
  int coloured = 0;
  for (int x = 0; x < 400; ++x)
    for (int y = 0; y < 300; ++y) {
      const QColor c = pic.image().pixelColor(x, y);
      coloured += c.saturation() > 200;
    }
  EXPECT_GT(coloured, 500);

  const std::filesystem::path path = std::filesystem::temp_directory_path() / "qel_level_lines_test.png";
  // Written to the temporary folder, read back to check its size, then removed.
  ASSERT_TRUE(pic.savePng(path.string()));
  QImage back(QString::fromStdString(path.string()));
  EXPECT_EQ(back.size(), QSize(400, 300));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qel::view
