#pragma once
// The program's settings in an INI file under the user's configuration
// folder, one application name; sections and keys as the program names
// them. Values are engine text, kept in the file as UTF-8.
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

  Text GetSetting(const Text& section, const Text& key, const Text& defaultValue) override;
  void SaveSetting(const Text& section, const Text& key, const Text& value) override;

  QString fileName() const { return settings_->fileName(); }
  void sync() { settings_->sync(); }

 private:
  std::unique_ptr<QSettings> settings_;
};

// A number as the settings keep it: the point is the decimal mark whatever
// the locale (up to 15 significant digits), so that it reads back whole
// with the leading-number reading (blanks, tabs and line feeds skipped); a
// number beyond the Double range reads as 0.
Text SettingNumberText(double value);
double SettingNumber(const Text& stored);

}  // namespace qel::ui
