// The frame and the scene renderer: a run's cells and the point stream,
// drawn from client arrays that are rebuilt only when the tables or the
// display options they depend on change.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "numerics/general_format.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"
#include "view/data/colour_scale.h"
#include "view/scene/cell_sequence.h"
#include "view/scene/class_gl.h"
#include "view/scene/scene_arrays.h"

namespace qel::view {

namespace {

GLfloat Over256(double component) { return static_cast<GLfloat>(component / 256); }

// The colour of a value on the fixed scale 0..1.
ScaleColour FixedScaleColour(double value, const ViewOptions& opt) {
  double maximum = 1;
  return ColorScale(value, 0, maximum, 0, opt.ColorScaleMode, opt.choice().logScale());
}

}  // namespace

void ClassGl::SetBackgroundColour() const {
  // The switch's white while it is on, else the options' background.
  if (backgroundToggle_ == 1) {
    glClearColor(1, 1, 1, 0);
    return;
  }
  const auto& colour = opt_.Colour;
  glClearColor(Over256(colour[15]), Over256(colour[16]), Over256(colour[17]), 1);
}

void ClassGl::Draw() {
  struct Painting {
    bool& flag;
    explicit Painting(bool& f) : flag(f) { flag = true; }
    ~Painting() { flag = false; }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
  } painting(painting_);
  // This frame's own background: the control cleared the frame with the
  // colour the last frame left, so a colour just changed in the options, or
  // the white of the background switch, would show a frame late, and with
  // frames drawn only when something changes, not before the next change.
  SetBackgroundColour();
  glClear(GL_COLOR_BUFFER_BIT);
  ViewState& v = view_;
  if (v.nbPlotPoints + v.nbEventPoints != 0 && opt_.SceneState == 0) {
    opt_.SceneState = 0;
    opt_.ResetDone = 0;
    Reset();
    if (opt_.PlotRefreshStep == 1 && FirstResetDone == 1) RRMAXAXES = opt_.SceneExtent;
    glx_.ExtentFlagA = true;
    if (RRMAXAXES == 0) RRMAXAXES = SceneSize;
    glx_.SetExtent(RRMAXAXES, RRMAXAXES, RRMAXAXES);
    glx_.ExtentMode = 1;
    glx_.ExtentFlagB = true;
    opt_.PlotRefreshStep = 2;
    // The next frame's camera event places the new data's first camera.
    glx_.AskCameraEvent();
    FirstResetDone = 1;
    opt_.SceneState = 1;
  }
  if (GridsOn) glx_.DrawGrid();
  if (opt_.LengthAxisFactor == 0) opt_.LengthAxisFactor = 1.0;
  if (opt_.PositionFactor == 0) opt_.PositionFactor = 1.0;
  if (opt_.ThicknessLineAxis == 0) opt_.ThicknessLineAxis = 0.1;
  if (opt_.ThicknessLinePlot == 0) opt_.ThicknessLinePlot = 0.1;
  const bool ourTitle = AppTitle.find("Qel") != Text::npos;

  // The title and the axis letters, at scene points.
  glPushMatrix();
  if (opt_.NoLogoLabel == 0) {
    const auto x = static_cast<Single>(RRMAXAXES * opt_.LengthAxisFactor * 0.65);
    glx_.Text3D(Font3D, AppTitle, x, 0, 0, 1, 16733610);
  }
  const auto d = static_cast<Single>(RRMAXAXES * opt_.LengthAxisFactor * 0.65 * opt_.PositionFactor * 0.6);
  const auto& c = opt_.Colour;
  const Long letterColour = CLng(c[0] * 65536 + c[1] * 256 + c[2]);
  if (opt_.NoPlotAxis == 0) {
    const Long font = opt_.LargeCharacters == 1 ? Font14 : Font6;
    glx_.Text2DAt3D(font, "X ", d, 0, 0, letterColour);
    glx_.Text2DAt3D(font, "Y ", 0, d, 0, letterColour);
    glx_.Text2DAt3D(font, "Z ", 0, 0, d, letterColour);
  }
  glPopMatrix();

  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  const auto axis = static_cast<GLfloat>(opt_.ThicknessLineAxis);
  glLineWidth(axis);
  glPointSize(axis);
  DrawAxes();
  const auto plot = static_cast<GLfloat>(opt_.ThicknessLinePlot);
  glLineWidth(plot);
  glPointSize(plot);
  if (v.flagEngineData == 1 && !ourTitle) glPointSize(15 * plot);
  DrawScene();
}

void ClassGl::DrawScene() {
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  try {
    drawSceneSections();
  } catch (const VbError& e) {
    sceneError(e.number(), e.description(), depth);
  } catch (const std::exception& e) {
    sceneError(0, e.what(), depth);
  }
}

void ClassGl::sceneError(int number, const Text& description, int depth) {
  // A primitive left open and matrices left pushed are closed, so the
  // overlay and the next frame start clean.
  glEnd();
  glMatrixMode(GL_MODELVIEW);
  GLint now = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &now);
  for (; now > depth; --now) glPopMatrix();
  while (glGetError() != GL_NO_ERROR) {
  }
  if (sceneErrorGeneration_ != dataGeneration_) {
    sceneErrorGeneration_ = dataGeneration_;
    loggedSceneErrors_.clear();
    sceneErrorShown_ = false;
  }
  static constexpr int kQuiet[] = {53, 52, 5, 75, 9, 94, 6};
  if (std::find(std::begin(kQuiet), std::end(kQuiet), number) != std::end(kQuiet)) {
    if (loggedSceneErrors_.insert(number).second) port_.prependWarning("_Error D B L " + description);
    return;
  }
  if (!sceneErrorShown_ && PendingSceneError.empty()) PendingSceneError = description.empty() ? "Error" : description;
}

