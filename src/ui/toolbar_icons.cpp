/*
 * Draws the toolbar glyphs in code and keeps no image files. ToolbarIcon makes a transparent
 * 24-pixel square, opens an antialiased painter on it and passes both to Draw. Draw compares the
 * key against its fixed set of strings and paints the matching picture in the 24-unit square's
 * coordinates. A key it does not know paints nothing, so the icon is blank. Arrow and Magnifier
 * are pieces shared by several keys; each one leaves pen and brush settings behind that the next
 * drawing step either resets or overwrites.
 */
#include "ui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>

namespace qel::ui {

namespace {

// Side of the pixmap in pixels; every coordinate in Draw assumes this square of 24.
constexpr int kSize = 24;

const QColor kInk(40, 40, 60);

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  // The head is a triangle: the tip plus two points set back h from it at 0.5 radian either side
  // of the shaft's angle a. For a shaft pointing right (a = 0) they are about (tip.x - 3.95, tip.y
  // ± 2.16).
  const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
  const double h = 4.5;
  QPolygonF head;
  head << to << to - QPointF(h * std::cos(a - 0.5), h * std::sin(a - 0.5))
       << to - QPointF(h * std::cos(a + 0.5), h * std::sin(a + 0.5));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(head);
  // Without this reset, whatever the caller draws next would be filled with the arrow's colour.
  p.setBrush(Qt::NoBrush);
}

void Magnifier(QPainter& p, const QString& sign) {
  p.setPen(QPen(kInk, 2));
  p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
  p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(15, 15), QPointF(21, 21));
  p.setPen(QPen(QColor(200, 40, 40), 2));
  // "-" draws only the bar and "+" adds the upright to it; an empty sign leaves a plain lens.
  if (sign == "-" || sign == "+") p.drawLine(QPointF(7, 10), QPointF(13, 10));
  if (sign == "+") p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

void Draw(QPainter& p, const QString& key) {
  if (key == "select") {
    QPolygonF pointer;
    pointer << QPointF(6, 3) << QPointF(6, 19) << QPointF(10, 15) << QPointF(13, 21) << QPointF(15.5, 20)
            << QPointF(12.5, 14) << QPointF(18, 14);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(pointer);
  } else if (key == "pan") {
    const QPointF c(12, 12);
    Arrow(p, c, QPointF(12, 2.5), kInk);
    Arrow(p, c, QPointF(12, 21.5), kInk);
    Arrow(p, c, QPointF(2.5, 12), kInk);
    Arrow(p, c, QPointF(21.5, 12), kInk);
  } else if (key == "zoom") {
    Magnifier(p, QString());
  } else if (key == "zminus") {
    Magnifier(p, "-");
  } else if (key == "zplus") {
    Magnifier(p, "+");
  } else if (key == "lightback") {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 18, 18));
    p.setBrush(QColor(10, 20, 70));
    QPolygonF dark;
    // Fills the lower-right half of the white square to make the light/dark glyph.
    dark << QPointF(3, 21) << QPointF(21, 3) << QPointF(21, 21);
    p.drawPolygon(dark);
  } else if (key == "stop") {
    p.setPen(QPen(QColor(120, 0, 0), 1.2));
    p.setBrush(QColor(210, 40, 40));
    p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
  } else if (key == "frozenstart") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 110, 200));
    p.drawRect(QRectF(6, 5, 4, 14));
    p.drawRect(QRectF(14, 5, 4, 14));
  } else if (key == "ombixxyz") {
    const QPointF o(11, 14);
    Arrow(p, o, QPointF(21, 19), QColor(210, 40, 40));
    Arrow(p, o, QPointF(11, 2.5), QColor(30, 150, 50));
    Arrow(p, o, QPointF(2.5, 20), QColor(40, 80, 210));
  } else if (key == "ombixxy") {
    const QPointF o(5, 19);
    Arrow(p, o, QPointF(21, 19), QColor(210, 40, 40));
    Arrow(p, o, QPointF(5, 3), QColor(30, 150, 50));
    p.setPen(QPen(kInk, 1.5));
    // Qt arc angles are in sixteenths of a degree: the arc starts at three o'clock and turns 270
    // degrees counter-clockwise.
    p.drawArc(QRectF(8, 6, 12, 12), 0, 270 * 16);
  } else if (key == "imagespot") {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
    p.drawRect(QRectF(8, 4.5, 6, 3));
    p.setBrush(QColor(150, 200, 240));
    p.drawEllipse(QPointF(12, 13.5), 4, 4);
  } else if (key == "movieframes") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 50));
    p.drawRect(QRectF(4, 3, 16, 18));
    p.setBrush(Qt::white);
    // Four sprocket holes on each side, 4.3 units apart, at y = 4.5, 8.8, 13.1 and 17.4.
    for (int i = 0; i < 4; ++i) {
      p.drawRect(QRectF(5, 4.5 + i * 4.3, 2, 2));
      p.drawRect(QRectF(17, 4.5 + i * 4.3, 2, 2));
    }
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(8.5, 5, 7, 6));
    p.drawRect(QRectF(8.5, 13, 7, 6));
  }
}

}  // namespace

QIcon ToolbarIcon(const QString& key) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  {
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, key);
  }
  return QIcon(pixmap);
}

}  // namespace qel::ui
