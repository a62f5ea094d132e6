// A picture saved as a PNG file: a name that stands where it is saved (a
// link to a file elsewhere or to nowhere, a FIFO) is replaced by the
// picture, never written through nor waited on.
#include "view/png_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "workbook/watchdog.h"

namespace qel::view {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PngFile, ANameThatStandsIsReplacedNeverWrittenThrough) {
  const qel::test::Watchdog watchdog(std::chrono::seconds(60), "the picture's saving opened a FIFO at its name");
  const fs::path dir = fs::temp_directory_path() / ("qel_png_file_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "window.png";
  const fs::path target = dir / "elsewhere.txt";
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"an earlier picture", [&] { std::ofstream(file, std::ios::binary) << "earlier"; }},
      {"a link to a file", [&] { fs::create_symlink(target, file); }},
      {"a link to nowhere", [&] { fs::create_symlink(dir / "nowhere", file); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0); }},
      {"a FIFO at the temporary", [&] {
         ASSERT_EQ(::mkfifo((file.string() + "." + std::to_string(::getpid()) + ".qeltmp").c_str(), 0666), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    std::ofstream(target, std::ios::binary) << "someone else's";
    c.plant();
    ASSERT_TRUE(SavePngFile(picture, QString::fromStdString(file.string())));
    EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular);
    const QImage read(QString::fromStdString(file.string()));
    EXPECT_EQ(read.size(), picture.size());
    EXPECT_EQ(read.pixel(2, 1), qRgb(10, 20, 30));
    EXPECT_EQ(ReadFile(target), "someone else's");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
  }
  // A folder that is not there: nothing written.
  EXPECT_FALSE(SavePngFile(picture, QString::fromStdString((dir / "missing" / "window.png").string())));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qel::view
