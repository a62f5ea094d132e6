#pragma once
// The menu bar's table: every item that can be chosen with its one command.
// The program gives the commands, each under its item's name; the table
// joins each name to the command of that name and to no other.
#include <functional>
#include <vector>

#include "app/menu_wiring.h"

namespace qel::app {

// The bar's commands, each named as the item that runs it.
struct MenuBarCommands {
  std::function<void()> mnuFOpen, mnuFSave, mnuFSaveAs, mnuFMovieSaveAs, mnuFRunPowerPoint, mnuFOptions, mnuFExit;
  std::function<void()> mnuOinteractive;
  std::function<void()> mnuVGrids, mnuVReset;
  std::function<void()> mnuHContents, mnuHAbout;
  std::function<void()> mnuOpenFolder, mnuUpdateExcel;
};

// The rows WireMenuBar joins to the bar, one per command.
std::vector<MenuRow> MenuTable(const MenuBarCommands& c);

}  // namespace qel::app
