/*
 * Builds the plot chooser dialog from design places in twips and runs its handlers. The editable
 * list holds each plot that has a result name, then the material plots, and the memory radio
 * buttons show remembered plots through PlotMemory, which calls back showSlot and select. The
 * constructor resets the memories, then Form_Initialize and Form_Load fill the list and restore
 * the log option, and Form_Activate refills it before every show. Go Plot settles IndexPlot from
 * the checked option, reports the choice to the host, saves it and accepts. Cancel, Escape or
 * closing set IndexPlot to 0.
 */
#include "ui/plot_chooser_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/cell_fields.h"
#include "engine/core/plot_kind.h"
#include "numerics/general_format.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"
#include "view/qt_edge/input_codes.h"
#include "view/qt_edge/twips.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::FromQt;
using qt_edge::PixelsOf;
using qt_edge::ToQt;

namespace {

// The design's places are in twips.
QRect Twips(double left, double top, double width, double height) {
  return QRect(PixelsOf(left), PixelsOf(top), PixelsOf(width), PixelsOf(height));
}

// The redeposition, cleaning and net redeposition of at most five materials.
constexpr int kListedMaterials = cellfield::Cleaning - cellfield::Redeposition;

const char* const kDirectiveTip =
    "Special Features: Levels lines: L  primitive_n\xC2\xB0     Compatibility previous releases =15 or <37: C   "
    "rel_n\xC2\xB0    Geometry :G     Formulations : F  special_n\xC2\xB0     or ignore with space";

// A plot number as the settings keep it ("13", "2.5").
Text PlotNumberText(double v) { return GeneralNumberText(v); }

}  // namespace

PlotChooserDialog::PlotChooserDialog(SettingsStore& settings, Env env, PlotChooserHost& host, PlotChooserKept& kept,
                                     PlotMemory& memory, QWidget* parent)
    : QDialog(parent), settings_(settings), env_(env), host_(host), kept_(kept), memory_(memory) {
  setObjectName("frmToPlot");
  setWindowTitle(kChooserTitle);
  setModal(true);
  setFixedSize(PixelsOf(3360), PixelsOf(4230));
  // The design's places were drawn for a small, narrow font.
  QFont small = font();
  small.setPointSizeF(8);
  small.setStretch(QFont::Condensed);
  setFont(small);

  frame2_ = new QFrame(this);
  frame2_->setObjectName("Frame2");
  frame2_->setFrameShape(QFrame::Box);
  frame2_->setFrameShadow(QFrame::Sunken);
  frame2_->setGeometry(Twips(0, 0, 3375, 4215));
  frame2_->installEventFilter(this);

  radios_ = new QButtonGroup(this);
  radios_->setExclusive(true);
  option2_ = new QRadioButton(frame2_);
  option2_->setObjectName("Option2");
  option2_->setGeometry(Twips(240, 240, 2655, 255));
  option2_->setChecked(true);
  radios_->addButton(option2_);

  combo2_ = new QComboBox(frame2_);
  combo2_->setObjectName("Combo2");
  combo2_->setEditable(true);
  // Typed text never adds an item, so the list keeps only what Refresh puts in it.
  combo2_->setInsertPolicy(QComboBox::NoInsert);
  combo2_->setGeometry(Twips(480, 240, 2295, 315));
  combo2_->setEditText("To plot");
  // The drop-down shows the whole names, wider than the box.
  combo2_->view()->setMinimumWidth(PixelsOf(4800));
  // The filters go on both the box and its line edit, because focus and presses can land on
  // either.
  combo2_->installEventFilter(this);
  combo2_->lineEdit()->installEventFilter(this);
  // Only the person's edits of the text count as a change; the program's
  // selections and a pick from the drop-down only change the text.
  connect(combo2_->lineEdit(), &QLineEdit::textEdited, this, [this] { Combo2_Change(); });

  // Each memory button sits 240 twips below the previous one. They share the exclusive group with
  // Option2, so checking one unchecks the list option.
  for (int i = 0; i < kPlotMemories; ++i) {
    auto* b = new QRadioButton(frame2_);
    b->setObjectName(QString("Option1_%1").arg(i));
    b->setGeometry(Twips(240, 720 + 240 * i, 3000, 255));
    radios_->addButton(b);
    connect(b, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    option1_[static_cast<std::size_t>(i)] = b;
  }

  check1_ = new QCheckBox("Logarithm decimal scale", frame2_);
  check1_->setObjectName("Check1");
  check1_->setToolTip(
      "Select Log10 scales (with margins for zero or negative values  or  without if True is checked)");
  check1_->setGeometry(Twips(240, 2640, 2295, 255));
  check2_ = new QCheckBox("True", frame2_);
  check2_->setObjectName("Check2");
  check2_->setToolTip("Avoid any margins for plotting zero or negative values");
  check2_->setGeometry(Twips(2280, 2640, 735, 255));
  // A program write into a box runs its handler as a click does.
  connect(check1_, &QCheckBox::toggled, this, [this] { Check1_Click(); });
  connect(check2_, &QCheckBox::toggled, this, [this] { Check2_Click(); });

  command10_ = new QPushButton("Go Plot", frame2_);
  command10_->setObjectName("Command10");
  command10_->setToolTip("Go further in the process with the selected plot");
  command10_->setGeometry(Twips(120, 3000, 1575, 375));
  // Enter presses Go Plot. The other buttons are not auto-default, so they never take Enter away
  // from it.
  command10_->setDefault(true);
  connect(command10_, &QPushButton::clicked, this, [this] { Command10_Click(); });

  command3_ = new QPushButton("Default options", frame2_);
  command3_->setObjectName("Command3");
  command3_->setToolTip("Write all default options");
  command3_->setGeometry(Twips(120, 3480, 1215, 255));
  command3_->setAutoDefault(false);
  connect(command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });

  command1_ = new QPushButton("Clear options", frame2_);
  command1_->setObjectName("Command1");
  command1_->setToolTip("delete all memorized plots, with Right click delete also the saved default options");
  command1_->setGeometry(Twips(120, 3840, 1215, 255));
  command1_->setAutoDefault(false);
  command1_->installEventFilter(this);
  connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });

  command2_ = new QPushButton("Cancel", frame2_);
  command2_->setObjectName("Command2");
  command2_->setToolTip("Do nothing");
  command2_->setGeometry(Twips(2160, 3840, 735, 255));
  command2_->setAutoDefault(false);
  connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });

  // The directive box lies over the frame, right of "Go Plot", hidden.
  text1_ = new QLineEdit("L", this);
  text1_->setObjectName("Text1");
  text1_->setToolTip(QString::fromUtf8(kDirectiveTip));
  text1_->setGeometry(Twips(2280, 3000, 975, 285));
  text1_->hide();
  text1_->raise();
  // textChanged also fires on program writes, so setText runs Text1_Change as typing does.
  connect(text1_, &QLineEdit::textChanged, this, [this] { Text1_Change(); });

  // "Go Plot" first, then the list.
  setTabOrder(command10_, combo2_);
  command10_->setFocus();

  // A new load finds the memories as the settings hold them.
  memory_.Reset();
  // From here PlotMemory can call showSlot and select on this dialog.
  memory_.setView(this);
  Form_Initialize();
  Form_Load();
}

