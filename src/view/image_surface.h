#pragma once
// A picture surface that draws into an image with the platform's painter, to
// be shown in a window or saved as PNG. It needs a GUI application object
// (the offscreen platform serves where there is no display); fonts it does
// not find fall back to the nearest family of the same kind.
#include <QImage>

#include "view/picture_surface.h"

namespace qel::view {

class ImageSurface : public PictureSurface {
 public:
  // An image of the given size in pixels at 96 pixels per inch, cleared to
  // the background colour.
  ImageSurface(int pixelWidth, int pixelHeight, Long backColor = RGB(255, 255, 255));

  double textWidth(const Text& s) const override;
  double textHeight(const Text& s) const override;
  void print(const Text& s) override;
  void line(double x1, double y1, double x2, double y2, Long colour) override;
  void pset(double x, double y, Long colour) override;
  void clear() override;

  const QImage& image() const { return image_; }
  bool savePng(const std::string& path) const;

  // The installed family that stands for a font name ("MS Serif" is a
  // serif font that Debian ships).
  static QString familyFor(const Text& fontName);

 private:
  QFont currentFont() const;
  QImage image_;
};

}  // namespace qel::view
