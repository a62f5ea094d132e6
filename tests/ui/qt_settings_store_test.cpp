// The settings in an INI file: sections and keys as the program names them,
// defaults for missing keys, engine text kept whole, numbers written with a
// point whatever the locale and read back whole.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "qt_app.h"
#include "ui/qt_settings_store.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {
namespace {

TEST(QtSettingsStore, ValuesSurviveAReopenUnderTheirSections) {
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  {
    QtSettingsStore store(file);
    EXPECT_EQ(store.GetSetting("SettingsDirs", "directory", "C:\\"), "C:\\");
    store.SaveSetting("SettingsDirs", "directory", "/home/user/caf\xE9");
    store.SaveSetting("Use", "Set01.00", "0.5");
    store.SaveSetting("Use", "SetDirBMP", "a, b; c = d");
    store.SaveSetting("UseQel", "PlotsUsedLastSelected", "13");
    store.SaveSetting("Use", "Empty", "");
  }
  // A file the person made private stays so when saved again.
  const std::filesystem::path path = QFile::encodeName(file).toStdString();
  std::filesystem::permissions(path, std::filesystem::perms(0600));
  QtSettingsStore store(file);
  store.SaveSetting("Use", "Again", "1");
  store.sync();
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(store.GetSetting("SettingsDirs", "directory", "C:\\"), "/home/user/caf\xE9");
  EXPECT_EQ(store.GetSetting("Use", "Set01.00", "0"), "0.5");
  EXPECT_EQ(store.GetSetting("Use", "SetDirBMP", ""), "a, b; c = d");
  EXPECT_EQ(store.GetSetting("UseQel", "PlotsUsedLastSelected", "0"), "13");
  EXPECT_EQ(store.GetSetting("Use", "Empty", "default"), "");
  // One key per section: the same key elsewhere is another setting.
  EXPECT_EQ(store.GetSetting("UseQel", "directory", "none"), "none");
}

// The store writes the file on sync(), on the write a change posts, and
// when it goes: at each, a link standing at the file's name (to a file
// elsewhere or to nowhere) is replaced by the file, never written through.
TEST(QtSettingsStore, ALinkAtTheFileIsReplacedNeverWrittenThrough) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const QString target = dir.filePath("elsewhere.txt");
  const QString nowhere = dir.filePath("nowhere.ini");
  struct Case {
    const char* what;
    std::function<void(std::unique_ptr<QtSettingsStore>&)> write;
  };
  const Case cases[] = {
      {"sync", [](std::unique_ptr<QtSettingsStore>& s) { s->sync(); }},
      {"update event", [](std::unique_ptr<QtSettingsStore>&) { QCoreApplication::sendPostedEvents(); }},
      {"the store goes", [](std::unique_ptr<QtSettingsStore>& s) { s.reset(); }},
  };
  for (const Case& c : cases)
    for (const QString& linkTo : {target, nowhere}) {
      SCOPED_TRACE(std::string(c.what) + " " + linkTo.toStdString());
      QFile::remove(file);
      QFile::remove(target);
      QFile::remove(nowhere);
      {
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("[Use]\nKept=target\n");
      }
      ASSERT_TRUE(QFile::link(linkTo, file));
      auto store = std::make_unique<QtSettingsStore>(file);
      // Not read through the link either.
      EXPECT_EQ(store->GetSetting("Use", "Kept", "default"), "default");
      store->SaveSetting("Use", "Key", "value");
      c.write(store);
      EXPECT_FALSE(QFileInfo(file).isSymLink());
      EXPECT_TRUE(QFileInfo(file).isFile());
      {
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        EXPECT_EQ(t.readAll().toStdString(), "[Use]\nKept=target\n");
      }
      EXPECT_FALSE(QFileInfo::exists(nowhere));
      store.reset();
      EXPECT_EQ(QtSettingsStore(file).GetSetting("Use", "Key", ""), "value");
    }
}

// Undoes what would hold the test for ever (opens a FIFO's other end,
// takes a link away) when the test is not done within a minute, and says
// so: the verdict is the hold, not the time.
class ReleaseIfHeld {
 public:
  explicit ReleaseIfHeld(std::function<void()> release)
      : thread_([this, release = std::move(release)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::minutes(1), [this] { return finished_; })) {
            held_ = true;
            release();
          }
        }) {}
  ~ReleaseIfHeld() { Finish(); }
  // True when the test had to be released.
  bool Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    if (thread_.joinable()) thread_.join();
    return held_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool held_ = false;
  std::thread thread_;
};

