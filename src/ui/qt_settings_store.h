#pragma once
// The program's settings in an INI file under the user's configuration
// folder, one application name; sections and keys as the program names
// them. Values are engine text, kept in the file as UTF-8.
//
// Qt writes the file itself (a new file beside it, renamed over it), but
// into the target of a link that stands at the file's name: such a link is
// removed before each writing, so the file is made anew in its place.
#include <QSettings>
#include <memory>

#include "numerics/settings_store.h"

namespace qel::ui {

inline constexpr const char* kApplicationName = "QelOmbix";

class QtSettingsStore : public SettingsStore {
 public:
  // The user's store (~/.config/QelOmbix/QelOmbix.ini).
  QtSettingsStore();
  // A store in this INI file (tests).
  explicit QtSettingsStore(const QString& iniFile);
  ~QtSettingsStore() override;

  Text GetSetting(const Text& section, const Text& key, const Text& defaultValue) override;
  void SaveSetting(const Text& section, const Text& key, const Text& value) override;

  QString fileName() const;
  void sync();

 private:
  class LinkFreeSettings;
  std::unique_ptr<LinkFreeSettings> settings_;
};

// A number as the settings keep it: the point is the decimal mark whatever
// the locale (up to 15 significant digits), so that it reads back whole
// with the leading-number reading (blanks, tabs and line feeds skipped); a
// number beyond the Double range reads as 0.
Text SettingNumberText(double value);
double SettingNumber(const Text& stored);

}  // namespace qel::ui
