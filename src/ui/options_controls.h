#pragma once
// The options panel as its handlers see it: the states, texts and positions
// of its controls by their names, and the heights of the frame, the window
// and the screen in twips. No Qt here, so that the handlers' rules stay free
// of widgets. A write that changes a control's value runs that control's
// change or click handler, as a person's change does.
#include "numerics/vb_types.h"

namespace qel::ui {

// The single check boxes outside the array Check1.
enum class OptionBox { Check2, Check3, Check4, Check6, Check7 };

// The text boxes outside the factor and colour arrays.
enum class OptionText { Text6, Text7, Text8, Text9 };

// The "Interactive" box among the check boxes of the array Check1.
inline constexpr int kInteractiveBox = 7;

class OptionsControls {
 public:
  virtual ~OptionsControls() = default;

  // Check box states: 0 cleared, 1 ticked, 2 greyed.
  virtual int Check1State(int index) const = 0;  // 0 to 8
  virtual void SetCheck1State(int index, int state) = 0;
  virtual int BoxState(OptionBox box) const = 0;
  virtual void SetBoxState(OptionBox box, int state) = 0;

  virtual Text FactorText(int index) const = 0;  // 0 to 3, the factors
  virtual void SetFactorText(int index, const Text& text) = 0;
  virtual Text ColourText(int index) const = 0;  // 0 to 17, the colour components
  virtual void SetColourText(int index, const Text& text) = 0;
  virtual Text TextBox(OptionText box) const = 0;
  virtual void SetTextBox(OptionText box, const Text& text) = 0;
  // The keyword box's text cursor after its last character.
  virtual void KeywordCursorToEnd() = 0;

  // The satellite-size bar HScroll3 (0 to 32000) and its label's caption.
  virtual int SizeBar() const = 0;
  virtual void SetSizeBar(int position) = 0;
  virtual void SetSatelliteSizeCaption(const Text& caption) = 0;

  // Shown or hidden: the satellite group (the size label and bar, "Solar
  // panel", "Sat. Axis"), the colour boxes, the keyword box.
  virtual void SetSatelliteGroupVisible(bool visible) = 0;
  virtual void SetColourBoxesVisible(bool visible) = 0;
  virtual void SetKeywordBoxVisible(bool visible) = 0;

  // The frame: its height, its place in the window's client area, hidden
  // and put behind the window's other controls.
  virtual void SetFrameHeight(double twips) = 0;
  virtual double FrameHeight() const = 0;
  virtual void MoveFrame(double leftTwips, double topTwips) = 0;
  virtual void HideFrame() = 0;
  virtual bool FrameVisible() const = 0;

  // The screen's height and the main window's outer height; a height that
  // cannot be set (a maximised window) answers false.
  virtual double ScreenHeightTwips() const = 0;
  virtual double WindowHeightTwips() const = 0;
  virtual bool SetWindowHeightTwips(double twips) = 0;
};

}  // namespace qel::ui
