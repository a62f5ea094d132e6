#pragma once
// The engine's one way to the person. The engine never draws a window: it
// asks through this port, which the program implements with its GUI and the
// tests with a scripted fake. Texts cross it as engine text (Windows-1252),
// but for the warnings that name a workbook's texts whole.
#include <string>

#include "numerics/vb_array.h"
#include "numerics/vb_text.h"
#include "numerics/vb_types.h"

namespace qel {

// AbortRetryIgnoreRetryFirst shows the same three buttons as AbortRetryIgnore;
// the box only takes Retry, not Ignore, as the answer that goes on (Enter
// and Escape): a file held elsewhere is written once it is closed.
// RetryCancelKeysRetry shows Retry and Cancel, and Enter, Escape and the
// window's close all answer Retry: Cancel gives up data, so only a click on
// it does.
enum class MsgButtons {
  OK,
  OKCancel,
  AbortRetryIgnore,
  YesNoCancel,
  YesNo,
  RetryCancel,
  AbortRetryIgnoreRetryFirst,
  RetryCancelKeysRetry
};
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
  // The same for an entry in UTF-8 that names characters the code page
  // lacks (a workbook's texts): a port that shows more than engine text
  // shows them whole; by default the entry is taken in Windows-1252.
  virtual void prependWholeWarning(const std::string& utf8) { prependWarning(ToCp1252(utf8)); }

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

// A port that passes everything on to another: a layer over a port (naming
// the line a box is about, keeping repeats to the log) overrides what it
// changes.
class ForwardingPort : public UserPort {
 public:
  explicit ForwardingPort(UserPort& inner) : inner_(inner) {}

  MsgAnswer messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) override {
    return inner_.messageBox(prompt, title, buttons, icon);
  }
  void prependWarning(const Text& entry) override { inner_.prependWarning(entry); }
  void prependWholeWarning(const std::string& utf8) override { inner_.prependWholeWarning(utf8); }
  Text inputBox(const Text& prompt, const Text& title, const Text& defaultText) override {
    return inner_.inputBox(prompt, title, defaultText);
  }
  void setStatusText(const Text& text) override { inner_.setStatusText(text); }
  void pumpEvents() override { inner_.pumpEvents(); }
  double now() override { return inner_.now(); }
  double timer() override { return inner_.timer(); }
  LocaleSeparators localeSeparators() override { return inner_.localeSeparators(); }

 protected:
  UserPort& inner() { return inner_; }

 private:
  UserPort& inner_;
};

// The plot chooser's answer: the plot number (0 when it was closed without a
// choice) and the directive typed in its directive box.
struct PlotChoice {
  double plot = 0;
  Text directive;
};

// The level-line plot of one primitive as the driver hands it to the main
// window's picture: X (1..Nx), Y (1..Ny), Z (1..Nx, 1..Ny), the quantity's
// name and the label picture " #.# " followed by its unit, the axes' titles;
// Z holds decimal logarithms when logScale is 1 or more.
struct LevelLineGrid {
  VbArray<double, 1> X;
  VbArray<double, 1> Y;
  VbArray<double, 2> Z;
  Text title;
  Text labelPicture;
  double logScale = 0;
  // The axes' titles: X and Y, or the distances along the primitive's first
  // row and column when it does not lie in the XY plane.
  Text xTitle = " X ";
  Text yTitle = " Y ";
};

// What the computation driver needs of the main window and its plot chooser.
// The program implements it with its GUI, the tests with a scripted fake.
class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;

  // Shows the plot chooser modally with this caption and waits for it to
  // close; its directive box is hidden again afterwards.
  virtual PlotChoice choosePlot(const Text& caption) = 0;

  // The button that cycles the rotating primitive's display per step.
  virtual void setRotationButtonVisible(bool visible) = 0;

  // The status bar's height (in the window's units, 250 a normal bar); then
  // the window lays its controls out again for it.
  virtual void setStatusBarHeight(double height) = 0;
  virtual void relayoutWindow() = 0;

  // The picture the level-line plot is drawn on: its visibility, its height
  // and width (the window's units), and the drawing itself.
  virtual void setLevelLinePictureVisible(bool visible) = 0;
  virtual double levelLinePictureHeight() = 0;
  virtual void setLevelLinePictureWidth(double width) = 0;
  virtual void drawLevelLines(const LevelLineGrid& grid) = 0;

  // Seconds on a clock that never goes back (the run's duration is measured
  // on it, across midnight too).
  virtual double monotonicSeconds() = 0;
};

}  // namespace qel
