// The program with no workbook open, on Qt's offscreen platform: the first
// activation shows the range prompt and "Run Demo" and waits; "Run Demo"
// reads the demo workbook and the run ends with its result files; closing
// the window ends the wait and the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/menu_commands.h"
#include "app/program.h"
#include "app/program_probe.h"
#include "app/run_in_progress.h"
#include "ui/main_menus.h"
#include "ui/plot_button_row.h"
#include "ui/plot_chooser_dialog.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;

// A working folder of its own and a program with no workbook named.
struct NoWorkbookProgram {
  explicit NoWorkbookProgram(Unattended unattended = {}) : program{settings, "", unattended} {
    unsetenv("QELOMBIX_WORKBOOK");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    settings.SaveSetting("SettingsDirs", "directory", folder.string());
    // Not shown: the offscreen platform paints no GL view.
    program.FormLoad();
  }
  ~NoWorkbookProgram() { std::filesystem::remove_all(folder); }
  ui::PlotButtonRow& row() { return *program.window().plotButtons(); }

  // Acts at every turn of the event loop until the act says it is done.
  void WhileWaiting(std::function<bool()> act) {
    auto* timer = new QTimer(&program.window());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      if (act()) timer->stop();
    });
    timer->start();
  }

  // Cleared last: closing the window ends the program.
  ui::test::ClearsQuitRequestAtEnd quitCleared;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qel_range_wait_" + std::to_string(getpid()));
  MemorySettingsStore settings;
  Program program;
};

TEST(ProgramRangeWait, RunDemoWithNoWorkbookReadsTheDemoAndTheRunEndsWithResultFiles) {
  EnsureApplication();
  NoWorkbookProgram p;
  QString prompt;
  bool buttonShown = false, listFocused = false, secondRunRefused = false;
  int flagWhileWaiting = -1;
  bool pressed = false, chosen = false;
  p.WhileWaiting([&] {
    if (!pressed && !p.row().TextTempo->isHidden()) {
      prompt = p.row().TextTempo->text();
      buttonShown = !p.row().Command6->isHidden() && !p.row().OpenWorkbook->isHidden();
      // The window's focus goes to the list (when it is shown).
      QWidget* focus = p.program.window().focusWidget();
      listFocused = focus == p.program.window().specList() || p.program.window().specList()->isAncestorOf(focus);
      flagWhileWaiting = app::test::ProgramProbe::linkShared(p.program).UserSpecFlag;
      secondRunRefused = !p.program.RequestRun();
      p.row().Command6->click();
      pressed = true;
      return false;
    }
    auto* chooser = dynamic_cast<ui::PlotChooserDialog*>(QApplication::activeModalWidget());
    if (chooser == nullptr || !chooser->isVisible()) return false;
    chooser->Combo2()->setCurrentIndex(chooser->Combo2()->findText("19 Sputtering (m/s)"));
    chooser->Command10()->click();
    chosen = true;
    return true;
  });
  p.program.FormActivate();

  ASSERT_TRUE(pressed);
  EXPECT_EQ(prompt,
            "Please enter the specification of the range of cells like \"=MAX(A2:C60)\" in the blue scroll textbox "
            "and  press the Enter Key.");
  EXPECT_TRUE(buttonShown);
  EXPECT_TRUE(listFocused);
  EXPECT_EQ(flagWhileWaiting, 1);
  EXPECT_TRUE(secondRunRefused);
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(p.row().TextTempo->isHidden());
  EXPECT_TRUE(p.row().Command6->isHidden());
  const std::filesystem::path demo = p.folder / "QelOmbixDemo";
  EXPECT_TRUE(std::filesystem::is_regular_file(demo / "demo.xlsx"));
  int plotFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(demo))
    if (e.path().filename().string().find("plot19") != std::string::npos) ++plotFiles;
  EXPECT_EQ(plotFiles, 1);
  EXPECT_TRUE(std::filesystem::exists(p.folder / "QelTraceResults.txt"));
  EXPECT_TRUE(p.program.window().statusText().startsWith("Model: \"Demo spacecraft"))
      << p.program.window().statusText().toStdString();
  EXPECT_TRUE(p.program.port().warnings().isEmpty()) << p.program.port().warnings().join('\n').toStdString();
}

// A range typed in the blue list and confirmed with Enter ends the wait; with
// no workbook open one box says so, nothing is computed, and the prompt
// comes back with its buttons (here the window is closed then).
TEST(ProgramRangeWait, ARangeTypedWithEnterIsAnsweredWithOneBoxAndThePromptComesBack) {
  EnsureApplication();
  NoWorkbookProgram p;
  enum class Step { Type, Box, Back, Done } step = Step::Type;
  QString box;
  bool buttonsBack = false;
  p.WhileWaiting([&] {
    switch (step) {
      case Step::Type: {
        if (p.row().TextTempo->isHidden()) return false;
        QLineEdit* edit = p.program.window().specList()->lineEdit();
        edit->setText("=MAX(A2:C60)");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(edit, &enter);
        step = Step::Box;
        return false;
      }
      case Step::Box: {
        auto* message = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (message == nullptr || !message->isVisible()) return false;
        box = message->text();
        message->button(QMessageBox::Ok)->click();
        step = Step::Back;
        return false;
      }
      case Step::Back:
        // The prompt hidden when the wait ended is shown again.
        if (p.row().TextTempo->isHidden()) return false;
        buttonsBack = !p.row().Command6->isHidden() && !p.row().OpenWorkbook->isHidden();
        p.program.window().close();
        step = Step::Done;
        return true;
      case Step::Done:
        break;
    }
    return true;
  });
  p.program.FormActivate();
  EXPECT_EQ(step, Step::Done);
  EXPECT_EQ(box, QString::fromUtf8("No workbook is open, so the range \"=MAX(A2:C60)\" has no cells to read: open a "
                                   "workbook with \"Open workbook…\" or press \"Run Demo\"."));
  EXPECT_TRUE(buttonsBack);
  EXPECT_TRUE(p.row().TextTempo->isHidden());
  EXPECT_TRUE(p.row().Command6->isHidden());
  EXPECT_TRUE(p.row().OpenWorkbook->isHidden());
  EXPECT_FALSE(std::filesystem::exists(p.folder / "QelTraceResults.txt"));
  EXPECT_FALSE(std::filesystem::exists(p.folder / "QelOmbixDemo"));
}