// A session's saves on a store whose file or lock is held: the file read
// as `readFirst`, nothing told at the read where `quietAtRead`, each save
// kept for the session and none written; what the person was told.
std::vector<Text> SaveASession(const QString& file, const char* readFirst, bool quietAtRead) {
  std::vector<Text> told;
  QtSettingsStore store(file);
  store.setNoticeHook([&told](const Text& t) { told.push_back(t); });
  if (quietAtRead) {
    EXPECT_TRUE(told.empty());
  }
  EXPECT_EQ(store.GetSetting("Use", "Key", "default"), readFirst);
  store.SaveSetting("Use", "Key", "session");
  QCoreApplication::sendPostedEvents();
  store.SaveSetting("Use", "Other", "too");
  store.sync();
  EXPECT_TRUE(store.unsaved());
  EXPECT_EQ(store.GetSetting("Use", "Key", "default"), "session");
  return told;
}

// A FIFO at the file's name is neither opened nor replaced: the defaults
// serve, the session's values are kept for it alone, the person is told
// once.
TEST(QtSettingsStore, AFifoAtTheFileIsNeitherReadNorWritten) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const QByteArray name = QFile::encodeName(file);
  ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
  ReleaseIfHeld release([&name] {
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  const std::vector<Text> told = SaveASession(file, "default", false);
  EXPECT_FALSE(release.Finish()) << "the store opened the FIFO";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(name.toStdString() + " is a FIFO (named pipe), not a file"), std::string::npos) << told[0];
  struct stat status {};
  ASSERT_EQ(::lstat(name.constData(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A dangling link at the lock: the file is read, nothing is written, the
// link stays, and the saves of the session give way at once.
TEST(QtSettingsStore, ALockThatCannotBeTakenLeavesTheFileAsItWas) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const std::string lock = QFile::encodeName(file).toStdString() + ".lock";
  const std::string content = "[Use]\nKey=stored\n";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content.c_str());
  }
  ASSERT_EQ(::symlink(dir.filePath("nowhere").toLocal8Bit().constData(), lock.c_str()), 0);
  ReleaseIfHeld release([&lock] { ::unlink(lock.c_str()); });
  const std::vector<Text> told = SaveASession(file, "stored", true);
  EXPECT_FALSE(release.Finish()) << "the store waited for the lock";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(lock + ", cannot be taken: it is a symbolic link to"), std::string::npos) << told[0];
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), content);
  EXPECT_TRUE(std::filesystem::is_symlink(lock));
}

// The file stays what Qt's own INI settings read and write: values Qt
// wrote read the same here, and values written here read the same in Qt.
TEST(QtSettingsStore, TheFileReadsTheSameInQtsOwnSettings) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const struct {
    const char* section;
    const char* key;
    Text value;  // engine text
  } values[] = {
      {"Use", "Plain", "value"},
      {"Use", "Empty", ""},
      {"Use", "Set01,00", " 0.5 "},
      {"Use", "SetDirBMP", "a, b; c = d"},
      {"Use", "Quotes", "say \"x\" \\ y"},
      {"Use", "At", "@home"},
      {"Use", "Controls", "t\tn\n\x01" "2"},
      {"SettingsDirs", "directory", "/home/user/caf\xE9 \x80"},
      {"Toolbar/Layout", "UserQelOmbix", "top,1;left,0"},
  };
  const auto qtKey = [](const auto& v) { return qt_edge::ToQt(Text(v.section) + "/" + v.key); };
  // Written by Qt, read by the store.
  const QString byQt = dir.filePath("by_qt.ini");
  {
    QSettings qt(byQt, QSettings::IniFormat);
    for (const auto& v : values) qt.setValue(qtKey(v), qt_edge::ToQt(v.value));
  }
  QtSettingsStore fromQt(byQt);
  for (const auto& v : values) EXPECT_EQ(fromQt.GetSetting(v.section, v.key, "default"), v.value) << v.key;
  // Written by the store, read by Qt.
  const QString byStore = dir.filePath("by_store.ini");
  {
    QtSettingsStore store(byStore);
    for (const auto& v : values) store.SaveSetting(v.section, v.key, v.value);
  }
  QSettings qt(byStore, QSettings::IniFormat);
  for (const auto& v : values) EXPECT_EQ(qt_edge::FromQt(qt.value(qtKey(v)).toString()), v.value) << v.key;
  EXPECT_EQ(qt.status(), QSettings::NoError);
}

