#include "ui/options_panel.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "view/qt_edge/twips.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::FromQt;
using qt_edge::PixelsOf;
using qt_edge::ToQt;
using qt_edge::TwipsOf;

namespace {

// A check box whose clicks tick and clear it; only the program greys it.
class VbCheckBox : public QCheckBox {
 public:
  VbCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

 protected:
  void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// A button whose caption wraps onto a second line when it is too wide, and
// which grows taller when the wrapped caption needs it.
class WrappingButton : public QPushButton {
 public:
  WrappingButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

  void fitCaption() {
    const QRect room = WrappedCaptionRect(*this);
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, room.width(), 4 * height()),
                                                    Qt::AlignCenter | Qt::TextWordWrap, text());
    if (needed.height() > room.height()) resize(width(), height() + needed.height() - room.height());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    o.text.clear();
    p.drawControl(QStyle::CE_PushButton, o);
    p.drawText(WrappedCaptionRect(*this), Qt::AlignCenter | Qt::TextWordWrap, text());
  }
};

int StateOf(const QCheckBox* b) {
  switch (b->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void SetStateOf(QCheckBox* b, int state) {
  b->setCheckState(state == 1 ? Qt::Checked : (state == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

void Place(QWidget* w, double left, double top, double width, double height) {
  w->setGeometry(PixelsOf(left), PixelsOf(top), PixelsOf(width), PixelsOf(height));
}

void TextColour(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::ButtonText, c);
  pal.setColor(QPalette::Text, c);
  w->setPalette(pal);
}

// A text the program writes is shown from its start, the cursor before it.
void ShowFromStart(QLineEdit* box, const Text& text) {
  box->setText(ToQt(text));
  box->setCursorPosition(0);
}

constexpr double kRowHeight = 240;
constexpr double kBoxHeight = 255;
constexpr double kFrameWidth = 2655;
constexpr double kNormalFrameHeightTwips = 4550;
// The frame's top in the window's client area.
constexpr double kDesignTop = 360;

}  // namespace

QRect WrappedCaptionRect(const QPushButton& button) {
  // Inside the button's frame, a pixel clear of it.
  QStyleOptionButton o;
  o.initFrom(&button);
  o.features = button.isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
  const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, &button);
  return button.rect().adjusted(frame + 1, frame, -frame - 1, -frame);
}

OptionsPanel::OptionsPanel(QWidget* window) : QGroupBox("Options", window) {
  setObjectName("Options");
  QFont f = font();
  // Small, narrow letters, so that the captions fit their places.
  f.setPixelSize(10);
  f.setStretch(QFont::SemiCondensed);
  setFont(f);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 255));
  setPalette(pal);

  auto check = [this](const char* caption, double left, double top, double width, const char* tip) {
    auto* b = new VbCheckBox(caption, this);
    Place(b, left, top, width, kRowHeight);
    if (tip != nullptr) b->setToolTip(tip);
    return b;
  };
  auto label = [this](const char* caption, double left, double top, double width) {
    auto* l = new QLabel(caption, this);
    Place(l, left, top, width, kRowHeight);
    // The caption from the label's top: a box right under it leaves it whole.
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
  };
  auto textBox = [this](const char* text, double left, double top, double width, const char* tip) {
    auto* t = new QLineEdit(text, this);
    Place(t, left, top, width, kBoxHeight);
    t->setTextMargins(0, 0, 0, 0);
    if (tip != nullptr) t->setToolTip(tip);
    return t;
  };
  auto button = [this](const char* caption, double top, const char* tip) {
    auto* b = new WrappingButton(caption, this);
    Place(b, 1800, top, 780, 345);
    b->fitCaption();
    b->setToolTip(tip);
    return b;
  };
  auto separator = [this](double top) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line, 60, top, kFrameWidth - 120, 30);
  };

  Check1[0] = check("no Plot Earth...", 120, 240, 1560,
                    "By default the Earth and Moon are shown only in ISO scale mode (ie when a scaling factor "
                    "different from 1) is specified. Check  it to never display the Earth and the Moon...");
  Text7 = textBox("", 120, 480, 690, "This is the name of the image of the Earth (in the installation directory).");
  Text8 = textBox("", 840, 480, 900, "This is the name of the image of the Moon  (in the installation directory).");
  Check1[1] = check("no Colour Axis X", 120, 840, 1680, "Check  it to not particularise the main X axis");
  TextColour(Check1[1], QColor(255, 255, 0));
  Check1[2] = check("Large Characters ", 120, 1080, 1680, "Check  it for writing with larger size font");
  Check1[3] = check("no Plot Axis", 120, 1320, 1680, "Check  it to not plot any axis");
  Check1[4] = check("no Logo Label ", 120, 1560, 1440, "Check  it to display any text in the upper left corner");
  Check1[5] = check("no Origin Label", 120, 1800, 1680,
                    "Check  it to not display the label that can be displayed at the origin ");
  Check1[6] = check("no Time Moving", 120, 2040, 1680,
                    "Check  it to not display the time that can be shovn with the plot");
  Check1[7] = check("Interactive", 120, 2280, 1680,
                    "Interactivity with Excel : takes into account immediately the changes in the worksheet. Save "
                    "you worksheet before!");
  Check1[8] = check("Moon x10", 1560, 1560, 1050,
                    "By default the moon is shown (in ISO scal Mode) with an amplification factor of 10. Uncheck for "
                    "having the real size.");
  SetStateOf(Check1[8], 1);
  Command1 = button("Save", 240,
                    "Click to immediately take into account the changes, and saving its for the next time.");
  Command2 = button("Close", 600, "Use the new settings and close that window,  without saving the changes.");
  Command3 = button("Factory Settings", 960, "Clear the previous setting without saving the changes.");

  Check2 = check("Ext Change colours", 120, 2520, 1650,
                 "Extended window for additional features: colours, and other settings");
  TextColour(Check2, QColor(0, 0, 255));
  Check7 = check("white", 1800, 2520, 800, nullptr);

  separator(2790);
  const char* factorLabels[] = {"Thickness LinePlot ", "Length Axis Factor", "Thickness LineAxis",
                                "X,Y,Z position Factor"};
  const double factorTops[] = {2880, 3360, 3120, 3600};
  const char* factorTips[] = {"0.01 to 15", "factor to reduce the axis lenght 0.01 to 15", "0.01 to 15",
                              "factor to reduce the position of the labels    0.01 to 15"};
  for (int i = 0; i < 4; ++i) {
    Label1[i] = label(factorLabels[i], 45, factorTops[i], 1740);
    Text4[i] = textBox("1", 1800, factorTops[i], 735, factorTips[i]);
  }

  Check3 = check("Satellite", 120, 3840, 1150,
                 "By default the satellite is shown only when the quaternions are specified in ISO scale mode. When "
                 "checked here, you can display it and change the relative size,...");
  Label1[12] = label("Satellite  size", 1320, 3960, 1300);
  Label1[12]->setToolTip("Select the relative size of the satellite.");
  Check4 = check("Solar panel", 120, 4080, 1150,
                 "By default the satellite solar panels are rotating only when the rotations are specified. When "
                 "checked here, you allow to rotate the solar array at the best toward the sun.");
  HScroll3 = new QScrollBar(Qt::Horizontal, this);
  HScroll3->setRange(0, 32000);
  HScroll3->setValue(64);
  Place(HScroll3, 1320, 4200, 1250, 240);
  Check6 = check("Sat. Axis", 120, 4320, 1150,
                 "Shows the local satellite axis Xsat Red,  Ysat  Green and  Zsat Blue");
  SetStateOf(Check6, 1);
  for (QWidget* w : {static_cast<QWidget*>(Label1[12]), static_cast<QWidget*>(Check4),
                     static_cast<QWidget*>(HScroll3), static_cast<QWidget*>(Check6)})
    w->hide();

  // The colour area, reached by enlarging the frame.
  separator(4590);
  const char* colourLabels[] = {"Colour of Axis labels", "Colour of Axis",   "Colour of Plot Nominal",
                                "Colour of Plot Events", "Colour of Sphere", "Colour of BackGround"};
  const char* colourStart[] = {"40", "80", "120", "128", "128", "128", "0",  "255", "0",
                               "255", "0", "0",   "50",  "100", "150", "10", "20",  "70"};
  const char* firstRowTips[] = {"red color spec. 0 to 255", "green color spec. 0 to 255", "blue color spec. 0 to 255"};
  const QColor columnColours[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255)};
  for (int row = 0; row < 6; ++row) {
    const double top = 4920 + 600 * row;
    Label1[4 + row] = label(colourLabels[row], 120, top - 240, 2400);
    for (int c = 0; c < 3; ++c) {
      const int i = 3 * row + c;
      Text5[i] = textBox(colourStart[i], 240 + 720 * c, top, 600, row == 0 ? firstRowTips[c] : nullptr);
      TextColour(Text5[i], columnColours[c]);
      Text5[i]->hide();
    }
  }
  separator(8250);
  Label1[10] = label("Directory for the images saved", 120, 8325, 2400);
  Text6 = textBox("", 120, 8520, 2400, "Write the location, example:  C:\\");
  separator(8910);
  Label1[11] = label("Main KEYWORD Excel", 360, 9000, 2000);
  Label1[11]->setToolTip("Write here your own KEYWORD in CAPITAL");
  Text9 = textBox("MAX", 240, 9240, 1500,
                  "Write here your own KEYWORD specification required in Excel instead of the default key MAX, in "
                  "order that OmbixExcelPro is able to understand what to do.");
  Text9->hide();

  // Every change of a value, by a person or by the program, runs its handler.
  for (int i = 0; i < 9; ++i)
    connect(Check1[i], &QCheckBox::stateChanged, this, [this, i] {
      if (onCheck1Click) onCheck1Click(i);
    });
  const std::pair<QCheckBox*, std::function<void()>*> single[] = {
      {Check2, &onCheck2Click}, {Check3, &onCheck3Click}, {Check4, &onCheck4Click},
      {Check6, &onCheck6Click}, {Check7, &onCheck7Click}};
  for (const auto& [b, handler] : single)
    connect(b, &QCheckBox::stateChanged, this, [h = handler] {
      if (*h) (*h)();
    });
  const std::pair<QPushButton*, std::function<void()>*> buttons[] = {
      {Command1, &onCommand1Click}, {Command2, &onCommand2Click}, {Command3, &onCommand3Click}};
  for (const auto& [b, handler] : buttons)
    connect(b, &QPushButton::clicked, this, [h = handler] {
      if (*h) (*h)();
    });
  const std::pair<QLineEdit*, std::function<void()>*> texts[] = {
      {Text6, &onText6Change}, {Text7, &onText7Change}, {Text8, &onText8Change}, {Text9, &onText9Change}};
  for (const auto& [t, handler] : texts)
    connect(t, &QLineEdit::textChanged, this, [h = handler] {
      if (*h) (*h)();
    });
  connect(HScroll3, &QScrollBar::valueChanged, this, [this] {
    if (onHScroll3Change) onHScroll3Change();
  });

  resize(PixelsOf(kFrameWidth), PixelsOf(kNormalFrameHeightTwips));
  MoveFrame(0, kDesignTop);
  hide();
}

