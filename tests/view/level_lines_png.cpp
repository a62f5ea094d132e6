// Writes level-line plots of synthetic fields as PNG files, to look at:
//   level_lines_png [folder]
// heatflux.png: z = x * y on 20 x 15 cells, linear levels;
// heatflux_log.png: the same field handed over as decimal logarithms;
// heatflux_turned.png: the field of a primitive turned over, its rows
// running down the picture;
// heatflux_narrow.png: the field squeezed into 1.6 .. 2, levels closer than
// the pattern's one decimal.
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <string>

#include "numerics/library_state.h"
#include "support/scripted_port.h"
#include "view/synthetic_field.h"
#include "view/image_surface.h"
#include "view/level_lines.h"

int main(int argc, char** argv) {
  // No display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : std::string();

  qel::test::ScriptedPort port;
  qel::LibraryState state;
  qel::Env env{port, state};

  qel::view::LevelLineRequest request = qel::view::test::SyntheticHeatFluxRequest();

  int failures = 0;
  {
    // The picture keeps the field's proportions, as the main window sizes it.
    qel::view::ImageSurface pic(800, 600);
    qel::view::DrawLevelLineRequest(env, pic, request);
    if (!pic.savePng(folder + "heatflux.png")) ++failures;
  }
  {
    for (int i = 1; i <= 20; ++i)
      for (int j = 1; j <= 15; ++j) request.Z(i, j) = std::log(request.Z(i, j)) / std::log(10.0);
    request.logScale = 1;
    qel::view::ImageSurface pic(800, 600);
    qel::view::DrawLevelLineRequest(env, pic, request);
    if (!pic.savePng(folder + "heatflux_log.png")) ++failures;
  }
  {
    request = qel::view::test::SyntheticHeatFluxRequest();
    for (int j = 1; j <= 15; ++j) request.Y(j) = 15 - request.Y(j);
    qel::view::ImageSurface pic(800, 600);
    qel::view::DrawLevelLineRequest(env, pic, request);
    if (!pic.savePng(folder + "heatflux_turned.png")) ++failures;
  }
  {
    request = qel::view::test::SyntheticHeatFluxRequest();
    for (int i = 1; i <= 20; ++i)
      for (int j = 1; j <= 15; ++j) request.Z(i, j) = 1.6 + 0.4 * request.Z(i, j) / (19.5 * 14.5);
    qel::view::ImageSurface pic(800, 600);
    qel::view::DrawLevelLineRequest(env, pic, request);
    if (!pic.savePng(folder + "heatflux_narrow.png")) ++failures;
  }
  if (failures) std::fprintf(stderr, "level_lines_png: could not write the pictures\n");
  return failures ? 1 : 0;
}
