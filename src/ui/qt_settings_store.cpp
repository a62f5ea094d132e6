#include "ui/qt_settings_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>
#include <utility>

#include "numerics/general_format.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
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

// Each setValue posts Qt's update event, whose handling writes the file
// (taking its lock) or reads it anew: every write is the store's, made
// right after the guard's look, so the event has nothing left to do.
class QtSettingsStore::LinkFreeSettings : public QSettings {
 public:
  using QSettings::QSettings;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::UpdateRequest) return true;
    return QSettings::event(e);
  }
};

// The store's write, posted once for the values saved until it comes.
class QtSettingsStore::WriteRequest : public QObject {
 public:
  explicit WriteRequest(QtSettingsStore& store) : store_(store) {}
  void Post() {
    if (posted_) return;
    posted_ = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::UpdateRequest) return QObject::event(e);
    posted_ = false;
    store_.Write();
    return true;
  }

 private:
  QtSettingsStore& store_;
  bool posted_ = false;
};

QString UserSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" + kApplicationName + "/" +
         kApplicationName + ".ini";
}

QtSettingsStore::QtSettingsStore() : QtSettingsStore(UserSettingsFile()) {}

QtSettingsStore::QtSettingsStore(const QString& iniFile, std::chrono::milliseconds lockWait)
    : file_(iniFile),
      guard_(QFile::encodeName(iniFile).toStdString(), lockWait),
      writeRequest_(std::make_unique<WriteRequest>(*this)) {
  if (guard_.MayRead()) settings_ = std::make_unique<LinkFreeSettings>(file_, QSettings::IniFormat);
  Tell();
}

QtSettingsStore::~QtSettingsStore() {
  // The person's side went before the store: what is told now goes to the
  // error output only.
  noticeHook_ = nullptr;
  Write();
}

void QtSettingsStore::sync() { Write(); }

void QtSettingsStore::Write() {
  if (pending_.empty() || guard_.unsaved()) return;
  const bool maySave = guard_.MaySave();
  Tell();
  if (!maySave) return;
  RemoveLinkAt(file_);
  // A link stood at the start: the file is made anew, nothing read.
  if (!settings_) settings_ = std::make_unique<LinkFreeSettings>(file_, QSettings::IniFormat);
  for (const auto& [key, value] : pending_) settings_->setValue(key, value);
  settings_->sync();
  pending_.clear();
}

void QtSettingsStore::Tell() {
  for (const std::string& notice : guard_.TakeNotices()) {
    // Also where a program started from a terminal is read, and where a
    // save refused as the program ends is said at all.
    std::fprintf(stderr, "QelOmbix: %s\n", notice.c_str());
    untold_.push_back(ToCp1252(notice));
  }
  if (!noticeHook_) return;
  for (const Text& text : std::exchange(untold_, {})) noticeHook_(text);
}

void QtSettingsStore::setNoticeHook(std::function<void(const Text&)> hook) {
  noticeHook_ = std::move(hook);
  Tell();
}

Text QtSettingsStore::GetSetting(const Text& section, const Text& key, const Text& defaultValue) {
  const QString k = KeyOf(section, key);
  if (const auto it = pending_.find(k); it != pending_.end()) return FromQt(it->second);
  if (!settings_) return defaultValue;
  const QVariant v = settings_->value(k);
  if (!v.isValid()) return defaultValue;
  // A value with commas written by hand reads as a list: join it back.
  if (v.typeId() == QMetaType::QStringList) return FromQt(v.toStringList().join(','));
  return FromQt(v.toString());
}

void QtSettingsStore::SaveSetting(const Text& section, const Text& key, const Text& value) {
  pending_[KeyOf(section, key)] = ToQt(value);
  if (!guard_.unsaved()) writeRequest_->Post();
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
