/*
 * Implements the settings store over an INI file. Values are read into stored_ at construction;
 * saves go to pending_, which reads consult first. A write merges pending_ into the file's present
 * contents under the guard's lock. WriteRequest folds a burst of saves into one posted event, so
 * they cost one write when the event loop next runs, while sync and the destructor write at once.
 * The guard's notices go to the error output and wait in untold_ until a hook takes them.
 */
#include "ui/qt_settings_store.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <utility>

#include "numerics/general_format.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel::ui {

namespace {

std::string Utf8(const Text& text) { return FromCp1252(text); }

// Section "UseQel" and key "PlotsUsed3" make "UseQel/PlotsUsed3".
std::string KeyOf(const Text& section, const Text& key) { return Utf8(section) + "/" + Utf8(key); }

}  // namespace

// The store's write, posted once for the values saved until it comes.
class QtSettingsStore::WriteRequest : public QObject {
 public:
  explicit WriteRequest(QtSettingsStore& store) : store_(store) {}
  void Post() {
    // A second Post before the event runs adds nothing. posted_ is cleared before Write, so a save
    // made during the write posts again.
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
  std::string bytes;
  // A failed read leaves stored_ empty, so every read falls back to its default.
  if (guard_.Read(bytes)) stored_ = ParseIni(bytes);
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
  // When the guard keeps the session unsaved, values stay in pending_ for this session only.
  if (pending_.empty() || guard_.unsaved()) return;
  std::string bytes;
  mode_t mode = 0;
  const SettingsLock lock = guard_.BeginSave(bytes, mode);
  if (lock.held()) {
    // The file is parsed afresh so values other copies wrote are kept; for a key in both, this
    // session's value wins.
    IniValues now = ParseIni(bytes);
    for (const auto& [key, value] : pending_) now.set(key, value);
    // pending_ is cleared only after a successful write, so a failed one keeps the values for the
    // next attempt.
    if (guard_.Write(lock, IniText(now), mode)) {
      stored_ = std::move(now);
      pending_.clear();
    }
  }
  Tell();
}

void QtSettingsStore::Tell() {
  for (const std::string& notice : guard_.TakeNotices()) {
    // Also where a program started from a terminal is read, and where a
    // save refused as the program ends is said at all.
    std::fprintf(stderr, "QelOmbix: %s\n", notice.c_str());
    untold_.push_back(ToCp1252(notice));
  }
  if (!noticeHook_) return;
  // untold_ is emptied before the hook runs, so a hook that causes another Tell cannot receive the
  // same notices twice.
  for (const Text& text : std::exchange(untold_, {})) noticeHook_(text);
}

void QtSettingsStore::setNoticeHook(std::function<void(const Text&)> hook) {
  noticeHook_ = std::move(hook);
  Tell();
}

const std::string* QtSettingsStore::Find(const std::string& key) const {
  const auto it = pending_.find(key);
  // Pending values come first, so a saved value reads back before it is written.
  return it != pending_.end() ? &it->second : stored_.find(key);
}

void QtSettingsStore::Save(const std::string& key, std::string utf8) {
  pending_[key] = std::move(utf8);
  if (!guard_.unsaved()) writeRequest_->Post();
}

Text QtSettingsStore::GetSetting(const Text& section, const Text& key, const Text& defaultValue) {
  const std::string* value = Find(KeyOf(section, key));
  return value == nullptr ? defaultValue : ToCp1252(*value);
}

void QtSettingsStore::SaveSetting(const Text& section, const Text& key, const Text& value) {
  Save(KeyOf(section, key), Utf8(value));
}

std::string QtSettingsStore::GetPathSetting(const Text& section, const Text& key) {
  const std::string* value = Find(KeyOf(section, key));
  // Path settings are passed through as the file's UTF-8 bytes, with no text conversion.
  return value == nullptr ? std::string() : *value;
}

void QtSettingsStore::SavePathSetting(const Text& section, const Text& key, const std::string& path) {
  Save(KeyOf(section, key), path);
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