// A settings file of a gigabyte (sparse: it takes no room) is not read: the
// defaults serve, it is moved aside with its keys and the person is told
// where, once; the session's settings are saved in a new file.
TEST(QtSettingsStore, AFileOverTheBoundIsMovedAsideWithItsKeys) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const std::filesystem::path path = QFile::encodeName(file).toStdString();
  {
    std::ofstream(path) << "[Use]\nKey=stored\n";
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
  }
  std::vector<Text> told;
  {
    QtSettingsStore store(file);
    store.setNoticeHook([&told](const Text& t) { told.push_back(t); });
    EXPECT_EQ(store.GetSetting("Use", "Key", "default"), "default");
    store.SaveSetting("Use", "Other", "session");
    store.sync();
    EXPECT_FALSE(store.unsaved());
  }
  const std::string aside = path.string() + ".too-large";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("holds 1073741824 bytes, more than the 1 MiB"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("It was moved, with all its keys, to " + aside + "."), std::string::npos) << told[0];
  EXPECT_EQ(std::filesystem::file_size(aside), std::uintmax_t{1} << 30);
  EXPECT_LT(std::filesystem::file_size(path), 100u);
  QtSettingsStore next(file);
  EXPECT_EQ(next.GetSetting("Use", "Other", ""), "session");
}

// A file a little under the bound, holding a person's keys, through three
// sessions that each save 60 keys of their own: either every save is
// written and each key is there at the end, or the save that would pass
// the bound (which the next start would refuse) leaves the file as it is,
// with one message a session.
TEST(QtSettingsStore, AFileNearTheBoundKeepsEveryKeyThroughThreeSessions) {
  test::EnsureApplication();
  const struct {
    const char* what;
    std::size_t roomLeft;  // bytes under the bound at the start
    bool written;
  } cases[] = {
      {"room for the sessions' keys", 12000, true},
      {"no room for them", 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    const std::filesystem::path path = QFile::encodeName(file).toStdString();
    std::string person = "[Person]\n";
    int personKeys = 0;
    while (person.size() < kSettingsFileBound - c.roomLeft - 64)
      person += "Key" + std::to_string(personKeys++) + "=" + std::string(40, 'v') + "\n";
    person += "Last=" + std::string(kSettingsFileBound - c.roomLeft - person.size() - 6, 'w') + "\n";
    ASSERT_EQ(person.size(), kSettingsFileBound - c.roomLeft);
    std::ofstream(path, std::ios::binary) << person;
    for (int session = 0; session < 3; ++session) {
      std::vector<Text> told;
      {
        QtSettingsStore store(file);
        store.setNoticeHook([&told](const Text& t) { told.push_back(t); });
        EXPECT_EQ(store.GetSetting("Person", "Key0", ""), std::string(40, 'v'));
        for (int k = 0; k < 60; ++k)
          store.SaveSetting("Use", "Set" + std::to_string(session) + "_" + std::to_string(k), "0.123456789");
        store.sync();
        EXPECT_EQ(store.unsaved(), !c.written);
      }
      if (c.written) {
        EXPECT_TRUE(told.empty()) << told[0];
      } else {
        ASSERT_EQ(told.size(), 1u) << "session " << session;
        EXPECT_NE(told[0].find("more than the 1 MiB a settings file may, and it would not be read again: it is kept "
                               "as it is. The settings of this session are not saved."),
                  std::string::npos)
            << told[0];
      }
    }
    EXPECT_LE(std::filesystem::file_size(path), kSettingsFileBound);
    std::ifstream in(path, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!c.written) {
      EXPECT_EQ(now, person);
      continue;
    }
    const IniValues read = ParseIni(now);
    for (int k = 0; k < personKeys; ++k) EXPECT_NE(read.find("Person/Key" + std::to_string(k)), nullptr) << k;
    EXPECT_NE(read.find("Person/Last"), nullptr);
    for (int session = 0; session < 3; ++session)
      for (int k = 0; k < 60; ++k)
        EXPECT_NE(read.find("Use/Set" + std::to_string(session) + "_" + std::to_string(k)), nullptr);
  }
}

// Another copy saved keys after this store read the file: the save reads
// the file again under the lock and keeps them, its own values added.
TEST(QtSettingsStore, ASaveKeepsWhatAnotherCopySavedMeanwhile) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Use]\nShared=first\n");
  }
  QtSettingsStore early(file);
  {
    QtSettingsStore other(file);
    other.SaveSetting("Use", "Shared", "by the other");
    other.SaveSetting("Other", "Key", "other's own");
  }
  early.SaveSetting("Early", "Key", "early's own");
  early.sync();
  QtSettingsStore after(file);
  EXPECT_EQ(after.GetSetting("Use", "Shared", ""), "by the other");
  EXPECT_EQ(after.GetSetting("Other", "Key", ""), "other's own");
  EXPECT_EQ(after.GetSetting("Early", "Key", ""), "early's own");
}

