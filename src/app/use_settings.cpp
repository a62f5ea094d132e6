#include "app/use_settings.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "ui/qt_settings_store.h"

namespace qel::app {

namespace {

// The options in the order of the array's entries.
std::vector<double*> Fields(DisplayOptions& o) {
  std::vector<double*> f = {&o.NoPlotEarth,       &o.NoColourAxisX,    &o.LargeCharacters,   &o.NoPlotAxis,
                            &o.NoLogoLabel,       &o.NoOriginLabel,    &o.NoTimeMoving,      &o.ThicknessLinePlot,
                            &o.LengthAxisFactor,  &o.ThicknessLineAxis, &o.PositionFactor};
  for (double& c : o.Colour) f.push_back(&c);
  for (double* d : {&o.MoonX10, &o.Interactive, &o.SatelliteSize, &o.Satellite, &o.SolarPanel}) f.push_back(d);
  return f;
}

constexpr int kFirstColour = 11, kLastColour = 28;

}  // namespace

Text UseSetKey(int i, const Text& decimal) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", i);
  return "Set" + Text(digits) + decimal + "00";
}

void SettingsArrayMap(UseSettingsState& s, int direction) {
  const std::vector<double*> fields = Fields(s.Opt);
  if (direction == 1) {
    for (int k = 0; k < kPersistedOptions; ++k) s.UseSet[k] = ui::SettingNumberText(*fields[k]);
    return;
  }
  for (int k = kFirstColour; k <= kLastColour; ++k) {
    const double v = ui::SettingNumber(s.UseSet[k]);
    if (v < 0) s.UseSet[k] = "0";
    if (v > 255) s.UseSet[k] = "255";
  }
  for (int k = 0; k < kPersistedOptions; ++k) *fields[k] = ui::SettingNumber(s.UseSet[k]);
}

void UseSettings(SettingsStore& settings, const Text& decimal, UseSettingsState& s, int mode, bool& emptyFlag) {
  if (mode == 1) {
    SettingsArrayMap(s, 1);
    for (int i = 0; i <= kUseSetLast; ++i) settings.SaveSetting("Use", UseSetKey(i, decimal), s.UseSet[i]);
    return;
  }
  double sum = 0;
  for (int i = 0; i <= kUseSetLast; ++i) {
    s.UseSet[i] = settings.GetSetting("Use", UseSetKey(i, decimal), "0");
    sum += ui::SettingNumber(s.UseSet[i]);
  }
  if (sum == 0) {
    emptyFlag = true;
    return;
  }
  SettingsArrayMap(s, 0);
}

}  // namespace qel::app
