#pragma once
// The stored option array: the 101 settings "Set00.00" to "Set100.00" of
// section "Use", whose first 34 entries mirror the persisted display
// options; loaded once at start, saved by the options panel's "Save".
#include <array>

#include "numerics/settings_store.h"
#include "numerics/vb_types.h"

namespace qel::app {

// The 34 persisted display options, in the order of the array's entries.
struct DisplayOptions {
  double NoPlotEarth = 0, NoColourAxisX = 0, LargeCharacters = 0, NoPlotAxis = 0, NoLogoLabel = 0,
         NoOriginLabel = 0, NoTimeMoving = 0;
  double ThicknessLinePlot = 0, LengthAxisFactor = 0, ThicknessLineAxis = 0, PositionFactor = 0;
  std::array<double, 18> Colour{};
  double MoonX10 = 0, Interactive = 0, SatelliteSize = 0, Satellite = 0, SolarPanel = 0;
};

inline constexpr int kUseSetLast = 100;
inline constexpr int kPersistedOptions = 34;

struct UseSettingsState {
  std::array<Text, kUseSetLast + 1> UseSet;  // the texts as stored
  DisplayOptions Opt;
};

// The key of entry i: "Set" and i with two digits at least, the decimal
// mark, "00".
Text UseSetKey(int i, const Text& decimal);

// mode 1 saves (the options into the array, then the 101 keys); any other
// mode loads the 101 keys (default "0") and, when their numbers do not sum
// to 0, copies them into the options; a sum of 0 sets emptyFlag and leaves
// the options as they are.
void UseSettings(SettingsStore& settings, const Text& decimal, UseSettingsState& s, int mode, bool& emptyFlag);

// direction 1: the options into entries 0 to 33; any other direction: the
// entries into the options, the colour components clamped to 0..255 in the
// array first.
void SettingsArrayMap(UseSettingsState& s, int direction);

}  // namespace qel::app
