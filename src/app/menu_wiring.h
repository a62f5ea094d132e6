#pragma once
// The menu bar's items joined to their commands by a table of rows, one row
// per command. Whether an item can be chosen follows from the table: an
// item with a row runs its command and is enabled, an item without one is
// shown disabled. A command therefore cannot be forgotten in one place and
// enabled in another.
#include <functional>
#include <span>

class QMenuBar;
class QObject;

namespace qel::app {

struct MenuRow {
  const char* item;  // the item's object name
  std::function<void()> command;
};

// Connects every item of the bar, sub-menus included, to its row's command
// (for as long as context lives) and enables exactly the items that have a
// row. A row naming no item of the bar, or an item named by two rows, is a
// fault of the table: std::logic_error names it.
void WireMenuBar(QMenuBar& bar, QObject& context, std::span<const MenuRow> rows);

}  // namespace qel::app
