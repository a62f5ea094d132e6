// What unattended runs take from the environment, where the chooser's
// picture goes, and the plot they answer without showing the chooser.
#include "app/unattended.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <iterator>
#include <optional>
#include <vector>

#include "numerics/library_state.h"
#include "numerics/settings_store.h"
#include "support/scripted_port.h"
#include "ui/plot_chooser.h"
#include "ui/qt_app.h"

namespace qel::app {
namespace {

// Sets the unattended variables for one test and restores them after it.
class Environment {
 public:
  Environment() {
    for (const char* name : kNames) saved_.push_back(qgetenv(name));
  }
  ~Environment() {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i].isNull())
        qunsetenv(kNames[i]);
      else
        qputenv(kNames[i], saved_[i]);
    }
  }
  void set(const char* plot, const char* chooser, const char* screenshot) {
    const char* values[] = {plot, chooser, screenshot};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (values[i] == nullptr)
        qunsetenv(kNames[i]);
      else
        qputenv(kNames[i], values[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"QELOMBIX_DEMO_PLOT", "QELOMBIX_DEMO_CHOOSER", "QELOMBIX_SCREENSHOT"};
  std::vector<QByteArray> saved_;
};

TEST(Unattended, ReadFromTheEnvironment) {
  struct Case {
    const char *plot, *chooser, *screenshot;
    std::optional<double> expectedPlot;
    bool throughChooser;
    QString expectedScreenshot;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, std::nullopt, false, ""},
      {"19", nullptr, "shot.png", 19.0, false, "shot.png"},
      {"95 cleaning", "1", nullptr, 95.0, true, ""},
      {"0", "", "", std::nullopt, false, ""},
      {"plot", nullptr, nullptr, std::nullopt, false, ""},
  };
  Environment env;
  for (const Case& c : cases) {
    env.set(c.plot, c.chooser, c.screenshot);
    const Unattended u = Unattended::FromEnvironment();
    EXPECT_EQ(u.plot, c.expectedPlot) << (c.plot ? c.plot : "(unset)");
    EXPECT_EQ(u.throughChooser, c.throughChooser) << (c.chooser ? c.chooser : "(unset)");
    EXPECT_EQ(u.screenshot, c.expectedScreenshot);
  }
}

TEST(Unattended, TheChoosersPictureLiesBesideTheWindows) {
  const std::pair<QString, QString> cases[] = {
      {"/tmp/run/demo-window.png", "/tmp/run/demo-window-chooser.png"},
      {"shot.PNG", "shot-chooser.png"},
      {"shot", "shot-chooser.png"},
      {".png", ""},
      {"", ""},
  };
  for (const auto& [screenshot, picture] : cases) {
    Unattended u;
    u.screenshot = screenshot;
    EXPECT_EQ(u.chooserPicture(), picture) << screenshot.toStdString();
  }
}

TEST(Unattended, APlotNotChosenInTheChooserIsAnsweredWithoutIt) {
  ui::test::EnsureApplication();
  MemorySettingsStore settings;
  qel::test::ScriptedPort port;
  LibraryState library;
  ui::PlotChooser chooser(settings, Env{port, library}, nullptr);
  Unattended u;
  u.plot = 19;
  const PlotChoice c = AnswerPlotChoice(u, chooser, "Choose");
  EXPECT_EQ(c.plot, 19);
  EXPECT_EQ(c.directive, "");
  EXPECT_FALSE(chooser.loaded());
}

}  // namespace
}  // namespace qel::app
