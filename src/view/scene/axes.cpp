// The axes of the scene and the lines drawn from its centre.
#include <GL/gl.h>

#include "view/scene/class_gl.h"

namespace qel::view {

void ClassGl::DrawAxes() {
  if (AxesListId != 0) {
    glCallList(static_cast<GLuint>(AxesListId));
    glDeleteLists(static_cast<GLuint>(AxesListId), 1);
  }
  AxesListId = static_cast<Long>(glGenLists(1));
  glNewList(static_cast<GLuint>(AxesListId), GL_COMPILE);
  glBegin(GL_LINES);
  if (opt_.NoPlotAxis == 0) {
    const double factor = opt_.LengthAxisFactor != 0 ? opt_.LengthAxisFactor : 1.1;
    const auto L = static_cast<Single>(factor * RRMAXAXES);
    const auto& c = opt_.Colour;
    glColor3f(static_cast<GLfloat>(c[3] / 256), static_cast<GLfloat>(c[4] / 256), static_cast<GLfloat>(c[5] / 256));
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, L);
    glVertex3f(0, 0, 0);
    glVertex3f(0, L, 0);
    glVertex3f(0, 0, 0);
    // The x axis ends in yellow unless the option says otherwise.
    if (opt_.NoColourAxisX == 0) glColor3f(1, 1, 0);
    glVertex3f(L, 0, 0);
  }
  glEnd();
  glEndList();
}

void ClassGl::AddAxisFromCenter(double lineSized, double col01rd, double col01gd, double col01bd, double col02rd,
                                double col02gd, double col02bd, double posxd, double posyd, double poszd) {
  const auto f = [](double v) { return static_cast<GLfloat>(static_cast<Single>(v)); };
  glLineWidth(f(lineSized));
  glColor3f(f(col01rd), f(col01gd), f(col01bd));
  glBegin(GL_LINE_STRIP);
  glVertex3f(0, 0, 0);
  glColor4f(f(col02rd), f(col02gd), f(col02bd), 0.6f);
  glVertex3f(f(posxd), f(posyd), f(poszd));
  glEnd();
  glLineWidth(f(opt_.ThicknessLinePlot));
}

}  // namespace qel::view
