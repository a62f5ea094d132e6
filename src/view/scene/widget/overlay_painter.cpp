#include "view/scene/widget/overlay_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QString>

#include "view/qt_edge/small_text.h"
#include "view/qt_edge/windows_1252.h"
#include "view/scene/overlay_layout.h"

namespace qel::view {

namespace {

QColor ColourOf(Long rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// A box given with one y for its top and bottom fills the legend's level:
// eight pixel rows, so the levels join.
constexpr Long kLevelRows = 8;

}  // namespace

QString OverlayString(const Text& text) { return qt_edge::ToQt(text); }

QFont OverlayFont(double points, qreal ratio) {
  QFont font("Arial");
  font.setPointSizeF(points * ratio);
  return font;
}

OverlayMeasure OverlayFontMeasure(qreal ratio) {
  return OverlayMeasure{[ratio](const Text& text, double points) {
                          return QFontMetricsF(OverlayFont(points, ratio)).horizontalAdvance(OverlayString(text));
                        },
                        [ratio](double points) { return QFontMetricsF(OverlayFont(points, ratio)).height(); }};
}

std::vector<ShownOverlayItem> ShownOverlay(const std::vector<OverlayItem>& overlay, qreal frameWidth, qreal ratio) {
  return LayOutOverlay(overlay, frameWidth, qt_edge::kSmallTextPoints, OverlayFontMeasure(ratio));
}

void PaintShownOverlay(QPainter& painter, const std::vector<ShownOverlayItem>& shown, qreal ratio) {
  painter.save();
  painter.scale(1 / ratio, 1 / ratio);
  for (const ShownOverlayItem& s : shown) {
    const OverlayItem& item = s.item;
    const QColor colour = ColourOf(item.colour);
    if (item.kind == OverlayItem::Kind::Box) {
      const Long bottom = item.y2 > item.y1 ? item.y2 : item.y1 + kLevelRows - 1;
      painter.fillRect(QRect(QPoint(item.x1, item.y1), QPoint(item.x2, bottom)), colour);
    } else if (!item.text.empty()) {
      const QFont font = OverlayFont(s.points, ratio);
      painter.setFont(font);
      painter.setPen(colour);
      const QFontMetrics metrics(font);
      painter.drawText(QPoint(item.x1, item.y1 + metrics.ascent()), OverlayString(item.text));
    }
  }
  painter.restore();
}

void PaintOverlay(QPainter& painter, const std::vector<OverlayItem>& overlay, qreal ratio) {
  // The frame's width in framebuffer pixels.
  const qreal frameWidth = painter.device() != nullptr ? painter.device()->width() * ratio : 0;
  PaintShownOverlay(painter, ShownOverlay(overlay, frameWidth, ratio), ratio);
}

}  // namespace qel::view