PlotChooserDialog::~PlotChooserDialog() {
  // Unregistering the view stops memory_, which outlives the dialog, from calling into a destroyed
  // widget.
  memory_.setView(nullptr);
  frame2_->removeEventFilter(this);
  combo2_->removeEventFilter(this);
  combo2_->lineEdit()->removeEventFilter(this);
  command1_->removeEventFilter(this);
}

Text PlotChooserDialog::Setting(const Text& key, const Text& defaultValue) const {
  return settings_.GetSetting(kChooserSection, key, defaultValue);
}

void PlotChooserDialog::Save(const Text& key, const Text& value) { settings_.SaveSetting(kChooserSection, key, value); }

void PlotChooserDialog::Form_Initialize() { Refresh(); }

void PlotChooserDialog::Form_Load() {
  for (int i = 0; i < kPlotMemories; ++i) memory_.ShowByCaption(i);
  // The program writes only 0, 1 or 2; anything else reads as the linear
  // scale, which the clear boxes show.
  const double stored = PlotNumberOf(Setting("PlotsUsedLog10", "0"));
  // A stored "3" reads as 0.
  LogScale = stored == 1 || stored == 2 ? stored : 0;
  if (host_.SetLogScale) host_.SetLogScale(LogScale);
  // Checking the boxes runs Check1_Click, which changes LogScale. With a stored 2, checking Log
  // first sets it to 1 and saves "1", then checking True sets it to 2 again. The copy keeps the
  // test on the second box tied to the stored value.
  const double restored = LogScale;
  if (restored >= 1) check1_->setChecked(true);
  if (restored == 2) check2_->setChecked(true);
  Refresh();
}

void PlotChooserDialog::Form_Activate() { Refresh(); }

