#include "app/menu_table.h"

namespace qel::app {

std::vector<MenuRow> MenuTable(const MenuBarCommands& c) {
  return {
      {"mnuFOpen", c.mnuFOpen},
      {"mnuFSave", c.mnuFSave},
      {"mnuFSaveAs", c.mnuFSaveAs},
      {"mnuFMovieSaveAs", c.mnuFMovieSaveAs},
      {"mnuFRunPowerPoint", c.mnuFRunPowerPoint},
      {"mnuFOptions", c.mnuFOptions},
      {"mnuFExit", c.mnuFExit},
      {"mnuOinteractive", c.mnuOinteractive},
      {"mnuVGrids", c.mnuVGrids},
      {"mnuVReset", c.mnuVReset},
      {"mnuHContents", c.mnuHContents},
      {"mnuHAbout", c.mnuHAbout},
      {"mnuOpenFolder", c.mnuOpenFolder},
      {"mnuUpdateExcel", c.mnuUpdateExcel},
  };
}

}  // namespace qel::app
