// The main window as the driver and the program use it: the status panel
// and its tip, the warnings memo, the progress bar, the level-line picture,
// the rotating-primitive button, launch mode's hidden menus, the status-bar
// press and the unattended chooser.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QComboBox>
#include <QDialog>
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
#include <QToolBar>

#include "support/scripted_port.h"
#include "ui/busy_bar.h"
#include "ui/main_window.h"
#include "ui/modal_driver.h"
#include "ui/plot_button_row.h"
#include "ui/qt_app.h"
#include "ui/qt_user_port.h"
#include "ui/replay_bars.h"
#include "ui/status_bar_panels.h"
#include "ui/toolbar.h"
#include "ui/window_fixture.h"
#include "view/qt_edge/twips.h"

namespace qel::ui {
namespace {

using test::Window;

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
  EXPECT_TRUE(f.w.busyBar()->isVisibleTo(&f.w));
  f.w.setProgressVisible(false);
  EXPECT_FALSE(f.w.busyBar()->isVisibleTo(&f.w));
  f.w.setRotationButtonVisible(true);
  EXPECT_TRUE(f.w.rotationButton()->isVisibleTo(&f.w));
  f.w.setStatusBarHeight(600);
  EXPECT_EQ(f.w.statusBar()->height(), 40);
}

// A box waiting for the person puts the busy bar away and stops its steps:
// its motion would be all that moves. The run's own wish holds again once
// the box has gone, whatever it asked meanwhile, and the program hears when
// the box starts and stops waiting.
TEST(MainWindow, TheBusyBarRestsWhileABoxWaits) {
  Window f;
  f.w.show();
  QtUserPort port(&f.w);
  const struct {
    const char* box;
    std::function<void()> wait;
  } boxes[] = {
      {"message box", [&] { port.messageBox("Go on?", "", MsgButtons::RetryCancel, MsgIcon::None); }},
      {"input box", [&] { port.inputBox("Which?", "", ""); }},
      {"dialog", [&] {
         QDialog chooser(&f.w);
         chooser.exec();
       }},
  };
  // What the run asks before the box, and while it waits (which holds after).
  const struct {
    bool before, meanwhile;
  } asks[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto& b : boxes)
    for (const auto& a : asks) {
      SCOPED_TRACE(testing::Message() << b.box << ", asked " << a.before << " then " << a.meanwhile);
      f.w.setProgressVisible(a.before);
      EXPECT_EQ(f.w.busyBar()->stepping(), a.before);
      std::vector<bool> heard;
      f.w.onBoxWaits = [&](bool waits) { heard.push_back(waits); };
      bool shownWhileWaiting = true, steppingWhileWaiting = true;
      test::WhenModalShows([&](QWidget* box) {
        f.w.setProgressVisible(a.meanwhile);
        shownWhileWaiting = f.w.busyBar()->isVisibleTo(&f.w);
        steppingWhileWaiting = f.w.busyBar()->stepping();
        qobject_cast<QDialog*>(box)->reject();
      });
      b.wait();
      f.w.onBoxWaits = nullptr;
      EXPECT_FALSE(shownWhileWaiting);
      EXPECT_FALSE(steppingWhileWaiting);
      EXPECT_EQ(heard, (std::vector<bool>{true, false}));
      EXPECT_EQ(f.w.busyBar()->isVisibleTo(&f.w), a.meanwhile);
      EXPECT_EQ(f.w.busyBar()->stepping(), a.meanwhile);
    }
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

// However wide the plot asks for its picture, the level-line dock takes at
// most half the window's width, the view keeps the rest and the whole
// picture shows in the dock; a width that fits is kept. Narrowing the
// window narrows the dock.
TEST(MainWindow, TheLevelLineDockTakesAtMostHalfTheWindow) {
  Window f;
  auto* view = new QWidget;
  f.w.setView(view);
  f.w.resize(1100, 700);
  f.w.show();
  f.w.setLevelLinePictureVisible(true);
  LevelLineGrid grid;
  grid.X = VbArray<double, 1>(Bounds{1, 2});
  grid.Y = VbArray<double, 1>(Bounds{1, 2});
  grid.Z = VbArray<double, 2>(Bounds{1, 2}, Bounds{1, 2});
  for (int i = 1; i <= 2; ++i) {
    grid.X(i) = grid.Y(i) = i;
    for (int j = 1; j <= 2; ++j) grid.Z(i, j) = i + j;
  }
  grid.labelPicture = " #.# m-3";
  const auto* dock = f.w.levelLinePicture()->parentWidget()->parentWidget();
  for (const int asked : {400, 2000, 4000}) {
    SCOPED_TRACE(asked);
    f.w.setLevelLinePictureWidth(asked * qt_edge::kTwipsPerPixel);
    f.w.drawLevelLines(grid);
    QApplication::processEvents();
    EXPECT_LE(dock->width(), 550);
    EXPECT_GE(view->width(), 540);
    const QPixmap pic = f.w.levelLinePicture()->pixmap();
    EXPECT_LE(pic.width(), f.w.levelLinePicture()->parentWidget()->width());
    if (asked == 400) {
      EXPECT_EQ(pic.width(), 400);
    }
  }
  f.w.resize(700, 700);
  QApplication::processEvents();
  EXPECT_LE(dock->width(), 350);
  EXPECT_GE(view->width(), 340);
}

TEST(MainWindow, LaunchModeHidesTheFourMenus) {
  Window f;
  f.w.hideMainMenus();
  QStringList visible;
  for (QAction* a : f.w.menuBar()->actions())
    if (a->isVisible()) visible << a->text();
  EXPECT_EQ(visible, (QStringList{"&OptionsInteractive", "&Folder", "&UpdateExcel"}));
}

// A press anywhere on the status bar reaches its handler with the button
// and the keys held; the release over a panel is that panel's click.
TEST(MainWindow, StatusBarPressAndPanelClick) {
  Window f;
  f.w.resize(800, 600);
  f.w.show();
  StatusBarPanels& bar = *f.w.statusPanels();
  std::vector<std::pair<Integer, Integer>> presses;
  std::vector<int> clicks;
  bar.onMouseDown = [&](Integer button, Integer shift) { presses.emplace_back(button, shift); };
  bar.onPanelClick = [&](int panel) { clicks.push_back(panel); };
  QLabel* first = bar.panel(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bar.panel(2), nullptr);
  const QPoint inPanel = first->geometry().center();
  const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    QMouseEvent e(type, QPointF(at), QPointF(bar.mapToGlobal(at)), b, type == QEvent::MouseButtonPress ? b : Qt::NoButton,
                  m);
    QApplication::sendEvent(&bar, &e);
  };
  mouse(QEvent::MouseButtonPress, inPanel, Qt::LeftButton, Qt::ControlModifier);
  mouse(QEvent::MouseButtonRelease, inPanel, Qt::LeftButton, Qt::ControlModifier);
  mouse(QEvent::MouseButtonPress, inPanel, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
  mouse(QEvent::MouseButtonRelease, QPoint(first->geometry().right() + 5, inPanel.y()), Qt::RightButton,
        Qt::NoModifier);
  // A press on the panel itself goes on to the bar.
  QMouseEvent onLabel(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(first->mapToGlobal(QPoint(2, 2))),
                      Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(first, &onLabel);
  EXPECT_EQ(presses, (std::vector<std::pair<Integer, Integer>>{{1, 2}, {2, 5}, {4, 0}}));
  EXPECT_EQ(clicks, std::vector<int>{1});
}

// The driver's plot choice is the program's to answer; unanswered, no plot.
TEST(MainWindow, ThePlotChoiceGoesToTheProgram) {
  Window f;
  EXPECT_EQ(f.w.choosePlot("Choose").plot, 0);
  Text asked;
  f.w.onChoosePlot = [&asked](const Text& caption) {
    asked = caption;
    return PlotChoice{22, "L 3"};
  };
  const PlotChoice c = f.w.choosePlot("Choose");
  EXPECT_EQ(asked, "Choose");
  EXPECT_EQ(c.plot, 22);
  EXPECT_EQ(c.directive, "L 3");
}

// The resize puts "color scale" and its neighbours at the status bar's
// right end, above it, and the specification list just above the bar's top.
TEST(MainWindow, ResizePlacesTheButtonsOnTheStatusBar) {
  Window f;
  f.w.resize(900, 600);
  f.w.toolbar()->hide();
  f.w.show();
  QApplication::processEvents();
  PlotButtonRow& b = *f.w.plotButtons();
  const int menu = f.w.menuWidget()->geometry().bottom() + 1;
  // No toolbar shown: its design height, 420 twips (28 pixels).
  const int Y = 600 - 28;
  const QRect bar = f.w.statusBar()->geometry();
  const int onBar = bar.y() + (bar.height() - 13) / 2;
  EXPECT_EQ(b.Command7->geometry(), QRect(900 - 121, onBar, 81, 13));
  EXPECT_EQ(b.Command8->pos(), QPoint(900 - 202, onBar));
  EXPECT_EQ(b.Command9->pos(), QPoint(900 - 283, onBar));
  EXPECT_NEAR(f.w.specList()->geometry().center().y(), f.w.statusBar()->geometry().center().y(), 1);
  EXPECT_EQ(b.TextTempo->y(), Y - 16);
  EXPECT_EQ(b.Command6->y(), Y - 16 - 25);
  EXPECT_GT(menu, 0);
  EXPECT_TRUE(b.Command7->isVisible());
  EXPECT_FALSE(b.Command8->isVisible());
  EXPECT_FALSE(b.Command6->isVisible());
  EXPECT_FALSE(b.Command9->isVisible());
  EXPECT_EQ(b.Command7->text(), "color scale");
  EXPECT_EQ(b.Command8->text(), "Auto Rotation");
  EXPECT_EQ(b.Command8->toolTip(), "mean data only");
  EXPECT_EQ(b.Command6->text(), "Run Demo");
  EXPECT_EQ(b.Command9->text(), "Reset");
  EXPECT_EQ(b.Command9->toolTip(), "All scales in color; Try Shift+Click");
  EXPECT_EQ(f.w.rotationButton(), b.Command8);

  std::vector<std::pair<Integer, Integer>> presses;
  b.onColorScaleMouseDown = [&](Integer button, Integer shift) { presses.emplace_back(button, shift); };
  int demo = 0;
  b.onRunDemoClick = [&] { ++demo; };
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(b.Command7->mapToGlobal(QPoint(3, 3))),
                    Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
  QApplication::sendEvent(b.Command7, &right);
  b.Command6->click();
  EXPECT_EQ(presses, (std::vector<std::pair<Integer, Integer>>{{2, 2}}));
  EXPECT_EQ(demo, 1);

  // The status text ends before the buttons, at every width: a long one
  // is cut there rather than drawn under them.
  for (const int width : {900, 800, 640}) {
    f.w.resize(width, 600);
    f.w.showStatus(QString("Model: \"%1\" Click here to re-Plot").arg(QString(200, 'M')));
    b.Command8->show();
    QApplication::processEvents();
    const QLabel* panel = f.w.statusPanels()->panel(1);
    const int textRight = panel->mapTo(&f.w, panel->contentsRect().topRight()).x();
    EXPECT_LT(textRight, b.Command8->x()) << width;
    EXPECT_LT(textRight, b.Command7->x()) << width;
    EXPECT_GT(panel->contentsRect().width(), width / 3) << width;
  }
  b.Command8->hide();
  f.w.resize(900, 600);
  QApplication::processEvents();

  // With a toolbar along the top, its height places them.
  f.w.toolbar()->setFixedHeight(40);
  f.w.toolbar()->show();
  QApplication::processEvents();
  EXPECT_EQ(b.Command7->y(), onBar);
  EXPECT_NEAR(f.w.specList()->geometry().center().y(), f.w.statusBar()->geometry().center().y(), 1);
}

// The specification list is seen and reached where a person looks for it:
// nothing lies over it, with the 3D view's replay bars and with the
// warnings memo shown.
TEST(MainWindow, NothingHidesTheSpecificationList) {
  Window f;
  f.w.setView(new QWidget);
  f.w.resize(900, 600);
  f.w.show();
  QApplication::processEvents();
  auto inFront = [&f] {
    QComboBox* list = f.w.specList();
    QWidget* at = f.w.childAt(list->geometry().center());
    return at == list || list->isAncestorOf(at);
  };
  EXPECT_TRUE(inFront());
  f.w.showWarnings({"newest"});
  QApplication::processEvents();
  EXPECT_TRUE(inFront());
  // The plot buttons too lie on the status bar, clear of the memo.
  const QRect button = f.w.plotButtons()->Command7->geometry();
  EXPECT_TRUE(f.w.statusBar()->geometry().contains(button.center()));
  EXPECT_EQ(f.w.childAt(button.center()), f.w.plotButtons()->Command7);
  f.w.setStatusBarHeight(600);
  f.w.relayoutWindow();
  EXPECT_TRUE(inFront());
  // The first panel's text begins after it.
  EXPECT_GE(f.w.statusPanels()->panel(1)->indent(), f.w.specList()->width());
}

// With the replay's bars under the view, the list, the range prompt and
// "Run Demo" stand stacked on the view's bottom edge, clear of the bars; the
// prompt box is as wide as its text allows within the window.
TEST(MainWindow, ThePromptStandsOnTheViewClearOfTheReplayBars) {
  Window f;
  f.w.setView(new QWidget);
  f.w.resize(900, 600);
  f.w.show();
  QApplication::processEvents();
  PlotButtonRow& b = *f.w.plotButtons();
  const QString prompt = "Please enter the specification of the range of cells like \"=MAX(A2:C60)\"";
  b.showSpecPrompt(prompt);
  QApplication::processEvents();
  const auto inWindow = [&](QWidget* w) { return QRect(w->mapTo(&f.w, QPoint(0, 0)), w->size()); };
  const QRect bars = inWindow(f.w.replayBars());
  const QRect list = inWindow(f.w.specList());
  const QRect box = inWindow(b.TextTempo);
  const QRect button = inWindow(b.Command6);
  // The list lies on the status bar, under the bars; the box and the
  // button stand on the view's edge above them.
  EXPECT_GT(list.top(), bars.bottom());
  EXPECT_EQ(box.bottom() + 1, bars.top());
  EXPECT_EQ(button.bottom() + 1, box.top());
  EXPECT_GE(b.TextTempo->width(), b.TextTempo->fontMetrics().horizontalAdvance(prompt));
  EXPECT_TRUE(b.TextTempo->isVisible());
  EXPECT_TRUE(b.Command6->isVisible());
  EXPECT_EQ(b.Command6->focusPolicy(), Qt::NoFocus);

  // A narrow window cuts the box at its edge; the tip holds the whole text.
  f.w.resize(300, 600);
  QApplication::processEvents();
  EXPECT_LE(inWindow(b.TextTempo).right(), 300);
  EXPECT_EQ(b.TextTempo->toolTip(), prompt);
  b.hideSpecPrompt();
  EXPECT_FALSE(b.TextTempo->isVisible());
  EXPECT_FALSE(b.Command6->isVisible());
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
