// The options panel's controls: captions, start texts and states, places
// (twips, 15 to a pixel) and tips as a person finds them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

#include "ui/options_panel.h"
#include "ui/qt_app.h"

namespace qel::ui {
namespace {

// A check box is a QAbstractButton too, so it takes the first branch. Scroll bars and other kinds
// get an empty caption, which matches the table's "" for HScroll3.
QString CaptionOf(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* t = qobject_cast<const QLineEdit*>(w)) return t->text();
  return {};
}

TEST(OptionsPanelControls, CaptionsPlacesAndTips) {
  test::EnsureApplication();
  QMainWindow window;
  // The panel is handed the window at construction and is not deleted in this test.
  auto* p = new OptionsPanel(&window);
  EXPECT_EQ(p->title(), "Options");
  // 177 by 303 pixels is 2655 by 4545 twips at 15 to a pixel. The top of 24 pixels is 360 twips.
  EXPECT_EQ(p->size(), QSize(177, 303));
  EXPECT_EQ(p->pos(), QPoint(0, 24));
  EXPECT_TRUE(p->isHidden());
  EXPECT_EQ(p->palette().color(QPalette::Window), QColor(192, 192, 255));
  // Each row gives a control, its expected caption, its design place in twips and its tooltip. An
  // empty tip means the control must have no tooltip at all.
  const struct {
    QWidget* w;
    const char* caption;
    int left, top;  // twips
    const char* tip;
  } controls[] = {
      {p->Check1[0], "no Plot Earth...", 120, 240,
       "By default the Earth and Moon are shown only in ISO scale mode (ie when a scaling factor different from 1) "
       "is specified. Check  it to never display the Earth and the Moon..."},
      {p->Check1[1], "no Colour Axis X", 120, 840, "Check  it to not particularise the main X axis"},
      {p->Check1[2], "Large Characters ", 120, 1080, "Check  it for writing with larger size font"},
      {p->Check1[3], "no Plot Axis", 120, 1320, "Check  it to not plot any axis"},
      {p->Check1[4], "no Logo Label ", 120, 1560, "Check  it to display any text in the upper left corner"},
      {p->Check1[5], "no Origin Label", 120, 1800,
       "Check  it to not display the label that can be displayed at the origin "},
      {p->Check1[6], "no Time Moving", 120, 2040, "Check  it to not display the time that can be shovn with the plot"},
      {p->Check1[7], "Interactive", 120, 2280,
       "Interactivity with Excel : takes into account immediately the changes in the worksheet. Save you worksheet "
       "before!"},
      {p->Check1[8], "Moon x10", 1560, 1560,
       "By default the moon is shown (in ISO scal Mode) with an amplification factor of 10. Uncheck for having the "
       "real size."},
      {p->Command1, "Save", 1800, 240,
       "Click to immediately take into account the changes, and saving its for the next time."},
      {p->Command2, "Close", 1800, 600, "Use the new settings and close that window,  without saving the changes."},
      {p->Command3, "Factory Settings", 1800, 960, "Clear the previous setting without saving the changes."},
      {p->Text7, "", 120, 480, "This is the name of the image of the Earth (in the installation directory)."},
      {p->Text8, "", 840, 480, "This is the name of the image of the Moon  (in the installation directory)."},
      {p->Check2, "Ext Change colours", 120, 2520,
       "Extended window for additional features: colours, and other settings"},
      {p->Check7, "white", 1800, 2520, ""},
      {p->Label1[0], "Thickness LinePlot ", 45, 2880, ""},
      {p->Text4[0], "1", 1800, 2880, "0.01 to 15"},
      {p->Label1[2], "Thickness LineAxis", 45, 3120, ""},
      {p->Text4[2], "1", 1800, 3120, "0.01 to 15"},
      {p->Label1[1], "Length Axis Factor", 45, 3360, ""},
      {p->Text4[1], "1", 1800, 3360, "factor to reduce the axis lenght 0.01 to 15"},
      {p->Label1[3], "X,Y,Z position Factor", 45, 3600, ""},
      {p->Text4[3], "1", 1800, 3600, "factor to reduce the position of the labels    0.01 to 15"},
      {p->Check3, "Satellite", 120, 3840,
       "By default the satellite is shown only when the quaternions are specified in ISO scale mode. When checked "
       "here, you can display it and change the relative size,..."},
      {p->Label1[12], "Satellite  size", 1320, 3960, "Select the relative size of the satellite."},
      {p->Check4, "Solar panel", 120, 4080,
       "By default the satellite solar panels are rotating only when the rotations are specified. When checked "
       "here, you allow to rotate the solar array at the best toward the sun."},
      {p->HScroll3, "", 1320, 4200, ""},
      {p->Check6, "Sat. Axis", 120, 4320, "Shows the local satellite axis Xsat Red,  Ysat  Green and  Zsat Blue"},
      {p->Label1[4], "Colour of Axis labels", 120, 4680, ""},
      {p->Text5[0], "40", 240, 4920, "red color spec. 0 to 255"},
      {p->Text5[1], "80", 960, 4920, "green color spec. 0 to 255"},
      {p->Text5[2], "120", 1680, 4920, "blue color spec. 0 to 255"},
      {p->Label1[5], "Colour of Axis", 120, 5280, ""},
      {p->Text5[3], "128", 240, 5520, ""},
      {p->Label1[6], "Colour of Plot Nominal", 120, 5880, ""},
      {p->Text5[7], "255", 960, 6120, ""},
      {p->Label1[7], "Colour of Plot Events", 120, 6480, ""},
      {p->Text5[9], "255", 240, 6720, ""},
      {p->Label1[8], "Colour of Sphere", 120, 7080, ""},
      {p->Text5[14], "150", 1680, 7320, ""},
      {p->Label1[9], "Colour of BackGround", 120, 7680, ""},
      {p->Text5[15], "10", 240, 7920, ""},
      {p->Text5[16], "20", 960, 7920, ""},
      {p->Text5[17], "70", 1680, 7920, ""},
      {p->Label1[10], "Directory for the images saved", 120, 8325, ""},
      {p->Text6, "", 120, 8520, "Write the location, example:  C:\\"},
      {p->Label1[11], "Main KEYWORD Excel", 360, 9000, "Write here your own KEYWORD in CAPITAL"},
      {p->Text9, "MAX", 240, 9240,
       "Write here your own KEYWORD specification required in Excel instead of the default key MAX, in order that "
       "OmbixExcelPro is able to understand what to do."},
  };
  for (const auto& c : controls) {
    // The trace names the failing row by its caption. Rows with an empty caption (Text7, Text8,
    // HScroll3, Text6) can be told apart only by the values in the failure message.
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(CaptionOf(c.w), c.caption);
    // Twips become pixels at 15 to one, rounded. For example, Text4[0] at (1800, 2880) must sit at
    // (120, 192), and the labels' left of 45 becomes 3 pixels.
    EXPECT_EQ(c.w->pos(), QPoint(qRound(c.left / 15.0), qRound(c.top / 15.0)));
    EXPECT_EQ(c.w->toolTip(), c.tip);
  }
  // Start states: "Moon x10" and "Sat. Axis" ticked, every other box
  // cleared; the satellite group, the colour boxes and the keyword box
  // hidden; the size bar at 64 of 0 to 32000.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p->Check1State(i), 0) << i;
  // Index 8 is "Moon x10", the only one of the nine Check1 boxes that starts ticked.
  EXPECT_EQ(p->Check1State(8), 1);
  // Check6 ("Sat. Axis") starts ticked even though its group starts hidden.
  EXPECT_EQ(p->BoxState(OptionBox::Check6), 1);
  for (OptionBox b : {OptionBox::Check2, OptionBox::Check3, OptionBox::Check4, OptionBox::Check7})
    EXPECT_EQ(p->BoxState(b), 0);
  // The casts give the braced list one common element type, QWidget*. Without them the differing
  // pointer types could not form the initializer list.
  for (QWidget* w : {static_cast<QWidget*>(p->Label1[12]), static_cast<QWidget*>(p->Check4),
                     static_cast<QWidget*>(p->HScroll3), static_cast<QWidget*>(p->Check6),
                     static_cast<QWidget*>(p->Text9)})
    EXPECT_TRUE(w->isHidden());
  // Every colour box is checked, including the ones the table does not list.
  for (QLineEdit* t : p->Text5) EXPECT_TRUE(t->isHidden());
  EXPECT_EQ(p->HScroll3->value(), 64);
  EXPECT_EQ(p->HScroll3->maximum(), 32000);
  // The colour columns in red, green and blue.
  EXPECT_EQ(p->Text5[3]->palette().color(QPalette::Text), QColor(255, 0, 0));
  // The table's places put Text5[i] in the column given by i mod 3 (240, 960 or 1680 twips). So
  // Text5[3] opens the red column and Text5[5] is in the blue one.
  EXPECT_EQ(p->Text5[5]->palette().color(QPalette::Text), QColor(0, 0, 255));
  // A person's clicks tick and clear; a greyed box ticks.
  p->SetCheck1State(2, 2);
  p->Check1[2]->click();
  EXPECT_EQ(p->Check1State(2), 1);
  p->Check1[2]->click();
  EXPECT_EQ(p->Check1State(2), 0);
}

// Nothing of the panel is clipped: with every group shown and the frame
// enlarged to its colour area, each control lies inside the frame, each
// caption fits its control (a button's wrapped caption inside its frame, a
// check box's text beside its box, a label's text) and no other control
// covers a caption.
TEST(OptionsPanelControls, NothingIsClipped) {
  test::EnsureApplication();
  QMainWindow window;
  auto* p = new OptionsPanel(&window);
  // Every group that can be hidden is shown, so that all controls are measured.
  p->SetSatelliteGroupVisible(true);
  p->SetColourBoxesVisible(true);
  p->SetKeywordBoxVisible(true);
  // 9695 twips is about 646 pixels, which reaches below the keyword box, whose top is 9240 twips
  // (616 pixels).
  p->SetFrameHeight(9695);
  // The separating lines run under the captions' margins.
  const auto separator = [](const QWidget* x) { return x->metaObject() == &QFrame::staticMetaObject; };
  std::vector<QWidget*> shown;
  // Only direct children are taken, and hidden ones are skipped, so only what a person can see is
  // checked.
  for (QWidget* w : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden() && !separator(w)) shown.push_back(w);
  // The floor stops the loops below from passing without checking anything if the children were
  // not found.
  ASSERT_GE(shown.size(), 50u);
  for (QWidget* w : shown) {
    SCOPED_TRACE(CaptionOf(w).toStdString() + " at " + std::to_string(w->x()) + ", " + std::to_string(w->y()));
    // Every shown control must lie wholly inside the panel's own rectangle.
    EXPECT_TRUE(p->rect().contains(w->geometry()));
    const QFontMetrics m = w->fontMetrics();
    // The caption's box, in the control's own pixels.
    QRect caption;
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      // The caption is wrapped at word boundaries and centred inside the room the button gives it.
      // A caption that wraps to more lines than fit grows taller than the room and fails here.
      const QRect room = WrappedCaptionRect(*b);
      caption = m.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->text());
      EXPECT_TRUE(room.contains(caption)) << "wrapped caption " << caption.height() << " px, room " << room.height();
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton o;
      o.initFrom(c);
      o.text = c->text();
      // SE_CheckBoxContents is the area beside the indicator where the style draws the text. The
      // caption box is centred vertically in it and measured on the trimmed text, so trailing
      // spaces such as in "Large Characters " do not count.
      const QRect text = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
      caption = QRect(text.left(), c->height() / 2 - m.height() / 2, m.horizontalAdvance(c->text().trimmed()),
                      m.height());
      EXPECT_LE(caption.right(), text.right());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      const QRect text = l->contentsRect();
      // The caption box below is placed at the top left of contentsRect. Any other alignment would
      // make that box wrong, so the test stops instead of measuring it.
      ASSERT_EQ(l->alignment(), Qt::AlignLeft | Qt::AlignTop);
      caption = QRect(text.left(), text.top(), m.horizontalAdvance(l->text().trimmed()), m.height());
      EXPECT_LE(caption.right(), text.right());
    } else {
      // Line edits, scroll bars and other controls have no caption measured here.
      continue;
    }
    EXPECT_TRUE(w->rect().contains(caption)) << "caption " << caption.height() << " px high, control " << w->height();
    // Moved into the panel's coordinates so it can be compared with the siblings' geometry. Before
    // this line it was in the control's own pixels.
    caption.translate(w->pos());
    // The control itself is skipped because its own caption always lies inside its geometry.
    // Separators were left out of the shown list, so they may run under a caption.
    for (QWidget* other : shown) {
      if (other != w) {
        EXPECT_FALSE(caption.intersects(other->geometry())) << CaptionOf(other).toStdString();
      }
    }
  }
}

