#pragma once
// The program-wide warning routine and the abort prompt.
#include "numerics/user_port.h"

namespace qel {

extern const char* const kAbortPromptText;  // "Do you want to abort? See ..."

// Logs text (newest first) and, unless it starts with "_", asks Abort, Retry
// or Ignore. Abort throws AbortRequested; Retry pauses on a second box.
void PetiteErreur(UserPort& port, const Text& text);

// The abort prompt that follows data checks and handler boxes: Abort throws
// AbortRequested, Retry and Ignore return the answer so the caller goes on.
MsgAnswer ShowAbortPrompt(UserPort& port);

// A critical message box with OK, then the abort prompt: the pattern of the
// engine's data checks.
void ReportThenAbortPrompt(UserPort& port, const Text& message, const Text& title = Text());

}  // namespace qel
