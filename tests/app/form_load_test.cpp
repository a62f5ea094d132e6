// The window's load on Qt's offscreen platform, with a memory settings
// store: what it reads and writes back, the caption, launch mode's hidden
// menus, and a request refused while a run is going on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSurfaceFormat>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "app/program.h"
#include "app/program_probe.h"
#include "ui/qt_app.h"
#include "ui/qt_settings_store.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;

std::vector<QString> VisibleMenus(ui::MainWindow& w) {
  std::vector<QString> names;
  for (QAction* a : w.menuBar()->actions())
    if (a->isVisible()) names.push_back(a->text());
  return names;
}

TEST(FormLoad, ReadsAndWritesBackTheSettingsAndSetsTheCaption) {
  EnsureApplication();
  MemorySettingsStore settings;
  settings.SaveSetting("Use", "Setstr12.00", "Qeldata");
  settings.SaveSetting("Use", "Set09.00", "1.5");    // the axes' line thickness
  settings.SaveSetting("Use", "Set26.00", "300");    // the background's red, clamped
  settings.SaveSetting("Use", "Setstr14.00", "1");  // the satellite shown
  Program program(settings, "", Unattended{});
  program.FormLoad();
  EXPECT_EQ(program.appStart().FileArgFlag, 0);
  EXPECT_EQ(program.startUp().WorkDir, QDir::currentPath().toStdString());
  EXPECT_EQ(settings.GetSetting("SettingsDirs", "directory", "none"), QDir::currentPath().toStdString());
  // The keyword box keeps its text in capitals, and so does the setting.
  EXPECT_EQ(app::test::ProgramProbe::KeywordBoxText(program), "QELDATA");
  EXPECT_EQ(settings.GetSetting("Use", "Setstr12.00", ""), "QELDATA");
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).ThicknessLineAxis, 1.5);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).Colour[15], 255);
  // The options not stored read 0 once some are stored.
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).ThicknessLinePlot, 0);
  // The satellite's own setting is taken first, then the stored option
  // array's entry (missing, so 0) is written into the box, whose click
  // keeps it as the setting.
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).Satellite, 0);
  EXPECT_EQ(settings.GetSetting("Use", "Setstr14.00", ""), "0");
  const QString caption = program.window().windowTitle();
  EXPECT_TRUE(caption.startsWith("QelOmbix ")) << caption.toStdString();
  EXPECT_TRUE(caption.contains(QString::number(QDate::currentDate().year()))) << caption.toStdString();
  EXPECT_EQ(program.window().statusText(), "");
  EXPECT_EQ(VisibleMenus(program.window()),
            (std::vector<QString>{"&File", "&Edit", "&OptionsInteractive", "&View", "&Help", "&Folder", "&UpdateExcel"}));
}

// What the settings could not do with their file is in the warning log the
// window shows, once: a FIFO at the file from the start, a dangling link at
// the lock from the first save, which the load's writing back posts.
TEST(FormLoad, TheSettingsFileNotUsedIsToldOnceInTheWarnings) {
  EnsureApplication();
  const struct {
    const char* what;
    bool fifoAtFile;
    const char* told;
  } cases[] = {
      {"a FIFO at the file", true, "QelOmbix.ini is a FIFO (named pipe), not a file"},
      {"a dangling link at the lock", false, "QelOmbix.ini.lock, cannot be taken: it is a symbolic link to"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath("QelOmbix.ini"));
    if (c.fifoAtFile) {
      ASSERT_EQ(::mkfifo(file.constData(), 0600), 0);
    } else {
      ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("nowhere")).constData(), (file + ".lock").constData()), 0);
    }
    ui::QtSettingsStore settings(QFile::decodeName(file));
    Program program(settings, "", Unattended{});
    program.FormLoad();
    QCoreApplication::sendPostedEvents();
    settings.sync();
    ASSERT_EQ(program.port().warnings().size(), 1);
    const QString told = program.port().warnings().front();
    EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
    EXPECT_TRUE(program.window().warningMemo()->toPlainText().contains(c.told));
    EXPECT_TRUE(settings.unsaved());
  }
}

TEST(FormLoad, LaunchModeHidesTheFourMenus) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "presentation.txt", Unattended{});
  program.FormLoad();
  EXPECT_EQ(program.appStart().FileArgFlag, 1);
  EXPECT_EQ(app::test::ProgramProbe::KeywordBoxText(program), "MAX");
  // No stored options: the options panel's design-time values.
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).ThicknessLinePlot, 1);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).Colour[17], 70);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).choice().rectoVersoMode(), 1);
  EXPECT_EQ(VisibleMenus(program.window()), (std::vector<QString>{"&OptionsInteractive", "&Folder", "&UpdateExcel"}));
}

