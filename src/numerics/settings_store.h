#pragma once
// The program's settings store: text values under a section and a key. The
// program keeps them per user; tests and tools use the memory store.
#include <functional>
#include <map>
#include <utility>

#include "numerics/vb_types.h"

namespace qel {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual Text GetSetting(const Text& section, const Text& key, const Text& defaultValue) = 0;
  virtual void SaveSetting(const Text& section, const Text& key, const Text& value) = 0;
  // Where a store kept in a file tells what it could not do with it (the
  // file not read, the settings not saved), each text once; a text made
  // before a hook is set waits for one. A store without a file says
  // nothing.
  virtual void setNoticeHook(std::function<void(const Text&)> /*hook*/) {}
};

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
