// When the unattended screenshot finds the whole run shown.
#include "app/run_shown.h"

#include <gtest/gtest.h>

namespace qel::app {
namespace {

TEST(RunFullyShown, WaitsForThePreparedSceneAndTheReplaysLastRows) {
  struct Case {
    const char* what;
    ReplayProgress p;
    bool shown;
  };
  const Case cases[] = {
      {"nothing to show", {0, 0, 0, 0, 0, false}, true},
      {"scene not yet prepared", {1036, 0, 2936, 1036, 2936, false}, false},
      {"replay at its start", {1036, 0, 2936, -1, 2936, true}, false},
      {"replay half way", {1036, 0, 2936, 512, 1468, true}, false},
      {"points at the end, lines not", {1036, 0, 2936, 1035, 2900, true}, false},
      {"last point row reached", {1036, 0, 2936, 1035, 2936, true}, true},
      {"replay step past the end", {1036, 0, 2936, 1036, 2936, true}, true},
      {"event points only, scene not prepared", {0, 40, 0, 0, 0, false}, false},
      {"event points only, scene prepared", {0, 40, 0, 0, 0, true}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(RunFullyShown(c.p), c.shown) << c.what;
}

}  // namespace
}  // namespace qel::app
