// The options panel's handlers on the real panel (Qt's offscreen platform)
// with a memory settings store: reading and writing the panel and where the
// two differ, the check boxes and the interactive mode, "Save", "Close" and
// "Factory Settings", the enlarged panel, "white", the satellite group, the
// boxes kept at every change, the drag, and the window's load.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "app/options_panel_controller.h"
#include "app/interactive_question_expect.h"
#include "support/scripted_port.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

using ui::OptionBox;
using ui::OptionText;

// A store that also keeps the order of its writes.
class RecordingStore : public MemorySettingsStore {
 public:
  void SaveSetting(const Text& section, const Text& key, const Text& value) override {
    writes.push_back(key + "=" + value);
    MemorySettingsStore::SaveSetting(section, key, value);
  }
  std::vector<Text> writes;
};

// The panel on a screen of a chosen height.
class PanelOnScreen : public ui::OptionsPanel {
 public:
  using ui::OptionsPanel::OptionsPanel;
  double ScreenHeightTwips() const override { return screen; }
  double screen = 15360;
};

// The application comes before the rig's window.
struct ApplicationFirst {
  ApplicationFirst() { ui::test::EnsureApplication(); }
};

struct Rig : ApplicationFirst {
  explicit Rig(const Text& decimal = ".") {
    window.resize(800, 600);
    panel = new PanelOnScreen(&window);
    OptionsHooks hooks;
    hooks.setInteractiveMark = [this](bool on) { marks.push_back(on); };
    hooks.enableInteractiveMenus = [this] { ++menuEnables; };
    hooks.setSatAxisOption = [this](bool on) { satAxis.push_back(on); };
    hooks.optionsChanged = [this] { ++changes; };
    options = std::make_unique<OptionsPanelController>(panel, settings, decimal, use, hooks);
  }
  DisplayOptions& opt() { return use.Opt; }
  OptionsContext& cx() { return options->context(); }

  QMainWindow window;
  PanelOnScreen* panel = nullptr;
  RecordingStore settings;
  UseSettingsState use;
  std::unique_ptr<OptionsPanelController> options;
  std::vector<bool> marks;
  int menuEnables = 0;
  std::vector<bool> satAxis;
  int changes = 0;
};

TEST(OptionsPanel, TheDesignTimeStateReadsAsTheStartValuesAndIsKeptAsTheFactoryCopy) {
  Rig r;
  r.options->AtLoad();
  const DisplayOptions& o = r.options->state().OptFactory;
  for (double sw : {o.NoPlotEarth, o.NoColourAxisX, o.LargeCharacters, o.NoPlotAxis, o.NoLogoLabel,
                    o.NoOriginLabel, o.NoTimeMoving, o.Interactive, o.Satellite, o.SolarPanel})
    EXPECT_EQ(sw, 0);
  for (double factor : {o.ThicknessLinePlot, o.LengthAxisFactor, o.ThicknessLineAxis, o.PositionFactor})
    EXPECT_EQ(factor, 1);
  EXPECT_EQ(o.Colour, (std::array<double, 18>{40, 80, 120, 128, 128, 128, 0, 255, 0, 255, 0, 0, 50, 100, 150, 10,
                                              20, 70}));
  EXPECT_EQ(o.MoonX10, 10);
  EXPECT_EQ(o.SatelliteSize, 64);
  EXPECT_EQ(r.marks, std::vector<bool>{false});
  // Reading writes nothing.
  EXPECT_TRUE(r.settings.writes.empty());
}