void PlotChooserDialog::Refresh() {
  // Without the host's callback, a single empty entry takes the path of a missing material count.
  VbArray<Text, 1> materials = host_.ListMATERIALused ? host_.ListMATERIALused() : VbArray<Text, 1>(Bounds{0, 0});
  if (materials(0).empty()) {
    // Before the first run no material count exists yet: said once, in the
    // log, however often the chooser is filled.
    if (!kept_.materialLossLogged) PetiteErreur(env_.port, Text("_") + kMaterialLossText);
    kept_.materialLossLogged = true;
  } else {
    // Clearing the mark once a count exists lets a later missing count be logged again.
    kept_.materialLossLogged = false;
  }
  // Static, so the reference below stays valid. It holds 121 empty names, which leave out every
  // named plot.
  static const VbArray<Text, 1> kNoNames(Bounds{0, 120});
  const VbArray<Text, 1>& names = host_.ResultColumnNames ? host_.ResultColumnNames() : kNoNames;

  const QSignalBlocker quiet(combo2_);
  combo2_->clear();
  // Each item reads "number name". Names from a material count lose their "Tbl".
  auto add = [this, &names](int n, bool dropTbl) {
    const Text name = dropTbl ? Replace(names(n), "Tbl", "") : names(n);
    combo2_->addItem(QString::number(n) + " " + ToQt(name));
  };
  for (int n = 1; n < plotkind::kFirstMaterialPlot; ++n)
    if (!names(n).empty()) add(n, false);
  const double m = PlotNumberOf(materials(0));
  // A count of 0 lists the three plots of all kListedMaterials materials with their names as kept.
  // A count m lists the first min(m, kListedMaterials), so m = 2 gives six items.
  if (m == 0) {
    for (int j = 1; j <= kListedMaterials; ++j) {
      add(plotkind::RedepositionPlot(j), false);
      add(plotkind::CleaningPlot(j), false);
      add(plotkind::NetRedepositionPlot(j), false);
    }
  } else {
    // The names table holds five materials: a longer list shows its first
    // five.
    for (int j = 1; j <= kListedMaterials && j <= m; ++j) {
      add(plotkind::RedepositionPlot(j), true);
      add(plotkind::CleaningPlot(j), true);
      add(plotkind::NetRedepositionPlot(j), true);
    }
  }
  // Matching the memories moves the current item through FindInList, so the first item is made
  // current again below.
  memory_.RefreshMemories(listItems());
  {
    const QSignalBlocker quiet(combo2_);
    if (combo2_->count() > 0) combo2_->setCurrentIndex(0);
  }
  const double last = PlotNumberOf(Setting("PlotsUsedLastSelected", kLastSelectedDefault));
  // FindInList leaves a found plot as the current item, with the list option checked.
  if (FindInList(last) >= 0) option2_->setChecked(true);
}

// Each item is made current in turn, so a match stays selected. Items are compared by the number
// read from their whole text, and -1 is returned when none matches.
int PlotChooserDialog::FindInList(double number) {
  const QSignalBlocker quiet(combo2_);
  for (int i = 0; i < combo2_->count(); ++i) {
    combo2_->setCurrentIndex(i);
    if (PlotNumberOf(FromQt(combo2_->itemText(i))) == number) return i;
  }
  return -1;
}

ListItemOf PlotChooserDialog::listItems() {
  // The lookup uses this dialog, so it is valid only while the dialog exists.
  return [this](double plot) -> std::optional<Text> {
    const int found = FindInList(plot);
    if (found < 0) return std::nullopt;
    return FromQt(combo2_->itemText(found));
  };
}

void PlotChooserDialog::showSlot(int i, const PlotMemorySlot& slot) {
  QRadioButton* b = Option1(i);
  b->setText(ToQt(slot.caption));
  b->setVisible(slot.shown);
  b->setEnabled(slot.enabled);
  b->setToolTip(ToQt(slot.tip));
  // Only the width follows the slot, converted from twips; the height stays.
  b->resize(PixelsOf(slot.widthTwips), b->height());
}

void PlotChooserDialog::select(int i) {
  // Option1_Click is connected to clicked, so this program check does not change IndexPlot.
  const QSignalBlocker quiet(Option1(i));
  Option1(i)->setChecked(true);
}

void PlotChooserDialog::Combo2_Change() {
  option2_->setChecked(true);
  const Text S = FromQt(combo2_->currentText());
  IndexPlot = PlotNumberOf(S);
  memory_.Memorise(S);
}

void PlotChooserDialog::Combo2_GotFocus() { option2_->setChecked(true); }

void PlotChooserDialog::Option1_Click(int index) { IndexPlot = PlotNumberOf(memory_.caption(index)); }

