#pragma once
// The plot chooser "Selection To Plot": the list of every result quantity
// of the current model, eight remembered plots as radio buttons, the log
// scale boxes, the special-features directive, "Go Plot" and "Cancel", the
// buttons that clear and restore the remembered plots. Its controls sit
// where the design places them, in twips; its handlers keep the names of
// the controls' events. The remembered plots are a PlotMemory, which the
// radio buttons show; it and what else outlives one load of the dialog (the
// first confirmation, the directive) are kept by its owner. The names of
// the quantities are the last run's.
#include <QDialog>
#include <array>
#include <functional>

#include "numerics/library_state.h"
#include "numerics/settings_store.h"
#include "numerics/user_port.h"
#include "numerics/vb_array.h"
#include "ui/plot_memory.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qel::ui {

// The design-time title and the first-start plot.
inline constexpr const char* kChooserTitle = "Selection To Plot";
inline constexpr const char* kLastSelectedDefault = "13";
inline constexpr const char* kMaterialLossText = "Loss of initialization in ListMATERIALused()";
inline constexpr const char* kNoRedepositionData = "NO DATA: redeposition process not performed ";
inline constexpr const char* kNoCleaningData = "NO DATA: cleaning process not performed ";
inline constexpr const char* kNoAutorotation =
    "autorotation NOT performed. To compute autorotation please use UpdateExcel and select plot 19 or plot>=";
inline constexpr int kDirectiveLength = 64;

// What the chooser reads of the program and writes into it: what the last
// run left, the person's display choice (the plot shown, the recto/verso
// mode, the data mode, the log scale), the status bar and the data-mode
// button's tip. A hook left empty reads 0 or does nothing.
struct PlotChooserHost {
  // The model's materials: element 0 their count as text, then the names.
  std::function<VbArray<Text, 1>()> ListMATERIALused;
  // The names of the quantities 0 to 120 as the run names them for these
  // materials (none listed while it is empty).
  std::function<const VbArray<Text, 1>&()> ResultColumnNames;
  std::function<double()> IndexPlotComputed;
  std::function<double()> UpdateRequested;
  std::function<double()> AutoRotMarked;
  std::function<void(double)> SetIndexPlotShown;
  std::function<void(double)> SetRectoVersoMode;
  std::function<void(double)> SetDataMode;
  std::function<void(double)> SetLogScale;
  // The status bar's first panel and its hint (tip) take this text.
  std::function<void(const QString&)> ShowStatus;
  // The tip of the data-mode button ("Auto Rotation").
  std::function<void(const QString&)> SetDataModeTip;
};

// The chooser's state that lives as long as the program, across loads.
struct PlotChooserKept {
  // Set at the end of every "Go Plot": the first confirmation after start
  // checks no data.
  bool ChooserConfirmed = false;
  // The typed directive, padded to 64 characters; empty until typed.
  Text PlotsUsedDirective;
  // The lost material count is told once, until a count arrives.
  bool materialLossLogged = false;
};

class PlotChooserDialog : public QDialog, public PlotMemoryView {
 public:
  // Creating the dialog is its initialisation and load: filled, the log
  // boxes restored, filled again.
  PlotChooserDialog(SettingsStore& settings, Env env, PlotChooserHost& host, PlotChooserKept& kept,
                    PlotMemory& memory, QWidget* parent = nullptr);
  ~PlotChooserDialog() override;

  // The plot chosen: set by the memories, the list and "Go Plot", 0 after
  // "Cancel".
  double IndexPlot = 0;
  // 0 linear, 1 logarithmic with margins, 2 without them.
  double LogScale = 0;

  // Event handlers.
  void Form_Activate();
  void Combo2_Change();
  void Combo2_GotFocus();
  void Option1_Click(int index);
  void Command10_Click();
  void Command2_Click();
  void Check1_Click();
  void Check2_Click();
  void Frame2_MouseDown();
  void Text1_Change();
  void Command1_Click();
  void Command1_MouseDown(int button);
  void Command3_Click();

  // The list filled from the names, the memories refreshed, the last
  // confirmed plot selected.
  void Refresh();
  // Selects the first item whose plot number is number (a program write);
  // its index, or -1 with the last item selected.
  int FindInList(double number);

  // The controls.
  QFrame* Frame2() const { return frame2_; }
  QRadioButton* Option2() const { return option2_; }
  QComboBox* Combo2() const { return combo2_; }
  QRadioButton* Option1(int i) const { return option1_[static_cast<std::size_t>(i)]; }
  QCheckBox* Check1() const { return check1_; }
  QCheckBox* Check2() const { return check2_; }
  QPushButton* Command10() const { return command10_; }
  QLineEdit* Text1() const { return text1_; }
  QPushButton* Command3() const { return command3_; }
  QPushButton* Command1() const { return command1_; }
  QPushButton* Command2() const { return command2_; }

  // PlotMemoryView, on the memory buttons.
  void showSlot(int i, const PlotMemorySlot& slot) override;
  void select(int i) override;

  // Esc and the window's close box act as "Cancel".
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Form_Initialize();
  void Form_Load();
  // The list's item of a plot, found as FindInList finds it.
  ListItemOf listItems();
  Text Setting(const Text& key, const Text& defaultValue = Text()) const;
  void Save(const Text& key, const Text& value);

  SettingsStore& settings_;
  Env env_;
  PlotChooserHost& host_;
  PlotChooserKept& kept_;
  PlotMemory& memory_;
  QFrame* frame2_ = nullptr;
  QRadioButton* option2_ = nullptr;
  QComboBox* combo2_ = nullptr;
  std::array<QRadioButton*, kPlotMemories> option1_{};
  QButtonGroup* radios_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check2_ = nullptr;
  QPushButton* command10_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QPushButton* command3_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
};

}  // namespace qel::ui
