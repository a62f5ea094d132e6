#pragma once
// The two-dimensional drawing surface the level-line plot draws on: a user
// coordinate system, lines and points in a colour with a solid or dotted pen,
// and text in a chosen font at the current position. Colours are Longs
// red + 256 x green + 65536 x blue; a value with the high bit set names a
// system colour.
#include "numerics/vb_types.h"

namespace qel::view {

enum class PenStyle { Solid, Dotted };

// Draw mode "copy pen": the only one the plots use.
constexpr int kDrawModeCopyPen = 13;

constexpr Long RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// A system colour: the high bit set and the index of the colour.
constexpr Long SystemColor(int index) { return static_cast<Long>(0x80000000u | static_cast<unsigned>(index)); }

// The state of the surface (scale, font, colours, pen, current position)
// lives here; the implementations draw and measure.
class PictureSurface {
 public:
  PictureSurface(int pixelWidth, int pixelHeight, double pixelsPerInch, Long backColor)
      : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), pixelsPerInch_(pixelsPerInch), backColor_(backColor) {
    scaleWidth_ = pixelWidth;
    scaleHeight_ = pixelHeight;
  }
  virtual ~PictureSurface() = default;
  PictureSurface(const PictureSurface&) = delete;
  PictureSurface& operator=(const PictureSurface&) = delete;

  // User scale: (left, top) is the upper-left corner; width and height may be
  // negative (y growing upward has a negative height).
  void setScale(double left, double top, double width, double height) {
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleWidth_ = width;
    scaleHeight_ = height;
  }
  double scaleLeft() const { return scaleLeft_; }
  double scaleTop() const { return scaleTop_; }
  double scaleWidth() const { return scaleWidth_; }
  double scaleHeight() const { return scaleHeight_; }

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  double pixelsPerInch() const { return pixelsPerInch_; }

  // User units of a length given in pixels or in points (1/72 inch), signed
  // as the scale.
  double pixelsToUserX(double pixels) const { return pixels * scaleWidth_ / pixelWidth_; }
  double pixelsToUserY(double pixels) const { return pixels * scaleHeight_ / pixelHeight_; }
  double pointsToUserX(double points) const { return pixelsToUserX(points * pixelsPerInch_ / 72.0); }
  double pointsToUserY(double points) const { return pixelsToUserY(points * pixelsPerInch_ / 72.0); }
  // Pixel position of a user position.
  double toPixelX(double x) const { return (x - scaleLeft_) * pixelWidth_ / scaleWidth_; }
  double toPixelY(double y) const { return (y - scaleTop_) * pixelHeight_ / scaleHeight_; }

  // Text measures in user units for the current font; one line of text
  // (an empty text has a line's height). The height carries the sign of the
  // scale height.
  virtual double textWidth(const Text& s) const = 0;
  virtual double textHeight(const Text& s) const = 0;
  // Draws s with its top-left corner at the current position, in the fore
  // colour; an opaque font fills the text's box with the background first.
  virtual void print(const Text& s) = 0;

  double currentX() const { return currentX_; }
  double currentY() const { return currentY_; }
  void setCurrent(double x, double y) {
    currentX_ = x;
    currentY_ = y;
  }

  const Text& fontName() const { return fontName_; }
  void setFontName(const Text& name) { fontName_ = name; }
  double fontSize() const { return fontSize_; }
  void setFontSize(double points) { fontSize_ = points; }
  bool fontBold() const { return fontBold_; }
  void setFontBold(bool bold) { fontBold_ = bold; }
  bool fontTransparent() const { return fontTransparent_; }
  void setFontTransparent(bool transparent) { fontTransparent_ = transparent; }

  Long foreColor() const { return foreColor_; }
  void setForeColor(Long colour) { foreColor_ = colour; }
  Long backColor() const { return backColor_; }
  // The RGB value a colour stands for: a system colour resolved.
  static Long rgbOf(Long colour);

  int drawWidth() const { return drawWidth_; }
  void setDrawWidth(int pixels) { drawWidth_ = pixels; }
  PenStyle drawStyle() const { return drawStyle_; }
  void setDrawStyle(PenStyle style) { drawStyle_ = style; }
  int drawMode() const { return drawMode_; }
  void setDrawMode(int mode) { drawMode_ = mode; }

  // Line from (x1, y1) to (x2, y2) with the current pen; the current
  // position moves to (x2, y2).
  virtual void line(double x1, double y1, double x2, double y2, Long colour) = 0;
  // One point; the current position moves there.
  virtual void pset(double x, double y, Long colour) = 0;

  // Replaces the picture by an empty one in the background colour.
  virtual void clear() = 0;
  // Whether the drawing stays on the surface across repaints.
  bool autoRedraw() const { return autoRedraw_; }
  void setAutoRedraw(bool keep) { autoRedraw_ = keep; }

 private:
  int pixelWidth_;
  int pixelHeight_;
  double pixelsPerInch_;
  Long backColor_;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
  double currentX_ = 0, currentY_ = 0;
  Text fontName_ = "MS Sans Serif";
  double fontSize_ = 8;
  bool fontBold_ = false;
  bool fontTransparent_ = true;
  Long foreColor_ = 0;
  int drawWidth_ = 1;
  PenStyle drawStyle_ = PenStyle::Solid;
  int drawMode_ = kDrawModeCopyPen;
  bool autoRedraw_ = false;
};

}  // namespace qel::view
