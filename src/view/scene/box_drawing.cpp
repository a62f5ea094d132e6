// The boxes the scene builds the satellite from: every corner coloured by
// its octant (1 on each axis where the coordinate is positive), so the
// corner (+, +, +) is white and (-, -, -) black.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

// Corner signs of a face: with these, every face winds counter-clockwise
// seen from outside the box, so its front side faces outward.
constexpr int kS1[4] = {1, -1, -1, 1};
constexpr int kS2[4] = {1, 1, -1, -1};

}  // namespace

void ClassGl::monolythe(double epaisseur, double larg, double haut) {
  const double a = epaisseur, b = larg, c = haut;
  face(-1, a, b, c);
  face(1, a, b, c);
  face(-2, b, c, a);
  face(2, b, c, a);
  face(-3, c, a, b);
  face(3, c, a, b);
}

void ClassGl::face(double xyz, double positionAxe, double larg, double haut) {
  const int s = xyz > 0 ? 1 : (xyz < 0 ? -1 : 0);
  const bool side = s >= 0;
  const double axis = std::abs(xyz);
  // (first, second, third) axis of the face as indexes into (x, y, z).
  int first;
  if (axis == 1)
    first = 0;
  else if (axis == 2)
    first = 1;
  else if (axis == 3)
    first = 2;
  else
    return;
  double corners[4][3];
  for (int m = 0; m < 4; ++m) {
    corners[m][first] = s * positionAxe;
    corners[m][(first + 1) % 3] = larg * (side ? kS1[m] : kS2[m]);
    corners[m][(first + 2) % 3] = haut * (side ? kS2[m] : kS1[m]);
  }
  glBegin(GL_POLYGON);
  for (const auto& c : corners) glVertex3fColor(c[0], c[1], c[2]);
  glEnd();
}

void ClassGl::glVertex3fColor(double x, double y, double z) {
  glColor3f(x > 0 ? 1.0f : 0.0f, y > 0 ? 1.0f : 0.0f, z > 0 ? 1.0f : 0.0f);
  glVertex3f(static_cast<GLfloat>(x), static_cast<GLfloat>(y), static_cast<GLfloat>(z));
}

void ClassGl::Cube(double size) {
  const double h = size;
  // The six faces, named for picking 5, 6, 3, 4, 1, 2: -x, +x, -y, +y, -z, +z.
  struct Face {
    GLuint name;
    double corners[4][3];
  };
  const Face faces[6] = {
      {5, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}},
      {6, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}},
      {3, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}},
      {4, {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}},
      {1, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}},
      {2, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}},
  };
  for (const Face& f : faces) {
    glLoadName(f.name);
    glBegin(GL_POLYGON);
    for (const auto& c : f.corners) glVertex3fColor(c[0], c[1], c[2]);
    glEnd();
  }
}

}  // namespace qel::view
