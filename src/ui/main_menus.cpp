#include "ui/main_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qel::ui {

namespace {

QMenu* Menu(QMenuBar& bar, const char* name, const QString& caption) {
  QMenu* m = bar.addMenu(caption);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  return m;
}

// An item can be chosen once the program gives it a command: until then it
// is shown disabled, and an item left without one stays so.
QAction* Named(QAction* a, const char* name) {
  a->setObjectName(name);
  a->setEnabled(false);
  return a;
}

QAction* Item(QMenu* menu, const char* name, const QString& caption) { return Named(menu->addAction(caption), name); }

void Separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); }

}  // namespace

bool MainMenus::optionsEnabled() const { return mnuOptions->menuAction()->isEnabled(); }

void MainMenus::setOptionsEnabled(bool enabled) const {
  mnuOptions->menuAction()->setEnabled(enabled);
  mnuOinteractive->setEnabled(enabled);
}

MainMenus BuildMainMenus(QMenuBar& bar) {
  MainMenus m;
  m.mnuFile = Menu(bar, "mnuFile", "&File");
  m.mnuFOpen = Item(m.mnuFile, "mnuFOpen", "&Open\u2026");
  m.mnuFSave = Item(m.mnuFile, "mnuFSave", "&SaveImage");
  m.mnuFSaveAs = Item(m.mnuFile, "mnuFSaveAs", "SaveImage&WithTimeStamp");
  m.mnuFMovieSaveAs = Item(m.mnuFile, "mnuFMovieSaveAs", "&MovieFrames");
  m.mnuFRunPowerPoint = Item(m.mnuFile, "mnuFRunPowerPoint", "&To run in PowerPoint");
  Separator(m.mnuFile, "mnuFSep1");
  m.mnuFOptions = Item(m.mnuFile, "mnuFOptions", "&Options");
  m.mnuFPrint = Item(m.mnuFile, "mnuFPrint", "&Print");
  Separator(m.mnuFile, "mnuFSep2");
  m.mnuFExit = Item(m.mnuFile, "mnuFExit", "E&xit");

  m.mnuEdit = Menu(bar, "mnuEdit", "&Edit");
  Item(m.mnuEdit, "mnuEMove", "&Move");
  Item(m.mnuEdit, "mnuERotate", "&Rotate");
  Item(m.mnuEdit, "mnuEScale", "&Scale");
  Separator(m.mnuEdit, "mnuESep1");
  Item(m.mnuEdit, "mnuEDelete", "&Delete");
  Separator(m.mnuEdit, "mnuESep2");
  Item(m.mnuEdit, "mnuEProperties", "&Properties");

  m.mnuOptions = Menu(bar, "mnuOptions", "&OptionsInteractive");
  m.mnuOinteractive = Item(m.mnuOptions, "mnuOinteractive", "&Interactive");
  m.mnuOinteractive->setCheckable(true);

  m.mnuView = Menu(bar, "mnuView", "&View");
  m.mnuVGrids = Item(m.mnuView, "mnuVGrids", "&Grid");
  m.mnuVGrids->setCheckable(true);
  m.mnuVCam = Item(m.mnuView, "mnuVCam", "&Camera");
  m.mnuVReset = Item(m.mnuView, "mnuVReset", "&Reset");
  Separator(m.mnuView, "mnuVSep1");
  m.mnuVView = m.mnuView->addMenu("&View");
  m.mnuVView->setObjectName("mnuVView");
  m.mnuVView->menuAction()->setObjectName("mnuVView");
  Item(m.mnuVView, "mnuVVPerspective", "&Perspecdtive");
  Item(m.mnuVView, "mnuVVTop", "&Top");
  Item(m.mnuVView, "mnuVVLeft", "&Left");
  Item(m.mnuVView, "mnuVVFront", "&Front");

  m.mnuHelp = Menu(bar, "mnuHelp", "&Help");
  m.mnuHContents = Item(m.mnuHelp, "mnuHContents", "&Contents");
  Separator(m.mnuHelp, "mnuHSep1");
  m.mnuHAbout = Item(m.mnuHelp, "mnuHAbout", "&About");

  m.mnuOpenFolder = Named(bar.addAction("&Folder"), "mnuOpenFolder");
  m.mnuUpdateExcel = Named(bar.addAction("&UpdateExcel"), "mnuUpdateExcel");
  return m;
}

}  // namespace qel::ui
