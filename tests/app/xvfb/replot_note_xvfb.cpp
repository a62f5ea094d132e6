// After a run of the demo under Xvfb: a re-plot of a quantity the run did
// not compute keeps its note in the status bar once the re-plot is over,
// while the view's frames go on; and Help > Contents speaks of files. With
// QEL_INTEG_SHOTS_DIR set, pictures of both are saved there.
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "app/program.h"
#include "app/program_probe.h"
#include "ui/plot_chooser.h"
#include "ui/status_bar_panels.h"
#include "xvfb_program.h"

namespace qel::app::xvfb {
namespace {

QString ShotsDir() { return qEnvironmentVariable("QEL_INTEG_SHOTS_DIR"); }

// What the display shows of the window and what stands in front of it.
void ScreenShot(const QRect& area, const QString& name) {
  if (ShotsDir().isEmpty()) return;
  QApplication::processEvents();
  QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(
      ShotsDir() + "/" + name + ".png");
}

TEST(ReplotNoteUnderXvfb, ANoteAboutMissingDataStaysAfterTheReplotAndHelpSpeaksOfFiles) {
  EnsureApplication();
  DemoFolder folder("replot_note_xvfb");
  MemorySettingsStore settings;
  settings.SaveSetting("SettingsDirs", "directory", folder.path.string());
  // The chooser's answer, and the boxes' texts as they come (each shown
  // for a moment, pictured, then answered).
  double answer = 13;
  QStringList boxes;
  QTimer modal;
  modal.setInterval(5);
  QObject::connect(&modal, &QTimer::timeout, [&] {
    if (ui::AnswerShownChooser(answer, QString())) return;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    ScreenShot(box->frameGeometry(), QString("help_contents_%1").arg(boxes.size() + 1));
    boxes << box->text();
    box->done(QMessageBox::Ok);
  });
  modal.start();
  Program program(settings, "", Unattended{});
  program.Main();
  ASSERT_TRUE(TurnUntil([&] { return TraceLines(folder.path) >= 1; }, 180));
  ui::MainWindow& w = program.window();
  EXPECT_TRUE(w.statusText().endsWith("Click here to re-Plot")) << w.statusText().toStdString();

  // Plot 97 (cleaning) after a run of plot 13: the re-plot runs and its
  // note stays, in the panel and in the hint, frame after frame.
  answer = 97;
  ui::StatusBarPanels* status = w.statusPanels();
  const QPointF at(status->width() / 2.0, status->height() / 2.0);
  QMouseEvent down(QEvent::MouseButtonPress, at, status->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                   Qt::ShiftModifier);
  QApplication::sendEvent(status, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, status->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                 Qt::ShiftModifier);
  QApplication::sendEvent(status, &up);
  EXPECT_EQ(app::test::ProgramProbe::viewOptions(program).choice().plotShown(), 97);
  QElapsedTimer t;
  t.start();
  TurnUntil([&] { return t.elapsed() > 1500; }, 10);
  EXPECT_EQ(w.statusText(), "NO DATA: Cleaning process not performed");
  EXPECT_EQ(status->hint(), "NO DATA: Cleaning process not performed");
  ScreenShot(w.frameGeometry(), "no_data_note");

  // Help: three boxes, none about a spreadsheet program to open.
  w.menus().mnuHContents->trigger();
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_TRUE(boxes[0].contains("QELOMBIX_WORKBOOK")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains("\"Open workbook\u2026\" beside \"Run Demo\"")) << boxes[0].toStdString();
  for (const QString& b : boxes) EXPECT_FALSE(b.contains("Excel ")) << b.toStdString();
  EXPECT_TRUE(program.port().warnings().isEmpty()) << program.port().warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace qel::app::xvfb