void ClassGl::AfterFrame() {
  if (!PendingResetMessage.empty()) {
    const Text message = PendingResetMessage;
    PendingResetMessage.clear();
    ReportThenAbortPrompt(port_, message);
  }
  if (PendingSceneError.empty()) return;
  const Text message = PendingSceneError;
  PendingSceneError.clear();
  sceneErrorShown_ = true;
  port_.messageBox(message, "Error D B L", MsgButtons::OK, MsgIcon::Critical);
  ShowAbortPrompt(port_);
}

void ClassGl::drawSceneSections() {
  const double dataModeAtStart = opt_.choice().dataMode();
  setVectorWindowAndDrawSatellite();
  const std::array<float, 4> plotColour = startSceneFrame();
  drawRunCells(plotColour);
  const Long rows = preparePointStream();
  writeTurningValues(dataModeAtStart);
  const auto [lo, hi] = nextRowWindow();
  drawPointRows(lo, hi, rows);
  if (PlotIndexHigh <= 0) return;
  drawOriginLabelAndSun();
}

// 1. The vector window: the whole line sequence once new vectors exist.
void ClassGl::setVectorWindowAndDrawSatellite() {
  ViewState& v = view_;
  if (v.plotVectorsNb > 1 && (VectorWindowSet != 1 || opt_.UpdateRequested == 1.0)) {
    v.currIndexMini = 0;
    v.currIndexI = v.nbLinePoints;
    VectorWindowSet = 1;
  }
  if ((v.nbLinePoints != 0 && v.flagEngineData != 1) || opt_.Satellite == 1.0) {
    glPushMatrix();
    DrawSatellite();
    glPopMatrix();
  }
}

// 2. Frame set-up; 3. the event colouring's state and the plot colour.
std::array<float, 4> ClassGl::startSceneFrame() {
  const auto& colour = opt_.Colour;
  SetBackgroundColour();
  glClearDepth(1.0);
  glShadeModel(GL_FLAT);
  EventIndex = 0;
  LastEventValue = -1;
  EventValue = 0;
  InsideColourSet = 0;
  OutsideColourSet = 0;
  const std::array<float, 4> plotColour{Over256(colour[6]), Over256(colour[7]), Over256(colour[8]), 0.6f};
  glColor4f(plotColour[0], plotColour[1], plotColour[2], plotColour[3]);
  glShadeModel(GL_SMOOTH);
  return plotColour;
}

