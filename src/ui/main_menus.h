#pragma once
// The main window's menu bar: its menus and items by name, with their
// captions and check marks. The items are built disabled: the program's
// menu table gives each item its command and enables it with it, so an
// item without a command is shown disabled.
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace qel::ui {

struct MainMenus {
  QMenu* mnuFile = nullptr;
  QAction* mnuFOpen = nullptr;
  QAction* mnuFSave = nullptr;
  QAction* mnuFSaveAs = nullptr;
  QAction* mnuFMovieSaveAs = nullptr;
  QAction* mnuFRunPowerPoint = nullptr;
  QAction* mnuFOptions = nullptr;
  QAction* mnuFPrint = nullptr;
  QAction* mnuFExit = nullptr;

  QMenu* mnuEdit = nullptr;

  // "&OptionsInteractive": enabled by the options panel when the
  // interactive mode is switched on, disabled by "&UpdateExcel".
  QMenu* mnuOptions = nullptr;
  QAction* mnuOinteractive = nullptr;  // checkable

  QMenu* mnuView = nullptr;
  QAction* mnuVGrids = nullptr;  // checkable
  QAction* mnuVCam = nullptr;
  QAction* mnuVReset = nullptr;
  QMenu* mnuVView = nullptr;

  QMenu* mnuHelp = nullptr;
  QAction* mnuHContents = nullptr;
  QAction* mnuHAbout = nullptr;

  // Commands on the menu bar itself.
  QAction* mnuOpenFolder = nullptr;
  QAction* mnuUpdateExcel = nullptr;

  // "&OptionsInteractive" and its item together.
  bool optionsEnabled() const;
  void setOptionsEnabled(bool enabled) const;
};

// Fills the bar with the menus in their order; every menu and item carries
// its name as object name, which the program's menu table knows it by.
MainMenus BuildMainMenus(QMenuBar& bar);

}  // namespace qel::ui
