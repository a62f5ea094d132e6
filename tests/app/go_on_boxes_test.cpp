// The boxes that offer Abort, Retry and Ignore, each raised by its own code
// through the program's Qt port: Enter and Escape press the button that goes
// on (Ignore; Retry in the file-in-use box), so neither ends the program;
// Abort, chosen, still does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "engine/driver/step_policy.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"
#include "ui/qt_app.h"
#include "ui/qt_user_port.h"

namespace qel::app {
namespace {

using ui::test::ClearQuitRequest;
using ui::test::EnsureApplication;
using B = QMessageBox;

// Raises the box; true when the code behind it went on as it should after
// the answer that goes on.
using Raise = std::function<bool(UserPort&)>;

bool AbortPrompt(UserPort& port) { return ShowAbortPrompt(port) == MsgAnswer::Ignore; }

bool PetiteErreurBox(UserPort& port) {
  PetiteErreur(port, "Norme nulle");
  return true;
}

// The driver's step whose error is not a file in use: Ignore silences the
// box for the rest of the process.
bool DriverErrorBox(UserPort& port) {
  DriverProcessState process;
  RunState run;
  StepPolicy policy(port, process, run);
  policy.step(9, [] { throw OverflowError(); });
  return process.abortSilenced == 1;
}

// A result file held by another program: Retry writes it once it is free.
bool FileInUseBox(UserPort& port) {
  DriverProcessState process;
  RunState run;
  StepPolicy policy(port, process, run);
  int tries = 0;
  const bool ran = policy.step(46, [&] {
    if (++tries == 1) throw VbError(70, "Permission denied");
  });
  return ran && tries == 2;
}

struct Shown {
  QString title, text;
  B::StandardButton defaultButton = B::NoButton, pressed = B::NoButton;
};

// Answers the boxes that show while it lives: the first by the key (its
// focus widget takes it, as a person's key would) or by the button given
// instead. A later box is one the answer should not have led to (a Retry
// taken where the box goes on shows the box again, for ever): it is counted
// and answered Abort where it offers it, which unwinds the code behind it,
// else closed, so that the test fails at once instead of waiting.
class BoxAnswers {
 public:
  explicit BoxAnswers(int key, B::StandardButton click = B::NoButton) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this, key, click] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      if (++boxes == 1) {
        answer(box, key, click);
      } else if (QAbstractButton* abort = box->button(B::Abort)) {
        abort->click();
      }
      // A box that stayed open would hang the test: it is closed here.
      if (box->isVisible()) box->done(0);
    });
    timer_.start();
  }

  Shown first;
  int boxes = 0;

 private:
  void answer(QMessageBox* box, int key, B::StandardButton click) {
    first.title = box->windowTitle();
    first.text = box->text();
    first.defaultButton = box->standardButton(box->defaultButton());
    if (click != B::NoButton) {
      box->button(click)->click();
    } else {
      QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
    }
    first.pressed = box->standardButton(box->clickedButton());
  }

  QTimer timer_;
};

TEST(GoOnBoxes, EnterAndEscapeGoOnInEveryAbortRetryIgnoreBox) {
  EnsureApplication();
  ClearQuitRequest();
  const struct {
    const char* box;
    Raise raise;
    QString title, textStart;
    B::StandardButton goesOn;
  } boxes[] = {
      {"abort prompt", AbortPrompt, "QelOmbix", "Do you want to abort?", B::Ignore},
      {"Petite erreur", PetiteErreurBox, "Petite erreur", "Norme nulle", B::Ignore},
      {"Error aSpaceApplication", DriverErrorBox, "Error aSpaceApplication", "", B::Ignore},
      {"file in use", FileInUseBox, "QelOmbix", "Error file ", B::Retry},
  };
  for (const auto& b : boxes) {
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      SCOPED_TRACE(std::string(b.box) + ", key " + std::to_string(key));
      ui::QtUserPort port;
      BoxAnswers answers(key);
      bool wentOn = false;
      EXPECT_NO_THROW(wentOn = b.raise(port));
      EXPECT_TRUE(wentOn);
      EXPECT_EQ(answers.boxes, 1);
      EXPECT_EQ(answers.first.title, b.title);
      EXPECT_TRUE(answers.first.text.startsWith(b.textStart)) << answers.first.text.toStdString();
      EXPECT_EQ(answers.first.defaultButton, b.goesOn);
      EXPECT_EQ(answers.first.pressed, b.goesOn);
    }
  }
}

// Abort, chosen with the mouse, still ends the program at once: the one
// exception that unwinds to main.
TEST(GoOnBoxes, AbortChosenStillEndsTheProgram) {
  EnsureApplication();
  ClearQuitRequest();
  for (const Raise& raise : {Raise(AbortPrompt), Raise(PetiteErreurBox), Raise(DriverErrorBox)}) {
    ui::QtUserPort port;
    BoxAnswers answers(0, B::Abort);
    EXPECT_THROW(raise(port), AbortRequested) << answers.first.title.toStdString();
    EXPECT_EQ(answers.boxes, 1) << answers.first.title.toStdString();
    EXPECT_EQ(answers.first.pressed, B::Abort);
  }
}

}  // namespace
}  // namespace qel::app
