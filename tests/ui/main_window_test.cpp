// The main window as the driver and the program use it: the status panel
// and its tip, the warnings memo, the progress bar, the level-line picture,
// the rotating-primitive button, launch mode's hidden menus, the status-bar
// press and the unattended chooser.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "support/scripted_port.h"
#include "ui/main_window.h"
#include "ui/qt_app.h"

namespace qel::ui {
namespace {

using test::EnsureApplication;

// The application exists before the window is made.
struct Application {
  Application() { EnsureApplication(); }
};

struct Window : Application {
  qel::test::ScriptedPort port;
  LibraryState library;
  MainWindow w{port, library};
};

TEST(MainWindow, StatusMemoProgressAndRotationButton) {
  Window f;
  f.w.showStatus("Model: \"A\" Click here to re-Plot");
  EXPECT_EQ(f.w.statusText(), "Model: \"A\" Click here to re-Plot");
  EXPECT_EQ(f.w.statusBar()->toolTip(), f.w.statusText());
  EXPECT_FALSE(f.w.warningMemo()->parentWidget()->isVisibleTo(&f.w));
  f.w.showWarnings({"newest", "oldest"});
  EXPECT_EQ(f.w.warningMemo()->toPlainText(), "newest\noldest");
  EXPECT_TRUE(f.w.warningMemo()->parentWidget()->isVisibleTo(&f.w));
  f.w.setProgressVisible(true);
  EXPECT_TRUE(f.w.progressBar()->isVisibleTo(&f.w));
  f.w.setProgressVisible(false);
  EXPECT_FALSE(f.w.progressBar()->isVisibleTo(&f.w));
  f.w.setRotationButtonVisible(true);
  EXPECT_TRUE(f.w.rotationButton()->isVisibleTo(&f.w));
  f.w.setStatusBarHeight(600);
  EXPECT_EQ(f.w.statusBar()->height(), 40);
}

TEST(MainWindow, LevelLinesAreDrawnOnThePicture) {
  Window f;
  LevelLineGrid grid;
  grid.X = VbArray<double, 1>(Bounds{1, 3});
  grid.Y = VbArray<double, 1>(Bounds{1, 3});
  grid.Z = VbArray<double, 2>(Bounds{1, 3}, Bounds{1, 3});
  for (int i = 1; i <= 3; ++i) {
    grid.X(i) = i;
    grid.Y(i) = i;
    for (int j = 1; j <= 3; ++j) grid.Z(i, j) = i * j;
  }
  grid.title = "Density (m-3)";
  grid.labelPicture = " #.# m-3";
  EXPECT_FALSE(f.w.levelLinePicture()->parentWidget()->isVisibleTo(&f.w));
  f.w.setLevelLinePictureVisible(true);
  EXPECT_TRUE(f.w.levelLinePicture()->parentWidget()->isVisibleTo(&f.w));
  EXPECT_GT(f.w.levelLinePictureHeight(), 0);
  f.w.drawLevelLines(grid);
  const QPixmap pic = f.w.levelLinePicture()->pixmap();
  ASSERT_FALSE(pic.isNull());
  // Not a blank picture: more than one colour.
  const QImage image = pic.toImage();
  const QRgb first = image.pixel(0, 0);
  bool other = false;
  for (int y = 0; y < image.height() && !other; y += 3)
    for (int x = 0; x < image.width() && !other; x += 3) other = image.pixel(x, y) != first;
  EXPECT_TRUE(other);
}

TEST(MainWindow, LaunchModeHidesTheFourMenus) {
  Window f;
  f.w.hideMainMenus();
  QStringList visible;
  for (QAction* a : f.w.menuBar()->actions())
    if (a->isVisible()) visible << a->text();
  EXPECT_EQ(visible, (QStringList{"&OptionsInteractive", "&Folder", "&UpdateExcel"}));
}

TEST(MainWindow, StatusBarPressAndUnattendedChooser) {
  Window f;
  int presses = 0;
  f.w.onStatusBarPress = [&] { ++presses; };
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(f.w.statusBar(), &press);
  EXPECT_EQ(presses, 1);
  f.w.setUnattendedPlot(19);
  const PlotChoice c = f.w.choosePlot("Choose");
  EXPECT_EQ(c.plot, 19);
  EXPECT_EQ(c.directive, "");
}

TEST(MainWindow, MonotonicClockNeverGoesBack) {
  Window f;
  const double a = f.w.monotonicSeconds();
  const double b = f.w.monotonicSeconds();
  EXPECT_GE(a, 0);
  EXPECT_GE(b, a);
}

// A control that records the keys it receives.
struct KeySink : QWidget {
  std::vector<int> keys;
  void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

// Key preview: the window's handler sees a key before the widget that has
// it, once even when the key travels up unaccepted; a key code it sets to 0
// reaches no control, except as a character typed in a text box.
TEST(MainWindow, KeyPreviewSeesKeysFirstAndSwallowsWhatItUses) {
  Window f;
  auto* sink = new KeySink;
  f.w.setView(sink);
  auto* edit = new QLineEdit(&f.w);
  auto* plain = new QWidget(&f.w);
  std::vector<std::pair<Integer, Integer>> seen;
  int ups = 0;
  f.w.onFormKeyDown = [&](Integer& code, Integer shift) {
    seen.emplace_back(code, shift);
    if (code == 84 || code == 73) code = 0;
  };
  f.w.onFormKeyUp = [&] { ++ups; };
  auto press = [](QWidget* to, int key, Qt::KeyboardModifiers m, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(to, &up);
  };
  press(sink, Qt::Key_T, Qt::NoModifier, "t");
  press(sink, Qt::Key_A, Qt::NoModifier, "a");
  press(sink, Qt::Key_I, Qt::ShiftModifier, "I");
  press(sink, Qt::Key_Return, Qt::NoModifier, "\r");
  press(plain, Qt::Key_PageUp, Qt::ControlModifier, "");
  press(edit, Qt::Key_T, Qt::NoModifier, "t");
  EXPECT_EQ(sink->keys, (std::vector<int>{Qt::Key_A, Qt::Key_Return}));
  EXPECT_EQ(edit->text(), "t");
  const std::vector<std::pair<Integer, Integer>> expected = {{84, 0}, {65, 0}, {73, 1}, {13, 0}, {33, 2}, {84, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(ups, 6);
}

}  // namespace
}  // namespace qel::ui
