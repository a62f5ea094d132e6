#include "view/scene/widget/overlay_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QString>

#include <algorithm>

#include "view/qt_edge/windows_1252.h"

namespace qel::view {

namespace {

QColor ColourOf(Long rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// A box given with one y for its top and bottom fills the legend's level:
// eight pixel rows, so the levels join.
constexpr Long kLevelRows = 8;

}  // namespace

QString OverlayString(const Text& text) { return qt_edge::ToQt(text); }

void PaintOverlay(QPainter& painter, const std::vector<OverlayItem>& overlay, qreal ratio) {
  // The frame's width in framebuffer pixels.
  const qreal frameWidth = painter.device() != nullptr ? painter.device()->width() * ratio : 0;
  painter.save();
  painter.scale(1 / ratio, 1 / ratio);
  for (const OverlayItem& item : overlay) {
    const QColor colour = ColourOf(item.colour);
    if (item.kind == OverlayItem::Kind::Box) {
      const Long bottom = item.y2 > item.y1 ? item.y2 : item.y1 + kLevelRows - 1;
      painter.fillRect(QRect(QPoint(item.x1, item.y1), QPoint(item.x2, bottom)), colour);
    } else if (!item.text.empty()) {
      const QString text = OverlayString(item.text);
      QFont font("Arial");
      font.setPointSizeF(std::max<Long>(item.fontSize, 1) * ratio);
      if (item.placed && frameWidth > 0) {
        // A title line wider than the frame is shown whole in a smaller
        // font rather than cut at the frame's right edge.
        const qreal room = frameWidth - item.x1 - 1;
        for (int tries = 0; tries < 8; ++tries) {
          const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
          if (wide <= room || font.pointSizeF() <= 1) break;
          font.setPointSizeF(std::max(1.0, font.pointSizeF() * std::max(room, 1.0) / wide * 0.98));
        }
      }
      painter.setFont(font);
      painter.setPen(colour);
      const QFontMetrics metrics(font);
      painter.drawText(QPoint(item.x1, item.y1 + metrics.ascent()), text);
    }
  }
  painter.restore();
}

}  // namespace qel::view
