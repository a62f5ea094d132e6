// The menu bar's commands as the program connects them, on Qt's offscreen
// platform: the bar's tree with the items that can be chosen, the full
// re-read before the workbook link was ever connected, the About box with
// the release digits, the presentation aid naming the running program, the
// image items reaching the view's image writer, and the folder command's box
// with no workbook read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/demo_copy.h"
#include "app/menu_commands.h"
#include "app/program.h"
#include "app/program_probe.h"
#include "ui/main_menus.h"
#include "ui/modal_driver.h"
#include "ui/options_panel.h"
#include "ui/plot_chooser_dialog.h"
#include "ui/presentation_frame.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;
using ui::test::WhenModalShows;

TEST(ProgramMenus, UpdateExcelBeforeTheLinkWasConnectedOnlySetsItsMarks) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  ui::MainWindow& w = program.window();
  ASSERT_TRUE(w.menus().optionsEnabled());
  w.menus().mnuUpdateExcel->trigger();
  EXPECT_EQ(w.statusText(), "Recto&Verso dots");
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).choice().rectoVersoMode(), 1);
  EXPECT_FALSE(w.menus().optionsEnabled());
  // The watch found no link: no read, the update stays asked for.
  EXPECT_EQ(app::test::ProgramProbe::linkOutputs(program).ModelName, "");
  EXPECT_EQ(app::test::ProgramProbe::linkOutputs(program).UpdateRequested, 1);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).UpdateRequested, 1);
  EXPECT_TRUE(program.port().warnings().isEmpty());
}

// Once the workbook was read, the full re-read reads it again and asks for
// the plot anew.
TEST(ProgramMenus, UpdateExcelAfterAReadReadsTheWorkbookAgainThroughTheChooser) {
  EnsureApplication();
  MemorySettingsStore settings;
  const std::filesystem::path folder = test::DemoCopyFolder("qel_program_update", settings);
  Program program(settings, "", Unattended{});
  program.FormLoad();
  int chooserShown = 0;
  auto choose = [&](const char* plot) {
    WhenModalShows([&chooserShown, plot](QWidget* w) {
      auto* chooser = dynamic_cast<ui::PlotChooserDialog*>(w);
      ASSERT_NE(chooser, nullptr);
      ++chooserShown;
      chooser->Combo2()->setCurrentIndex(chooser->Combo2()->findText(plot));
      chooser->Command10()->click();
    });
  };
  choose("19 Sputtering (m/s)");
  ASSERT_TRUE(program.RequestRun());
  ASSERT_EQ(chooserShown, 1);
  choose("13 Density (m-3)");
  program.window().menus().mnuUpdateExcel->trigger();
  unsetenv("QELOMBIX_WORKBOOK");
  EXPECT_EQ(chooserShown, 2);
  EXPECT_EQ(app::test::ProgramProbe::linkOutputs(program).UpdateRequested, 0);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).UpdateRequested, 0);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).EngineRunFlag, 1);
  EXPECT_TRUE(program.window().statusText().endsWith("Click here to re-Plot"));
  EXPECT_TRUE(program.port().warnings().isEmpty()) << program.port().warnings().join('\n').toStdString();
  std::filesystem::remove_all(folder);
}

TEST(ProgramMenus, AboutShowsTheReleaseDigits) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  // Every box that comes is answered: another command's boxes fail here.
  QStringList texts;
  ui::test::EveryModalAnswered modals;
  modals.look = [&texts](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) texts << box->text();
  };
  program.window().menus().mnuHAbout->trigger();
  ASSERT_EQ(program.startUp().VersionDigits.size(), 9u);
  ASSERT_EQ(texts.size(), 1) << texts.join("\n--\n").toStdString();
  EXPECT_TRUE(texts[0].endsWith("\n\nRelease QelOmbix: " + QString::fromStdString(program.startUp().VersionDigits)))
      << texts[0].toStdString();
}

TEST(ProgramMenus, ThePresentationAidNamesTheRunningProgramAndCopiesToTheClipboard) {
  EnsureApplication();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qel_program_menus_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "QelTraceResults.txt") << "trace";
  MemorySettingsStore settings;
  settings.SaveSetting("SettingsDirs", "directory", dir.string());
  Program program(settings, "", Unattended{});
  program.FormLoad();
  ui::MainWindow& w = program.window();
  w.show();
  w.menus().mnuFRunPowerPoint->trigger();
  ui::PresentationFrame& frame = *w.presentationFrame();
  ASSERT_TRUE(frame.isVisible());
  const QString line = frame.Text1->text();
  const QString program_ = "\"" + QCoreApplication::applicationFilePath() + "\" \"";
  EXPECT_TRUE(line.startsWith(program_)) << line.toStdString();
  const QString copy = line.mid(program_.size(), line.size() - program_.size() - 1);
  EXPECT_TRUE(copy.startsWith(QString::fromStdString(dir.string()) + "/PowerPoint")) << copy.toStdString();
  std::ifstream in(copy.toStdString());
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "trace");
  frame.Command4->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), line);
  frame.Command5->click();
  EXPECT_FALSE(frame.isVisible());
  w.hide();
  std::filesystem::remove_all(dir);
}