// Reading the panel: the first factor in the user's locale (its leading
// number when it is none), the others by their leading number, the colours
// limited to 0..255 and written back.
TEST(OptionsPanel, ReadingTakesFactorsAndColoursAsTheirRulesSay) {
  const struct {
    const char* decimal;
    const char* factor0;
    double thickness;
    const char* factor1;
    double length;
    const char* colour;
    double component;
    const char* shown;
  } cases[] = {
      {",", "2,5", 2.5, "2,5", 2, "300", 255, "255"},
      {".", "2,5", 2, "2.5", 2.5, "-5", 0, "0"},
      {".", "abc", 0, "abc", 0, "abc", 0, "0"},
      {".", " 3 ", 3, "100", 100, "12.5", 12.5, "12.5"},
      {",", "0", 0, "1e2", 100, "12.5", 12.5, "12,5"},
      {".", "1e999", 0, "7x", 7, "1e999", 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.decimal) + " " + c.factor0 + " " + c.colour);
    Rig r(c.decimal);
    r.panel->Text4[0]->setText(c.factor0);
    r.panel->Text4[1]->setText(c.factor1);
    r.panel->Text5[0]->setText(c.colour);
    Options_Click(r.cx());
    EXPECT_EQ(r.opt().ThicknessLinePlot, c.thickness);
    EXPECT_EQ(r.opt().LengthAxisFactor, c.length);
    EXPECT_EQ(r.opt().Colour[0], c.component);
    EXPECT_EQ(r.panel->Text5[0]->text(), c.shown);
  }
  // Where the locale writes commas, a fractional component written back
  // keeps only its whole part at the next reading.
  Rig r(",");
  r.panel->Text5[0]->setText("12.5");
  Options_Click(r.cx());
  Options_Click(r.cx());
  EXPECT_EQ(r.opt().Colour[0], 12);
}

// Writing the panel from the stored entries: rounding, the Moon's
// threshold, colours not limited, numbers in the user's locale.
TEST(OptionsPanel, WritingTakesTheStoredEntriesAsTheirRulesSay) {
  const struct {
    const char* moonEntry;
    int moonBox;
  } moons[] = {{"10", 1}, {"1", 0}, {"5", 0}, {"6", 1}};
  for (const auto& m : moons) {
    SCOPED_TRACE(m.moonEntry);
    Rig r(",");
    r.use.UseSet.fill("0");
    r.use.UseSet[29] = m.moonEntry;
    r.use.UseSet[1] = "1.5";   // rounds half to even: greyed
    r.use.UseSet[2] = "0.5";   // rounds to cleared
    r.use.UseSet[3] = "7";     // no box takes 7: the last state, greyed
    r.use.UseSet[7] = "2.5";   // the first factor, shown in the locale
    r.use.UseSet[11] = "300";  // not limited when written
    r.use.UseSet[31] = "99.5";
    OptionAffecteUser(r.cx());
    EXPECT_EQ(r.panel->Check1State(8), m.moonBox);
    EXPECT_EQ(r.panel->Check1State(1), 2);
    EXPECT_EQ(r.panel->Check1State(2), 0);
    EXPECT_EQ(r.panel->Check1State(3), 2);
    EXPECT_EQ(r.panel->Text4[0]->text(), "2,5");
    EXPECT_EQ(r.panel->Text5[0]->text(), "300");
    EXPECT_EQ(r.panel->HScroll3->value(), 100);
    // Read back, the Moon box gives 10 or 1, the colour is limited.
    Options_Click(r.cx());
    EXPECT_EQ(r.opt().MoonX10, m.moonBox == 1 ? 10 : 1);
    EXPECT_EQ(r.opt().Colour[0], 255);
    EXPECT_EQ(r.opt().ThicknessLinePlot, 2.5);
  }
}

TEST(OptionsPanel, NothingStoredLeavesThePanelAndOnlySetsTheMenuMark) {
  Rig r;
  r.use.UseSet.fill("0");
  r.panel->Check1[7]->setChecked(true);
  r.panel->Text4[2]->setText("4");
  r.marks.clear();
  OptionAffecteUser(r.cx());
  EXPECT_EQ(r.panel->Text4[2]->text(), "4");
  EXPECT_EQ(r.panel->Check1State(7), 1);
  EXPECT_EQ(r.panel->Check1State(8), 1);
  EXPECT_EQ(r.marks, std::vector<bool>{true});
}