// 4. and 5. The cells of a run.
void ClassGl::drawRunCells(const std::array<float, 4>& plotColour) {
  ViewState& v = view_;
  if (v.flagEngineData != 1) return;
  SceneArrays& a = *arrays_;
  glLineWidth(static_cast<GLfloat>(opt_.ThicknessLineAxis));
  const auto mode = static_cast<Long>(opt_.choice().rectoVersoMode());
  const double logScale = opt_.choice().logScale();
  const SceneArrays::CellKey key{dataGeneration_, v.currIndexMini, v.currIndexI, mode, opt_.ColorScaleMode,
                                 logScale,        plotColour,      v.nbLinePoints, v.nbPlotPoints};
  if (key != a.cellKey) {
    a.cells.clear(CellPrimitive(mode), plotColour);
    CellSequence(a.cells, v, opt_, v.currIndexMini, v.currIndexI, mode);
    a.cellKey = key;
  }
  a.cells.draw();
  const auto& last = a.cells.lastColour();
  if (a.cells.vertexCount() > 0 || v.currIndexI >= v.currIndexMini) glColor4f(last[0], last[1], last[2], last[3]);
}

// 6. The point stream: a run's colour ladder, and its point rows as client
// arrays, built when the tables change (the turning primitive's writes
// patch their rows). Gives the count of rows the arrays hold.
Long ClassGl::preparePointStream() {
  ViewState& v = view_;
  SceneArrays& a = *arrays_;
  const bool engineData = v.flagEngineData == 1;
  if (engineData) {
    if (opt_.ColourAxisMode == 1 || opt_.ColourAxisMode == 3 || opt_.ColourAxisMode == 4) {
      // The colour ladder: the outer third of each axis, lowest level inmost.
      const double L = FixedScaleColour(0, opt_).maxScale;
      const double D = RRMAXAXES * (opt_.LengthAxisFactor != 0 ? opt_.LengthAxisFactor : 1.1);
      glPointSize(static_cast<GLfloat>(opt_.ThicknessLinePlot * 5));
      glBegin(GL_POINTS);
      for (int k = 1; k <= static_cast<int>(L); ++k) {
        const double f = (k - 1) / (L - 1);
        const auto d = static_cast<GLfloat>(D * (1 + (k - L) / (3 * L)));
        const ScaleColour c = FixedScaleColour(f, opt_);
        glColor4f(static_cast<GLfloat>(c.red), static_cast<GLfloat>(c.green), static_cast<GLfloat>(c.blue),
                  static_cast<GLfloat>(c.alpha));
        glVertex3f(d, 0, 0);
        glVertex3f(0, d, 0);
        glVertex3f(0, 0, d);
      }
      glEnd();
    }
    glPointSize(static_cast<GLfloat>(opt_.ThicknessLinePlot));
  }
  if (PlotIndexHigh >= v.nbPlotPoints - 1) PlotIndexHigh = v.nbPlotPoints - 1;

  const Long rows = std::min(v.nbPlotPoints, v.lastRow() + 1);
  if (engineData) {
    const SceneArrays::PointKey key{dataGeneration_, v.nbPlotPoints, opt_.ColorScaleMode, opt_.choice().logScale()};
    if (key != a.pointKey) {
      a.pointXyz.resize(static_cast<std::size_t>(rows) * 3);
      a.pointRgba.resize(static_cast<std::size_t>(rows) * 4);
      for (Long r = 0; r < rows; ++r) {
        const auto k = static_cast<std::size_t>(r);
        for (int c = 0; c < 3; ++c) a.pointXyz[3 * k + c] = v.plotPoints(r, c + 1);
        const ScaleColour c = FixedScaleColour(v.plotPoints(r, 0), opt_);
        a.pointRgba[4 * k + 0] = static_cast<float>(c.red);
        a.pointRgba[4 * k + 1] = static_cast<float>(c.green);
        a.pointRgba[4 * k + 2] = static_cast<float>(c.blue);
        a.pointRgba[4 * k + 3] = static_cast<float>(c.alpha);
      }
      a.downwards.resize(static_cast<std::size_t>(rows));
      for (Long r = 0; r < rows; ++r) a.downwards[static_cast<std::size_t>(r)] = static_cast<GLuint>(rows - 1 - r);
      a.pointKey = key;
    }
  }
  return rows;
}

