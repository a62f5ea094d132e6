// The person's port on Qt: the message boxes' buttons, icons and answers,
// the input box, the warning log and the Windows-1252 texts at this edge.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "ui/qt_app.h"
#include "ui/modal_driver.h"
#include "ui/qt_user_port.h"

namespace qel::ui {
namespace {

using test::EnsureApplication;
using test::WhenModalShows;

// Filled by the box hook: the buttons as standard buttons, sorted so comparing them ignores the
// order the box lays them out in; the icon stays NoIcon unless a box is seen.
struct Shown {
  QList<QMessageBox::StandardButton> buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title, text;
};

// Shows a box through the port, records it and presses `press`.
MsgAnswer Answer(QtUserPort& port, MsgButtons buttons, MsgIcon icon, QMessageBox::StandardButton press,
                 Shown& shown, const Text& prompt = "Go on?", const Text& title = "Check") {
  // The hook must be set before messageBox, which does not return while the box is open; clicking
  // `press` closes the box and gives the port its answer.
  WhenModalShows([&shown, press](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) shown.buttons.push_back(box->standardButton(b));
    std::sort(shown.buttons.begin(), shown.buttons.end());
    shown.icon = box->icon();
    shown.title = box->windowTitle();
    shown.text = box->text();
    box->button(press)->click();
  });
  return port.messageBox(prompt, title, buttons, icon);
}

// Each row maps the port's button set and icon to the Qt buttons and icon expected, then presses
// one button and checks the answer; e.g. OKCancel with Exclamation shows Ok and Cancel with the
// Warning icon, and pressing Cancel gives MsgAnswer::Cancel.
TEST(QtUserPort, MessageBoxButtonSetsIconsAndAnswers) {
  EnsureApplication();
  using B = QMessageBox;
  const struct {
    MsgButtons buttons;
    MsgIcon icon;
    QList<B::StandardButton> expected;
    B::Icon qtIcon;
    B::StandardButton press;
    MsgAnswer answer;
  } cases[] = {
      {MsgButtons::OK, MsgIcon::Information, {B::Ok}, B::Information, B::Ok, MsgAnswer::OK},
      {MsgButtons::OKCancel, MsgIcon::Exclamation, {B::Ok, B::Cancel}, B::Warning, B::Cancel, MsgAnswer::Cancel},
      {MsgButtons::OKCancel, MsgIcon::None, {B::Ok, B::Cancel}, B::NoIcon, B::Ok, MsgAnswer::OK},
      {MsgButtons::AbortRetryIgnore, MsgIcon::Critical, {B::Abort, B::Retry, B::Ignore}, B::Critical, B::Abort,
       MsgAnswer::Abort},
      {MsgButtons::AbortRetryIgnore, MsgIcon::Critical, {B::Abort, B::Retry, B::Ignore}, B::Critical, B::Retry,
       MsgAnswer::Retry},
      {MsgButtons::AbortRetryIgnore, MsgIcon::Critical, {B::Abort, B::Retry, B::Ignore}, B::Critical, B::Ignore,
       MsgAnswer::Ignore},
      {MsgButtons::RetryCancel, MsgIcon::Exclamation, {B::Retry, B::Cancel}, B::Warning, B::Retry, MsgAnswer::Retry},
      {MsgButtons::RetryCancel, MsgIcon::Exclamation, {B::Retry, B::Cancel}, B::Warning, B::Cancel,
       MsgAnswer::Cancel},
      {MsgButtons::YesNo, MsgIcon::Question, {B::Yes, B::No}, B::Question, B::No, MsgAnswer::No},
      {MsgButtons::RetryCancelKeysRetry, MsgIcon::Exclamation, {B::Retry, B::Cancel}, B::Warning, B::Retry,
       MsgAnswer::Retry},
      {MsgButtons::RetryCancelKeysRetry, MsgIcon::Exclamation, {B::Retry, B::Cancel}, B::Warning, B::Cancel,
       MsgAnswer::Cancel},
  };
  // One port serves every row, so each answer must come from its own box alone.
  QtUserPort port;
  for (const auto& c : cases) {
    // Rows are told apart in a failure by the pressed button's enum value.
    SCOPED_TRACE(static_cast<int>(c.press));
    Shown shown;
    EXPECT_EQ(Answer(port, c.buttons, c.icon, c.press, shown), c.answer);
    // A copy, since the row is const and must be sorted like shown.buttons.
    QList<B::StandardButton> expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown.buttons, expected);
    EXPECT_EQ(shown.icon, c.qtIcon);
    EXPECT_EQ(shown.title, "Check");
    EXPECT_EQ(shown.text, "Go on?");
  }
}

TEST(QtUserPort, TextsAreConvertedFromWindows1252AndAnEmptyTitleIsTheProgramName) {
  EnsureApplication();
  QtUserPort port;
  Shown shown;
  // e acute, the euro sign, a right single quote, the degree sign.
  Answer(port, MsgButtons::OK, MsgIcon::Information, QMessageBox::Ok, shown,
         "Caf\xE9 \x80 l\x92" "angle 90\xB0", "");
  // The prompt's bytes are read as Windows-1252 and shown as the Unicode text.
  EXPECT_EQ(shown.text, QString::fromUtf8("Café € l’angle 90°"));
  // An empty title is replaced by kDefaultBoxTitle.
  EXPECT_EQ(shown.title, kDefaultBoxTitle);
}

TEST(QtUserPort, InputBoxGivesTheTextTypedOrNothingWhenCancelled) {
  EnsureApplication();
  QtUserPort port;
  // The default text arrives converted to Unicode, and the text typed in goes back to the caller
  // as Windows-1252 bytes.
  WhenModalShows([](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->textValue(), QString::fromUtf8("déjà"));
    d->setTextValue(QString::fromUtf8("12,5 €"));
    d->accept();
  });
  EXPECT_EQ(port.inputBox("Value?", "Input", "d\xE9j\xE0"), "12,5 \x80");
  // A rejected dialog gives an empty string, not the default text.
  WhenModalShows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(port.inputBox("Value?", "Input", "kept"), "");
}

TEST(QtUserPort, WarningLogNewestFirstAndStatusText) {
  QtUserPort port;
  QStringList memo;
  QString status;
  // Each callback gets the whole log, not just the new line.
  port.onWarnings = [&](const QStringList& log) { memo = log; };
  port.onStatus = [&](const QString& t) { status = t; };
  port.prependWarning("first");
  port.prependWarning("second \xB0");
  // Newest first: the later warning heads the list, its byte converted like the box texts.
  EXPECT_EQ(memo, (QStringList{QString::fromUtf8("second °"), "first"}));
  port.setStatusText("Model: \"A\xE9\"");
  EXPECT_EQ(status, QString::fromUtf8("Model: \"Aé\""));
}

TEST(QtUserPort, ClocksAgree) {
  QtUserPort port;
  const double day = port.now();
  const double seconds = port.timer();
  // now() counts days from 1899-12-30; its fraction is the time of day.
  EXPECT_GT(day, 40000);
  // The day's fraction times 86400 seconds; e.g. 45000.25 gives 21600, six in the morning, which
  // timer() must match within 2 seconds.
  const double fromNow = (day - std::floor(day)) * 86400;
  EXPECT_NEAR(fromNow, seconds, 2.0);
}

}  // namespace
}  // namespace qel::ui