// Launch mode ends at the first activation, before the view shows
// anything: its window makes no GL widget, whose context would take most
// of the start. A normal start has the view.
TEST(FormLoad, OnlyANormalStartMakesTheGlView) {
  EnsureApplication();
  const struct {
    const char* commandLine;
    bool glView;
  } cases[] = {{"presentation.txt", false}, {"present", true}, {"", true}};
  for (const auto& c : cases) {
    MemorySettingsStore settings;
    Program program(settings, c.commandLine, Unattended{});
    program.FormLoad();
    EXPECT_EQ(program.window().findChild<QOpenGLWidget*>() != nullptr, c.glView) << c.commandLine;
    EXPECT_EQ(program.window().replayBars()->isVisibleTo(&program.window()), true) << c.commandLine;
  }
}

// The window is made no larger than its screen's free area holds, with
// room for the frame the window manager will add, and placed on it (the
// offscreen platform's screen is smaller than the window's design size).
TEST(FormLoad, TheWindowIsMadeWithinItsScreen) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  const ui::MainWindow& w = program.window();
  ASSERT_NE(w.screen(), nullptr);
  const QRect free = w.screen()->availableGeometry();
  // Not shown yet: the window's place is its frame's, and it has none.
  const QRect window(w.pos(), w.size());
  EXPECT_TRUE(free.contains(window)) << free.width() << " x " << free.height() << " holds " << window.x() << ", "
                                     << window.y() << " " << window.width() << " x " << window.height();
  EXPECT_LE(window.width(), 1100);
  EXPECT_LE(window.height(), 780);
  // Room for a title bar of 24 pixels and borders of 2.
  EXPECT_LE(window.height() + 26, free.height());
  EXPECT_LE(window.width() + 4, free.width());
}

// The specification list shows the remembered ones; an accepted text goes
// to the link and is remembered first.
TEST(SpecificationList, FilledAtLoadAndAcceptedIntoTheLink) {
  EnsureApplication();
  MemorySettingsStore settings;
  settings.SaveSetting("Use", "SpecsMax02.00", "=MAX(A2:C60)");
  settings.SaveSetting("Use", "SpecsMax05.00", "=MAX(B1:B9)");
  Program program(settings, "", Unattended{});
  program.FormLoad();
  QComboBox* list = program.window().specList();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0), "=MAX(A2:C60)");
  EXPECT_EQ(app::test::ProgramProbe::linkShared(program).UserSpecFlag, 0);
  list->setEditText("=MAX(D1:D5)");
  program.window().onSpecAccepted(list->currentText());
  EXPECT_EQ(app::test::ProgramProbe::linkShared(program).UserSpec, "=MAX(D1:D5)");
  EXPECT_EQ(app::test::ProgramProbe::linkShared(program).UserSpecFlag, 1);
  EXPECT_EQ(settings.GetSetting("Use", "SpecsMax00.00", ""), "=MAX(D1:D5)");
  // The first slot was empty: the others stay where they are.
  EXPECT_EQ(settings.GetSetting("Use", "SpecsMax02.00", ""), "=MAX(A2:C60)");
  // Enter in the box accepts too, an empty text included.
  list->setEditText("");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(list->lineEdit(), &enter);
  EXPECT_EQ(app::test::ProgramProbe::linkShared(program).UserSpec, "");
}

// Every way of accepting a text remembers it: the list keeps the 21 most
// recent, a text accepted again moves to the head, an empty one is not kept.
TEST(SpecificationList, AcceptedSpecificationsFillTheTwentyOneSlotsMostRecentFirst) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  QComboBox* list = program.window().specList();
  QLineEdit* box = list->lineEdit();
  auto accept = [&](const QString& text, int way) {
    list->setEditText(text);
    if (way == 0) {
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(box, &enter);
    } else if (way == 1) {
      QFocusEvent leave(QEvent::FocusOut);
      QApplication::sendEvent(box, &leave);
    } else {
      QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(box, &twice);
    }
  };
  for (int i = 1; i <= 23; ++i) accept(QString("=MAX(A1:A%1)").arg(i), i % 3);
  accept("=MAX(A1:A10)", 0);
  accept("", 1);
  EXPECT_EQ(app::test::ProgramProbe::linkShared(program).UserSpec, "");
  program.window().onSpecFocus();
  QStringList expected{"=MAX(A1:A10)"};
  for (int i = 23; i >= 3; --i)
    if (i != 10) expected << QString("=MAX(A1:A%1)").arg(i);
  QStringList shown;
  for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(shown.size(), 21);
}

// Launch mode ends the program at the first activation, before any
// workbook is contacted: no box, no chooser.
TEST(FormActivate, LaunchModeEndsBeforeTheWorkbookIsRead) {
  EnsureApplication();
  const ui::test::ClearsQuitRequestAtEnd quitCleared;
  MemorySettingsStore settings;
  Program program(settings, "presentation.txt", Unattended{});
  program.FormLoad();
  program.FormActivate();
  EXPECT_GT(app::test::ProgramProbe::linkOutputs(program).RunDoneTime, 0);
  EXPECT_EQ(app::test::ProgramProbe::linkOutputs(program).ModelName, "");
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(program.port().warnings().isEmpty());
}

}  // namespace
}  // namespace qel::app
