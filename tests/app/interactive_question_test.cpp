// The start-up question about the interactive mode: asked only when it is
// on; Cancel turns it off, OK keeps it.
#include <gtest/gtest.h>

#include "app/interactive_question.h"
#include "app/interactive_question_expect.h"
#include "support/scripted_port.h"

namespace qel::app {
namespace {

TEST(AskInteractiveMode, CancelTurnsItOffOkKeepsIt) {
  const struct {
    MsgAnswer answer;
    double after;
  } cases[] = {{MsgAnswer::OK, 1}, {MsgAnswer::Cancel, 0}};
  for (const auto& c : cases) {
    qel::test::ScriptedPort port;
    port.answer(c.answer);
    double interactive = 1;
    AskInteractiveMode(port, interactive);
    EXPECT_EQ(interactive, c.after);
    qel::test::ExpectOnlyTheInteractiveQuestion(port);
  }
}

TEST(AskInteractiveMode, NothingIsAskedWhenItIsOff) {
  qel::test::ScriptedPort port;
  double interactive = 0;
  AskInteractiveMode(port, interactive);
  EXPECT_TRUE(port.prompts.empty());
}

}  // namespace
}  // namespace qel::app