// The two image items as the program wires them reach the view's image
// writer with their name and the options' image folder. The view has drawn
// no picture here (its window was never shown): the writer names the file
// it did not save in the log, which a command that did nothing leaves empty.
TEST(ProgramMenus, TheImageItemsAskTheViewForTheirFileInTheImageFolder) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  ASSERT_FALSE(program.window().isVisible());
  const Text folder = "/tmp/qel_images_" + std::to_string(getpid()) + "/";
  program.options().panel().SetTextBox(ui::OptionText::Text6, folder);
  const ui::MainMenus& m = program.window().menus();
  const QString notSaved = "_Image not saved: " + QString::fromStdString(folder);
  const QString noPicture = ": the view has drawn no picture yet";
  struct Case {
    QAction* item;
    QString start;  // the warning's start, up to the file's time stamp for the stamped name
    QString end;
  };
  const Case cases[] = {
      {m.mnuFSave, notSaved + kFixedImageName + noPicture, noPicture},
      {m.mnuFSaveAs, notSaved + "Ombix", ".bmp" + noPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item->objectName().toStdString());
    const qsizetype before = program.port().warnings().size();
    c.item->trigger();
    // The log's newest entry first.
    const QStringList& warnings = program.port().warnings();
    ASSERT_EQ(warnings.size(), before + 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(c.start)) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].endsWith(c.end)) << warnings[0].toStdString();
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// "&Interactive" toggles the options panel's box, whose click handler sets
// the item's check mark; the item does not mark itself.
TEST(ProgramMenus, InteractiveLeavesItsCheckMarkToTheOptionsBox) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  int toggles = 0;
  app::test::ProgramProbe::menuCommands(program).hooks.toggleInteractiveBox = [&] { ++toggles; };
  QAction* item = program.window().menus().mnuOinteractive;
  item->trigger();
  EXPECT_EQ(toggles, 1);
  EXPECT_FALSE(item->isChecked());
  app::test::ProgramProbe::menuCommands(program).hooks.toggleInteractiveBox = [&] {
    ++toggles;
    item->setChecked(true);
  };
  item->trigger();
  EXPECT_EQ(toggles, 2);
  EXPECT_TRUE(item->isChecked());
}

// As the program wires it, "&Interactive" toggles the very box the options'
// rules read as the interactive mode: the option and the item's check mark
// follow each choice, and Update's clearing of the box ends the mode.
TEST(ProgramMenus, InteractiveTogglesTheBoxTheOptionsReadAsTheInteractiveMode) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  QAction* item = program.window().menus().mnuOinteractive;
  ui::OptionsPanel& panel = program.options().panel();
  const int before = panel.Check1State(ui::kInteractiveBox);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    item->trigger();
    const int state = k % 2 == 1 ? 1 - before : before;
    EXPECT_EQ(panel.Check1State(ui::kInteractiveBox), state);
    EXPECT_EQ(item->isChecked(), state == 1);
    EXPECT_EQ(program.displayOptions().Interactive, state);
  }
  if (panel.Check1State(ui::kInteractiveBox) == 0) item->trigger();
  app::test::ProgramProbe::menuCommands(program).update.clearInteractiveBox();
  EXPECT_EQ(panel.Check1State(ui::kInteractiveBox), 0);
  EXPECT_FALSE(item->isChecked());
}

TEST(ProgramMenus, TheFolderCommandWithNoWorkbookSaysSoInABox) {
  EnsureApplication();
  // A quit left by a program ended earlier would answer the box at once.
  ui::test::ClearQuitRequest();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  // No workbook read yet: nothing to open, a box says so; nothing is logged.
  // Every box that comes is answered: another command's boxes fail here.
  QStringList shown;
  ui::test::EveryModalAnswered modals;
  modals.look = [&shown](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    shown << (box != nullptr ? box->windowTitle() + ": " + box->text() : w->objectName());
  };
  program.window().menus().mnuOpenFolder->trigger();
  EXPECT_EQ(shown, QStringList{QString("Folder: ") + kNoWorkbookFolderText});
  EXPECT_TRUE(program.port().warnings().isEmpty());
}

