// The settings in an INI file: sections and keys as the program names them,
// defaults for missing keys, engine text kept whole, numbers written with a
// point whatever the locale and read back whole.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <clocale>
#include <functional>
#include <memory>
#include <string>

#include "qt_app.h"
#include "ui/qt_settings_store.h"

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
  QtSettingsStore store(file);
  EXPECT_EQ(store.GetSetting("SettingsDirs", "directory", "C:\\"), "/home/user/caf\xE9");
  EXPECT_EQ(store.GetSetting("Use", "Set01.00", "0"), "0.5");
  EXPECT_EQ(store.GetSetting("Use", "SetDirBMP", ""), "a, b; c = d");
  EXPECT_EQ(store.GetSetting("UseQel", "PlotsUsedLastSelected", "0"), "13");
  EXPECT_EQ(store.GetSetting("Use", "Empty", "default"), "");
  // One key per section: the same key elsewhere is another setting.
  EXPECT_EQ(store.GetSetting("UseQel", "directory", "none"), "none");
}

// Qt writes the file on sync(), on the update event a change posts, and
// when the settings go: at each, a link standing at the file's name (to a
// file elsewhere or to nowhere) is replaced by the file, never written
// through.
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