// Shown at its design place under a toolbar taller than the design's, the
// panel starts below the bar: the bar's buttons stay in sight. A place the
// panel was moved to stays.
TEST(OptionsPanelControls, ShownItKeepsClearOfATallToolbar) {
  test::EnsureApplication();
  QMainWindow window;
  auto* bar = new QToolBar(&window);
  // A fixed 38 pixels is taller than the panel's design top of 24, so a panel kept at 24 would
  // cover part of the bar.
  bar->setFixedHeight(38);
  bar->addAction("first");
  window.addToolBar(Qt::TopToolBarArea, bar);
  window.setCentralWidget(new QWidget);
  window.resize(800, 600);
  auto* p = new OptionsPanel(&window);
  window.show();
  // Events are processed after the show so the toolbar has its final geometry before the panel
  // places itself.
  QApplication::processEvents();
  p->showInFront();
  // QRect::bottom is top plus height minus one, so bottom() + 1 is the first row below the bar.
  EXPECT_EQ(p->y(), bar->geometry().bottom() + 1);
  EXPECT_FALSE(p->geometry().intersects(bar->geometry()));
  p->HideFrame();
  // 1500 by 3000 twips is 100 by 200 pixels. The place is read back rather than computed, and it
  // must not change when the panel is shown again.
  p->MoveFrame(1500, 3000);
  const QPoint moved = p->pos();
  p->showInFront();
  EXPECT_EQ(p->pos(), moved);
}

}  // namespace
}  // namespace qel::ui