TEST(OptionsPanel, InteractiveFollowsItsBoxUnlessTheEarthIsNeverPlotted) {
  {
    Rig r;
    r.panel->Check1[7]->setChecked(true);
    EXPECT_EQ(r.opt().Interactive, 1);
    EXPECT_EQ(r.marks, std::vector<bool>{true});
    EXPECT_EQ(r.menuEnables, 1);
    r.panel->Check1[7]->setChecked(false);
    EXPECT_EQ(r.opt().Interactive, 0);
    EXPECT_EQ(r.marks, (std::vector<bool>{true, false}));
  }
  Rig r;
  r.opt().MoonX10 = 10;
  r.panel->Check1[0]->setChecked(true);
  EXPECT_EQ(r.opt().MoonX10, 1);
  r.opt().MoonX10 = 10;
  r.panel->Check1[7]->setChecked(true);
  EXPECT_EQ(r.opt().Interactive, 0);
  EXPECT_EQ(r.opt().MoonX10, 1);
  EXPECT_TRUE(r.marks.empty());
  EXPECT_EQ(r.menuEnables, 0);
  // "Close" reads the whole panel.
  r.panel->showInFront();
  r.panel->Command2->click();
  EXPECT_EQ(r.opt().Interactive, 1);
  EXPECT_EQ(r.opt().MoonX10, 10);
  EXPECT_EQ(r.marks, std::vector<bool>{true});
  EXPECT_TRUE(r.panel->isHidden());
  EXPECT_TRUE(r.settings.writes.empty());
}

