// The driver's error policy: each numbered step is one unit; the passed-over
// errors are silent, a file in use may be retried, Ignore silences the error
// box for the rest of the process and Abort ends it.
#include <gtest/gtest.h>

#include "engine/driver/step_policy.h"
#include "numerics/vb_error.h"
#include "support/scripted_port.h"

namespace qel::test {
namespace {

struct PolicyRig {
  ScriptedPort port;
  DriverProcessState process;
  RunState run;
  StepPolicy policy{port, process, run};
};

TEST(DriverErrorPolicy, PassedOverErrorsEndTheStepSilently) {
  for (int number : {53, 55, 52, 5, 50290, 91, 448, 75, 1004}) {
    PolicyRig rig;
    bool after = false;
    EXPECT_FALSE(rig.policy.step(7, [&] {
      throw VbError(number, "passed over");
      after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(rig.port.prompts.empty()) << number;
    EXPECT_EQ(rig.run.results.lastErrNumber, number);
    EXPECT_EQ(rig.policy.failedStep(), 7);
  }
}

TEST(DriverErrorPolicy, IgnoreSilencesTheErrorBoxForTheProcess) {
  PolicyRig rig;
  rig.port.answer(MsgAnswer::Ignore);
  rig.policy.step(9, [] { throw OverflowError(); });
  ASSERT_EQ(rig.port.prompts.size(), 1u);
  EXPECT_EQ(rig.port.prompts[0].title, "Error aSpaceApplication");
  EXPECT_EQ(rig.port.prompts[0].buttons, MsgButtons::AbortRetryIgnore);
  EXPECT_EQ(rig.process.abortSilenced, 1);

  // A later run of the process: a subscript error shows its notice only.
  rig.port.answer(MsgAnswer::OK);
  StepPolicy later(rig.port, rig.process, rig.run);
  bool next = false;
  later.step(15, [] { throw SubscriptError(); });
  later.step(16, [&] { next = true; });
  EXPECT_TRUE(next);
  ASSERT_EQ(rig.port.prompts.size(), 2u);
  EXPECT_EQ(rig.port.prompts[1].prompt, "Error fautea_SpaceApplication ");
  EXPECT_EQ(rig.port.prompts[1].icon, MsgIcon::Information);
}

TEST(DriverErrorPolicy, RetryGoesOnWithTheNextStep) {
  PolicyRig rig;
  rig.port.answer(MsgAnswer::Retry).answer(MsgAnswer::Retry);
  int runs = 0;
  rig.policy.step(21, [&] {
    ++runs;
    throw TypeMismatchError();
  });
  rig.policy.step(22, [] { throw TypeMismatchError(); });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(rig.port.prompts.size(), 2u);
  EXPECT_EQ(rig.process.abortSilenced, 0);
}

TEST(DriverErrorPolicy, AbortEndsTheProcess) {
  PolicyRig rig;
  rig.process.abortSilenced = 0;
  rig.port.answer(MsgAnswer::Abort);
  EXPECT_THROW(rig.policy.step(31, [] { throw DivisionByZeroError(); }), AbortRequested);
  EXPECT_EQ(rig.process.abortSilenced, 0);
}

TEST(DriverErrorPolicy, AbortRequestedPassesThroughEveryStep) {
  PolicyRig rig;
  EXPECT_THROW(rig.policy.step(14, [] { throw AbortRequested{}; }), AbortRequested);
  EXPECT_TRUE(rig.port.prompts.empty());
}

TEST(DriverErrorPolicy, FileInUseRetriedRunsTheStepAgain) {
  PolicyRig rig;
  rig.process.tableFileName = "Tables_.xls";
  rig.run.results.dumpFileName = "Dump_.xls";
  rig.port.answer(MsgAnswer::Retry);
  int tries = 0;
  EXPECT_TRUE(rig.policy.step(46, [&] {
    if (++tries == 1) throw VbError(70, "Permission denied");
  }));
  EXPECT_EQ(tries, 2);
  ASSERT_EQ(rig.port.prompts.size(), 1u);
  EXPECT_EQ(rig.port.prompts[0].prompt,
            "Error file Tables_.xls  or   Dump_.xls is maybe open, please close it and Retry");
  EXPECT_EQ(rig.port.prompts[0].buttons, MsgButtons::AbortRetryIgnoreRetryFirst);
}

TEST(DriverErrorPolicy, FileInUseNotRetriedGoesToTheErrorBox) {
  PolicyRig rig;
  rig.port.answer(MsgAnswer::Ignore).answer(MsgAnswer::Ignore);
  EXPECT_FALSE(rig.policy.step(46, [] { throw VbError(70, "Permission denied"); }));
  ASSERT_EQ(rig.port.prompts.size(), 2u);
  EXPECT_EQ(rig.port.prompts[1].prompt, "Permission denied");
  EXPECT_EQ(rig.port.prompts[1].title, "Error aSpaceApplication");
}

}  // namespace
}  // namespace qel::test
