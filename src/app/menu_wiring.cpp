#include "app/menu_wiring.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <stdexcept>
#include <string>

namespace qel::app {

namespace {

// The items a person can choose: the bar's own and its menus', separators
// and the sub-menus' entries left out.
void ForEachItem(const QList<QAction*>& actions, const std::function<void(QAction&)>& visit) {
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    if (a->menu() != nullptr)
      ForEachItem(a->menu()->actions(), visit);
    else
      visit(*a);
  }
}

}  // namespace

void WireMenuBar(QMenuBar& bar, QObject& context, std::span<const MenuRow> rows) {
  std::map<std::string, const MenuRow*> byItem;
  for (const MenuRow& row : rows)
    if (!byItem.emplace(row.item, &row).second)
      throw std::logic_error(std::string("menu item with two commands: ") + row.item);
  ForEachItem(bar.actions(), [&](QAction& a) {
    const auto row = byItem.find(a.objectName().toStdString());
    a.setEnabled(row != byItem.end());
    if (row == byItem.end()) return;
    QObject::connect(&a, &QAction::triggered, &context, row->second->command);
    byItem.erase(row);
  });
  if (!byItem.empty()) throw std::logic_error("command for no menu item: " + byItem.begin()->first);
}

}  // namespace qel::app
