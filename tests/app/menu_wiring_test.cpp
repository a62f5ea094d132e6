// The menu table's rows joined to the bar as built, on Qt's offscreen
// platform: an item runs its row's command, only the items with a row can
// be chosen, and a row that names no item or an item twice stops the
// wiring.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/menu_wiring.h"
#include "ui/main_menus.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::test::EnsureApplication;

// The names of the bar's enabled items, sub-menus included.
std::vector<std::string> EnabledItems(const QList<QAction*>& actions) {
  std::vector<std::string> names;
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    if (a->menu() != nullptr) {
      const std::vector<std::string> inner = EnabledItems(a->menu()->actions());
      names.insert(names.end(), inner.begin(), inner.end());
    } else if (a->isEnabled()) {
      names.push_back(a->objectName().toStdString());
    }
  }
  return names;
}

TEST(MenuWiring, TheBarCommandsRunTheirRowsAndOnlyItemsWithARowCanBeChosen) {
  EnsureApplication();
  QMenuBar bar;
  const ui::MainMenus m = ui::BuildMainMenus(bar);
  int updates = 0;
  int tops = 0;
  // A bar command and an item of a sub-menu, listed in another order than
  // the bar's.
  const MenuRow rows[] = {{"mnuVVTop", [&] { ++tops; }}, {"mnuUpdateExcel", [&] { ++updates; }}};
  WireMenuBar(bar, bar, rows);
  m.mnuUpdateExcel->trigger();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(tops, 0);
  EXPECT_EQ(EnabledItems(bar.actions()), (std::vector<std::string>{"mnuVVTop", "mnuUpdateExcel"}));
  // The menus themselves stay as built.
  EXPECT_TRUE(m.mnuView->menuAction()->isEnabled());
  EXPECT_TRUE(m.mnuVView->menuAction()->isEnabled());
}

TEST(MenuWiring, ARowForNoItemOrTwoRowsForOneItemAreNamed) {
  EnsureApplication();
  const struct {
    std::vector<MenuRow> rows;
    std::string fault;
  } cases[] = {
      {{{"mnuFOpen", [] {}}, {"mnuFPrnt", [] {}}}, "command for no menu item: mnuFPrnt"},
      {{{"mnuFOpen", [] {}}, {"mnuFOpen", [] {}}}, "menu item with two commands: mnuFOpen"},
  };
  for (const auto& c : cases) {
    QMenuBar bar;
    ui::BuildMainMenus(bar);
    try {
      WireMenuBar(bar, bar, c.rows);
      ADD_FAILURE() << "no fault for " << c.fault;
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), c.fault);
    }
  }
}

}  // namespace
}  // namespace qel::app
