// The view commands' toolbar: its buttons, keys and tips, its layout
// saved to and restored from a settings store, and the layout changes it
// reports.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "ui/qt_app.h"
#include "ui/qt_settings_store.h"
#include "ui/toolbar.h"

namespace qel::ui {
namespace {

using test::EnsureApplication;

// The order the bar is built in, the order its clicks are reported in below, and the order keys
// missing from a stored layout are appended in.
const QStringList kDesignOrder = {"select",      "pan",      "zoom",    "zminus",    "zplus",    "lightback",
                                  "stop",        "frozenstart", "ombixxyz", "ombixxy", "imagespot", "movieframes"};

// The bar reports a change once the events that made it are over.
void Settle() {
  // Several rounds, since handling one event can post others before the report goes out.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The application exists before the window is made.
struct Application {
  // As a base, its constructor runs before the QMainWindow member of Bar is made.
  Application() { EnsureApplication(); }
};

// A window with the bar at its top edge.
struct Bar : Application {
  // The bar is a child of the window and starts at the top, the design area.
  Bar() {
    bar = new Toolbar(&w);
    w.addToolBar(Qt::TopToolBarArea, bar);
    w.resize(800, 600);
  }
  QMainWindow w;
  Toolbar* bar = nullptr;
};

TEST(Toolbar, ButtonsKeysAndTips) {
  Bar f;
  EXPECT_EQ(f.bar->keys(), kDesignOrder);
  const std::vector<std::pair<const char*, const char*>> tips = {
      {"select", "Move with left button, Orient with right"},
      {"pan", "Pan with Left button, Try the Right button !"},
      {"zoom", "Zoom with Left button, Try the Right button !"},
      {"zminus", "Zoom out"},
      {"zplus", "Zoom in"},
      {"lightback", "Change the background color."},
      {"stop",
       "Enable or disable the automatic rotation  motion given by the left click.  Use first the left click to "
       "stop."},
      {"frozenstart", "To stop the Redraw"},
      {"ombixxyz", "Fix the orientation ISO  (try with Control or Alt or Shift key)"},
      {"ombixxy", "Various orientations (backward with Control or Alt or Shift key)"},
      {"imagespot", "Save Image "},
      {"movieframes", "Save Movie Frames with timestamp in the directory (see options) "},
  };
  QStringList clicked;
  f.bar->onButtonClick = [&](const QString& key) { clicked << key; };
  for (const auto& [key, tip] : tips) {
    SCOPED_TRACE(key);
    QAction* a = f.bar->button(key);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->toolTip(), tip);
    EXPECT_FALSE(a->icon().isNull());
    // trigger() acts as a click; the collected keys must match kDesignOrder, so each button
    // reports its own key.
    a->trigger();
  }
  EXPECT_EQ(clicked, kDesignOrder);
}

TEST(Toolbar, LayoutSavedAndRestoredUnderTheApplicationsTitle) {
  MemorySettingsStore settings;
  {
    Bar f;
    f.w.addToolBar(Qt::LeftToolBarArea, f.bar);
    // stop goes from place 6 to 5, past lightback; select moves to 1 and back to 0, and moves past
    // either end change nothing.
    f.bar->moveButton("stop", -1);
    f.bar->moveButton("select", 1);
    f.bar->moveButton("select", -1);
    f.bar->moveButton("select", -1);  // already first: stays
    f.bar->moveButton("movieframes", 1);  // already last: stays
    // Stored in group "5/ToolBars" under "User" plus the title, as the reads below show.
    f.bar->SaveLayout(settings, "QelOmbix");
  }
  // The "none" default tells a missing value apart from a stored one.
  const Text stored = settings.GetSetting("5/ToolBars", "UserQelOmbix", "none");
  EXPECT_EQ(stored,
            "area=left;order=select,pan,zoom,zminus,zplus,stop,lightback,frozenstart,ombixxyz,ombixxy,imagespot,"
            "movieframes");
  // Another title keeps its own layout.
  EXPECT_EQ(settings.GetSetting("5/ToolBars", "UserOther", "none"), "none");

  Bar g;
  g.bar->RestoreLayout(settings, "QelOmbix");
  EXPECT_EQ(g.w.toolBarArea(g.bar), Qt::LeftToolBarArea);
  EXPECT_EQ(g.bar->keys().indexOf("stop"), 5);
  // The layout text read back is the stored text exactly.
  EXPECT_EQ(g.bar->layoutText(), stored);

  // Nothing stored: the design layout.
  Bar h;
  // Nothing is stored for this title, so the bar keeps the top area and kDesignOrder.
  h.bar->RestoreLayout(settings, "Other");
  EXPECT_EQ(h.w.toolBarArea(h.bar), Qt::TopToolBarArea);
  EXPECT_EQ(h.bar->keys(), kDesignOrder);
}

// The first store goes out of scope before a second one opens the same file, so the layout is read
// from the file.
TEST(Toolbar, LayoutKeptInTheSettingsFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("settings.ini");
  Text saved;
  {
    Bar f;
    QtSettingsStore store(file);
    f.w.addToolBar(Qt::RightToolBarArea, f.bar);
    f.bar->moveButton("movieframes", -1);
    f.bar->SaveLayout(store, "QelOmbix");
    saved = f.bar->layoutText();
  }
  QtSettingsStore store(file);
  Bar g;
  g.bar->RestoreLayout(store, "QelOmbix");
  EXPECT_EQ(g.w.toolBarArea(g.bar), Qt::RightToolBarArea);
  EXPECT_EQ(g.bar->layoutText(), saved);
  // movieframes moved one place back, from 11 to 10.
  EXPECT_EQ(g.bar->keys().indexOf("movieframes"), 10);
}

// applyLayout needs both a known area and an order part; otherwise it returns false and leaves the
// bar at its design layout, and the bar always keeps all 12 keys. Spaces around names are ignored,
// and an empty order keeps the design order.
TEST(Toolbar, LayoutTextsThatCannotBeReadLeaveTheBar) {
  struct Case {
    const char* text;
    bool applied;
    Qt::ToolBarArea area;
    QStringList firstKeys;
  };
  const std::vector<Case> cases = {
      {"", false, Qt::TopToolBarArea, {"select", "pan"}},
      {"garbage", false, Qt::TopToolBarArea, {"select", "pan"}},
      {"area=middle;order=zoom", false, Qt::TopToolBarArea, {"select", "pan"}},
      {"order=zoom", false, Qt::TopToolBarArea, {"select", "pan"}},
      {"area=right", false, Qt::TopToolBarArea, {"select", "pan"}},
      // Unknown and repeated keys skipped, missing ones after, in design
      // order.
      {"area=bottom;order=zoom,bogus,zoom,movieframes", true, Qt::BottomToolBarArea,
       {"zoom", "movieframes", "select", "pan", "zminus"}},
      {" area = right ; order = ", true, Qt::RightToolBarArea, {"select", "pan", "zoom"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bar f;
    EXPECT_EQ(f.bar->applyLayout(c.text), c.applied);
    EXPECT_EQ(f.w.toolBarArea(f.bar), c.area);
    EXPECT_EQ(f.bar->keys().mid(0, c.firstKeys.size()), c.firstKeys);
    EXPECT_EQ(f.bar->keys().size(), 12);
  }
}

TEST(Toolbar, ReportsTheLayoutChangesOnce) {
  MemorySettingsStore settings;
  Bar f;
  int changes = 0, doubleClicks = 0;
  // The handler saves, so the stored text shows which change was reported.
  f.bar->onChange = [&] {
    ++changes;
    f.bar->SaveLayout(settings, "QelOmbix");
  };
  f.bar->onDblClick = [&] { ++doubleClicks; };
  // Shown so the window lays the bar out and its events run.
  f.w.show();
  Settle();
  // Before the layout was restored, nothing is reported.
  f.w.addToolBar(Qt::BottomToolBarArea, f.bar);
  Settle();
  EXPECT_EQ(changes, 0);

  f.bar->RestoreLayout(settings, "QelOmbix");
  Settle();
  // Restoring reports no change, even though it may move the bar.
  EXPECT_EQ(changes, 0);
  // A resize moves the bar along the bottom edge but changes no layout.
  f.w.resize(900, 700);
  Settle();
  EXPECT_EQ(changes, 0);

  f.w.addToolBar(Qt::RightToolBarArea, f.bar);
  Settle();

  // Moving the bar to another area reports once, however many events it took.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(settings.GetSetting("5/ToolBars", "UserQelOmbix", "").substr(0, 11), "area=right;");

  // zoom goes from place 2 to 3.
  f.bar->moveButton("zoom", 1);
  Settle();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f.bar->keys().indexOf("zoom"), 3);

  // A double click near the bar's corner reaches onDblClick and reports no layout change.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(f.bar, &dbl);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace qel::ui
