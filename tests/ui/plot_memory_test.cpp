// The chooser's remembered plots without a display: how a choice is placed,
// the shift at the ninth, the refresh against the chooser's list, the clear
// and the defaults, over settings in memory.
#include "ui/plot_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/driver/result_column_names.h"
#include "numerics/vb_text.h"
#include "support/scripted_port.h"
#include "ui/material_list.h"

namespace qel::ui {
namespace {

using test::Materials;

// The memories of a freshly loaded chooser, whose list holds the quantities
// as a run names them for the materials.
struct Memory {
  Memory() { load(); }

  void load() { memory.RefreshMemories(items()); }
  ListItemOf items() {
    return [this](double plot) -> std::optional<Text> {
      VbArray<Text, 1> names(Bounds{0, 120});
      SetResultColumnNames(materials, names);
      for (int n = 1; n <= 120; ++n)
        if (!names(n).empty() && n == plot) return std::to_string(n) + " " + names(n);
      return std::nullopt;
    };
  }
  std::vector<Text> captions() const {
    std::vector<Text> c;
    for (int i = 0; i < kPlotMemories; ++i) c.push_back(memory.caption(i));
    return c;
  }
  std::vector<bool> shownSlots() const {
    std::vector<bool> s;
    for (int i = 0; i < kPlotMemories; ++i) s.push_back(memory.shown(i));
    return s;
  }
  std::vector<Text> stored(const Text& prefix) {
    std::vector<Text> s;
    for (int i = 0; i < kPlotMemories; ++i) s.push_back(settings.GetSetting("UseQel", prefix + std::to_string(i), "?"));
    return s;
  }

