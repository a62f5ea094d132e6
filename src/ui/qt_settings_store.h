#pragma once
// The program's settings in an INI file under the user's configuration
// folder, one application name; sections and keys as the program names
// them. Values are engine text, kept in the file as UTF-8.
//
// The store reads and writes the file itself (`SettingsFileGuard`): read
// at start from a descriptor opened without following a link or waiting on
// a FIFO, a regular file of at most 1 MiB (else the defaults serve and the
// person is told once); written whole through a new file beside it renamed
// over it, under the settings' lock. A save comes as a posted write for
// the values saved until it runs; it takes the lock (waiting a short while
// for another copy of the program that holds it), keeps what others saved
// in the file meanwhile, and adds this session's values. What cannot be
// read or saved is told once, and the session's values are then kept for
// it alone.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "numerics/settings_file_guard.h"
#include "numerics/settings_ini.h"
#include "numerics/settings_store.h"

namespace qel::ui {

inline constexpr const char* kApplicationName = "QelOmbix";

// The user's settings file ($XDG_CONFIG_HOME, or ~/.config, then
// QelOmbix/QelOmbix.ini), named without opening anything.
QString UserSettingsFile();

class QtSettingsStore : public SettingsStore {
 public:
  // The user's store (UserSettingsFile()).
  QtSettingsStore();
  // A store in this INI file (tests); lockWait: how long a save waits for a
  // lock that stands.
  explicit QtSettingsStore(const QString& iniFile, std::chrono::milliseconds lockWait = kSettingsLockWait);
  ~QtSettingsStore() override;

  Text GetSetting(const Text& section, const Text& key, const Text& defaultValue) override;
  void SaveSetting(const Text& section, const Text& key, const Text& value) override;
  void setNoticeHook(std::function<void(const Text&)> hook) override;
  std::string GetPathSetting(const Text& section, const Text& key) override;
  void SavePathSetting(const Text& section, const Text& key, const std::string& path) override;

  QString fileName() const { return file_; }
  // Writes what was saved since the last write, now.
  void sync();
  // Whether this session's settings stay unsaved.
  bool unsaved() const { return guard_.unsaved(); }

 private:
  class WriteRequest;
  void Write();
  void Tell();
  // The value under a key in UTF-8 as the file holds it, or none.
  const std::string* Find(const std::string& key) const;
  void Save(const std::string& key, std::string utf8);

  QString file_;
  SettingsFileGuard guard_;
  // As the file held them at start or at the last write; keys are
  // "Section/Key", in UTF-8 as the file has them.
  IniValues stored_;
  // Saved and not yet written (for good, once the settings stay unsaved).
  std::map<std::string, std::string> pending_;
  std::unique_ptr<WriteRequest> writeRequest_;
  std::function<void(const Text&)> noticeHook_;
  std::vector<Text> untold_;
};

// A number as the settings keep it: the point is the decimal mark whatever
// the locale (up to 15 significant digits), so that it reads back whole
// with the leading-number reading (blanks, tabs and line feeds skipped); a
// number beyond the Double range reads as 0.
Text SettingNumberText(double value);
double SettingNumber(const Text& stored);

}  // namespace qel::ui
