#pragma once
// The options panel of the main window with its handlers wired: what the
// window's load, the Enter key and the menus reach of it.
#include <memory>

#include "app/options_panel_rules.h"
#include "ui/options_panel.h"

namespace qel::app {

class OptionsPanelController {
 public:
  // The panel becomes a child of the window (hidden); the options are
  // those of `use`.
  OptionsPanelController(ui::OptionsPanel* panel, SettingsStore& settings, Text decimal, UseSettingsState& use,
                         OptionsHooks hooks);

  ui::OptionsPanel& panel() { return *panel_; }
  OptionsContext& context() { return cx_; }
  const OptionsState& state() const { return st_; }

  // The window's load: the design-time state read and kept as the factory
  // copy; later the stored options and settings, and the question about
  // the interactive mode.
  void AtLoad() { OptionsAtLoad(cx_); }
  void StoredAtLoad(UserPort& port) { StoredOptionsAtLoad(cx_, port); }

  // The menu command that shows the panel in front.
  void Show();
  bool Visible() const { return panel_->FrameVisible(); }
  // "Close": the panel read, then hidden (also the Enter key while it shows).
  void Close() { Command2_Click(cx_); }

  // The keyword the workbook link looks for.
  Text KeywordText() const { return panel_->TextBox(ui::OptionText::Text9); }

 private:
  ui::OptionsPanel* panel_;
  OptionsState st_;
  OptionsContext cx_;
};

}  // namespace qel::app
