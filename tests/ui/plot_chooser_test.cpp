// The plot chooser on Qt's offscreen platform with settings in memory: its
// controls, the list of quantities by the model's materials, the remembered
// plots as its buttons show them (a typed choice, the refresh against the
// list, the clear and default buttons; their rules are plot_memory_test's),
// "Go Plot" with its checks of the last run's data, the log boxes, the
// directive, and the modal show.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>
#include <iterator>

#include "engine/core/cell_fields.h"
#include "engine/driver/result_column_names.h"
#include "numerics/general_format.h"

#include "support/scripted_port.h"
#include "ui/modal_driver.h"
#include "ui/material_list.h"
#include "ui/plot_chooser.h"
#include "ui/qt_app.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::FromQt;
namespace {

using test::EnsureApplication;
using test::Materials;
using test::WhenModalShows;

// A chooser over settings in memory, with the program's fields it reads and
// writes held here.
struct Chooser {
  Chooser() {
    EnsureApplication();
    PlotChooserHost& h = chooser.host;
    h.ListMATERIALused = [this] { return materials; };
    // The run names the quantities for the materials it lists.
    h.ResultColumnNames = [this]() -> const VbArray<Text, 1>& {
      SetResultColumnNames(materials, names);
      return names;
    };
    h.IndexPlotComputed = [this] { return computed; };
    h.UpdateRequested = [this] { return updateRequested; };
    h.AutoRotMarked = [this] { return autoRot; };
    h.SetIndexPlotShown = [this](double v) { shownPlot = v; };
    h.SetRectoVersoMode = [this](double v) { recto = v; };
    h.SetDataMode = [this](double v) { dataMode = v; };
    h.SetLogScale = [this](double v) { logScale = v; };
    h.ShowStatus = [this](const QString& t) { status << t; };
    h.SetDataModeTip = [this](const QString& t) { dataTip = t; };
  }