void OptionsPanel::showInFront() {
  // Its design place lies over the lower edge of a 420-twip toolbar; under
  // a taller toolbar the panel would hide the bar's first buttons, so there
  // it starts below the bar. A place the person dragged it to stays.
  const auto* w = qobject_cast<const QMainWindow*>(parentWidget());
  if (w != nullptr && pos() == QPoint(0, clientTop() + PixelsOf(kDesignTop))) {
    int bottom = -1;
    for (const QToolBar* t : w->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
      if (t->isVisible() && w->toolBarArea(t) == Qt::TopToolBarArea) bottom = std::max(bottom, t->geometry().bottom() + 1);
    if (bottom > y()) move(0, bottom);
  }
  show();
  raise();
}

QCheckBox* OptionsPanel::box(OptionBox b) const {
  switch (b) {
    case OptionBox::Check2: return Check2;
    case OptionBox::Check3: return Check3;
    case OptionBox::Check4: return Check4;
    case OptionBox::Check6: return Check6;
    default: return Check7;
  }
}

QLineEdit* OptionsPanel::textBox(OptionText b) const {
  switch (b) {
    case OptionText::Text6: return Text6;
    case OptionText::Text7: return Text7;
    case OptionText::Text8: return Text8;
    default: return Text9;
  }
}

int OptionsPanel::Check1State(int index) const { return StateOf(Check1.at(index)); }
void OptionsPanel::SetCheck1State(int index, int state) { SetStateOf(Check1.at(index), state); }
int OptionsPanel::BoxState(OptionBox b) const { return StateOf(box(b)); }
void OptionsPanel::SetBoxState(OptionBox b, int state) { SetStateOf(box(b), state); }
Text OptionsPanel::FactorText(int index) const { return FromQt(Text4.at(index)->text()); }
void OptionsPanel::SetFactorText(int index, const Text& text) { ShowFromStart(Text4.at(index), text); }
Text OptionsPanel::ColourText(int index) const { return FromQt(Text5.at(index)->text()); }
void OptionsPanel::SetColourText(int index, const Text& text) { ShowFromStart(Text5.at(index), text); }
Text OptionsPanel::TextBox(OptionText b) const { return FromQt(textBox(b)->text()); }
void OptionsPanel::SetTextBox(OptionText b, const Text& text) { ShowFromStart(textBox(b), text); }
void OptionsPanel::KeywordCursorToEnd() { Text9->end(false); }
int OptionsPanel::SizeBar() const { return HScroll3->value(); }
void OptionsPanel::SetSizeBar(int position) { HScroll3->setValue(position); }
void OptionsPanel::SetSatelliteSizeCaption(const Text& caption) { Label1[12]->setText(ToQt(caption)); }

void OptionsPanel::SetSatelliteGroupVisible(bool visible) {
  for (QWidget* w : {static_cast<QWidget*>(Label1[12]), static_cast<QWidget*>(HScroll3),
                     static_cast<QWidget*>(Check4), static_cast<QWidget*>(Check6)})
    w->setVisible(visible);
}

void OptionsPanel::SetColourBoxesVisible(bool visible) {
  for (QLineEdit* t : Text5) t->setVisible(visible);
}

void OptionsPanel::SetKeywordBoxVisible(bool visible) { Text9->setVisible(visible); }

void OptionsPanel::SetFrameHeight(double twips) { resize(width(), PixelsOf(twips)); }

double OptionsPanel::FrameHeight() const { return TwipsOf(height()); }

int OptionsPanel::clientTop() const {
  const auto* w = qobject_cast<const QMainWindow*>(parentWidget());
  if (w == nullptr || w->menuWidget() == nullptr || w->menuWidget()->isHidden()) return 0;
  return w->menuWidget()->sizeHint().height();
}

void OptionsPanel::MoveFrame(double leftTwips, double topTwips) {
  move(PixelsOf(leftTwips), clientTop() + PixelsOf(topTwips));
}

void OptionsPanel::HideFrame() {
  lower();
  hide();
}

bool OptionsPanel::FrameVisible() const { return !isHidden(); }

double OptionsPanel::ScreenHeightTwips() const {
  const QScreen* s = screen();
  return s != nullptr ? TwipsOf(s->geometry().height()) : 0;
}

double OptionsPanel::WindowHeightTwips() const { return TwipsOf(window()->frameGeometry().height()); }

bool OptionsPanel::SetWindowHeightTwips(double twips) {
  QWidget* w = window();
  if (w == this || w->isMaximized() || w->isFullScreen()) return false;
  const int decoration = w->frameGeometry().height() - w->height();
  w->resize(w->width(), std::max(1, PixelsOf(twips) - decoration));
  return true;
}

void OptionsPanel::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
  dragging_ = false;
  pressAt_ = e->position().toPoint();
  e->accept();
}

void OptionsPanel::mouseMoveEvent(QMouseEvent* e) {
  if (!pressed_) return;
  if (!dragging_ && (e->position().toPoint() - pressAt_).manhattanLength() < 4) return;
  dragging_ = true;
  const QPoint at = mapToParent(e->position().toPoint()) - QPoint(0, clientTop());
  if (onDragOver) onDragOver(TwipsOf(at.x()), TwipsOf(at.y()));
}

void OptionsPanel::mouseReleaseEvent(QMouseEvent* e) {
  const bool click = pressed_ && !dragging_ && rect().contains(e->position().toPoint());
  pressed_ = false;
  dragging_ = false;
  if (click && onOptionsClick) onOptionsClick();
}

}  // namespace qel::ui
