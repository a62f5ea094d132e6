#include "view/conrec.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "numerics/vb_error.h"
#include "view/plot_frame.h"
#include "view/readable_colour.h"

namespace qel::view {

namespace {

// The legend entry of one level for one call.
struct LabelBox {
  double LabelWidth = 0;  // 0: no entry pending
  double LabelHeight = 0;
  Single RectLeft = 0, RectRight = 0, RectBottom = 0, RectTop = 0;
};

// First and second neighbour of each corner (index 0 unused).
constexpr int kNeighbour[5][2] = {{0, 0}, {2, 3}, {1, 4}, {1, 4}, {2, 3}};

Text TrimBlanks(const Text& s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == Text::npos) return Text();
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

double LegendColumnPixels(PictureSurface& pic, const VbArray<LevelRec, 1>& Levels) {
  if (!Levels.dimensioned()) return 0;
  const Text savedName = pic.fontName();
  const double savedSize = pic.fontSize();
  const bool savedBold = pic.fontBold();
  pic.setFontName("MS Serif");
  pic.setFontBold(true);
  double widest = 0, framed = 0;
  for (int k = Levels.lbound(); k <= Levels.ubound(); ++k) {
    const Text& label = Levels(k).LabelText;
    if (TrimBlanks(label).empty()) continue;
    pic.setFontSize(std::max<Long>(Levels(k).LabelFontSize, 7));
    widest = std::max(widest, std::fabs(pic.textWidth(label)));
    framed = std::max(framed, std::fabs(pic.textWidth(" " + label + " ")));
  }
  pic.setFontName(savedName);
  pic.setFontSize(savedSize);
  pic.setFontBold(savedBold);
  if (framed == 0) return 0;
  // A frame is half the legend's box width (at most 1.5 widest labels) or
  // its text with a blank each side, whichever is wider.
  const double unitsPerPixel = std::fabs(pic.pixelsToUserX(1));
  if (unitsPerPixel == 0) return 0;
  return std::max(1.5 * widest, framed) / unitsPerPixel + 2 * kLegendPadPixels;
}

void ConrecCorner(int m, int& di, int& dj) {
  switch (m) {
    case 1:
      di = 0, dj = 0;
      break;
    case 2:
      di = 0, dj = 1;
      break;
    case 3:
      di = 1, dj = 0;
      break;
    case 4:
      di = 1, dj = 1;
      break;
    default:
      break;
  }
}

void CONREC(PictureSurface& pic, const VbArray<double, 1>& X, const VbArray<double, 1>& Y, const VbArray<double, 2>& Z,
            VbArray<LevelRec, 1>& Levels, Text& ErrText, Long /*Spare*/) {
  try {
    if (X.ubound() <= 1 || Y.ubound() <= 1 || Levels.ubound() < 1)
      throw VbError(kConrecError, "Error in Input Parameters");
    const int n = Levels.ubound();
    for (int k = 2; k <= n; ++k)
      if (Levels(k).LevelValue <= Levels(k - 1).LevelValue) throw VbError(kConrecError, "Error in Contour Levels");

    VbArray<LabelBox, 1> box({1, n});
    bool hasLabels = false;
    for (int k = 1; k <= n; ++k) {
      double w = static_cast<double>(TrimBlanks(Levels(k).LabelText).size());
      if (w > 0) {
        w += 2;
        hasLabels = true;
      }
      box(k).LabelWidth = w;
    }

    const int savedDrawWidth = pic.drawWidth();
    Text savedFontName;
    Integer savedFontSize = 0;
    Long savedForeColor = 0;
    bool savedBold = false, savedTransparent = false;
    if (hasLabels) {
      savedFontName = pic.fontName();
      savedFontSize = CInt(pic.fontSize());
      savedForeColor = pic.foreColor();
      savedBold = pic.fontBold();
      savedTransparent = pic.fontTransparent();
      pic.setFontName("MS Serif");
      pic.setFontBold(true);
      pic.setFontTransparent(true);
      for (int k = 1; k <= n; ++k) {
        if (Levels(k).LabelFontSize < 7) Levels(k).LabelFontSize = 7;
        pic.setFontSize(Levels(k).LabelFontSize);
        box(k).LabelWidth *= pic.textWidth("O");
        box(k).LabelHeight = std::fabs(pic.textHeight("O"));
      }
    }

    bool measured = false;
    double RowHeight = 0, BoxWidth = 0, LegendBase = 0;
    const int nx = X.ubound(), ny = Y.ubound();

    for (int k = 1; k <= n; ++k) {
      LevelRec& level = Levels(k);
      const double L = level.LevelValue;
      if (level.LineWidth == 0) level.LineWidth = 1;
      pic.setDrawWidth(level.LineWidth);

      // The legend entry of level k at a segment ending at (x2, y2), unless
      // its rectangle there meets another level's.
      auto legend = [&](double x2, double y2) {
        LabelBox& b = box(k);
        for (int m = 1; m <= n; ++m) {
          if (m == k) continue;
          const LabelBox& o = box(m);
          if (static_cast<Single>(x2 + b.LabelWidth) > o.RectLeft && static_cast<Single>(x2) < o.RectRight &&
              static_cast<Single>(y2) > o.RectBottom && static_cast<Single>(y2 - b.LabelHeight) < o.RectTop)
            return;
        }
        if (!measured) {
          double tallest = 0, widest = 0;
          for (int m = 1; m <= n; ++m) {
            tallest = std::max(tallest, -pic.textHeight(Levels(m).LabelText));
            widest = std::max(widest, pic.textWidth(Levels(m).LabelText));
          }
          RowHeight = 1.7 * tallest;
          BoxWidth = widest < 200 ? 3 * widest : 2 * widest;
          // The rows stack up from the grid's lower edge, whichever way
          // its rows run, lowered (and made closer in a short picture) so
          // that the top one stays inside the picture.
          const double top = std::max(pic.scaleTop(), pic.scaleTop() + pic.scaleHeight());
          const double bottom = std::min(pic.scaleTop(), pic.scaleTop() + pic.scaleHeight());
          const double rows = n + 1.75;
          LegendBase = std::min(Y(1), Y(ny));
          if (LegendBase + RowHeight * rows > top) LegendBase = std::max(bottom, top - RowHeight * rows);
          if (RowHeight > 0 && LegendBase + RowHeight * rows > top) RowHeight = (top - LegendBase) / rows;
          measured = true;
        }
        b.RectLeft = static_cast<Single>(x2);
        b.RectRight = static_cast<Single>(x2 + b.LabelWidth);
        b.RectBottom = static_cast<Single>(y2 - b.LabelHeight);
        b.RectTop = static_cast<Single>(y2);

        // The text, in the level's font, sits inside its frame: the frame
        // is at least as wide as the text and a blank, and the text is
        // centred on its height, descenders included.
        pic.setFontSize(level.LabelFontSize);
        const Text shown = " " + level.LabelText;
        const double textHigh = std::fabs(pic.textHeight(shown));
        // Against the grid's larger X end, or in the picture's right margin
        // when the frame left one, a few pixels in from its edge.
        const double gridRight = X(nx) > X(1) ? X(nx) : X(1);
        const double pictureRight = std::max(pic.scaleLeft(), pic.scaleLeft() + pic.scaleWidth()) -
                                    std::fabs(pic.pixelsToUserX(kLegendPadPixels));
        const double XRight = std::max(gridRight, pictureRight);
        double frameWidth = BoxWidth / 2;
        if (pic.textWidth(shown) > frameWidth) frameWidth = pic.textWidth(shown + " ");
        const double left = XRight - frameWidth;
        const double RowY = LegendBase + RowHeight * (k + 1);
        const double rowTop = RowY + 0.75 * RowHeight;
        PicLine(pic, left, RowY, XRight, RowY, level.LineColor);
        PicLine(pic, XRight, RowY, XRight, rowTop, level.LineColor);
        PicLine(pic, XRight, rowTop, left, rowTop, level.LineColor);
        PicLine(pic, left, rowTop, left, RowY, level.LineColor);
        PicPSet(pic, left, RowY + RowHeight / 2, level.LineColor);
        b.LabelWidth = 0;
        // The frame keeps the level's colour; its text takes a shade of it
        // that reads on the picture's ground (yellow on white does not).
        pic.setForeColor(ReadableOn(level.LabelColor, pic.backColor()));
        pic.setCurrent(left, (RowY + rowTop) / 2 + (pic.scaleHeight() < 0 ? textHigh : -textHigh) / 2);
        pic.print(shown);
      };

      auto segment = [&](double x1, double y1, double x2, double y2) {
        PicLine(pic, x1, y1, x2, y2, level.LineColor);
        if (level.LineWidth == 1) PicPSet(pic, x2, y2, level.LineColor);
        if (box(k).LabelWidth > 0) legend(x2, y2);
      };

      for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
          double Xc[5], Yc[5], Zc[5];
          int below[4], above[4];
          int nb = 0, no = 0, na = 0;
          for (int c = 1; c <= 4; ++c) {
            int di = 0, dj = 0;
            ConrecCorner(c, di, dj);
            Xc[c] = X(i + di);
            Yc[c] = Y(j + dj);
            Zc[c] = Z(i + di, j + dj);
            const double D = Zc[c] - L;
            if (D < 0)
              below[nb++] = c;
            else if (D == 0)
              ++no;
            else
              above[na++] = c;
          }

          // The crossing of the level on the edge between corners a and b.
          auto P = [&](int a, int b, double& x, double& y) {
            if (Zc[a] == Zc[b]) {
              x = (Xc[a] + Xc[b]) / 2;
              y = (Yc[a] + Yc[b]) / 2;
            } else {
              double s = (Xc[b] - Xc[a]) / (Zc[b] - Zc[a]);
              x = (Xc[a] - s * Zc[a]) + L * s;
              s = (Yc[b] - Yc[a]) / (Zc[b] - Zc[a]);
              y = (Yc[a] - s * Zc[a]) + L * s;
            }
          };
          auto cut = [&](int a1, int b1, int a2, int b2) {
            double x1, y1, x2, y2;
            P(a1, b1, x1, y1);
            P(a2, b2, x2, y2);
            segment(x1, y1, x2, y2);
          };

          // A corner alone on its side is cut off. With a corner on the level
          // the lone corner is still the one below or above, so the segment
          // ends at the on-level corner when it is a neighbour.
          int lone = 0;
          if (nb == 1 && (na == 3 || (no == 1 && na == 2)))
            lone = below[0];
          else if (na == 1 && (nb == 3 || (no == 1 && nb == 2)))
            lone = above[0];
          if (lone != 0) {
            cut(lone, kNeighbour[lone][0], lone, kNeighbour[lone][1]);
          } else if (nb == 2 && na == 2) {
            const int a = above[0], b = above[1];
            const int u = kNeighbour[a][0], w = kNeighbour[a][1];
            if (a + b == 5) {
              // Diagonal pair: each corner below is cut off.
              cut(a, u, b, u);
              cut(a, w, b, w);
            } else if (b == u) {
              cut(a, w, b, 10 - a - b - w);
            } else {
              cut(a, u, b, 10 - a - b - u);
            }
          }
        }
      }
    }

    pic.setDrawWidth(savedDrawWidth);
    if (hasLabels) {
      pic.setFontName(savedFontName);
      pic.setFontSize(savedFontSize);
      pic.setForeColor(savedForeColor);
      pic.setFontBold(savedBold);
      pic.setFontTransparent(savedTransparent);
    }
    ErrText = "";
  } catch (const std::exception& e) {
    ErrText = e.what();
  }
}

}  // namespace qel::view
