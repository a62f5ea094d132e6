/*
 * Decides, per run, whether a box or warning-log entry is shown or only logged, keyed by kind,
 * line lead and the text with its numbers masked, in a set shared by the run's builds. A repeat
 * met in a rebuild is logged with a leading underscore and answered so work goes on, and
 * lastBoxLogged_ makes the abort prompt after it answer Ignore unasked.
 */
#include "engine/geometry/rebuild_repeats.h"

#include "numerics/warning_log.h"

namespace qel {

namespace {

// The text with each run of digits as one "#".
Text NumbersMasked(const Text& text) {
  Text masked;
  masked.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (!digit) {
      masked += text[i];
    } else if (i == 0 || !(text[i - 1] >= '0' && text[i - 1] <= '9')) {
      masked += '#';
    }
  }
  return masked;
}

}  // namespace

bool RepeatsOncePerRun::firstTime(const Text& kind, const Text& text) {
  const bool first = shown_.insert(kind + '\n' + lead_.lead() + '\n' + NumbersMasked(text)).second;
  // A full build still records the key, so later rebuilds treat it as shown.
  return first || !rebuild_;
}

MsgAnswer RepeatsOncePerRun::messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) {
  if (prompt == kAbortPromptText) {
    if (lastBoxLogged_) return MsgAnswer::Ignore;
    return inner().messageBox(prompt, title, buttons, icon);
  }
  lastBoxLogged_ = false;
  const bool goesOnAlone =
      buttons == MsgButtons::OK || buttons == MsgButtons::OKCancel || buttons == MsgButtons::AbortRetryIgnore;
  if (!goesOnAlone || firstTime(title, prompt)) return inner().messageBox(prompt, title, buttons, icon);
  lastBoxLogged_ = true;
  // The small-error box repeats a text its routine has just logged.
  if (title != kPetiteErreurTitle) inner().prependWarning("_" + lead_.led(prompt));
  return buttons == MsgButtons::AbortRetryIgnore ? MsgAnswer::Ignore : MsgAnswer::OK;
}

void RepeatsOncePerRun::prependWarning(const Text& entry) {
  if (!entry.empty() && entry[0] != '_' && !firstTime("log", entry)) {
    inner().prependWarning("_" + entry);
    return;
  }
  inner().prependWarning(entry);
}

}  // namespace qel
