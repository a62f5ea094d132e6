// The read's error policy: what is passed over, what is reported, and the
// "Multiple errors" prompt.
#include "workbook/error_policy.h"

#include <gtest/gtest.h>

#include "link_fixture.h"
#include "numerics/warning_log.h"

namespace qel {
namespace {

using test::LinkFixture;

// Each case throws one error inside a Statement: 1004, 91 and 53 are passed over with no box, 13
// shows only the abort prompt, and 9 shows an "error CommExcel" box before it.
TEST(GeneralHandler, PassesOverTheListedErrorsAndReportsTheRest) {
  struct Case {
    int number;
    const char* description;
    std::vector<Text> boxes;
  };
  const Case cases[] = {
      {1004, "Application-defined or object-defined error", {}},
      {91, "Object variable or With block variable not set", {}},
      {53, "File not found", {}},
      {13, "Type mismatch", {kAbortPromptText}},
      {9, "Subscript out of range", {"error CommExcel   ", kAbortPromptText}},
  };
  for (const Case& c : cases) {
    LinkFixture f;
    // One Ignore answer is queued for each box expected, so every box shown is answered and the
    // statement returns.
    for (std::size_t i = 0; i < c.boxes.size(); ++i) f.port.answer(MsgAnswer::Ignore);
    const bool ok = Statement(f.cx, [&] { throw VbError(c.number, c.description); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.comm.LastErrorNumber, c.number);
    EXPECT_EQ(f.port.pumps, 1);
    EXPECT_EQ(f.port.boxTexts(), c.boxes) << c.number;
  }
}

TEST(GeneralHandler, AbortInTheReportEndsTheProgram) {
  LinkFixture f;
  f.port.answer(MsgAnswer::Abort);
  EXPECT_THROW(Statement(f.cx, [] { throw TypeMismatchError(); }), AbortRequested);
}

TEST(GeneralHandler, EveryHundredAndFirstErrorAsksWhetherToGoOn) {
  LinkFixture f;
  auto fail = [&] { Statement(f.cx, [] { throw VbError(1004, "refused"); }); };
  // The first 100 failures raise no prompt; the 101st does.
  for (int i = 0; i < 100; ++i) fail();
  EXPECT_TRUE(f.port.prompts.empty());
  f.port.answer(MsgAnswer::Retry);
  fail();
  ASSERT_EQ(f.port.prompts.size(), 1u);
  EXPECT_EQ(f.port.prompts[0].prompt, "Multiple errors occurs, do you want to continue or abort?");
  EXPECT_EQ(f.port.prompts[0].title, "Errors");
  // Answering Retry sets the count back to 0, so counting starts anew.
  EXPECT_EQ(f.comm.ErrorCount, 0);
  // Setting the count to 100 makes the next failure prompt at once, and the Abort answer then
  // escapes as AbortRequested.
  f.comm.ErrorCount = 100;
  f.port.answer(MsgAnswer::Abort);
  EXPECT_THROW(fail(), AbortRequested);
}

}  // namespace
}  // namespace qel
