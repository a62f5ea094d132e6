#include "view/scene/widget/overlay_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace qel::view {

namespace {

QColor ColourOf(Long rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// A box given with one y for its top and bottom fills the legend's level:
// eight pixel rows, so the levels join.
constexpr Long kLevelRows = 8;

}  // namespace

void PaintOverlay(QPainter& painter, const std::vector<OverlayItem>& overlay, qreal ratio) {
  painter.save();
  painter.scale(1 / ratio, 1 / ratio);
  for (const OverlayItem& item : overlay) {
    const QColor colour = ColourOf(item.colour);
    if (item.kind == OverlayItem::Kind::Box) {
      const Long bottom = item.y2 > item.y1 ? item.y2 : item.y1 + kLevelRows - 1;
      painter.fillRect(QRect(QPoint(item.x1, item.y1), QPoint(item.x2, bottom)), colour);
    } else if (!item.text.empty()) {
      QFont font("Arial");
      font.setPointSizeF(std::max<Long>(item.fontSize, 1) * ratio);
      painter.setFont(font);
      painter.setPen(colour);
      const QFontMetrics metrics(font);
      painter.drawText(QPoint(item.x1, item.y1 + metrics.ascent()), QString::fromLatin1(item.text));
    }
  }
  painter.restore();
}

}  // namespace qel::view
