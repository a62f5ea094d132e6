#include "numerics/warning_log.h"

#include <gtest/gtest.h>

#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

TEST(PetiteErreur, LogOnlyWarningShowsNothing) {
  ScriptedPort port;
  PetiteErreur(port, "_normfaute norme nulle ");
  EXPECT_TRUE(port.prompts.empty());
  ASSERT_EQ(port.warnings.size(), 1u);
  EXPECT_EQ(port.warnings[0], "_normfaute norme nulle ");
}

TEST(PetiteErreur, AsksAndActsOnTheAnswer) {
  ScriptedPort port;
  port.answer(MsgAnswer::Ignore);
  PetiteErreur(port, "first");
  port.answer(MsgAnswer::Retry).answer(MsgAnswer::OK);
  PetiteErreur(port, "");
  port.answer(MsgAnswer::Abort);
  EXPECT_THROW(PetiteErreur(port, "third"), AbortRequested);

  ASSERT_EQ(port.prompts.size(), 4u);
  EXPECT_EQ(port.prompts[0].title, "Petite erreur");
  EXPECT_EQ(port.prompts[0].buttons, MsgButtons::AbortRetryIgnore);
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(port.prompts[0].prompt.rfind("first\r\nUne petite erreur s'est produite", 0), 0u);
  EXPECT_NE(port.prompts[0].prompt.find(ToCp1252("*Répéter* pour faire une pause  *Ignorer*")), Text::npos);
  EXPECT_EQ(port.prompts[1].prompt.rfind("\r\nUne petite", 0), 0u);  // empty text: starts with the line break
  EXPECT_EQ(port.prompts[2].title, "CORRECTION");
  EXPECT_EQ(port.prompts[2].buttons, MsgButtons::OK);
  EXPECT_EQ(port.prompts[2].icon, MsgIcon::None);
  // Newest first in the log, and every warning logged before its box.
  EXPECT_EQ(port.log(), "third\r\n\r\nfirst\r\n");
}

TEST(AbortPrompt, AbortUnwindsOtherAnswersReturn) {
  ScriptedPort port;
  port.answer(MsgAnswer::Retry).answer(MsgAnswer::Abort);
  EXPECT_EQ(ShowAbortPrompt(port), MsgAnswer::Retry);
  EXPECT_THROW(ShowAbortPrompt(port), AbortRequested);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, "Do you want to abort? See Tavrin if the error cannot be solved ");
  EXPECT_EQ(port.prompts[0].buttons, MsgButtons::AbortRetryIgnore);
}

}  // namespace
}  // namespace qel
