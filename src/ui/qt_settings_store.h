#pragma once
// The program's settings in an INI file under the user's configuration
// folder, one application name; sections and keys as the program names
// them. Values are engine text, kept in the file as UTF-8.
//
// The file and its lock are looked at before Qt opens either
// (`SettingsFileGuard`): a file that is not a regular one is not read (the
// defaults serve), and a lock that cannot be taken at once or within a short
// wait leaves the session's settings unsaved; the person is told once. Qt
// holds the saved values only while it writes them: a value saved is kept
// here until the next write (posted, as Qt posts its own), which hands all
// of them to Qt and writes the file at once, so that Qt never writes or
// waits for its lock on its own.
//
// Qt writes the file itself (a new file beside it, renamed over it), but
// into the target of a link that stands at the file's name: such a link is
// removed before each writing, so the file is made anew in its place.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "numerics/settings_store.h"
#include "ui/settings_file_guard.h"

class QObject;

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

  QString fileName() const { return file_; }
  // Writes what was saved since the last write, now.
  void sync();
  // Whether this session's settings stay unsaved.
  bool unsaved() const { return guard_.unsaved(); }

 private:
  class LinkFreeSettings;
  class WriteRequest;
  void Write();
  void Tell();

  QString file_;
  SettingsFileGuard guard_;
  // Made at start when the file may be read, else at the first write.
  std::unique_ptr<LinkFreeSettings> settings_;
  // Saved and not yet written (for good, once the settings stay unsaved).
  std::map<QString, QString> pending_;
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
