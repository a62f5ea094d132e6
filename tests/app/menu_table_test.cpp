// The program's menu table on the bar as built, on Qt's offscreen platform:
// every command, given under its item's name, is run by that item and by
// no other, so a row joined to another row's command fails here.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <string>
#include <vector>

#include "app/menu_table.h"
#include "ui/main_menus.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;

// The bar's enabled items, sub-menus included, in the bar's order.
std::vector<QAction*> EnabledItems(const QList<QAction*>& actions) {
  std::vector<QAction*> items;
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    if (a->menu() != nullptr) {
      const std::vector<QAction*> inner = EnabledItems(a->menu()->actions());
      items.insert(items.end(), inner.begin(), inner.end());
    } else if (a->isEnabled()) {
      items.push_back(a);
    }
  }
  return items;
}

TEST(MenuTable, EachItemRunsTheCommandGivenUnderItsOwnName) {
  EnsureApplication();
  using Command = std::function<void()> MenuBarCommands::*;
  const struct {
    Command command;
    const char* name;
  } commands[] = {
      {&MenuBarCommands::mnuFOpen, "mnuFOpen"},
      {&MenuBarCommands::mnuFSave, "mnuFSave"},
      {&MenuBarCommands::mnuFSaveAs, "mnuFSaveAs"},
      {&MenuBarCommands::mnuFMovieSaveAs, "mnuFMovieSaveAs"},
      {&MenuBarCommands::mnuFRunPowerPoint, "mnuFRunPowerPoint"},
      {&MenuBarCommands::mnuFOptions, "mnuFOptions"},
      {&MenuBarCommands::mnuFExit, "mnuFExit"},
      {&MenuBarCommands::mnuOinteractive, "mnuOinteractive"},
      {&MenuBarCommands::mnuVGrids, "mnuVGrids"},
      {&MenuBarCommands::mnuVReset, "mnuVReset"},
      {&MenuBarCommands::mnuHContents, "mnuHContents"},
      {&MenuBarCommands::mnuHAbout, "mnuHAbout"},
      {&MenuBarCommands::mnuOpenFolder, "mnuOpenFolder"},
      {&MenuBarCommands::mnuUpdateExcel, "mnuUpdateExcel"},
  };
  // Each command records the name it was given under.
  std::vector<std::string> ran;
  MenuBarCommands c;
  for (const auto& x : commands) c.*x.command = [&ran, name = x.name] { ran.emplace_back(name); };
  QMenuBar bar;
  ui::BuildMainMenus(bar);
  WireMenuBar(bar, bar, MenuTable(c));

  const std::vector<QAction*> items = EnabledItems(bar.actions());
  ASSERT_EQ(items.size(), std::size(commands));
  for (QAction* item : items) {
    const std::string name = item->objectName().toStdString();
    ran.clear();
    item->trigger();
    EXPECT_EQ(ran, std::vector<std::string>{name}) << "the item " << name;
  }
}

}  // namespace
}  // namespace qel::app
