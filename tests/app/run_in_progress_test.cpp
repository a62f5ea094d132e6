// One run at a time: a request during a run starts nothing, and the flag is
// cleared by the outermost request only, also when the run throws.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/run_in_progress.h"

namespace qel {
namespace {

TEST(RunInProgress, ARequestDuringARunStartsNothing) {
  RunInProgress flag;
  int runs = 0;
  bool nestedRan = true;
  EXPECT_TRUE(flag.Run([&] {
    ++runs;
    EXPECT_TRUE(flag.busy());
    nestedRan = flag.Run([&] { ++runs; });
    EXPECT_TRUE(flag.busy());  // the refused request left the flag set
  }));
  EXPECT_FALSE(nestedRan);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(flag.busy());
  EXPECT_TRUE(flag.Run([&] { ++runs; }));
  EXPECT_EQ(runs, 2);
}

TEST(RunInProgress, AThrowingRunClearsTheFlag) {
  RunInProgress flag;
  EXPECT_THROW(flag.Run([] { throw std::runtime_error("abort"); }), std::runtime_error);
  EXPECT_FALSE(flag.busy());
}

}  // namespace
}  // namespace qel
