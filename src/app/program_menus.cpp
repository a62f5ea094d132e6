// The menu bar's commands connected to the program: what they read of the
// link and the start-up, the view's image writer, the desktop, the window's
// presentation frame and menus, and the full re-read (its guarded workbook
// watch is the run cycle's, run_cycle.cpp).
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QUrl>

#include "app/program.h"
#include "engine/driver/engine.h"
#include "ui/movie_dialog.h"
#include "ui/options_panel.h"
#include "ui/presentation_frame.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::app {

namespace {
// The options panel's "Interactive" box among its check boxes.
constexpr int kInteractiveBox = 7;
}  // namespace

void Program::ConnectMenus() {
  ui::MainWindow& w = *window_;
  MenuHooks& h = menus_.hooks;
  h.workbookPath = [this] { return out_.WorkbookPath; };
  h.workDir = [this] { return shared_.WorkDir; };
  // The link names the trace file at its first read; it lies in the
  // working directory before that too.
  h.traceResultsFile = [this] {
    return out_.TraceResultsFile.empty() ? WithSeparator(shared_.WorkDir) + "QelTraceResults.txt"
                                         : out_.TraceResultsFile;
  };
  h.executablePath = [] { return qt_edge::FromQt(QCoreApplication::applicationFilePath()); };
  h.versionDigits = [this] { return startUp_.VersionDigits; };
  h.saveBmp = [this](const Text& name, const Text& folder) {
    Text n = name, d = folder;
    images_->SaveBMP(n, d);
  };
  // The movie: its state, its dialog.
  h.movieRecording = [this] { return images_->Movie.MovieRecording != 0; };
  h.stopMovie = [this] {
    ui::MovieState& m = images_->Movie;
    m.MovieFrame = m.MovieStartTime = m.MovieRecording = 0;
  };
  h.setMovieNames = [this](const Text& base, const Text& folder) { images_->Movie.MovieNames = {base, folder}; };
  h.showMovieDialog = [this] { images_->ShowMovieDialog(); };
  viewHooks.movieRecording = [this] { return images_->Movie.MovieRecording; };
  viewHooks.setMovieRecording = [this](double recording) { images_->Movie.MovieRecording = recording; };
  viewHooks.movieCounters = [this] {
    const ui::MovieState& m = images_->Movie;
    return MovieCounters{m.MovieFrame, m.MovieFrames, m.MovieInterval};
  };
  viewHooks.writeMovieDialogBox = [this](MovieBox box, const BoxTexts& texts) {
    QLineEdit* edit = box == MovieBox::Text3 ? images_->frmVideo().Text3 : images_->frmVideo().Text2;
    edit->setText(qt_edge::ToQt(texts.text));
    edit->setToolTip(qt_edge::ToQt(texts.tip));
    edit->setAlignment(Qt::AlignLeft);
  };
  // The file manager opens the folder as a local-file address: no command
  // line is built from the path. Without the desktop's opener nothing is
  // tried (the toolkit would only write a line on the standard error).
  h.openFolder = [](const Text& folder) {
    if (QStandardPaths::findExecutable("xdg-open").isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(qt_edge::ToQt(folder)));
  };
  h.setClipboardText = [this](const Text& text) { port_.setClipboardText(text); };
  h.showPresentationFrame = [&w](const Text& commandLine) { w.showPresentationFrame(qt_edge::ToQt(commandLine)); };
  h.hidePresentationFrame = [&w] { w.presentationFrame()->sendBackAndHide(); };

  // The options panel: its image folder, its display, its "Interactive" box.
  h.imageFolderBox = [this] { return options_->panel().TextBox(ui::OptionText::Text6); };
  h.showOptionsPanel = [this] { options_->Show(); };
  h.toggleInteractiveBox = [this] {
    ui::OptionsPanel& panel = options_->panel();
    panel.SetCheck1State(kInteractiveBox, 1 - panel.Check1State(kInteractiveBox));
  };

  UpdateExcelHooks& u = menus_.update;
  u.clearInteractiveBox = [this] { options_->panel().SetCheck1State(kInteractiveBox, 0); };
  // The status bar's press and the colour-scale button's vector switch.
  u.colourButtonMark = [this] { return plotState_.command7Mark; };
  u.colourButtonMouseDown = [this](Integer button, Integer shift) { Command7_MouseDown(*plotCx_, button, shift); };
  u.clearColourButtonMark = [this] {
    plotState_.command7Mark.clear();
    viewState_.plotVectorsNb = 0;
  };
  u.statusBarMouseDown = [this](Integer button, Integer shift) { StatusBar1_MouseDown(*plotCx_, button, shift); };
  u.unloadChooser = [this] { chooser_->Unload(); };
  u.showStatus = [&w](const Text& text) { w.showStatus(qt_edge::ToQt(text)); };
  u.optionsMenuEnabled = [&w] { return w.menus().optionsEnabled(); };
  u.disableOptionsMenus = [&w] { w.menus().setOptionsEnabled(false); };
  u.interactive = [this] { return useSettings_.Opt.Interactive; };
  u.watchExcel = [this] { WatchExcelFromMenu(); };
  u.forgetRotPrimFirstVertex = [this] { engine_->ForgetRotPrimFirstVertex(); };

  const ui::MainMenus& m = w.menus();
  auto on = [&w](QAction* a, auto command) { QObject::connect(a, &QAction::triggered, &w, command); };
  on(m.mnuFOpen, [this] { OpenWorkbookFromWindow(); });
  on(m.mnuFSave, [this] { menus_.mnuFSave_Click(); });
  on(m.mnuFSaveAs, [this] { menus_.mnuFSaveAs_Click(); });
  on(m.mnuFMovieSaveAs, [this] { menus_.mnuFMovieSaveAs_Click(); });
  on(m.mnuFRunPowerPoint, [this] { menus_.mnuFRunPowerPoint_Click(); });
  on(m.mnuFOptions, [this] { menus_.mnuFOptions_Click(); });
  // The item's check mark follows the "Interactive" box, whose click sets
  // it: the mark Qt flips by itself is put back first.
  QAction* interactive = m.mnuOinteractive;
  on(interactive, [this, interactive](bool checked) {
    interactive->setChecked(!checked);
    menus_.mnuOinteractive_Click();
  });
  on(m.mnuHAbout, [this] { menus_.mnuHAbout_Click(); });
  on(m.mnuHContents, [this] { menus_.mnuHContents_Click(); });
  on(m.mnuOpenFolder, [this] { menus_.mnuOpenFolder_Click(); });
  on(m.mnuVGrids, [this, &m] {
    const QSignalBlocker quiet(m.mnuVGrids);
    m.mnuVGrids->setChecked(mnuVGrids_Click());
  });
  on(m.mnuVReset, [this] { mnuVReset_Click(); });
  // The toolbar's image and movie buttons run the File menu's commands.
  viewHooks.saveImageWithTimeStamp = [this] { menus_.mnuFSaveAs_Click(); };
  viewHooks.movieFramesCommand = [this] { menus_.mnuFMovieSaveAs_Click(); };
  w.presentationFrame()->onCopy = [this](const QString& text) { menus_.Command4_Click(qt_edge::FromQt(text)); };
  w.presentationFrame()->onClose = [this] { menus_.Command5_Click(); };
  w.onUpdateExcel = [this] { UpdateExcelFromMenu(); };
}

// The full re-read; while a run goes on, or the read waits for a
// workbook, it starts nothing and says so.
void Program::UpdateExcelFromMenu() {
  if (run_.busy()) {
    ShowRunRefused();
    return;
  }
  UpdateExcelState s{display_, viewOpt_, watch_, out_};
  menus_.mnuUpdateExcel_Click(s);
}

}  // namespace qel::app
