#include "view/recording_surface.h"

namespace qel::view {

double RecordingSurface::textWidth(const Text& s) const {
  return pointsToUserX(static_cast<double>(s.size()) * fontSize() / 2);
}

double RecordingSurface::textHeight(const Text&) const { return pointsToUserY(fontSize()); }

void RecordingSurface::print(const Text& s) {
  DrawnItem item;
  item.kind = DrawnItem::Kind::Text;
  item.x1 = currentX();
  item.y1 = currentY();
  item.colour = foreColor();
  item.text = s;
  item.fontName = fontName();
  item.fontSize = fontSize();
  item.bold = fontBold();
  items.push_back(item);
}

void RecordingSurface::line(double x1, double y1, double x2, double y2, Long colour) {
  DrawnItem item;
  item.kind = DrawnItem::Kind::Line;
  item.x1 = x1;
  item.y1 = y1;
  item.x2 = x2;
  item.y2 = y2;
  item.colour = colour;
  item.width = drawWidth();
  item.style = drawStyle();
  items.push_back(item);
  setCurrent(x2, y2);
}

void RecordingSurface::pset(double x, double y, Long colour) {
  DrawnItem item;
  item.kind = DrawnItem::Kind::Point;
  item.x1 = x;
  item.y1 = y;
  item.colour = colour;
  item.width = drawWidth();
  items.push_back(item);
  setCurrent(x, y);
}

void RecordingSurface::clear() {
  DrawnItem item;
  item.kind = DrawnItem::Kind::Clear;
  items.push_back(item);
}

std::vector<DrawnItem> RecordingSurface::ofKind(DrawnItem::Kind kind) const {
  std::vector<DrawnItem> r;
  for (const DrawnItem& i : items)
    if (i.kind == kind) r.push_back(i);
  return r;
}

}  // namespace qel::view