// Links at both the file and its lock: the file is not followed and the
// lock cannot be taken, so nothing is saved, and the person is told just
// that: no word of a new file that was never written.
TEST(QtSettingsStore, LinksAtTheFileAndItsLockAreToldAsWhatHappened) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const std::string name = QFile::encodeName(file).toStdString();
  ASSERT_EQ(::symlink(dir.filePath("elsewhere.ini").toLocal8Bit().constData(), name.c_str()), 0);
  ASSERT_EQ(::symlink(dir.filePath("nowhere").toLocal8Bit().constData(), (name + ".lock").c_str()), 0);
  std::vector<Text> told;
  {
    QtSettingsStore store(file);
    store.setNoticeHook([&told](const Text& t) { told.push_back(t); });
    store.SaveSetting("Use", "Key", "session");
    store.sync();
    EXPECT_TRUE(store.unsaved());
  }
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[0].find(name + " is a symbolic link to"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("it was not followed, and the default settings are used."), std::string::npos) << told[0];
  EXPECT_NE(told[1].find("cannot be taken: it is a symbolic link to"), std::string::npos) << told[1];
  EXPECT_NE(told[1].find("The settings of this session are not saved."), std::string::npos) << told[1];
  for (const Text& t : told) EXPECT_EQ(t.find("saved in a new file"), std::string::npos) << t;
  EXPECT_TRUE(std::filesystem::is_symlink(name));
}

// A file edited by hand or by another program: the top under [general] or
// [General], values in plain UTF-8. They read as written (a letter of
// Windows-1252 as that letter), and a session's save keeps each one as it
// was, so that Qt reads them the same.
TEST(QtSettingsStore, AHandWrittenFileKeepsItsTopAndItsUtf8ThroughASave) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const std::string hand =
      "[general]\nlow=1\n[General]\nup=2\n[Use]\nDir=/home/Donn\xC3\xA9" "es\nGreek=\xCE\xB1\n";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(hand.c_str());
  }
  {
    QtSettingsStore store(file);
    EXPECT_EQ(store.GetSetting("Use", "Dir", ""), "/home/Donn\xE9" "es");
    store.SaveSetting("Use", "Session", "1");
  }
  QSettings qt(file, QSettings::IniFormat);
  EXPECT_EQ(qt.value("low").toString(), "1");
  EXPECT_EQ(qt.value("up").toString(), "2");
  EXPECT_EQ(qt.value("Use/Dir").toString(), QString::fromUtf8("/home/Donn\xC3\xA9" "es"));
  EXPECT_EQ(qt.value("Use/Greek").toString(), QString::fromUtf8("\xCE\xB1"));
  EXPECT_EQ(qt.value("Use/Session").toString(), "1");
  EXPECT_EQ(qt.status(), QSettings::NoError);
}

