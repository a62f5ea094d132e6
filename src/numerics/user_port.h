#pragma once
// The engine's one way to the person. The engine never draws a window: it
// asks through this port, which the program implements with its GUI and the
// tests with a scripted fake. Texts cross it as engine text (Windows-1252).
#include "numerics/vb_types.h"

namespace qel {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { OK, Cancel, Abort, Retry, Ignore, Yes, No };

struct LocaleSeparators {
  Text decimal;    // the user locale's decimal separator, usually one character
  Text thousands;  // its thousands separator; empty under the C/POSIX locale
};

class UserPort {
 public:
  virtual ~UserPort() = default;

  // A modal message box; returns the button pressed. An empty title means the
  // program's default title.
  virtual MsgAnswer messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) = 0;

  // Puts one entry at the top of the warning log (newest first) and mirrors
  // the log in the main window's memo; shows nothing modal.
  virtual void prependWarning(const Text& entry) = 0;

  // A modal input box; returns the text typed, or "" when cancelled.
  virtual Text inputBox(const Text& prompt, const Text& title, const Text& defaultText) = 0;

  // The text of the main window's status bar.
  virtual void setStatusText(const Text& text) = 0;

  // Lets the GUI handle pending events during a long computation.
  virtual void pumpEvents() = 0;

  // Local date and time as a day count with fraction, 1899-12-30 0 h being 0.
  virtual double now() = 0;
  // Seconds since local midnight.
  virtual double timer() = 0;

  // The user locale's separators.
  virtual LocaleSeparators localeSeparators() = 0;
};

}  // namespace qel
