#pragma once
// The program's settings store (sections and keys of text values), as the
// link sees it. The program keeps it per user; tests use the memory store.
#include <map>
#include <utility>

#include "numerics/vb_types.h"

namespace qel {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual Text GetSetting(const Text& section, const Text& key, const Text& defaultValue) = 0;
  virtual void SaveSetting(const Text& section, const Text& key, const Text& value) = 0;
};

// Where the program records the workbook file last opened (a UTF-8 path).
inline constexpr const char* kLastWorkbookSection = "UseQel";
inline constexpr const char* kLastWorkbookKey = "LastWorkbook";

class MemorySettingsStore : public SettingsStore {
 public:
  Text GetSetting(const Text& section, const Text& key, const Text& defaultValue) override {
    auto it = values_.find({section, key});
    return it == values_.end() ? defaultValue : it->second;
  }
  void SaveSetting(const Text& section, const Text& key, const Text& value) override {
    values_[{section, key}] = value;
  }

 private:
  std::map<std::pair<Text, Text>, Text> values_;
};

}  // namespace qel