TEST(OptionsPanel, SaveWritesTheOptionArrayAndTheImageFolder) {
  Rig r;
  r.use.UseSet.fill("0");
  r.use.UseSet[60] = "kept";
  r.panel->Text4[3]->setText("1.25");
  r.panel->Text5[17]->setText("40");
  r.panel->Check1[8]->setChecked(false);
  r.panel->Text6->setText("/tmp/pictures");
  r.settings.writes.clear();
  r.panel->showInFront();
  r.panel->Command1->click();
  ASSERT_EQ(r.settings.writes.size(), 102u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(r.settings.writes[i].rfind(UseSetKey(i, ".") + "=", 0), 0u) << i;
  EXPECT_EQ(r.settings.writes[0], "Set00.00=0");
  EXPECT_EQ(r.settings.writes[7], "Set07.00=1");
  EXPECT_EQ(r.settings.writes[10], "Set10.00=1.25");
  EXPECT_EQ(r.settings.writes[11], "Set11.00=40");
  EXPECT_EQ(r.settings.writes[28], "Set28.00=40");
  EXPECT_EQ(r.settings.writes[29], "Set29.00=1");
  EXPECT_EQ(r.settings.writes[31], "Set31.00=64");
  EXPECT_EQ(r.settings.writes[60], "Set60.00=kept");
  EXPECT_EQ(r.settings.writes[100], "Set100.00=0");
  EXPECT_EQ(r.settings.writes[101], "SetDirBMP=/tmp/pictures");
  EXPECT_FALSE(r.panel->isHidden());
}

// The comma locale writes the key's decimal mark as a comma but the
// numbers with a point, so that they read back whole.
TEST(OptionsPanel, SaveUnderADecimalCommaReadsBackWhole) {
  Rig r(",");
  r.use.UseSet.fill("0");
  r.panel->Text4[0]->setText("0,5");
  Command1_Click(r.cx());
  EXPECT_EQ(r.settings.GetSetting("Use", "Set07,00", "?"), ".5");
  UseSettingsState again;
  bool empty = false;
  UseSettings(r.settings, ",", again, 0, empty);
  EXPECT_EQ(again.Opt.ThicknessLinePlot, 0.5);
}

TEST(OptionsPanel, FactorySettingsBringBackTheStartValuesWithoutWritingTheArray) {
  Rig r;
  r.options->AtLoad();
  r.panel->Check1[3]->setChecked(true);
  r.panel->Text4[1]->setText("9");
  r.panel->Text5[4]->setText("7");
  r.panel->HScroll3->setValue(200);
  r.panel->Check3->setChecked(true);
  r.panel->Text6->setText("/tmp/pictures");
  r.panel->Text9->setText("MIN");
  Options_Click(r.cx());
  r.settings.writes.clear();
  r.panel->Command3->click();
  EXPECT_EQ(r.opt().NoPlotAxis, 0);
  EXPECT_EQ(r.opt().LengthAxisFactor, 1);
  EXPECT_EQ(r.opt().Colour[4], 128);
  EXPECT_EQ(r.panel->Check1State(3), 0);
  EXPECT_EQ(r.panel->Text4[1]->text(), "1");
  EXPECT_EQ(r.panel->Text5[4]->text(), "128");
  EXPECT_EQ(r.panel->HScroll3->value(), 64);
  EXPECT_EQ(r.panel->BoxState(OptionBox::Check3), 0);
  EXPECT_EQ(r.panel->Text6->text(), "");
  EXPECT_EQ(r.panel->Text9->text(), "MAX");
  EXPECT_EQ(r.use.UseSet[8], "1");
  // Only the boxes kept at every change are written.
  EXPECT_EQ(r.settings.writes, (std::vector<Text>{"Setstr13.00=64", "Setstr14.00=0", "SetDirBMP=",
                                                   "Setstr12.00=MAX"}));
}

TEST(OptionsPanel, EnlargedAndNormalHeights) {
  const struct {
    double screen, frame, window;
  } enlarge[] = {{11520, 9695, 11210}, {9000, 7550, 9000}, {11210, 9695, 11210}, {11209, 9759, 11209}};
  for (const auto& c : enlarge) {
    const EnlargedHeights h = EnlargedPanel(c.screen);
    EXPECT_EQ(h.frame, c.frame) << c.screen;
    EXPECT_EQ(h.window, c.window) << c.screen;
  }
  const struct {
    double saved, window;
  } shrink[] = {{5000, 6060}, {8000, 8000}, {5684, 6060}, {5685, 5685}, {0, 6060}};
  for (const auto& c : shrink) EXPECT_EQ(ShrunkWindowHeight(c.saved), c.window) << c.saved;
  EXPECT_TRUE(WindowGrowsWithPanel(10214));
  EXPECT_FALSE(WindowGrowsWithPanel(10215));
}

// On the panel: twips become whole pixels (15 twips each), so the heights
// come back within a pixel.
TEST(OptionsPanel, ExtChangeColoursEnlargesThePanelAndTheWindowAndShrinksThemBack) {
  Rig r;
  r.panel->screen = 11520;
  r.window.resize(800, 400);  // 6000 twips
  r.panel->Check2->setChecked(true);
  EXPECT_NEAR(r.panel->FrameHeight(), 9695, 15);
  EXPECT_NEAR(r.panel->WindowHeightTwips(), 11210, 15);
  EXPECT_EQ(r.options->state().SavedFormHeight, 6000);
  for (QLineEdit* t : r.panel->Text5) EXPECT_FALSE(t->isHidden());
  EXPECT_FALSE(r.panel->Text9->isHidden());
  r.panel->Check2->setChecked(false);
  EXPECT_NEAR(r.panel->FrameHeight(), 4550, 15);
  EXPECT_EQ(r.panel->WindowHeightTwips(), 6000);
  for (QLineEdit* t : r.panel->Text5) EXPECT_TRUE(t->isHidden());
  EXPECT_TRUE(r.panel->Text9->isHidden());
  // A window already high enough keeps its height.
  r.window.resize(800, 700);
  r.panel->Check2->setChecked(true);
  EXPECT_EQ(r.panel->WindowHeightTwips(), 10500);
}

TEST(OptionsPanel, WhiteFillsTheBackgroundBoxesAndClearingBringsBackTheStoredOnes) {
  Rig r;
  r.panel->Check7->setChecked(true);
  for (int i = 15; i <= 17; ++i) EXPECT_EQ(r.panel->Text5[i]->text(), "255");
  r.panel->Check7->setChecked(false);
  EXPECT_EQ(r.panel->Text5[15]->text(), "10");
  EXPECT_EQ(r.panel->Text5[16]->text(), "20");
  EXPECT_EQ(r.panel->Text5[17]->text(), "70");
  r.settings.SaveSetting("Use", "Background16", "33");
  r.panel->Check7->setChecked(true);
  r.panel->Check7->setChecked(false);
  EXPECT_EQ(r.panel->Text5[16]->text(), "33");
  // The view's colours wait for the next reading of the panel.
  EXPECT_EQ(r.opt().Colour[16], 0);
}

TEST(OptionsPanel, TheSatelliteGroupShowsSavesAndLinksTheAxes) {
  Rig r;
  r.panel->Check4->setChecked(true);
  EXPECT_EQ(r.opt().SolarPanel, 1);
  EXPECT_EQ(r.settings.GetSetting("Use", "Setstr15.00", ""), "1");
  EXPECT_TRUE(r.satAxis.empty());
  r.panel->Check3->setChecked(true);
  EXPECT_EQ(r.opt().Satellite, 1);
  EXPECT_EQ(r.settings.GetSetting("Use", "Setstr14.00", ""), "1");
  for (QWidget* w : {static_cast<QWidget*>(r.panel->Label1[12]), static_cast<QWidget*>(r.panel->HScroll3),
                     static_cast<QWidget*>(r.panel->Check4), static_cast<QWidget*>(r.panel->Check6)})
    EXPECT_FALSE(w->isHidden());
  EXPECT_EQ(r.satAxis, std::vector<bool>{true});
  r.panel->Check6->setChecked(false);
  EXPECT_EQ(r.satAxis, (std::vector<bool>{true, false}));
  r.panel->Check3->setChecked(false);
  EXPECT_TRUE(r.panel->Check4->isHidden());
  EXPECT_TRUE(r.panel->Check6->isHidden());
  EXPECT_EQ(r.panel->Check4->checkState(), Qt::Checked);
  EXPECT_EQ(r.settings.GetSetting("Use", "Setstr15.00", ""), "1");
  // The size bar keeps its position and shows it plus one.
  r.panel->HScroll3->setValue(65);
  r.panel->HScroll3->setValue(64);
  EXPECT_EQ(r.panel->Label1[12]->text(), "Satellite size  65");
  EXPECT_EQ(r.opt().SatelliteSize, 64);
  EXPECT_EQ(r.settings.GetSetting("Use", "Setstr13.00", ""), "64");
}

TEST(OptionsPanel, TheKeywordIsKeptInCapitalsWithTheCursorAtTheEndAndNamesAsTyped) {
  Rig r;
  r.panel->Text9->setText("  max ");
  EXPECT_EQ(r.panel->Text9->text(), "MAX");
  EXPECT_EQ(r.panel->Text9->cursorPosition(), 3);
  EXPECT_EQ(r.options->state().Setstr.MainKeyword, "MAX");
  EXPECT_EQ(r.settings.GetSetting("Use", "Setstr12.00", ""), "MAX");
  EXPECT_EQ(r.options->KeywordText(), "MAX");
  r.panel->Text7->setText(" my Earth.jpg ");
  r.panel->Text8->setText("luna.PNG");
  r.panel->Text6->setText(" C:\\shots ");
  EXPECT_EQ(r.options->state().Setstr.EarthImage, " my Earth.jpg ");
  EXPECT_EQ(r.settings.GetSetting("Use", "Setstr01.00", ""), " my Earth.jpg ");
  EXPECT_EQ(r.options->state().Setstr.MoonImage, "luna.PNG");
  EXPECT_EQ(r.settings.GetSetting("Use", "Setstr11.00", ""), "luna.PNG");
  EXPECT_EQ(r.settings.GetSetting("Use", "SetDirBMP", ""), " C:\\shots ");
}

TEST(OptionsPanel, KeysOfTheTextSettings) {
  EXPECT_EQ(SetstrKey(0, "."), "Setstr01.00");
  EXPECT_EQ(SetstrKey(1, "."), "Setstr11.00");
  EXPECT_EQ(SetstrKey(5, "."), "Setstr15.00");
  EXPECT_EQ(SetstrKey(2, ","), "Setstr12,00");
}

TEST(OptionsPanel, ADragPutsTheFramesCornerAtThePointer) {
  double left = 0, top = 0;
  DragOverPosition(3000, 1500, WindowScale{0, 0, 100, 50}, WindowScale{0, 0, 12000, 6000}, left, top);
  EXPECT_EQ(left, 25);
  EXPECT_EQ(top, 12.5);
  Rig r;
  r.panel->showInFront();
  const QPointF inside(60, 200);
  QMouseEvent press(QEvent::MouseButtonPress, inside, r.panel->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(r.panel, &press);
  const QPointF moved(80, 230);
  QMouseEvent move(QEvent::MouseMove, moved, r.panel->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  const QPoint target = r.panel->mapToParent(moved.toPoint());
  QApplication::sendEvent(r.panel, &move);
  EXPECT_EQ(r.panel->pos(), target);
  QMouseEvent release(QEvent::MouseButtonRelease, moved, r.panel->mapToGlobal(moved), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(r.panel, &release);
  // A drag is no click: the panel was not read.
  EXPECT_TRUE(r.marks.empty());
}

TEST(OptionsPanel, AClickOnTheBackgroundReadsThePanel) {
  Rig r;
  r.panel->showInFront();
  r.panel->Text4[2]->setText("3");
  const QPointF at(60, 200);
  QMouseEvent press(QEvent::MouseButtonPress, at, r.panel->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, r.panel->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(r.panel, &press);
  QApplication::sendEvent(r.panel, &release);
  EXPECT_EQ(r.opt().ThicknessLineAxis, 3);
  EXPECT_FALSE(r.panel->isHidden());
}

// The window's load: the design-time state kept, the stored array loaded,
// the settings of section "Use" written into the controls (each change
// running its handler), the Earth image taken once more, the stored
// options shown, then the question.
TEST(OptionsAtWindowLoad, StoredOptionsAndSettingsInTheirOrderThenTheQuestion) {
  for (MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
    SCOPED_TRACE(answer == MsgAnswer::OK ? "OK" : "Cancel");
    Rig r;
    r.settings.SaveSetting("Use", "Setstr13.00", "100");
    r.settings.SaveSetting("Use", "Setstr14.00", "1");
    r.settings.SaveSetting("Use", "Set11.00", "300");  // Colour(0)
    r.settings.SaveSetting("Use", "Set30.00", "1");    // Interactive
    r.settings.SaveSetting("Use", "Set31.00", "80");   // SatelliteSize
    r.settings.writes.clear();
    test::ScriptedPort port;
    port.answer(answer);
    r.options->AtLoad();
    r.options->StoredAtLoad(port);
    EXPECT_EQ(r.settings.writes,
              (std::vector<Text>{"Setstr01.00=earthjpg.jpg", "Setstr11.00=moonjpg.jpg", "Setstr13.00=100",
                                 "Setstr14.00=1", "Setstr01.00=earthjpg.jpg", "Setstr13.00=80", "Setstr14.00=0"}));
    qel::test::ExpectOnlyTheInteractiveQuestion(port);
    const double kept = answer == MsgAnswer::OK ? 1 : 0;
    EXPECT_EQ(r.opt().Interactive, kept);
    EXPECT_EQ(r.panel->Check1State(7), kept);
    // The stored colour is limited in the array as it is loaded.
    EXPECT_EQ(r.opt().Colour[0], 255);
    EXPECT_EQ(r.panel->Text5[0]->text(), "255");
    // The factors not stored read 0.
    EXPECT_EQ(r.panel->Text4[0]->text(), "0");
    EXPECT_EQ(r.opt().SatelliteSize, 80);
    EXPECT_EQ(r.opt().Satellite, 0);
    EXPECT_EQ(r.options->state().Setstr.EarthImage, "earthjpg.jpg");
    // The factory copy holds the design-time values.
    EXPECT_EQ(r.options->state().OptFactory.Colour[0], 40);
    EXPECT_EQ(r.options->state().OptFactory.Interactive, 0);
  }
}

TEST(OptionsAtWindowLoad, NothingStoredKeepsThePanelsSettingsAndAsksNothing) {
  Rig r;
  r.settings.SaveSetting("Use", "Setstr12.00", "qeldata");
  r.settings.SaveSetting("Use", "Setstr14.00", "1");
  r.settings.SaveSetting("Use", "Setstr01.00", "blue.jpg");
  test::ScriptedPort port;
  r.options->AtLoad();
  r.options->StoredAtLoad(port);
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_EQ(r.panel->BoxState(OptionBox::Check3), 1);
  EXPECT_EQ(r.opt().Satellite, 1);
  EXPECT_FALSE(r.panel->Check6->isHidden());
  EXPECT_EQ(r.satAxis, std::vector<bool>{true});
  EXPECT_EQ(r.panel->Text9->text(), "QELDATA");
  EXPECT_EQ(r.settings.GetSetting("Use", "Setstr12.00", ""), "QELDATA");
  EXPECT_EQ(r.options->state().Setstr.EarthImage, "blue.jpg");
  EXPECT_EQ(r.panel->Text7->text(), "blue.jpg");
  EXPECT_EQ(r.opt().ThicknessLinePlot, 1);
}

}  // namespace
}  // namespace qel::app