// 7. and 8. The turning primitive's values: a step each time the delay has
// passed while animating, the mean once otherwise.
void ClassGl::writeTurningValues(double dataModeAtStart) {
  ViewState& v = view_;
  const ViewState::TurningSteps& t = v.turning;
  const bool rotationShown = t.shown();
  if (rotationShown && opt_.choice().dataMode() >= 1 && t.firstRow > 0) {
    const double now = StepClock();
    if (now - LastStepTime > opt_.RotAnimDelay) {
      RotStepIndex = std::fmod(RotStepIndex + 1, static_cast<double>(t.steps + 1));
      if (RotStepIndex == 0) RotStepIndex = 1;
      LastStepTime = now;
      writeStepValues(static_cast<Long>(RotStepIndex));
    }
    MeanDataDone = 0;
    v.scaleMin = StepMin;
    v.scaleMax = StepMax;
  }
  if (opt_.UpdateRequested == 1.0) MeanDataDone = 0;
  if (rotationShown && opt_.choice().dataMode() == 0 && t.firstRow > 0) {
    if (LeaveRotationMode) {
      MeanDataDone = 0;
      LeaveRotationMode = false;
    }
    if (MeanDataDone != 1) {
      RotStepIndex = 0;
      writeStepValues(0);
      v.scaleMin = StepMin;
      v.scaleMax = StepMax;
      MeanDataDone = 1;
    }
  }
  LeaveRotationMode = opt_.choice().dataMode() == 0 && (dataModeAtStart == 2 || DataModeLastFrame == 2);
}

// 9. The rows run downwards every other frame; the shown rows lo..hi.
std::pair<Long, Long> ClassGl::nextRowWindow() {
  RowOrderFlip = std::fmod(RowOrderFlip + 1, 2);
  return {std::max<Long>(PlotIndexLow, 0), std::min(PlotIndexHigh, view_.lastRow())};
}

// 10. The shown rows: a run's from its client arrays, others as a strip.
void ClassGl::drawPointRows(Long lo, Long hi, Long rows) {
  if (hi < lo) return;
  if (view_.flagEngineData == 1)
    drawRunRows(lo, hi, rows);
  else
    drawOtherRows(lo, hi);
}

