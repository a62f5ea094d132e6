#include "app/recent_specs.h"

#include <cstdio>

namespace qel::app {

Text SpecsKey(int i, const Text& decimal) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", i);
  return "SpecsMax" + Text(digits) + decimal + "00";
}

std::vector<Text> RecentSpecs(SettingsStore& settings, const Text& decimal) {
  std::vector<Text> items;
  for (int i = 0; i <= kLastSpecSlot; ++i) {
    Text t = settings.GetSetting("Use", SpecsKey(i, decimal), "");
    if (!t.empty()) items.push_back(std::move(t));
  }
  return items;
}

void SaveRecentSpecs(SettingsStore& settings, const Text& decimal, const Text& S) {
  if (S.empty()) return;
  int found = -1, firstEmpty = -1;
  for (int i = 0; i <= kLastSpecSlot; ++i) {
    const Text t = settings.GetSetting("Use", SpecsKey(i, decimal), "");
    if (t == S) found = i;
    if (t.empty() && firstEmpty == -1) firstEmpty = i;
  }
  if (firstEmpty == -1) firstEmpty = kLastSpecSlot;
  const int from = found != -1 ? found : firstEmpty;
  for (int i = from - 1; i >= 0; --i)
    settings.SaveSetting("Use", SpecsKey(i + 1, decimal), settings.GetSetting("Use", SpecsKey(i, decimal), ""));
  settings.SaveSetting("Use", SpecsKey(0, decimal), S);
}

}  // namespace qel::app
