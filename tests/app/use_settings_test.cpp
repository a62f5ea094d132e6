// The stored option array: a fresh installation, stored options, the
// colour clamping, the save's key order and the decimal mark in the keys;
// fractions read back whole under any locale.
#include <gtest/gtest.h>

#include "app/use_settings.h"

namespace qel::app {
namespace {

TEST(UseSettings, AFreshInstallationOrAllZeroLeavesTheOptions) {
  for (bool allZero : {false, true}) {
    SCOPED_TRACE(allZero);
    MemorySettingsStore store;
    if (allZero)
      for (int i = 0; i <= 100; ++i) store.SaveSetting("Use", UseSetKey(i, "."), "0");
    UseSettingsState s;
    s.Opt.ThicknessLinePlot = 3;
    bool empty = false;
    UseSettings(store, ".", s, 0, empty);
    EXPECT_TRUE(empty);
    EXPECT_EQ(s.Opt.ThicknessLinePlot, 3);
    EXPECT_EQ(s.UseSet[50], "0");
  }
}

TEST(UseSettings, StoredOptionsAreLoadedWithColoursClamped) {
  MemorySettingsStore store;
  store.SaveSetting("Use", "Set07.00", "2.5");   // ThicknessLinePlot
  store.SaveSetting("Use", "Set08.00", "300");   // a factor: not clamped
  store.SaveSetting("Use", "Set11.00", "300");   // Colour(0)
  store.SaveSetting("Use", "Set12.00", "-5");    // Colour(1)
  store.SaveSetting("Use", "Set26.00", "20");    // Colour(15)
  store.SaveSetting("Use", "Set31.00", "80");    // SatelliteSize
  store.SaveSetting("Use", "Set60.00", "kept");  // beyond the options
  UseSettingsState s;
  s.Opt.NoPlotAxis = 1;
  bool empty = false;
  UseSettings(store, ".", s, 0, empty);
  EXPECT_FALSE(empty);
  EXPECT_EQ(s.Opt.ThicknessLinePlot, 2.5);
  EXPECT_EQ(s.Opt.LengthAxisFactor, 300);
  EXPECT_EQ(s.Opt.Colour[0], 255);
  EXPECT_EQ(s.Opt.Colour[1], 0);
  EXPECT_EQ(s.Opt.Colour[15], 20);
  EXPECT_EQ(s.Opt.SatelliteSize, 80);
  // A missing key reads "0" and is applied.
  EXPECT_EQ(s.Opt.NoPlotAxis, 0);
  EXPECT_EQ(s.UseSet[11], "255");
  EXPECT_EQ(s.UseSet[12], "0");
  EXPECT_EQ(s.UseSet[60], "kept");
}

TEST(UseSettings, SaveWritesTheOptionsInOrderWithAPointAndKeepsTheRest) {
  MemorySettingsStore store;
  store.SaveSetting("Use", "Set00.00", "1");
  store.SaveSetting("Use", "Set77.00", "7");
  UseSettingsState s;
  bool empty = false;
  UseSettings(store, ".", s, 0, empty);
  s.Opt.NoPlotEarth = 0;
  s.Opt.PositionFactor = 1.25;
  s.Opt.Colour[17] = 40;
  s.Opt.SolarPanel = 1;
  UseSettings(store, ".", s, 1, empty);
  EXPECT_EQ(store.GetSetting("Use", "Set00.00", "?"), "0");
  EXPECT_EQ(store.GetSetting("Use", "Set10.00", "?"), "1.25");
  EXPECT_EQ(store.GetSetting("Use", "Set28.00", "?"), "40");
  EXPECT_EQ(store.GetSetting("Use", "Set33.00", "?"), "1");
  EXPECT_EQ(store.GetSetting("Use", "Set77.00", "?"), "7");
  EXPECT_EQ(store.GetSetting("Use", "Set100.00", "?"), "0");
  // Read back whole.
  UseSettingsState again;
  UseSettings(store, ".", again, 0, empty);
  EXPECT_EQ(again.Opt.PositionFactor, 1.25);
}

TEST(UseSettings, KeysCarryTheDecimalMarkAndDoNotMatchAcrossMarks) {
  EXPECT_EQ(UseSetKey(5, "."), "Set05.00");
  EXPECT_EQ(UseSetKey(100, "."), "Set100.00");
  EXPECT_EQ(UseSetKey(5, ","), "Set05,00");
  MemorySettingsStore store;
  UseSettingsState s;
  s.Opt.ThicknessLineAxis = 0.5;
  bool empty = false;
  UseSettings(store, ",", s, 1, empty);
  // The value itself is written with a point under a decimal comma.
  const Text written = store.GetSetting("Use", "Set09,00", "?");
  EXPECT_EQ(written.find(','), Text::npos) << written;
  EXPECT_NE(written.find('.'), Text::npos) << written;
  EXPECT_EQ(store.GetSetting("Use", "Set09.00", "missing"), "missing");
  UseSettingsState back;
  UseSettings(store, ",", back, 0, empty);
  EXPECT_EQ(back.Opt.ThicknessLineAxis, 0.5);
}

}  // namespace
}  // namespace qel::app
