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

QAction* Item(QMenu* menu, const char* name, const QString& caption, bool enabled = true) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  a->setEnabled(enabled);
  return a;
}

void Separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); }

}  // namespace

bool MainMenus::optionsEnabled() const { return mnuOptions->menuAction()->isEnabled(); }

void MainMenus::setOptionsEnabled(bool enabled) const {
  mnuOptions->menuAction()->setEnabled(enabled);
  mnuOinteractive->setEnabled(enabled);
}

MainMenus BuildMainMenus(QMenuBar& bar) {
  constexpr bool kNoAction = false;
  MainMenus m;
  m.mnuFile = Menu(bar, "mnuFile", "&File");
  m.mnuFOpen = Item(m.mnuFile, "mnuFOpen", "&Open\u2026");
  m.mnuFSave = Item(m.mnuFile, "mnuFSave", "&SaveImage");
  m.mnuFSaveAs = Item(m.mnuFile, "mnuFSaveAs", "SaveImage&WithTimeStamp");
  m.mnuFMovieSaveAs = Item(m.mnuFile, "mnuFMovieSaveAs", "&MovieFrames");
  m.mnuFRunPowerPoint = Item(m.mnuFile, "mnuFRunPowerPoint", "&To run in PowerPoint");
  Separator(m.mnuFile, "mnuFSep1");
  m.mnuFOptions = Item(m.mnuFile, "mnuFOptions", "&Options");
  m.mnuFPrint = Item(m.mnuFile, "mnuFPrint", "&Print", kNoAction);
  Separator(m.mnuFile, "mnuFSep2");
  m.mnuFExit = Item(m.mnuFile, "mnuFExit", "E&xit");

  m.mnuEdit = Menu(bar, "mnuEdit", "&Edit");
  Item(m.mnuEdit, "mnuEMove", "&Move", kNoAction);
  Item(m.mnuEdit, "mnuERotate", "&Rotate", kNoAction);
  Item(m.mnuEdit, "mnuEScale", "&Scale", kNoAction);
  Separator(m.mnuEdit, "mnuESep1");
  Item(m.mnuEdit, "mnuEDelete", "&Delete", kNoAction);
  Separator(m.mnuEdit, "mnuESep2");
  Item(m.mnuEdit, "mnuEProperties", "&Properties", kNoAction);

  m.mnuOptions = Menu(bar, "mnuOptions", "&OptionsInteractive");
  m.mnuOinteractive = Item(m.mnuOptions, "mnuOinteractive", "&Interactive");
  m.mnuOinteractive->setCheckable(true);

  m.mnuView = Menu(bar, "mnuView", "&View");
  m.mnuVGrids = Item(m.mnuView, "mnuVGrids", "&Grid");
  m.mnuVGrids->setCheckable(true);
  m.mnuVCam = Item(m.mnuView, "mnuVCam", "&Camera", kNoAction);
  m.mnuVReset = Item(m.mnuView, "mnuVReset", "&Reset");
  Separator(m.mnuView, "mnuVSep1");
  m.mnuVView = m.mnuView->addMenu("&View");
  m.mnuVView->setObjectName("mnuVView");
  m.mnuVView->menuAction()->setObjectName("mnuVView");
  Item(m.mnuVView, "mnuVVPerspective", "&Perspecdtive", kNoAction);
  Item(m.mnuVView, "mnuVVTop", "&Top", kNoAction);
  Item(m.mnuVView, "mnuVVLeft", "&Left", kNoAction);
  Item(m.mnuVView, "mnuVVFront", "&Front", kNoAction);

  m.mnuHelp = Menu(bar, "mnuHelp", "&Help");
  m.mnuHContents = Item(m.mnuHelp, "mnuHContents", "&Contents");
  Separator(m.mnuHelp, "mnuHSep1");
  m.mnuHAbout = Item(m.mnuHelp, "mnuHAbout", "&About");

  m.mnuOpenFolder = bar.addAction("&Folder");
  m.mnuOpenFolder->setObjectName("mnuOpenFolder");
  m.mnuUpdateExcel = bar.addAction("&UpdateExcel");
  m.mnuUpdateExcel->setObjectName("mnuUpdateExcel");
  return m;
}

}  // namespace qel::ui
