#pragma once
// The program's settings store: text values under a section and a key. The
// program keeps them per user; tests and tools use the memory store.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "numerics/vb_text.h"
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
  // A file's name as the system spells it (UTF-8 bytes), kept without a
  // trip through the engine's Windows-1252 text, so that a name with any
  // letter comes back whole and a name written by hand in UTF-8 reads as
  // written. Empty when there is none.
  virtual std::string GetPathSetting(const Text& section, const Text& key) {
    return FromCp1252(GetSetting(section, key, Text()));
  }
  virtual void SavePathSetting(const Text& section, const Text& key, const std::string& path) {
    SaveSetting(section, key, ToCp1252(path));
  }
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
  // Kept as the bytes they are, as the file store keeps them.
  std::string GetPathSetting(const Text& section, const Text& key) override { return GetSetting(section, key, Text()); }
  void SavePathSetting(const Text& section, const Text& key, const std::string& path) override {
    SaveSetting(section, key, path);
  }

 private:
  std::map<std::pair<Text, Text>, Text> values_;
};

}  // namespace qel
