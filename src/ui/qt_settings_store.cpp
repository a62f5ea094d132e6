#include "ui/qt_settings_store.h"

#include "numerics/general_format.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::FromQt;
using qt_edge::ToQt;

namespace {

QString KeyOf(const Text& section, const Text& key) { return ToQt(section) + "/" + ToQt(key); }

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kApplicationName,
                                            kApplicationName)) {}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

Text QtSettingsStore::GetSetting(const Text& section, const Text& key, const Text& defaultValue) {
  const QVariant v = settings_->value(KeyOf(section, key));
  if (!v.isValid()) return defaultValue;
  // A value with commas written by hand reads as a list: join it back.
  if (v.typeId() == QMetaType::QStringList) return FromQt(v.toStringList().join(','));
  return FromQt(v.toString());
}

void QtSettingsStore::SaveSetting(const Text& section, const Text& key, const Text& value) {
  settings_->setValue(KeyOf(section, key), ToQt(value));
}

Text SettingNumberText(double value) { return GeneralNumberText(value); }

double SettingNumber(const Text& stored) {
  try {
    return LeadingNumberSkippingBlanks(stored);
  } catch (const VbError&) {
    // Beyond the Double range (only an edited setting holds one).
    return 0;
  }
}

}  // namespace qel::ui
