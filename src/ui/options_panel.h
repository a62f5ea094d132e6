#pragma once
// The options panel: a frame floating over the main window's client area,
// hidden at start, with the display options' check boxes, factor and colour
// boxes, the texture names, the satellite group, the image folder and the
// workbook keyword. Its controls call the handlers below on every change of
// their value, by a person or by the program.
#include <QGroupBox>
#include <QRect>
#include <array>
#include <functional>

#include "ui/options_controls.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qel::ui {

// Where a button of the panel writes its caption, word-wrapped: inside its
// frame.
QRect WrappedCaptionRect(const QPushButton& button);

class OptionsPanel : public QGroupBox, public OptionsControls {
 public:
  // A child of the main window, placed over its client area.
  explicit OptionsPanel(QWidget* window);

  // Shows the panel in front of the window's other controls.
  void showInFront();

  std::array<QCheckBox*, 9> Check1{};
  QCheckBox* Check2 = nullptr;  // "Ext Change colours"
  QCheckBox* Check3 = nullptr;  // "Satellite"
  QCheckBox* Check4 = nullptr;  // "Solar panel"
  QCheckBox* Check6 = nullptr;  // "Sat. Axis"
  QCheckBox* Check7 = nullptr;  // "white"
  QPushButton* Command1 = nullptr;  // "Save"
  QPushButton* Command2 = nullptr;  // "Close"
  QPushButton* Command3 = nullptr;  // "Factory Settings"
  std::array<QLineEdit*, 4> Text4{};
  std::array<QLineEdit*, 18> Text5{};
  QLineEdit* Text6 = nullptr;  // folder of the saved images
  QLineEdit* Text7 = nullptr;  // Earth texture
  QLineEdit* Text8 = nullptr;  // Moon texture
  QLineEdit* Text9 = nullptr;  // workbook keyword
  std::array<QLabel*, 13> Label1{};
  QScrollBar* HScroll3 = nullptr;  // satellite size

  // The handlers.
  std::function<void(int index)> onCheck1Click;
  std::function<void()> onCheck2Click, onCheck3Click, onCheck4Click, onCheck6Click, onCheck7Click;
  std::function<void()> onCommand1Click, onCommand2Click, onCommand3Click;
  std::function<void()> onText6Change, onText7Change, onText8Change, onText9Change;
  std::function<void()> onHScroll3Change;
  // A click on the panel's own background.
  std::function<void()> onOptionsClick;
  // A drag of the panel at this pointer position in the window's client
  // area (twips).
  std::function<void(double x, double y)> onDragOver;

  // OptionsControls.
  int Check1State(int index) const override;
  void SetCheck1State(int index, int state) override;
  int BoxState(OptionBox box) const override;
  void SetBoxState(OptionBox box, int state) override;
  Text FactorText(int index) const override;
  void SetFactorText(int index, const Text& text) override;
  Text ColourText(int index) const override;
  void SetColourText(int index, const Text& text) override;
  Text TextBox(OptionText box) const override;
  void SetTextBox(OptionText box, const Text& text) override;
  void KeywordCursorToEnd() override;
  int SizeBar() const override;
  void SetSizeBar(int position) override;
  void SetSatelliteSizeCaption(const Text& caption) override;
  void SetSatelliteGroupVisible(bool visible) override;
  void SetColourBoxesVisible(bool visible) override;
  void SetKeywordBoxVisible(bool visible) override;
  void SetFrameHeight(double twips) override;
  double FrameHeight() const override;
  void MoveFrame(double leftTwips, double topTwips) override;
  void HideFrame() override;
  bool FrameVisible() const override;
  double ScreenHeightTwips() const override;
  double WindowHeightTwips() const override;
  bool SetWindowHeightTwips(double twips) override;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QCheckBox* box(OptionBox b) const;
  QLineEdit* textBox(OptionText b) const;
  // The top of the window's client area (below its menu bar), in pixels.
  int clientTop() const;

  QPoint pressAt_;
  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace qel::ui
