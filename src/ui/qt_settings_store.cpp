#include "ui/qt_settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QEvent>
#include <QFile>

#include "numerics/general_format.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::FromQt;
using qt_edge::ToQt;

namespace {

QString KeyOf(const Text& section, const Text& key) { return ToQt(section) + "/" + ToQt(key); }

// A link at the name goes; anything else stays as it is.
void RemoveLinkAt(const QString& file) {
  const QByteArray name = QFile::encodeName(file);
  struct stat status {};
  if (::lstat(name.constData(), &status) == 0 && S_ISLNK(status.st_mode)) ::unlink(name.constData());
}

}  // namespace

// Qt writes on sync(), on the update event it posts after a change, and
// when the settings go: each is preceded by the link's removal.
class QtSettingsStore::LinkFreeSettings : public QSettings {
 public:
  using QSettings::QSettings;
  ~LinkFreeSettings() override { RemoveLinkAt(fileName()); }
  void syncHere() {
    RemoveLinkAt(fileName());
    QSettings::sync();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::UpdateRequest) RemoveLinkAt(fileName());
    return QSettings::event(e);
  }
};

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<LinkFreeSettings>(QSettings::IniFormat, QSettings::UserScope, kApplicationName,
                                                   kApplicationName)) {}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    : settings_(std::make_unique<LinkFreeSettings>(iniFile, QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

void QtSettingsStore::sync() { settings_->syncHere(); }

QString QtSettingsStore::fileName() const { return settings_->fileName(); }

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