  PlotChooserDialog& d() { return chooser.dialog(); }
  QStringList items() {
    QStringList l;
    for (int i = 0; i < d().Combo2()->count(); ++i) l << d().Combo2()->itemText(i);
    return l;
  }
  // The memory buttons' captions and whether they are shown.
  std::vector<Text> captions() {
    std::vector<Text> c;
    for (int i = 0; i < kPlotMemories; ++i) c.push_back(FromQt(d().Option1(i)->text()));
    return c;
  }
  std::vector<bool> shownSlots() {
    std::vector<bool> s;
    for (int i = 0; i < kPlotMemories; ++i) s.push_back(!d().Option1(i)->isHidden());
    return s;
  }
  std::vector<Text> stored(const Text& prefix) {
    std::vector<Text> s;
    for (int i = 0; i < kPlotMemories; ++i) s.push_back(settings.GetSetting("UseQel", prefix + std::to_string(i), "?"));
    return s;
  }
  // The person replaces the list's text by this one, then presses "Go Plot".
  void choose(const QString& text) {
    d().Combo2()->setEditText(text);
    d().Combo2_Change();
  }
  double goPlot(const QString& text) {
    d().Combo2()->setEditText(text);
    d().Command10()->click();
    return d().IndexPlot;
  }
  // One key typed into the list's text.
  void typeKey(Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(d().Combo2()->lineEdit(), &press);
  }
  void press(QWidget* w, Qt::MouseButton button) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  MemorySettingsStore settings;
  qel::test::ScriptedPort port;
  LibraryState library;
  VbArray<Text, 1> materials = Materials({"0"});
  VbArray<Text, 1> names{Bounds{0, 120}};
  double computed = 0, updateRequested = 0, autoRot = 0;
  double shownPlot = -1, recto = -1, dataMode = -1, logScale = -1;
  QStringList status;
  QString dataTip;
  PlotChooser chooser{settings, Env{port, library}, nullptr};
};

const std::vector<Text> kNoMemories(kPlotMemories);

TEST(PlotChooser, FirstStartShowsTheDesignWithTheDensityPreselected) {
  Chooser c;
  PlotChooserDialog& d = c.d();
  EXPECT_EQ(d.objectName(), "frmToPlot");
  EXPECT_EQ(d.windowTitle(), "Selection To Plot");
  EXPECT_EQ(d.Combo2()->currentText(), "13 Density (m-3)");
  EXPECT_TRUE(d.Option2()->isChecked());
  EXPECT_EQ(c.captions(), kNoMemories);
  EXPECT_EQ(c.shownSlots(), std::vector<bool>(kPlotMemories, false));
  EXPECT_EQ(c.logScale, 0);
  const struct {
    QAbstractButton* control;
    const char* text;
    const char* tip;
    QRect place;  // pixels: the design's twips / 15
  } controls[] = {
      {d.Check1(), "Logarithm decimal scale",
       "Select Log10 scales (with margins for zero or negative values  or  without if True is checked)",
       {16, 176, 153, 17}},
      {d.Check2(), "True", "Avoid any margins for plotting zero or negative values", {152, 176, 49, 17}},
      {d.Command10(), "Go Plot", "Go further in the process with the selected plot", {8, 200, 105, 25}},
      {d.Command3(), "Default options", "Write all default options", {8, 232, 81, 17}},
      {d.Command1(), "Clear options",
       "delete all memorized plots, with Right click delete also the saved default options", {8, 256, 81, 17}},
      {d.Command2(), "Cancel", "Do nothing", {144, 256, 49, 17}},
  };
  for (const auto& k : controls) {
    EXPECT_EQ(k.control->text(), k.text);
    EXPECT_EQ(k.control->toolTip(), k.tip) << k.text;
    EXPECT_EQ(k.control->geometry(), k.place) << k.text;
  }
  EXPECT_TRUE(d.Text1()->isHidden());
  EXPECT_EQ(d.Text1()->text(), "L");
  EXPECT_EQ(d.Text1()->toolTip().size(), 179);
  EXPECT_TRUE(d.Text1()->toolTip().startsWith("Special Features: Levels lines: L  primitive_n\u00B0 "));
  EXPECT_EQ(d.Option1(7)->geometry(), QRect(16, 160, 167, 17));
  EXPECT_TRUE(c.port.warnings.empty());
}

TEST(PlotChooser, ListsTheRedepositionItemsOfAtMostFiveMaterials) {
  const auto redeposition = [](const QStringList& items) {
    QStringList r;
    for (const QString& s : items)
      if (s.split(' ')[0].toInt() >= 90) r << s;
    return r;
  };
  const QStringList generic{"90 Redeposition (m/s)", "95 SputteringCleaning (m/s)", "100 NetRedeposition (m/s)"};
  const struct {
    VbArray<Text, 1> materials;
    QStringList first;  // the first three redeposition items
    int count;          // redeposition items
  } cases[] = {
      {Materials({"0"}), generic, 15},
      {Materials({"2", "Ag", "KaptonTbl"}), {"90 Redeposition Ag(m/s)", "95 SputtClean. Ag(m/s)", "100 NetRedep. Ag(m/s)"}, 6},
      {Materials({"7", "M1", "M2", "M3", "M4", "M5", "M6", "M7"}),
       {"90 Redeposition M1(m/s)", "95 SputtClean. M1(m/s)", "100 NetRedep. M1(m/s)"}, 15},
  };
  for (const auto& k : cases) {
    Chooser c;
    c.materials = k.materials;
    const QStringList items = c.items();
    const QStringList r = redeposition(items);
    ASSERT_EQ(r.size(), k.count) << k.materials(0);
    EXPECT_EQ(r.mid(0, 3), k.first);
    // Fixed quantities first, from "1 X (m)", then the groups by material.
    EXPECT_EQ(items.first(), "1 X (m)");
    EXPECT_EQ(items.size() - r.size(), static_cast<int>(std::size(kFieldNames)));
    EXPECT_EQ(r.last().split(' ')[0].toInt(), 99 + k.count / 3);
    EXPECT_TRUE(c.port.warnings.empty());
  }
  Chooser two;
  two.materials = Materials({"2", "Ag", "KaptonTbl"});
  EXPECT_EQ(redeposition(two.items()).mid(3),
            (QStringList{"91 Redeposition Kapton(m/s)", "96 SputtClean. Kapton(m/s)", "101 NetRedep. Kapton(m/s)"}));
}

TEST(PlotChooser, AMissingMaterialCountIsLoggedOnceAndTheGenericNamesListed) {
  Chooser c;
  c.materials = Materials({""});
  c.d();
  c.d().Form_Activate();
  c.d().Form_Activate();
  EXPECT_EQ(c.port.warnings, std::vector<Text>{"_Loss of initialization in ListMATERIALused()"});
  EXPECT_TRUE(c.port.prompts.empty());
  EXPECT_TRUE(c.items().contains("104 NetRedeposition (m/s)"));
  // Once the runs give a count, a later loss is told again.
  c.materials = Materials({"0"});
  c.d().Form_Activate();
  c.materials = Materials({""});
  c.d().Form_Activate();
  EXPECT_EQ(c.port.warnings.size(), 2u);
}

TEST(PlotChooser, MemorisesEachNewTextInTheFirstFreeSlot) {
  Chooser c;
  c.choose("13 Density (m-3)");
  EXPECT_EQ(c.captions()[0], "13 Density (m-3)");
  EXPECT_EQ(c.d().IndexPlot, 13);
  EXPECT_TRUE(c.shownSlots()[0]);
  EXPECT_EQ(c.settings.GetSetting("UseQel", "PlotsUsed0", "?"), "13 Density (m-3)");
  // Typing 2 and 2 again: plot 2, then 22, both remembered.
  c.d().Combo2()->setEditText("");
  c.typeKey(Qt::Key_2, "2");
  EXPECT_EQ(c.d().IndexPlot, 2);
  c.typeKey(Qt::Key_2, "2");
  EXPECT_EQ(c.d().IndexPlot, 22);
  EXPECT_EQ(c.captions()[1], "2");
  EXPECT_EQ(c.captions()[2], "22");
  EXPECT_EQ(c.shownSlots(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
  // A pick from the drop-down only changes the text.
  c.d().Combo2()->setCurrentIndex(c.d().Combo2()->findText("19 Sputtering (m/s)"));
  EXPECT_EQ(c.captions()[3], "");
}

TEST(PlotChooser, RefreshFollowsTheNamesAndEmptiesPlotsThatLeftTheList) {
  Chooser c;
  c.d();
  c.settings.SaveSetting("UseQel", "PlotsUsed0", "90 Redeposition (m/s)");
  c.settings.SaveSetting("UseQel", "PlotsUsed1", "150 Gone");
  c.settings.SaveSetting("UseQel", "PlotsUsed2", "22 Heatflux old name");
  c.settings.SaveSetting("UseQel", "PlotsUsedLastSelected", "19");
  c.materials = Materials({"1", "AgTbl"});
  c.d().Form_Activate();
  EXPECT_EQ(c.captions()[0], "90 Redeposition Ag(m/s)");
  EXPECT_EQ(c.captions()[1], "");
  EXPECT_EQ(c.captions()[2], "22 Heatflux (W/m2)");
  // The emptied memory stays shown until the next refresh.
  EXPECT_TRUE(c.shownSlots()[1]);
  EXPECT_EQ(c.d().Combo2()->currentText(), "19 Sputtering (m/s)");
  EXPECT_TRUE(c.d().Option2()->isChecked());
  c.d().Form_Activate();
  EXPECT_FALSE(c.shownSlots()[1]);
  // A last plot 0 (a "Go Plot" without a plot): the last item stays
  // selected and the radio selection as it was.
  c.settings.SaveSetting("UseQel", "PlotsUsedLastSelected", "0");
  c.chooser.memory().select(2);
  c.d().Form_Activate();
  EXPECT_EQ(c.d().Combo2()->currentText(), c.items().last());
  EXPECT_TRUE(c.d().Option1(2)->isChecked());
}

TEST(PlotChooser, DefaultOptionsShowTheFactoryPlots) {
  Chooser c;
  c.d().Command3()->click();
  const std::vector<Text> factory{"8 DistanceThrToElem (m)",   "9 IncidenceOnElem (deg)", "10 IndicatrixFromThr (deg)",
                                  "13 Density (m-3)",          "15 JcurrentDensity(R) ( A/m² )",
                                  "70 MxTmin (N.m)",          "19 Sputtering (m/s)",       "22 Heatflux (W/m2)"};
  std::vector<Text> expected;
  for (const Text& t : factory) expected.push_back(FromQt(QString::fromUtf8(t.c_str())));
  EXPECT_EQ(c.captions(), expected);
  EXPECT_EQ(c.shownSlots(), std::vector<bool>(kPlotMemories, true));
  // "Default options" leaves the list on the last plot it looked up.
  EXPECT_EQ(c.d().Combo2()->currentText(), "22 Heatflux (W/m2)");
}

TEST(PlotChooser, TheClearButtonHidesTheMemoriesAndLeavesTheSelection) {
  Chooser c;
  c.d().Command3()->click();
  const std::vector<Text> defaults = c.stored("PlotsUsedDefault");
  c.chooser.memory().select(1);
  // A left press then its click: the memories go, the defaults stay.
  c.press(c.d().Command1(), Qt::LeftButton);
  EXPECT_EQ(c.captions(), kNoMemories);
  EXPECT_EQ(c.stored("PlotsUsedDefault"), defaults);
  c.d().Command3()->click();
  c.press(c.d().Command1(), Qt::RightButton);
  EXPECT_EQ(c.captions(), kNoMemories);
  EXPECT_EQ(c.shownSlots(), std::vector<bool>(kPlotMemories, false));
  EXPECT_EQ(c.stored("PlotsUsedDefault"), kNoMemories);
  // The selection is left as it was.
  EXPECT_TRUE(c.d().Option1(1)->isChecked());
  c.d().Command3()->click();
  c.d().Command1()->click();
  EXPECT_EQ(c.captions(), kNoMemories);
  EXPECT_EQ(c.stored("PlotsUsed"), kNoMemories);
}

TEST(PlotChooser, GoPlotChecksTheLastRunsDataFromTheSecondConfirmationOn) {
  const QString noRedep = "NO DATA: redeposition process not performed ";
  const QString noClean = "NO DATA: cleaning process not performed ";
  const QString noAutoRot =
      "autorotation NOT performed. To compute autorotation please use UpdateExcel and select plot 19 or plot>=90";
  const struct {
    const char* what;
    QString plot;
    double computed, updateRequested, autoRot;
    QStringList status;  // in the order shown
    double recto;
  } cases[] = {
      {"re-plot 97 after 13", "97 SputtClean. (m/s)", 13, 0, 0, {"RECTO", noRedep, noClean}, 1},
      {"97 after 92", "97 x", 92, 0, 0, {"RECTO", noClean}, 1},
      {"92 after 97", "92 x", 97, 0, 0, {"RECTO"}, 2},
      {"update pending", "97 x", 13, 1, 0, {"RECTO"}, 2},
      {"19 with autorotation after 13", "19 Sputtering (m/s)", 13, 0, 1, {"", noAutoRot}, 1},
      {"19 with autorotation after 92", "19 Sputtering (m/s)", 92, 0, 1, {""}, 1},
      {"19 without autorotation", "19 Sputtering (m/s)", 13, 0, 0, {""}, 1},
  };
  for (const auto& k : cases) {
    Chooser c;
    // The first confirmation after start checks nothing.
    c.computed = k.computed;
    c.updateRequested = k.updateRequested;
    c.autoRot = k.autoRot;
    EXPECT_EQ(c.goPlot("97 SputtClean. (m/s)"), 97);
    EXPECT_EQ(c.status, QStringList{"RECTO"}) << k.what;
    EXPECT_EQ(c.recto, 2);
    c.status.clear();
    EXPECT_EQ(c.goPlot(k.plot), PlotNumberOf(FromQt(k.plot)));
    EXPECT_EQ(c.status, k.status) << k.what;
    EXPECT_EQ(c.recto, k.recto) << k.what;
    EXPECT_EQ(c.shownPlot, PlotNumberOf(FromQt(k.plot)));
    EXPECT_EQ(c.dataMode, 0);
    EXPECT_EQ(c.dataTip, "Mean data only");
    EXPECT_EQ(c.settings.GetSetting("UseQel", "PlotsUsedLastSelected", "?"), GeneralNumberText(c.shownPlot));
    EXPECT_TRUE(c.d().isHidden());
  }
}

TEST(PlotChooser, GoPlotWithoutAPlotOrWithAClearedMemoryGivesZero) {
  Chooser c;
  EXPECT_EQ(c.goPlot("no number"), 0);
  EXPECT_TRUE(c.status.isEmpty());
  EXPECT_EQ(c.shownPlot, -1);
  EXPECT_EQ(c.dataMode, 0);
  EXPECT_EQ(c.settings.GetSetting("UseQel", "PlotsUsedLastSelected", "?"), "0");
  // A selected memory rules over the list; cleared, it gives no plot.
  c.d().Command3()->click();
  c.d().Option1(6)->click();
  EXPECT_EQ(c.d().IndexPlot, 19);
  EXPECT_EQ(c.goPlot("13 Density (m-3)"), 19);
  c.d().Command1()->click();
  EXPECT_EQ(c.goPlot("13 Density (m-3)"), 0);
  // The list taking the focus makes it the source again.
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(c.d().Combo2()->lineEdit(), &focus);
  EXPECT_TRUE(c.d().Option2()->isChecked());
  EXPECT_EQ(c.goPlot("13 Density (m-3)"), 13);
  // A typed number beyond the Double range names no plot.
  EXPECT_EQ(c.goPlot("9e999"), 0);
  c.d().Command2()->click();
  EXPECT_EQ(c.d().IndexPlot, 0);
}

TEST(PlotChooser, LogBoxesSetTheOptionAndComeBackAtTheNextLoad) {
  Chooser c;
  c.d().Check2()->setChecked(true);
  EXPECT_TRUE(c.d().Check1()->isChecked());
  EXPECT_EQ(c.d().LogScale, 2);
  EXPECT_EQ(c.logScale, 2);
  EXPECT_EQ(c.settings.GetSetting("UseQel", "PlotsUsedLog10", "?"), "2");
  c.chooser.Unload();
  c.logScale = -1;
  EXPECT_TRUE(c.d().Check1()->isChecked());
  EXPECT_TRUE(c.d().Check2()->isChecked());
  EXPECT_EQ(c.logScale, 2);
  // Clearing the first box: linear, the second box left as it is.
  c.d().Check1()->setChecked(false);
  EXPECT_TRUE(c.d().Check2()->isChecked());
  EXPECT_EQ(c.logScale, 0);
  EXPECT_EQ(c.settings.GetSetting("UseQel", "PlotsUsedLog10", "?"), "0");
  c.d().Check1()->setChecked(true);
  EXPECT_EQ(c.logScale, 2);
  // A stored value the program never writes reads as linear.
  c.settings.SaveSetting("UseQel", "PlotsUsedLog10", "7");
  c.chooser.Unload();
  EXPECT_FALSE(c.d().Check1()->isChecked());
  EXPECT_EQ(c.logScale, 0);
}

TEST(PlotChooser, TheFrameShowsTheDirectiveWhichOutlivesTheDialog) {
  Chooser c;
  EXPECT_EQ(c.chooser.directive(), "");
  c.press(c.d().Frame2(), Qt::LeftButton);
  EXPECT_FALSE(c.d().Text1()->isHidden());
  c.d().Text1()->setText("C 36");
  EXPECT_EQ(c.settings.GetSetting("UseQel", "PlotsUsedDirective", "?"), "C 36");
  EXPECT_EQ(c.chooser.directive(), "C 36" + Text(60, ' '));
  c.d().Text1()->setText(QString(70, 'x'));
  EXPECT_EQ(c.chooser.directive(), Text(64, 'x'));
  c.press(c.d().Frame2(), Qt::LeftButton);
  EXPECT_TRUE(c.d().Text1()->isHidden());
  // Loaded again: the box as designed, the directive as last typed.
  c.chooser.Unload();
  EXPECT_EQ(c.d().Text1()->text(), "L");
  EXPECT_TRUE(c.d().Text1()->isHidden());
  EXPECT_EQ(c.chooser.directive(), Text(64, 'x'));
}

TEST(PlotChooser, ShownModallyItGivesThePlotAndHidesTheDirectiveAgain) {
  Chooser c;
  c.d().Command3()->click();
  c.settings.SaveSetting("UseQel", "PlotsUsedLastSelected", "0");
  c.chooser.memory().select(2);
  WhenModalShows([&c](QWidget* w) {
    EXPECT_EQ(w, &c.d());
    EXPECT_EQ(w->windowTitle(), " Model: MAXPlot choice");
    // "Go Plot" has the focus: Enter confirms, and a memory selected before
    // the show stays selected.
    EXPECT_EQ(w->focusWidget(), c.d().Command10());
    EXPECT_TRUE(c.d().Option1(2)->isChecked());
    c.press(c.d().Frame2(), Qt::LeftButton);
    c.d().Text1()->setText("L 3");
    c.d().Option1(7)->click();
    c.d().Command10()->click();
  });
  const PlotChoice choice = c.chooser.Choose(" Model: MAXPlot choice");
  EXPECT_EQ(choice.plot, 22);
  EXPECT_EQ(choice.directive, "L 3" + Text(61, ' '));
  EXPECT_TRUE(c.d().Text1()->isHidden());
  // Kept between uses: the title stays; every show selects the last
  // confirmed plot in the list.
  WhenModalShows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(c.chooser.ShowModal(), 0);
  EXPECT_EQ(c.d().windowTitle(), " Model: MAXPlot choice");
  EXPECT_TRUE(c.d().Option2()->isChecked());
  EXPECT_EQ(c.d().Combo2()->currentText(), "22 Heatflux (W/m2)");
  // Answered as a person would, by the unattended runs.
  c.chooser.AnswerNextShowWith(19);
  EXPECT_EQ(c.chooser.ShowModal(), 19);
  EXPECT_EQ(c.settings.GetSetting("UseQel", "PlotsUsedLastSelected", "?"), "19");
  c.chooser.AnswerNextShowWith(88);
  EXPECT_EQ(c.chooser.ShowModal(), 88);
  EXPECT_EQ(c.settings.GetSetting("UseQel", "PlotsUsedLastSelected", "?"), "88");
}

TEST(PlotChooser, TheMemorySlotsAsTheStatusBarSeesThem) {
  Chooser c;
  EXPECT_FALSE(c.chooser.loaded());
  PlotMemory& memories = c.chooser.memory();  // loads the dialog
  EXPECT_EQ(memories.caption(0), "");
  EXPECT_TRUE(c.chooser.loaded());
  c.d().Command3()->click();
  memories.setEnabled(3, false);
  memories.setTip(3, "NO DATA for this plot, process not performed");
  memories.select(3);
  EXPECT_EQ(c.d().IndexPlot, 0);  // a program selection runs no click
  EXPECT_TRUE(c.d().Option1(3)->isChecked());
  EXPECT_EQ(c.d().Option1(3)->toolTip(), "NO DATA for this plot, process not performed");
  memories.setWidthTwips(3, 3000);
  EXPECT_EQ(c.d().Option1(3)->width(), 200);
  // The chooser never enables a memory again by itself.
  c.d().Form_Activate();
  EXPECT_FALSE(memories.enabled(3));
  EXPECT_EQ(c.d().Option1(3)->width(), 167);
  memories.setShown(4, false);
  EXPECT_FALSE(memories.shown(4));
  // Unloaded, it comes back as the settings hold it.
  c.chooser.Unload();
  EXPECT_TRUE(c.chooser.memory().enabled(3));
  EXPECT_TRUE(c.chooser.memory().shown(4));
  EXPECT_TRUE(c.d().Option1(3)->isEnabled());
  EXPECT_FALSE(c.d().Option1(4)->isHidden());
}

TEST(PlotChooser, TheChoosersPictureUnderThisPlatform) {
  Chooser c;
  c.d().Command3()->click();
  EXPECT_TRUE(c.d().grab().save("plot_chooser.png"));
}

}  // namespace
}  // namespace qel::ui
