#pragma once
// The program-wide warning routine and the abort prompt.
#include <set>
#include <utility>

#include "numerics/user_port.h"

namespace qel {

extern const char* const kAbortPromptText;  // "Do you want to abort? See ..."
extern const char* const kPetiteErreurTitle;  // the title of PetiteErreur's box

// Logs text (newest first) and, unless it starts with "_", asks Abort, Retry
// or Ignore. Abort throws AbortRequested; Retry pauses on a second box.
void PetiteErreur(UserPort& port, const Text& text);

// The abort prompt that follows data checks and handler boxes: Abort throws
// AbortRequested, Retry and Ignore return the answer so the caller goes on.
MsgAnswer ShowAbortPrompt(UserPort& port);

// A critical message box with OK, then the abort prompt: the pattern of the
// engine's data checks.
void ReportThenAbortPrompt(UserPort& port, const Text& message, const Text& title = Text());

// A message that would come once per cell, column or step: the first time a
// text is met in a call it is the caller's to show, later times only go to
// the log, with repeatPrefix in front ("_" marks a log-only warning).
class OncePerCall {
 public:
  explicit OncePerCall(UserPort& port, Text repeatPrefix = "_") : port_(port), repeatPrefix_(std::move(repeatPrefix)) {}
  // True the first time text is met; later times log it.
  bool first(const Text& text) {
    if (shown_.insert(text).second) return true;
    port_.prependWarning(repeatPrefix_ + text);
    return false;
  }

 private:
  UserPort& port_;
  Text repeatPrefix_;
  std::set<Text> shown_;
};

}  // namespace qel
