#include "app/options_panel_controller.h"

namespace qel::app {

OptionsPanelController::OptionsPanelController(ui::OptionsPanel* panel, SettingsStore& settings, Text decimal,
                                               UseSettingsState& use, OptionsHooks hooks)
    : panel_(panel), cx_{*panel, settings, std::move(decimal), use, st_, std::move(hooks)} {
  ui::OptionsPanel& p = *panel_;
  p.onCheck1Click = [this](int index) { Check1_Click(cx_, index); };
  p.onCheck2Click = [this] { Check2_Click(cx_); };
  p.onCheck3Click = [this] { Check3_Click(cx_); };
  p.onCheck4Click = [this] { Check4_Click(cx_); };
  p.onCheck6Click = [this] { Check6_Click(cx_); };
  p.onCheck7Click = [this] { Check7_Click(cx_); };
  p.onCommand1Click = [this] { Command1_Click(cx_); };
  p.onCommand2Click = [this] { Command2_Click(cx_); };
  p.onCommand3Click = [this] { Command3_Click(cx_); };
  p.onText6Change = [this] { Text6_Change(cx_); };
  p.onText7Change = [this] { Text7_Change(cx_); };
  p.onText8Change = [this] { Text8_Change(cx_); };
  p.onText9Change = [this] { Text9_Change(cx_); };
  p.onHScroll3Change = [this] { HScroll3_Change(cx_); };
  p.onOptionsClick = [this] { Options_Click(cx_); };
  p.onDragOver = [this](double x, double y) { Options_DragOver(cx_, x, y); };
}

void OptionsPanelController::Show() { panel_->showInFront(); }

}  // namespace qel::app
