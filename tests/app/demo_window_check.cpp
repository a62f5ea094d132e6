// Checks what an unattended demo run of the program left:
//   demo_window_check <screenshot.png> <run folder>
// the result file of plot 19 and the trace file in the folder, and a window
// picture whose middle (the 3D view) holds several colours besides the
// background, not a blank frame.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <map>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_window_check <screenshot.png> <run folder>\n");
    return 2;
  }
  int status = 0;
  bool plotFile = false, traceFile = false;
  for (const auto& e : std::filesystem::directory_iterator(argv[2])) {
    const std::string name = e.path().filename().string();
    if (name.find("plot19") != std::string::npos && e.file_size() > 0) plotFile = true;
    if (name == "QelTraceResults.txt" && e.file_size() > 0) traceFile = true;
  }
  if (!plotFile || !traceFile) {
    std::fprintf(stderr, "result files missing in %s: plot 19 %s, trace file %s\n", argv[2], plotFile ? "yes" : "no",
                 traceFile ? "yes" : "no");
    status = 1;
  }
  const QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull() || image.width() < 400 || image.height() < 300) {
    std::fprintf(stderr, "no window picture in %s\n", argv[1]);
    return 1;
  }
  // The middle of the window, away from the menu and status bars.
  std::map<QRgb, long> colours;
  for (int y = image.height() / 5; y < image.height() * 4 / 5; ++y)
    for (int x = image.width() / 5; x < image.width() * 4 / 5; ++x) ++colours[image.pixel(x, y) & 0xFFFFFF];
  // The background is the most frequent colour; the drawing is the rest.
  long total = 0, background = 0;
  for (const auto& [c, n] : colours) {
    total += n;
    background = std::max(background, n);
  }
  const long coloured = total - background;
  std::printf("%zu colours in the 3D view's middle, %ld pixels besides the background\n", colours.size(), coloured);
  if (colours.size() < 5 || coloured < 1000) {
    std::fprintf(stderr, "the 3D view looks blank\n");
    status = 1;
  }
  return status;
}
