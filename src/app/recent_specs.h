#pragma once
// The remembered cell-range specifications: 21 slots of section "Use",
// most recent first, no text twice.
#include <vector>

#include "numerics/settings_store.h"
#include "numerics/vb_types.h"

namespace qel::app {

inline constexpr int kLastSpecSlot = 20;

// The key of slot i: "SpecsMax", i with two digits at least, the decimal
// mark, "00".
Text SpecsKey(int i, const Text& decimal);

// The non-empty slots in order (what the list box shows).
std::vector<Text> RecentSpecs(SettingsStore& settings, const Text& decimal);

// Puts S at the head of the slots: an S already stored leaves its place
// (the slots above it move down one), a new one pushes the slots before the
// first empty one down (the last slot drops off a full list). "" changes
// nothing.
void SaveRecentSpecs(SettingsStore& settings, const Text& decimal, const Text& S);

}  // namespace qel::app