// The rows of a run: points coloured by their value on 0..1.
void ClassGl::drawRunRows(Long lo, Long hi, Long rows) {
  ViewState& v = view_;
  SceneArrays& a = *arrays_;
  const ViewState::TurningSteps& t = v.turning;
  const bool rotationShown = t.shown();
  const Long last = std::min(hi, rows - 1);
  if (last < lo) return;
  // The rows where the loop moves a primitive to the shown step: the
  // first row of each automatically rotating primitive (found once per
  // frame, the first listed one where two share a row; not the turning
  // primitive's), and the turning primitive's own while positions are
  // shown. The loop draws up to such a row, moves the primitive, and
  // goes on, in either direction.
  std::vector<std::pair<Long, Long>> moves;  // (row, k), k 0 the turning primitive
  for (std::size_t n = 0; n < v.autoRotated.size(); ++n) {
    const Long row = v.autoRotated[n].firstRow;
    if (row == t.firstRow || row <= 0 || row < lo || row > last) continue;
    if (std::none_of(moves.begin(), moves.end(), [&](const auto& m) { return m.first == row; }))
      moves.emplace_back(row, static_cast<Long>(n + 1));
  }
  if (rotationShown && (opt_.choice().dataMode() == 2 || LeaveRotationMode) && t.firstRow > 0 && t.rowCount >= 1 &&
      t.firstRow >= lo && t.firstRow <= last)
    moves.emplace_back(t.firstRow, 0);
  const bool downwards = RowOrderFlip == 1;
  std::sort(moves.begin(), moves.end(), [&](const auto& x, const auto& y) {
    return downwards ? x.first > y.first : x.first < y.first;
  });

  // The client state goes back however the loop ends.
  struct ClientState {
    ClientState() { glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT); }
    ~ClientState() { glPopClientAttrib(); }
    ClientState(const ClientState&) = delete;
    ClientState& operator=(const ClientState&) = delete;
  } clientState;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, a.pointXyz.data());
  glColorPointer(4, GL_FLOAT, 0, a.pointRgba.data());
  // Rows from..to inclusive (from <= to), in the frame's direction.
  const auto drawRows = [&](Long from, Long to) {
    if (to < from) return;
    const auto count = static_cast<GLsizei>(to - from + 1);
    if (downwards)
      glDrawElements(GL_POINTS, count, GL_UNSIGNED_INT, a.downwards.data() + (rows - 1 - to));
    else
      glDrawArrays(GL_POINTS, from, count);
  };
  const auto move = [&](Long k) {
    if (LeaveRotationMode) RotStepIndex = 1;
    moveToStep(k, static_cast<Long>(RotStepIndex));
  };
  if (downwards) {
    Long top = last;
    for (const auto& [row, k] : moves) {
      drawRows(row + 1, top);
      move(k);
      top = row;
    }
    drawRows(lo, top);
  } else {
    Long bottom = lo;
    for (const auto& [row, k] : moves) {
      drawRows(bottom, row - 1);
      move(k);
      bottom = row;
    }
    drawRows(bottom, last);
  }
  // The colour of the last row drawn stays current.
  const std::size_t k = static_cast<std::size_t>(RowOrderFlip == 1 ? lo : last);
  glColor4fv(&a.pointRgba[4 * k]);
  SceneDate = v.plotPoints(RowOrderFlip == 1 ? lo : last, 0);
}

// Points of another origin: one line strip coloured by the event series,
// broken at the rows marked -1; a row after an event whose value is not
// whole is drawn as a single point too.
void ClassGl::drawOtherRows(Long lo, Long hi) {
  ViewState& v = view_;
  glBegin(GL_LINE_STRIP);
  for (Long n = 0; n <= hi - lo; ++n) {
    const Long i = RowOrderFlip == 1 ? hi - n : lo + n;
    const double value = v.plotPoints(i, 0);
    if (i == PlotIndexLow) eventSearch(value);
    eventColour(value);
    const Single x = v.plotPoints(i, 1), y = v.plotPoints(i, 2), z = v.plotPoints(i, 3);
    if (v.plotPoints(i, 4) == -1) {
      glEnd();
      glBegin(GL_LINE_STRIP);
    } else if (EventMarker == 1) {
      glEnd();
      glBegin(GL_POINTS);
      glVertex3f(x, y, z);
      glEnd();
      glBegin(GL_LINE_STRIP);
      glVertex3f(x, y, z);
    } else {
      SceneDate = static_cast<Single>(value);
      glVertex3f(x, y, z);
    }
  }
  glEnd();
}

// The scene's date at the upper index, the origin label (the axes' offsets
// of the normalisation, while the scene keeps its own scale) and the Sun.
void ClassGl::drawOriginLabelAndSun() {
  ViewState& v = view_;
  const auto& colour = opt_.Colour;
  SceneDate = v.plotPoints(std::min(PlotIndexHigh, v.lastRow()), 0);
  if (opt_.NoOriginLabel == 0 && v.globalScale == 1.0) {
    LabelColour = CLng(colour[0] * 256 * 256 + colour[1] * 256 + colour[2]);
    const char mark = port_.localeSeparators().decimal.empty() ? '.' : port_.localeSeparators().decimal[0];
    Text label;
    for (int i = 1; i <= 3; ++i) label += GeneralNumberText(AxesTable[i].Offset, false, mark) + " , ";
    glx_.Text3D(Font3D, label, 0, 0, 0, 1.5, LabelColour);
  }
  if (opt_.Satellite == 1.0) DrawSun();
  DataModeLastFrame = opt_.choice().dataMode();
}

}  // namespace qel::view