void PlotChooserDialog::Command10_Click() {
  // At Go Plot the checked memory or the list decides IndexPlot, even without a click. The
  // exclusive group lets only one of them be checked.
  for (int k = 0; k < kPlotMemories; ++k)
    if (Option1(k)->isChecked()) Option1_Click(k);
  if (option2_->isChecked()) Combo2_Change();
  if (host_.SetDataMode) host_.SetDataMode(0);
  if (host_.SetDataModeTip) host_.SetDataModeTip("Mean data only");
  // Only a plot that names one is reported to the host.
  if (plotkind::NamesAPlot(IndexPlot)) {
    const double shownPlot = IndexPlot;
    if (host_.SetIndexPlotShown) host_.SetIndexPlotShown(shownPlot);
    auto show = [this](double mode, const QString& text) {
      if (host_.SetRectoVersoMode) host_.SetRectoVersoMode(mode);
      if (host_.ShowStatus) host_.ShowStatus(text);
    };
    const bool recto = plotkind::IsRedepositionPlot(shownPlot);
    // A redeposition plot sets mode 2 and shows "RECTO". Any other plot sets mode 1 with an empty
    // status.
    show(recto ? 2 : 1, recto ? "RECTO" : "");
    const double updateRequested = host_.UpdateRequested ? host_.UpdateRequested() : 0;
    // The missing-data notes are given only after a first confirmed choice, and only when no
    // update is requested (UpdateRequested is not 1).
    if (kept_.ChooserConfirmed && updateRequested != 1) {
      const double computed = host_.IndexPlotComputed ? host_.IndexPlotComputed() : 0;
      const double autoRot = host_.AutoRotMarked ? host_.AutoRotMarked() : 0;
      if (plotkind::LacksRedepositionData(shownPlot, computed)) show(1, kNoRedepositionData);
      if (plotkind::LacksCleaningData(shownPlot, computed)) show(1, kNoCleaningData);
      if (autoRot != 0 && plotkind::LacksRotationSteps(shownPlot, computed))
        show(1, QString(kNoAutorotation) + "90");
    }
  }
  // The choice counts as confirmed even for a number that names no plot.
  kept_.ChooserConfirmed = true;
  // Saved in the general number form, such as "13" or "2.5".
  Save("PlotsUsedLastSelected", PlotNumberText(IndexPlot));
  done(QDialog::Accepted);
}

void PlotChooserDialog::Command2_Click() {
  IndexPlot = 0;
  done(QDialog::Rejected);
}

// Escape and closing the window take the same path as Cancel.
void PlotChooserDialog::reject() { Command2_Click(); }

void PlotChooserDialog::Check1_Click() {
  // Log unchecked gives 0, Log alone 1, and Log with True 2.
  LogScale = !check1_->isChecked() ? 0 : check2_->isChecked() ? 2 : 1;
  Save("PlotsUsedLog10", PlotNumberText(LogScale));
  if (host_.SetLogScale) host_.SetLogScale(LogScale);
}

void PlotChooserDialog::Check2_Click() {
  // Checking Log emits toggled and runs Check1_Click already, so the value is computed and saved
  // twice with the same result.
  if (check2_->isChecked()) check1_->setChecked(true);
  Check1_Click();
}

// Each press on the frame shows or hides the directive box.
void PlotChooserDialog::Frame2_MouseDown() { text1_->setVisible(text1_->isHidden()); }

void PlotChooserDialog::Text1_Change() {
  const Text typed = FromQt(text1_->text());
  // The settings keep the text as typed. The kept copy is cut or space-padded to kDirectiveLength,
  // so "L" becomes "L" followed by kDirectiveLength − 1 spaces.
  Save("PlotsUsedDirective", typed);
  Text fixed = typed.substr(0, std::min<std::size_t>(typed.size(), kDirectiveLength));
  fixed.resize(kDirectiveLength, ' ');
  kept_.PlotsUsedDirective = fixed;
}

void PlotChooserDialog::Command1_Click() { memory_.Command1_Click(); }

void PlotChooserDialog::Command1_MouseDown(int button) { memory_.Command1_MouseDown(button); }

void PlotChooserDialog::Command3_Click() { memory_.Command3_Click(listItems()); }

// A press with any button reaches the frame and Clear options handlers, the latter before its
// click. Focus on the list or its edit field checks the list option. Every event still goes on to
// the base filter.
bool PlotChooserDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    const auto* m = static_cast<QMouseEvent*>(e);
    const int button = qt_edge::ButtonsOf(m->button());
    if (watched == frame2_) Frame2_MouseDown();
    if (watched == command1_) Command1_MouseDown(button);
  }
  if (e->type() == QEvent::FocusIn && (watched == combo2_ || watched == combo2_->lineEdit())) Combo2_GotFocus();
  return QDialog::eventFilter(watched, e);
}

}  // namespace qel::ui
