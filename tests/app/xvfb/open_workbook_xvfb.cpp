// A workbook chosen in the window, under Xvfb with the real 3D view: with no
// workbook open, "Open workbook…" beside "Run Demo" opens the file dialog
// in the working folder, and the file accepted there is read and run at
// once; after that run, File > Open… starts in that workbook's folder, and
// the next file accepted is read and run too. The settings keep the last.
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <vector>

#include "app/program.h"
#include "app/program_probe.h"
#include "ui/plot_button_row.h"
#include "xvfb_program.h"

namespace qel::app::xvfb {
namespace {

int PlotFiles(const std::filesystem::path& folder) {
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files += e.path().filename().string().find("plot19") != std::string::npos;
  return files;
}

// What the display shows once the windows shown have been drawn, kept when
// QEL_INTEG_SHOTS_DIR names a folder.
void Shot(const QString& name) {
  const QString dir = qEnvironmentVariable("QEL_INTEG_SHOTS_DIR");
  if (dir.isEmpty()) return;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 700) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + ".png");
}

TEST(OpenWorkbookUnderXvfb, TheFileAcceptedInTheDialogIsReadAndRun) {
  EnsureApplication();
  unsetenv("QELOMBIX_WORKBOOK");
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("qel_open_xvfb_" + std::to_string(getpid()));
  std::filesystem::remove_all(base);
  const std::filesystem::path work = base / "work";
  const std::filesystem::path first = base / "first case" / "case.xlsx";
  const std::filesystem::path second = base / "second" / "other.xlsx";
  for (const auto& file : {first, second}) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(QEL_DEMO_WORKBOOK, file);
  }
  std::filesystem::create_directories(work);

  MemorySettingsStore settings;
  settings.SaveSetting("SettingsDirs", "directory", work.string());
  Unattended unattended;
  unattended.plot = 19;
  Program program(settings, "", unattended);

  // The file dialogs, answered as they come: the folder each starts in is
  // kept; the first file while the range prompt waits, the second from the
  // menu after the first run. Any other box is unexpected.
  std::filesystem::path answer = first;
  int dialogs = 0;
  std::vector<std::filesystem::path> startFolders;
  std::vector<QString> unexpected;
  QTimer modal;
  modal.setInterval(20);
  QObject::connect(&modal, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
      ++dialogs;
      startFolders.emplace_back(QFile::encodeName(dialog->directory().absolutePath()).toStdString());
      Shot(answer == first ? "open-workbook-dialog" : "open-menu-dialog");
      // The file's whole path typed into the name box.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(QFile::decodeName(answer.c_str()));
      // Its own accept, as the Open button gives it (protected in the class).
      static_cast<QDialog*>(dialog)->accept();
      return;
    }
    unexpected.push_back(w->objectName() + ": " +
                         (qobject_cast<QMessageBox*>(w) ? qobject_cast<QMessageBox*>(w)->text() : QString()));
    w->close();
  });
  modal.start();

  // The range prompt's "Open workbook…", pressed while the read waits. A
  // wait that outlasts any run ends with the window, so the test fails
  // instead of waiting for ever.
  bool pressed = false;
  QElapsedTimer waiting;
  waiting.start();
  QTimer person;
  person.setInterval(50);
  QObject::connect(&person, &QTimer::timeout, [&] {
    ui::PlotButtonRow& row = *program.window().plotButtons();
    if (!row.TextTempo->isVisible() || QApplication::activeModalWidget() != nullptr) return;
    if (waiting.elapsed() > qel::test::ScaledMs(150'000)) {
      ADD_FAILURE() << "the range prompt still waits after 150 s";
      program.window().close();
      return;
    }
    if (pressed) return;
    pressed = true;
    EXPECT_TRUE(row.OpenWorkbook->isVisible());
    EXPECT_TRUE(row.Command6->isVisible());
    Shot("range-prompt-open-workbook");
    row.OpenWorkbook->click();
  });
  person.start();

  program.Main();
  ASSERT_TRUE(TurnUntil([&] { return PlotFiles(first.parent_path()) == 1; }, 180))
      << "dialogs shown " << dialogs << ", boxes: "
      << (unexpected.empty() ? std::string("none") : unexpected.front().toStdString()) << ", status: "
      << program.window().statusText().toStdString();
  ASSERT_TRUE(TurnUntil([&] { return !program.plotControls().runGoingOn(); }, 60));
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(program.window().plotButtons()->OpenWorkbook->isVisible());
  EXPECT_EQ(app::test::ProgramProbe::linkOutputs(program).WorkbookPath, first.parent_path().string() + "/");
  EXPECT_EQ(settings.GetSetting(kLastWorkbookSection, kLastWorkbookKey, ""), first.string());

  // File > Open… after the run: the next file, read and run at once.
  answer = second;
  program.window().menus().mnuFOpen->trigger();
  ASSERT_TRUE(TurnUntil([&] { return PlotFiles(second.parent_path()) == 1; }, 180))
      << "dialogs shown " << dialogs << ", boxes: "
      << (unexpected.empty() ? std::string("none") : unexpected.front().toStdString()) << ", status: "
      << program.window().statusText().toStdString() << ", run going on: " << program.plotControls().runGoingOn();
  EXPECT_EQ(app::test::ProgramProbe::linkOutputs(program).WorkbookPath, second.parent_path().string() + "/");
  EXPECT_EQ(settings.GetSetting(kLastWorkbookSection, kLastWorkbookKey, ""), second.string());
  EXPECT_EQ(PlotFiles(first.parent_path()), 1);
  ASSERT_EQ(startFolders.size(), 2u);
  EXPECT_EQ(startFolders[0], work);
  EXPECT_EQ(startFolders[1], first.parent_path());
  EXPECT_FALSE(std::filesystem::exists(work / "QelOmbixDemo"));
  EXPECT_TRUE(unexpected.empty()) << unexpected.front().toStdString();
  program.window().close();
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace qel::app::xvfb