// A menu's items as "caption" ("-" a separator, "(off)" after a disabled
// item, "[...]" a sub-menu's items).
QStringList Items(QMenu* menu) {
  QStringList items;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      items << "-";
    } else if (a->menu() != nullptr) {
      items << a->text() + " [" + Items(a->menu()).join(", ") + "]";
    } else {
      items << a->text() + (a->isEnabled() ? "" : " (off)");
    }
  }
  return items;
}

TEST(ProgramMenus, TheBarHoldsTheMenusAndItemsWithTheirCaptions) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  ui::MainWindow& w = program.window();
  QStringList bar;
  for (QAction* a : w.menuBar()->actions()) bar << a->objectName() + " " + a->text();
  EXPECT_EQ(bar, (QStringList{"mnuFile &File", "mnuEdit &Edit", "mnuOptions &OptionsInteractive", "mnuView &View",
                              "mnuHelp &Help", "mnuOpenFolder &Folder", "mnuUpdateExcel &UpdateExcel"}));
  const ui::MainMenus& m = w.menus();
  const struct {
    QMenu* menu;
    QStringList items;
  } menus[] = {
      {m.mnuFile,
       {QString::fromUtf8("&Open…"), "&SaveImage", "SaveImage&WithTimeStamp", "&MovieFrames", "&To run in PowerPoint",
        "-", "&Options", "&Print (off)", "-", "E&xit"}},
      {m.mnuEdit, {"&Move (off)", "&Rotate (off)", "&Scale (off)", "-", "&Delete (off)", "-", "&Properties (off)"}},
      {m.mnuOptions, {"&Interactive"}},
      {m.mnuView,
       {"&Grid", "&Camera (off)", "&Reset", "-",
        "&View [&Perspecdtive (off), &Top (off), &Left (off), &Front (off)]"}},
      {m.mnuHelp, {"&Contents", "-", "&About"}},
  };
  for (const auto& c : menus) EXPECT_EQ(Items(c.menu), c.items) << c.menu->objectName().toStdString();
  EXPECT_TRUE(m.mnuOinteractive->isCheckable());
  EXPECT_TRUE(m.mnuVGrids->isCheckable());
  // "&OptionsInteractive" and its item go together.
  EXPECT_TRUE(m.optionsEnabled());
  m.setOptionsEnabled(false);
  EXPECT_FALSE(m.mnuOptions->menuAction()->isEnabled());
  EXPECT_FALSE(m.mnuOinteractive->isEnabled());
  EXPECT_FALSE(m.optionsEnabled());
}

// The connections to an action's triggered signal, the menu's own among
// them (a protected member of QObject, reached through a derived class).
struct TriggeredReceivers : QObject {
  static int Of(const QAction* a) { return (a->*&TriggeredReceivers::receivers)(SIGNAL(triggered(bool))); }
};

// Every item of the menu bar that can be chosen runs a command: it has more
// connections than the bar makes by itself. The items with none are the ones
// shown disabled, and only they.
TEST(ProgramMenus, EveryEnabledItemRunsACommandAndOnlyTheOthersAreDisabled) {
  EnsureApplication();
  MemorySettingsStore settings;
  Program program(settings, "", Unattended{});
  program.FormLoad();
  QMenuBar bare;
  ui::BuildMainMenus(bare);
  const auto items = [](QMenuBar& bar) {
    std::vector<QAction*> all;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
      for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        if (a->menu() != nullptr)
          walk(a->menu()->actions());
        else
          all.push_back(a);
      }
    };
    walk(bar.actions());
    return all;
  };
  std::map<QString, int> bareReceivers;
  for (QAction* a : items(bare)) bareReceivers[a->objectName()] = TriggeredReceivers::Of(a);

  std::vector<std::string> disabled;
  const std::vector<QAction*> connected = items(*program.window().menuBar());
  ASSERT_EQ(connected.size(), bareReceivers.size());
  for (QAction* a : connected) {
    const std::string name = a->objectName().toStdString();
    ASSERT_TRUE(bareReceivers.count(a->objectName())) << name;
    const bool runs = TriggeredReceivers::Of(a) > bareReceivers[a->objectName()];
    if (a->isEnabled())
      EXPECT_TRUE(runs) << name << " can be chosen and does nothing";
    else
      disabled.push_back(name);
    EXPECT_EQ(runs, a->isEnabled()) << name;
  }
  const std::vector<std::string> idle = {"mnuFPrint",   "mnuEMove",         "mnuERotate", "mnuEScale",
                                         "mnuEDelete",  "mnuEProperties",   "mnuVCam",    "mnuVVPerspective",
                                         "mnuVVTop",    "mnuVVLeft",        "mnuVVFront"};
  EXPECT_EQ(disabled, idle);
}

}  // namespace
}  // namespace qel::app
