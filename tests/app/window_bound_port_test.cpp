// The link's port once the main window is gone: no box is shown, the run
// ends as an Abort would; while the window stands every box goes through,
// and what is no box goes through either way.
#include <gtest/gtest.h>

#include <functional>

#include "app/window_bound_port.h"
#include "numerics/vb_error.h"
#include "support/scripted_port.h"

namespace qel::app {
namespace {

struct Case {
  const char* what;
  std::function<void(UserPort&)> ask;
  bool input = false;
};

const Case kBoxes[] = {
    {"a Retry/Cancel box (\"Keyword not found\")",
     [](UserPort& p) { p.messageBox("Keyword not found", "", MsgButtons::RetryCancel, MsgIcon::Exclamation); }},
    {"an OK box (\"Workbook not read\")",
     [](UserPort& p) { p.messageBox("not a workbook", "Workbook not read", MsgButtons::OK, MsgIcon::Exclamation); }},
    {"an input box", [](UserPort& p) { p.inputBox("Range", "", "A1"); }, true},
};

TEST(WindowBoundPort, NoBoxOnceTheWindowIsGone) {
  for (const Case& c : kBoxes) {
    test::ScriptedPort person;
    if (c.input)
      person.type("A1");
    else
      person.answer(MsgAnswer::Retry);
    bool gone = false;
    WindowBoundPort port(person, [&gone] { return gone; });
    c.ask(port);
    EXPECT_EQ(person.prompts.size(), 1u) << c.what;
    gone = true;
    EXPECT_THROW(c.ask(port), AbortRequested) << c.what;
    EXPECT_EQ(person.prompts.size(), 1u) << c.what << ": a box was shown after the window went";
    // The status bar and the log are no boxes: they go on.
    port.setStatusText("ending");
    port.prependWarning("note");
    EXPECT_EQ(person.status, "ending") << c.what;
    EXPECT_EQ(person.warnings.size(), 1u) << c.what;
  }
}

TEST(WindowBoundPort, TheAnswerOfABoxShownIsThePersons) {
  test::ScriptedPort person;
  person.answer(MsgAnswer::Cancel).type("B2:C9");
  WindowBoundPort port(person, [] { return false; });
  EXPECT_EQ(port.messageBox("Keyword not found", "", MsgButtons::RetryCancel, MsgIcon::Exclamation),
            MsgAnswer::Cancel);
  EXPECT_EQ(port.inputBox("Range", "", ""), "B2:C9");
}

}  // namespace
}  // namespace qel::app
