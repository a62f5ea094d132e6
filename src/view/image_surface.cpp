/*
 * Draws text, lines and points into an in-memory RGB32 image at 96 pixels per inch. Coordinates
 * pass through the PictureSurface base's conversions, and the current font, pen and colours are
 * read from it on each call. Each drawing call opens its own QPainter, so no painter state carries
 * over; savePng writes the image out.
 */
#include "view/image_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "view/png_file.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::view {

using qt_edge::ToQt;

namespace {

constexpr double kPixelsPerInch = 96;

QColor ToQColor(Long colour) {
  const Long rgb = PictureSurface::rgbOf(colour);
  // rgbOf's value holds red in the low byte, green in the next and blue in the third.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

ImageSurface::ImageSurface(int pixelWidth, int pixelHeight, Long backColor)
    : PictureSurface(pixelWidth, pixelHeight, kPixelsPerInch, backColor),
      image_(pixelWidth, pixelHeight, QImage::Format_RGB32) {
  // 96 / 0.0254 = 3779.5, which rounds to 3780 dots per metre.
  const int dotsPerMeter = static_cast<int>(kPixelsPerInch / 0.0254 + 0.5);
  image_.setDotsPerMeterX(dotsPerMeter);
  image_.setDotsPerMeterY(dotsPerMeter);
  image_.fill(ToQColor(backColor));
}

QString ImageSurface::familyFor(const Text& fontName) {
  // These two names map to DejaVu families; any other name passes through unchanged.
  if (fontName == "MS Serif") return QStringLiteral("DejaVu Serif");
  if (fontName == "MS Sans Serif") return QStringLiteral("DejaVu Sans");
  return ToQt(fontName);
}

QFont ImageSurface::currentFont() const {
  QFont f(familyFor(fontName()));
  // A family that is not installed gives the nearest one of its kind.
  const bool sans = fontName().find("Sans") != Text::npos;
  f.setStyleHint(sans ? QFont::SansSerif : QFont::Serif);
  // A non-positive size falls back to 1 point.
  f.setPointSizeF(fontSize() > 0 ? fontSize() : 1);
  f.setBold(fontBold());
  return f;
}

double ImageSurface::textWidth(const Text& s) const {
  const QFontMetricsF m(currentFont(), &image_);
  return pixelsToUserX(m.horizontalAdvance(ToQt(s)));
}

double ImageSurface::textHeight(const Text&) const {
  const QFontMetricsF m(currentFont(), &image_);
  return pixelsToUserY(m.height());
}

void ImageSurface::print(const Text& s) {
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QFont f = currentFont();
  p.setFont(f);
  const QFontMetricsF m(f, &image_);
  const QString text = ToQt(s);
  // The current position is the text's top-left corner, while drawText takes the baseline, hence
  // the ascent offset.
  const QPointF topLeft(toPixelX(currentX()), toPixelY(currentY()));
  if (!fontTransparent())
    p.fillRect(QRectF(topLeft, QSizeF(m.horizontalAdvance(text), m.height())), ToQColor(backColor()));
  p.setPen(ToQColor(foreColor()));
  p.drawText(topLeft + QPointF(0, m.ascent()), text);
}

void ImageSurface::line(double x1, double y1, double x2, double y2, Long colour) {
  QPainter p(&image_);
  QPen pen(ToQColor(colour));
  // A width of 0 or less draws 1 pixel wide.
  pen.setWidth(drawWidth() > 0 ? drawWidth() : 1);
  pen.setStyle(drawStyle() == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(QPointF(toPixelX(x1), toPixelY(y1)), QPointF(toPixelX(x2), toPixelY(y2)));
  // The line's end becomes the current position.
  setCurrent(x2, y2);
}

void ImageSurface::pset(double x, double y, Long colour) {
  QPainter p(&image_);
  const int w = drawWidth() > 0 ? drawWidth() : 1;
  const QPointF c(toPixelX(x), toPixelY(y));
  // Fills a w-by-w square centred on the point.
  p.fillRect(QRectF(c.x() - w / 2.0, c.y() - w / 2.0, w, w), ToQColor(colour));
  setCurrent(x, y);
}

void ImageSurface::clear() { image_.fill(ToQColor(backColor())); }

bool ImageSurface::savePng(const std::string& path) const { return SavePngFile(image_, QString::fromStdString(path)); }

}  // namespace qel::view