// An unattended run (it saves its picture and ends by itself) has no one to
// answer: it runs the demo, as a press on "Run Demo" would, instead of
// waiting for ever.
TEST(ProgramRangeWait, AnUnattendedRunWithNoWorkbookRunsTheDemo) {
  EnsureApplication();
  const std::filesystem::path picture =
      std::filesystem::temp_directory_path() / ("qel_range_wait_unattended_" + std::to_string(getpid()) + ".png");
  Unattended unattended;
  unattended.plot = 19;
  unattended.screenshot = QString::fromStdString(picture.string());
  NoWorkbookProgram p(unattended);
  p.program.FormActivate();
  int plotFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(p.folder / "QelOmbixDemo"))
    if (e.path().filename().string().find("plot19") != std::string::npos) ++plotFiles;
  EXPECT_EQ(plotFiles, 1);
  EXPECT_TRUE(p.row().TextTempo->isHidden());
  EXPECT_TRUE(p.program.port().warnings().isEmpty()) << p.program.port().warnings().join('\n').toStdString();
}

// Cancel, clicked in the box about the workbook named at start that cannot
// be read, brings the prompt and its buttons back; at the prompt the Update
// command and the folder command say that no workbook is open.
TEST(ProgramRangeWait, CancelOnTheNamedWorkbookBringsThePromptBackAndTheCommandsSayWhy) {
  EnsureApplication();
  // A quit left by a program ended earlier would answer the box at once.
  ui::test::ClearQuitRequest();
  NoWorkbookProgram p;
  const std::filesystem::path broken = p.folder / "broken.xlsx";
  std::ofstream(broken) << "not a zip";
  setenv("QELOMBIX_WORKBOOK", broken.c_str(), 1);
  enum class Step { Refused, Prompt, FolderBox, Done } step = Step::Refused;
  QString refusal, updateStatus, folderBox;
  bool buttonsBack = false;
  p.WhileWaiting([&] {
    auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
    switch (step) {
      case Step::Refused:
        if (box == nullptr || !box->isVisible()) return false;
        refusal = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Cancel)->click();
        step = Step::Prompt;
        return false;
      case Step::Prompt:
        if (p.row().TextTempo->isHidden()) return false;
        buttonsBack = !p.row().Command6->isHidden() && !p.row().OpenWorkbook->isHidden();
        p.program.window().menus().mnuUpdateExcel->trigger();
        updateStatus = p.program.window().statusText();
        step = Step::FolderBox;
        // The box is modal: it is answered at the next turns.
        QTimer::singleShot(0, &p.program.window(), [&p] { p.program.window().menus().mnuOpenFolder->trigger(); });
        return false;
      case Step::FolderBox:
        if (box == nullptr || !box->isVisible()) return false;
        folderBox = box->windowTitle() + ": " + box->text();
        box->button(QMessageBox::Ok)->click();
        p.program.window().close();
        step = Step::Done;
        return true;
      case Step::Done:
        break;
    }
    return true;
  });
  p.program.FormActivate();
  unsetenv("QELOMBIX_WORKBOOK");
  EXPECT_EQ(step, Step::Done);
  EXPECT_TRUE(refusal.startsWith("Workbook not read: cannot read the workbook " + QString::fromStdString(broken)))
      << refusal.toStdString();
  EXPECT_TRUE(buttonsBack);
  EXPECT_EQ(updateStatus, QString::fromUtf8(kWaitingForWorkbookText));
  EXPECT_EQ(folderBox, QString("Folder: ") + kNoWorkbookFolderText);
  EXPECT_TRUE(p.row().TextTempo->isHidden());
  EXPECT_FALSE(std::filesystem::exists(p.folder / "QelTraceResults.txt"));
}

TEST(ProgramRangeWait, ClosingTheWindowEndsTheWaitAndTheProgram) {
  EnsureApplication();
  NoWorkbookProgram p;
  bool closed = false;
  p.WhileWaiting([&] {
    if (p.row().TextTempo->isHidden()) return false;
    p.program.window().close();
    closed = true;
    return true;
  });
  p.program.FormActivate();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(p.row().TextTempo->isHidden());
  EXPECT_EQ(p.program.exitCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(p.folder / "QelOmbixDemo"));
}

}  // namespace
}  // namespace qel::app
