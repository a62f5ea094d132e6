#pragma once
// The toolbar along the top of the main window: the 3D view's commands
// (pointer modes, zoom steps, background, animation stop, replay freeze,
// camera views, image and movie saving), each button named by its key.
// Its layout (the window edge it stands on and the order of its buttons,
// which the person changes by dragging it and through its context menu)
// is kept in the settings under the key "5", the subkey "ToolBars" and the
// value name "User" followed by the application's title.
#include <QToolBar>
#include <functional>

#include "numerics/settings_store.h"

class QMainWindow;

namespace qel::ui {

// Where the layout is kept: the settings section and the value name.
inline constexpr const char* kToolbarLayoutKey = "5";
inline constexpr const char* kToolbarLayoutSubkey = "ToolBars";
Text ToolbarLayoutSection();
Text ToolbarLayoutValueName(const Text& appTitle);

class Toolbar : public QToolBar {
 public:
  explicit Toolbar(QWidget* parent = nullptr);

  // A button's key is its action's object name.
  QAction* button(const QString& key) const;
  // The keys in their order on the bar.
  QStringList keys() const;

  // A click on a button, with its key; a change of the layout by the
  // person; a double click on the bar.
  std::function<void(const QString& key)> onButtonClick;
  std::function<void()> onChange;
  std::function<void()> onDblClick;

  // The layout as text ("area=<edge>;order=<key>,<key>,...") and back; a
  // text that cannot be read leaves the bar as it is, unknown keys are
  // skipped and missing ones keep their design order after the others.
  Text layoutText() const;
  bool applyLayout(const Text& layout);

  // Saves the layout under the application's title; restores it (the
  // restored layout counts as saved: no change is reported for it).
  void SaveLayout(SettingsStore& settings, const Text& appTitle);
  void RestoreLayout(SettingsStore& settings, const Text& appTitle);

  // Moves a button one place toward the start (-1) or the end (+1).
  void moveButton(const QString& key, int step);

 protected:
  bool event(QEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void showCustomMenu(const QPoint& at);
  void checkLayoutChange();
  QMainWindow* mainWindow() const;

  Text lastLayout_;
  bool checkPending_ = false;
};

}  // namespace qel::ui
