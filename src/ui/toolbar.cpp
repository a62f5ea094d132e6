#include "ui/toolbar.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "ui/toolbar_icons.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::FromQt;
using qt_edge::ToQt;

namespace {

struct ButtonDesign {
  const char* key;
  const char* tip;
};

// The buttons in their design order.
constexpr ButtonDesign kButtons[] = {
    {"select", "Move with left button, Orient with right"},
    {"pan", "Pan with Left button, Try the Right button !"},
    {"zoom", "Zoom with Left button, Try the Right button !"},
    {"zminus", "Zoom out"},
    {"zplus", "Zoom in"},
    {"lightback", "Change the background color."},
    {"stop",
     "Enable or disable the automatic rotation  motion given by the left click.  Use first the left click to stop."},
    {"frozenstart", "To stop the Redraw"},
    {"ombixxyz", "Fix the orientation ISO  (try with Control or Alt or Shift key)"},
    {"ombixxy", "Various orientations (backward with Control or Alt or Shift key)"},
    {"imagespot", "Save Image "},
    {"movieframes", "Save Movie Frames with timestamp in the directory (see options) "},
};

// The window edges by name, as the layout text keeps them.
struct AreaName {
  Qt::ToolBarArea area;
  const char* name;
};
constexpr AreaName kAreas[] = {{Qt::TopToolBarArea, "top"},
                               {Qt::BottomToolBarArea, "bottom"},
                               {Qt::LeftToolBarArea, "left"},
                               {Qt::RightToolBarArea, "right"}};

}  // namespace

Text ToolbarLayoutSection() { return Text(kToolbarLayoutKey) + "/" + kToolbarLayoutSubkey; }

Text ToolbarLayoutValueName(const Text& appTitle) { return "User" + appTitle; }

Toolbar::Toolbar(QWidget* parent) : QToolBar("Toolbar1", parent) {
  setObjectName("Toolbar1");
  setIconSize(QSize(24, 24));
  // It stands on one of the window's edges and cannot be closed: a bar
  // hidden for good would be saved so.
  setFloatable(false);
  toggleViewAction()->setVisible(false);
  for (const ButtonDesign& b : kButtons) {
    QAction* a = addAction(ToolbarIcon(b.key), b.key);
    a->setObjectName(b.key);
    a->setToolTip(b.tip);
    const QString key = b.key;
    connect(a, &QAction::triggered, this, [this, key] {
      if (onButtonClick) onButtonClick(key);
    });
  }
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { showCustomMenu(at); });
}

QAction* Toolbar::button(const QString& key) const {
  for (QAction* a : actions())
    if (a->objectName() == key) return a;
  return nullptr;
}

QStringList Toolbar::keys() const {
  QStringList k;
  for (QAction* a : actions()) k << a->objectName();
  return k;
}

QMainWindow* Toolbar::mainWindow() const { return qobject_cast<QMainWindow*>(parentWidget()); }

Text Toolbar::layoutText() const {
  Text area = "top";
  if (QMainWindow* w = mainWindow()) {
    const Qt::ToolBarArea at = w->toolBarArea(this);
    for (const AreaName& n : kAreas)
      if (n.area == at) area = n.name;
  }
  return "area=" + area + ";order=" + FromQt(keys().join(','));
}

bool Toolbar::applyLayout(const Text& layout) {
  const QStringList parts = ToQt(layout).split(';');
  QString areaName;
  QStringList order;
  bool haveOrder = false;
  for (const QString& part : parts) {
    const int eq = part.indexOf('=');
    if (eq < 0) continue;
    const QString name = part.left(eq).trimmed(), value = part.mid(eq + 1).trimmed();
    if (name == "area") areaName = value;
    if (name == "order") {
      order = value.split(',', Qt::SkipEmptyParts);
      haveOrder = true;
    }
  }
  const AreaName* area = nullptr;
  for (const AreaName& n : kAreas)
    if (areaName == n.name) area = &n;
  if (area == nullptr || !haveOrder) return false;

  // The saved keys first, in their order, then any the text lacks.
  QList<QAction*> arranged;
  for (const QString& key : order) {
    QAction* a = button(key.trimmed());
    if (a != nullptr && !arranged.contains(a)) arranged << a;
  }
  for (QAction* a : actions())
    if (!arranged.contains(a)) arranged << a;
  for (QAction* a : arranged) removeAction(a);
  addActions(arranged);
  if (QMainWindow* w = mainWindow()) w->addToolBar(area->area, this);
  show();
  return true;
}

void Toolbar::SaveLayout(SettingsStore& settings, const Text& appTitle) {
  lastLayout_ = layoutText();
  settings.SaveSetting(ToolbarLayoutSection(), ToolbarLayoutValueName(appTitle), lastLayout_);
}

void Toolbar::RestoreLayout(SettingsStore& settings, const Text& appTitle) {
  const Text stored = settings.GetSetting(ToolbarLayoutSection(), ToolbarLayoutValueName(appTitle), Text());
  if (!stored.empty()) applyLayout(stored);
  lastLayout_ = layoutText();
}

void Toolbar::moveButton(const QString& key, int step) {
  QStringList order = keys();
  const int from = order.indexOf(key);
  const int to = from + step;
  if (from < 0 || to < 0 || to >= order.size()) return;
  order.move(from, to);
  const Text area = layoutText();
  applyLayout(area.substr(0, area.find(';')) + ";order=" + FromQt(order.join(',')));
  checkLayoutChange();
}

// The bar's own changes (a drag to another edge, a button moved): reported
// once the event that made them is over, and only when the layout differs
// from the one last saved or restored.
bool Toolbar::event(QEvent* e) {
  const bool handled = QToolBar::event(e);
  if ((e->type() == QEvent::Move || e->type() == QEvent::ActionAdded) && !checkPending_ && !lastLayout_.empty()) {
    checkPending_ = true;
    QTimer::singleShot(0, this, [this] {
      checkPending_ = false;
      checkLayoutChange();
    });
  }
  return handled;
}

void Toolbar::checkLayoutChange() {
  if (lastLayout_.empty() || layoutText() == lastLayout_) return;
  if (onChange) {
    onChange();
  }
  // A handler that did not save still sees each change once.
  lastLayout_ = layoutText();
}

void Toolbar::mouseDoubleClickEvent(QMouseEvent* e) {
  QToolBar::mouseDoubleClickEvent(e);
  if (onDblClick) onDblClick();
}

void Toolbar::showCustomMenu(const QPoint& at) {
  QAction* under = actionAt(at);
  if (under == nullptr) return;
  const QString key = under->objectName();
  const QStringList order = keys();
  const bool across = orientation() == Qt::Horizontal;
  QMenu menu(this);
  QAction* back = menu.addAction(across ? "Move left" : "Move up");
  QAction* forward = menu.addAction(across ? "Move right" : "Move down");
  back->setEnabled(order.indexOf(key) > 0);
  forward->setEnabled(order.indexOf(key) < order.size() - 1);
  QAction* chosen = menu.exec(mapToGlobal(at));
  if (chosen == back) moveButton(key, -1);
  if (chosen == forward) moveButton(key, 1);
}

}  // namespace qel::ui