  MemorySettingsStore settings;
  qel::test::ScriptedPort port;
  LibraryState library;
  VbArray<Text, 1> materials = Materials({"0"});
  PlotMemory memory{settings, Env{port, library}};
};

const std::vector<Text> kNoMemories(kPlotMemories);

TEST(PlotMemory, MemorisesEachNewTextInTheFirstFreeSlot) {
  Memory m;
  m.memory.Memorise("13 Density (m-3)");
  EXPECT_EQ(m.captions()[0], "13 Density (m-3)");
  EXPECT_TRUE(m.shownSlots()[0]);
  EXPECT_EQ(m.settings.GetSetting("UseQel", "PlotsUsed0", "?"), "13 Density (m-3)");
  // The same text again: nothing changes.
  m.memory.Memorise("13 Density (m-3)");
  EXPECT_EQ(m.captions()[1], "");
  // The same plot under another text takes that slot.
  m.memory.Memorise("13 Density changed");
  EXPECT_EQ(m.captions()[0], "13 Density changed");
  EXPECT_EQ(m.captions()[1], "");
  // An empty text with a free slot: nothing changes.
  m.memory.Memorise("");
  EXPECT_EQ(m.captions()[1], "");
  // Plot 2, then 22, both remembered.
  m.memory.Memorise("2");
  m.memory.Memorise("22");
  EXPECT_EQ(m.captions()[1], "2");
  EXPECT_EQ(m.captions()[2], "22");
  EXPECT_EQ(m.shownSlots(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
}

TEST(PlotMemory, AFreeSlotBeforeTheRememberedPlotTakesItAgain) {
  Memory m;
  m.settings.SaveSetting("UseQel", "PlotsUsed1", "13 Density (m-3)");
  m.load();
  m.memory.Memorise("13 Density (m-3)");
  EXPECT_EQ(m.captions()[0], "13 Density (m-3)");
  EXPECT_EQ(m.captions()[1], "13 Density (m-3)");
}

TEST(PlotMemory, TheNinthPlotDropsTheOldestAndBecomesSlotSeven) {
  Memory m;
  for (int i = 0; i < kPlotMemories; ++i) m.memory.Memorise(std::to_string(i + 1) + " q");
  EXPECT_EQ(m.captions(), (std::vector<Text>{"1 q", "2 q", "3 q", "4 q", "5 q", "6 q", "7 q", "8 q"}));
  m.memory.Memorise("19 Sputtering (m/s)");
  const std::vector<Text> shifted{"2 q", "3 q", "4 q", "5 q", "6 q", "7 q", "8 q", "19 Sputtering (m/s)"};
  EXPECT_EQ(m.captions(), shifted);
  EXPECT_EQ(m.stored("PlotsUsed"), shifted);
}

TEST(PlotMemory, RefreshFollowsTheNamesAndEmptiesPlotsThatLeftTheList) {
  Memory m;
  m.settings.SaveSetting("UseQel", "PlotsUsed0", "90 Redeposition (m/s)");
  m.settings.SaveSetting("UseQel", "PlotsUsed1", "150 Gone");
  m.settings.SaveSetting("UseQel", "PlotsUsed2", "22 Heatflux old name");
  m.materials = Materials({"1", "AgTbl"});
  m.load();
  EXPECT_EQ(m.captions()[0], "90 Redeposition Ag(m/s)");
  EXPECT_EQ(m.captions()[1], "");
  EXPECT_EQ(m.captions()[2], "22 Heatflux (W/m2)");
  EXPECT_EQ(m.stored("PlotsUsed")[1], "");
  EXPECT_EQ(m.stored("PlotsUsed")[2], "22 Heatflux (W/m2)");
  // The emptied memory stays shown until the next refresh.
  EXPECT_TRUE(m.shownSlots()[1]);
  m.load();
  EXPECT_FALSE(m.shownSlots()[1]);
}

TEST(PlotMemory, DefaultOptionsStoreTheFactoryPlotsOnceAndBringThemBack) {
  Memory m;
  m.memory.Command3_Click(m.items());
  const std::vector<Text> expected{"8 DistanceThrToElem (m)", "9 IncidenceOnElem (deg)", "10 IndicatrixFromThr (deg)",
                                   "13 Density (m-3)",        ToCp1252("15 JcurrentDensity(R) ( A/m² )"),
                                   "70 MxTmin (N.m)",         "19 Sputtering (m/s)",     "22 Heatflux (W/m2)"};
  EXPECT_EQ(m.captions(), expected);
  EXPECT_EQ(m.shownSlots(), std::vector<bool>(kPlotMemories, true));
  EXPECT_EQ(m.stored("PlotsUsedDefault"), expected);
  EXPECT_EQ(m.stored("PlotsUsed"), expected);
  // A stored default set is what comes back, not the factory list.
  m.settings.SaveSetting("UseQel", "PlotsUsedDefault3", "5 Nx (m)");
  m.memory.Command1_Click();
  EXPECT_EQ(m.captions(), kNoMemories);
  EXPECT_EQ(m.stored("PlotsUsed"), kNoMemories);
  m.memory.Command3_Click(m.items());
  EXPECT_EQ(m.captions()[3], "5 Nx (m)");
}

TEST(PlotMemory, TheRightButtonClearAlsoForgetsTheDefaults) {
  Memory m;
  m.memory.Command3_Click(m.items());
  const std::vector<Text> defaults = m.stored("PlotsUsedDefault");
  // A left press: the memories go, the defaults stay.
  m.memory.Command1_MouseDown(1);
  EXPECT_EQ(m.captions(), kNoMemories);
  EXPECT_EQ(m.stored("PlotsUsedDefault"), defaults);
  m.memory.Command3_Click(m.items());
  m.memory.Command1_MouseDown(2);
  EXPECT_EQ(m.captions(), kNoMemories);
  EXPECT_EQ(m.shownSlots(), std::vector<bool>(kPlotMemories, false));
  EXPECT_EQ(m.stored("PlotsUsed"), kNoMemories);
  EXPECT_EQ(m.stored("PlotsUsedDefault"), kNoMemories);
  // The next defaults come from the factory list, under today's names.
  m.materials = Materials({"1", "Ag"});
  m.load();
  m.memory.Command3_Click(m.items());
  EXPECT_EQ(m.captions()[0], "8 DistanceThrToElem (m)");
  EXPECT_EQ(m.stored("PlotsUsedDefault")[7], "22 Heatflux (W/m2)");
}

// The view is shown every slot when it is set and each change after.
struct RecordingView : PlotMemoryView {
  std::vector<std::pair<int, PlotMemorySlot>> shown;
  std::vector<int> selected;
  void showSlot(int i, const PlotMemorySlot& s) override { shown.emplace_back(i, s); }
  void select(int i) override { selected.push_back(i); }
};

TEST(PlotMemory, TheViewSeesEveryChangeAndTheSelection) {
  Memory m;
  m.memory.Command3_Click(m.items());
  RecordingView view;
  m.memory.setView(&view);
  ASSERT_EQ(view.shown.size(), static_cast<std::size_t>(kPlotMemories));
  EXPECT_EQ(view.shown[6].second.caption, "19 Sputtering (m/s)");
  EXPECT_EQ(view.shown[6].second.widthTwips, kMemoryWidth);
  view.shown.clear();
  m.memory.setEnabled(3, false);
  m.memory.setTip(3, "NO DATA for this plot, process not performed");
  m.memory.select(3);
  ASSERT_EQ(view.shown.size(), 2u);
  EXPECT_EQ(view.shown[1].first, 3);
  EXPECT_FALSE(view.shown[1].second.enabled);
  EXPECT_EQ(view.shown[1].second.tip, "NO DATA for this plot, process not performed");
  EXPECT_EQ(view.selected, std::vector<int>{3});
  // A new load of the chooser finds every slot enabled, untipped, shown at
  // the design's width, until the settings are read.
  m.memory.Reset();
  EXPECT_TRUE(m.memory.enabled(3));
  EXPECT_EQ(m.memory.slot(3).tip, "");
  EXPECT_EQ(m.memory.slot(3).widthTwips, 3000);
  EXPECT_EQ(m.captions(), kNoMemories);
  m.load();
  EXPECT_EQ(m.captions()[3], "13 Density (m-3)");
  m.memory.setView(nullptr);
  m.memory.setShown(4, false);
  EXPECT_TRUE(view.shown.back().second.shown);
}

}  // namespace
}  // namespace qel::ui
