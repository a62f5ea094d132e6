#pragma once
// What the start-up question about the interactive mode must look like: one
// OK/Cancel warning with its exact lines.
#include <gtest/gtest.h>

#include "support/scripted_port.h"

namespace qel::test {

inline void ExpectOnlyTheInteractiveQuestion(const ScriptedPort& port) {
  ASSERT_EQ(port.prompts.size(), 1u);
  EXPECT_EQ(port.prompts[0].title, "Warning");
  EXPECT_EQ(port.prompts[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(port.prompts[0].prompt,
            "The current setting is Interactive with Excel. \nIt is recommanded to save your Excel work now. \n"
            "Else click on Cancel to disable the Interactivity.\n\nDo you want to continue with the "
            "Interactivity with Excel ? ");
}

}  // namespace qel::test
