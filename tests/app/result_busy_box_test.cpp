// The box of a newest-first result file that another copy of the program
// keeps, through the program's Qt port: Enter, Escape and closing the box
// wait again (Retry), so no key press loses the run's lines; only Cancel,
// clicked, leaves the file without them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "numerics/library_state.h"
#include "numerics/result_file.h"
#include "numerics/result_file_lock.h"
#include "ui/qt_app.h"
#include "ui/qt_user_port.h"

namespace qel::app {
namespace {

namespace fs = std::filesystem;
using ui::test::EnsureApplication;
using B = QMessageBox;

// A file system that waits only briefly for another copy's lock.
class ImpatientFiles : public ResultFileSystem {
 public:
  bool lock(const fs::path& p, ResultFileLock& lock) override { return lock.acquire(p, std::chrono::milliseconds(20)); }
};

// What the person does in one box.
struct Act {
  enum Kind { Key, Click, Close } kind;
  int key = 0;
  B::StandardButton button = B::NoButton;
};
Act Press(int key) { return {Act::Key, key}; }
Act Clicked(B::StandardButton b) { return {Act::Click, 0, b}; }
Act Closed() { return {Act::Close}; }

TEST(ResultBusyBox, OnlyCancelClickedGivesUpTheRunsLines) {
  EnsureApplication();
  // A quit left by a program ended earlier would answer the box at once.
  ui::test::ClearQuitRequest();

  const fs::path dir = fs::temp_directory_path() / ("qel_busy_box_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string name = (dir / "QelforTables_.xls").string();
  struct Case {
    const char* what;
    std::vector<Act> acts;
    bool otherDoneAtLastAct;  // the other copy ends before the last act
    std::string after;
  };
  const Case cases[] = {
      {"Escape, Enter, closed, then Cancel clicked",
       {Press(Qt::Key_Escape), Press(Qt::Key_Return), Closed(), Clicked(B::Cancel)},
       false,
       "old\r\n"},
      {"Enter and Escape wait until the other copy is done",
       {Press(Qt::Key_Enter), Press(Qt::Key_Escape)},
       true,
       "new\r\nold\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(name, std::ios::binary) << "old\r\n";
    ResultFileLock other;
    ASSERT_TRUE(other.acquire(name, std::chrono::milliseconds(0)));
    ASSERT_TRUE(other.held());

    std::vector<B::StandardButton> pressed;
    std::vector<B::StandardButton> defaults;
    bool stayedOpen = false;
    QTimer person;
    person.setInterval(5);
    QObject::connect(&person, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      const std::size_t n = pressed.size();
      if (n >= c.acts.size()) {
        stayedOpen = true;
        box->done(0);
        return;
      }
      defaults.push_back(box->standardButton(box->defaultButton()));
      if (n + 1 == c.acts.size() && c.otherDoneAtLastAct) other.release();
      const Act& a = c.acts[n];
      if (a.kind == Act::Click) {
        box->button(a.button)->click();
      } else if (a.kind == Act::Close) {
        box->close();
      } else {
        QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
        QKeyEvent key(QEvent::KeyPress, a.key, Qt::NoModifier);
        QApplication::sendEvent(target, &key);
      }
      pressed.push_back(box->standardButton(box->clickedButton()));
      // A box that stayed open would hang the test: it is closed here.
      if (box->isVisible()) {
        stayedOpen = true;
        box->done(0);
      }
    });
    person.start();

    ui::QtUserPort port;
    LibraryState state;
    ImpatientFiles files;
    ResultFileOpenClose file(port, state, &files);
    file.open(name, 0);
    file.writeLine("new");
    file.close();
    person.stop();
    other.release();

    EXPECT_FALSE(stayedOpen);
    ASSERT_EQ(pressed.size(), c.acts.size());
    for (std::size_t n = 0; n < pressed.size(); ++n) {
      const bool cancel = c.acts[n].kind == Act::Click && c.acts[n].button == B::Cancel;
      EXPECT_EQ(pressed[n], cancel ? B::Cancel : B::Retry) << "box " << n;
      EXPECT_EQ(defaults[n], B::Retry) << "box " << n;
    }
    std::ifstream in(name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.after);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qel::app