// A file's name kept in the settings comes back byte for byte, whatever
// its letters (a hand-written one in UTF-8, one beyond Windows-1252), and
// is written in plain UTF-8, as Qt writes and reads it; never converted
// through the engine's text on the way.
TEST(QtSettingsStore, AFilesNameIsKeptAsTheSystemSpellsIt) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const std::string byHand = "/home/Donn\xC3\xA9" "es/plume.xlsx";
  const std::string greek = "/home/\xCE\xB1/\xF0\x9F\x98\x80.xlsx";
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[UseQel]\nLastWorkbook=" + byHand + "\n").c_str());
  }
  {
    QtSettingsStore store(file);
    EXPECT_EQ(store.GetPathSetting("UseQel", "LastWorkbook"), byHand);
    EXPECT_EQ(store.GetPathSetting("UseQel", "None"), "");
    store.SavePathSetting("UseQel", "LastWorkbook", greek);
    EXPECT_EQ(store.GetPathSetting("UseQel", "LastWorkbook"), greek);
  }
  QtSettingsStore next(file);
  EXPECT_EQ(next.GetPathSetting("UseQel", "LastWorkbook"), greek);
  QSettings qt(file, QSettings::IniFormat);
  EXPECT_EQ(qt.value("UseQel/LastWorkbook").toString(), QString::fromStdString(greek));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_NE(f.readAll().toStdString().find("LastWorkbook=" + greek + "\n"), std::string::npos);
}

// A FIFO put at the file's name and at its lock and taken away again, over
// and over while sessions start and save: none is held (the FIFO is never
// waited on, whenever it comes), and each says at most one thing.
TEST(QtSettingsStore, AFifoSwappedInAtTheFileOrTheLockHoldsNoSession) {
  test::EnsureApplication();
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  const std::string named = QFile::encodeName(file).toStdString();
  for (const std::string& at : {named, named + ".lock"}) {
    SCOPED_TRACE(at);
    std::atomic<bool> done{false};
    std::thread swapper([&] {
      const std::string fifo = at + ".fifo", plain = at + ".plain";
      for (int round = 0; !done; ++round) {
        if (round % 2 == 0) {
          ::mkfifo(fifo.c_str(), 0600);
          ::rename(fifo.c_str(), at.c_str());
        } else {
          if (at.ends_with(".ini")) std::ofstream(plain) << "[Use]\nKey=stored\n";
          if (at.ends_with(".ini")) ::rename(plain.c_str(), at.c_str());
          else ::unlink(at.c_str());
        }
      }
    });
    ReleaseIfHeld release([&at] {
      // Opens whatever FIFO holds a session, until none does.
      for (int k = 0; k < 1000; ++k) {
        const int fd = ::open(at.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    });
    for (int session = 0; session < 30; ++session) {
      std::vector<Text> told;
      QtSettingsStore store(file, std::chrono::milliseconds(40));
      store.setNoticeHook([&told](const Text& t) { told.push_back(t); });
      store.GetSetting("Use", "Key", "default");
      store.SaveSetting("Use", "Key", "session");
      store.sync();
      EXPECT_LE(told.size(), 1u);
    }
    done = true;
    swapper.join();
    EXPECT_FALSE(release.Finish()) << "a session was held by a FIFO";
    ::unlink(at.c_str());
  }
}

TEST(SettingNumbers, WrittenWithAPointReadBackWholeUnderADecimalComma) {
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before != nullptr ? before : "C";
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  for (double v : {0.0, 1.0, 2.5, -0.125, 64.0, 1234.5678}) {
    SCOPED_TRACE(v);
    const Text t = SettingNumberText(v);
    EXPECT_EQ(t.find(','), Text::npos);
    EXPECT_EQ(SettingNumber(t), v);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no German locale here: checked under the C locale only";
  // The leading-number reading of a stored text.
  EXPECT_EQ(SettingNumber(" 12.5abc"), 12.5);
  EXPECT_EQ(SettingNumber("text"), 0);
  EXPECT_EQ(SettingNumber("3,5"), 3);
  EXPECT_EQ(SettingNumber("\t1 000.5\n"), 1000.5);
  // An edited setting beyond the Double range reads as no number rather
  // than stopping the program at its start.
  EXPECT_EQ(SettingNumber("1e999"), 0);
  EXPECT_EQ(SettingNumber("-9e400"), 0);
}

}  // namespace
}  // namespace qel::ui
