#pragma once
// A picture surface that draws nothing and records every line, point and
// text in user coordinates, with fixed text metrics: a character is half the
// font size wide and a line is the font size high (in points). Plots drawn
// on it can be checked exactly.
#include <vector>

#include "view/picture_surface.h"

namespace qel::view {

struct DrawnItem {
  enum class Kind { Line, Point, Text, Clear };
  Kind kind = Kind::Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a point or a text uses x1, y1
  Long colour = 0;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  Text text;
  Text fontName;
  double fontSize = 0;
  bool bold = false;
};

class RecordingSurface : public PictureSurface {
 public:
  explicit RecordingSurface(int pixelWidth = 720, int pixelHeight = 720, double pixelsPerInch = 72,
                            Long backColor = RGB(255, 255, 255))
      : PictureSurface(pixelWidth, pixelHeight, pixelsPerInch, backColor) {}

  double textWidth(const Text& s) const override;
  double textHeight(const Text& s) const override;
  void print(const Text& s) override;
  void line(double x1, double y1, double x2, double y2, Long colour) override;
  void pset(double x, double y, Long colour) override;
  void clear() override;

  std::vector<DrawnItem> items;

  std::vector<DrawnItem> lines() const { return ofKind(DrawnItem::Kind::Line); }
  std::vector<DrawnItem> points() const { return ofKind(DrawnItem::Kind::Point); }
  std::vector<DrawnItem> texts() const { return ofKind(DrawnItem::Kind::Text); }

 private:
  std::vector<DrawnItem> ofKind(DrawnItem::Kind kind) const;
};

}  // namespace qel::view
