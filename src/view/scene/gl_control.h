#pragma once
// The GL control's core: what the 3D view's control owns and does, without
// a widget. It keeps the camera, light 1, the material, the scene extent,
// the overlay of the frame and the animation clock, and raises its events
// to the host. The Qt widget (widget/gl_control_widget.h) only forwards
// its context, size, paints and input here; tests and the offscreen
// renderer drive it directly on any current GL context.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "numerics/vb_types.h"
#include "view/scene/gl_camera.h"
#include "view/scene/gl_control_events.h"
#include "view/scene/scene_turn.h"

namespace qel::view {

using Rgba = std::array<Single, 4>;

// Light 1: three colour terms (ambient, diffuse, specular), its position
// in the scene's coordinates and its switch.
struct GlLight {
  std::array<Rgba, 3> colourTerms{{{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};
  Point3f position{0, 0, 1};
  bool on = false;
};

struct GlMaterial {
  Long face = 0x0404;  // GL_FRONT
  Rgba ambient{0.2f, 0.2f, 0.2f, 1}, diffuse{0.8f, 0.8f, 0.8f, 1}, specular{0, 0, 0, 1};
  Single shininess = 0;
};

// One thing the overlay event asked for, in framebuffer pixels from the top
// left corner; drawn over the frame by the widget.
struct OverlayItem {
  enum class Kind { Box, Text } kind = Kind::Text;
  Long colour = 0;  // R + G * 256 + B * 65536
  Long fontSize = 10;
  Long x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a text stands at (x1, y1)
  Text text;
  // What the item belongs to: a text at a scene point's projection, a title
  // line or a part of the colour legend (both placed in the frame's pixels;
  // the legend is shown below the title lines).
  enum class Role { AtScenePoint, TitleLine, Legend } role = Role::AtScenePoint;
};

// A font the control made: its face, its size (points for the overlay, the
// character height in scene units for 3-D text) and its kind.
struct GlFont {
  Text face;
  double size = 0;
  bool threeD = false;
};

// The automatic rotation's clock: while it runs, the host repaints at the
// display's rate and each frame calls Tick, and a spin that a right drag
// left turns the scene. Tick is also the update after each switch: a
// stopped clock ends the spin.
struct AnimationClock {
  bool Running = false;
  long ticks = 0;
  Spin spin;
  void Tick() {
    ++ticks;
    if (!Running) spin.stop();
  }
};

class GlControl {
 public:
  explicit GlControl(GlControlEvents* host = nullptr);

  void setHost(GlControlEvents* host) { host_ = host; }
  GlControlEvents* host() const { return host_; }
  // What Redraw calls to get a new frame (the widget's update()).
  void setRepaintRequest(std::function<void()> request) { repaint_ = std::move(request); }

  // Container.
  Text Tag;

  // Life cycle: Start once at start-up; init raises Init.
  void Start();
  bool StartSwitch = false;
  bool InitSwitch = false;
  // Asks for a new frame.
  void Redraw();
  // The camera event is raised at the first frame and then only at the
  // frame after this call, which the view makes when a run's first frame
  // with data wants its camera placed: raised at every frame, the host's
  // first-camera rule would also move the camera at each stop of the
  // rotation.
  void AskCameraEvent() { cameraEventAsked_ = true; }
  bool cameraEventAsked() const { return cameraEventAsked_; }
  // The grid on the x-y plane over the scene's extent, inside a frame.
  void DrawGrid();

  // The scene's extent: the orthographic extents become it with a margin
  // around (the camera's own extents may be set again after).
  bool ExtentFlagA = false;
  bool ExtentFlagB = false;
  Long ExtentMode = 0;
  void SetExtent(double x, double y, double z);
  double extent() const { return extent_; }

  Long DeviceContext() const { return 0; }
  // The drawing area in framebuffer pixels (what glReadPixels reads).
  Long ViewWidth() const { return width_; }
  Long ViewHeight() const { return height_; }
  // Hits of the last pick render.
  Long HitCount() const { return hitCount_; }

  Long MousePointer = 0;
  Text MouseIcon;

  // Overlay, inside the overlay event.
  void OverlayColour(Long rgb) { overlayColour_ = rgb; }
  void OverlayFontSize(Long size) { overlayFontSize_ = size; }
  // What the next boxes and texts belong to (a title line or the legend).
  void OverlayRole(OverlayItem::Role role) { overlayRole_ = role; }
  void OverlayBox(Long x1, Long y1, Long x2, Long y2);
  void OverlayText(Long x, Long y, const Text& text);
  const std::vector<OverlayItem>& overlay() const { return overlay_; }

  // Text at a scene point, inside the draw event: put in the overlay at the
  // point's projection under the frame's matrices, in the colour packed
  // R * 65536 + G * 256 + B. A 2-D font keeps its size; 3-D text takes
  // 14 points per unit of size, at least 7.
  void Text3D(Long font, const Text& text, Single x, Single y, Single z, double size, Long colour);
  void Text2DAt3D(Long font, const Text& text, Single x, Single y, Single z, Long colour);

  // Fonts: returns the new font's handle (1, 2, ...).
  Long MakeFont(const Text& face, double size, bool threeD);
  const GlFont* font(Long handle) const;

  GlMaterial NewMaterial(Long face, const Rgba& ambient, const Rgba& diffuse, const Rgba& specular, Single shininess);
  // Lights.Item(1).
  GlLight& Light1() { return light1_; }
  GlCamera Camera;
  AnimationClock Animation;
  // Seconds on a monotonic clock: the drag's speed and the automatic
  // rotation are measured on it (tests set their own).
  std::function<double()> Clock;

  // The mouse as the widget hands it (button 1 left, 2 right, 4 middle;
  // pixels from the top left): raised to the host as its events, the
  // release followed by Click. Besides, any press stops the automatic
  // rotation, and a right drag that the host leaves to the control orients
  // the scene about the target, following the pointer; released while the
  // animation clock runs, the scene goes on turning at the drag's last
  // angular speed until the next press or the clock's stop.
  // The drag's speed is measured on the times the windowing system gave the
  // events (seconds, when it gives them): a slow frame drawn between the
  // last move and the release must not read as a pointer at rest. Events
  // without a time are timed by Clock.
  void mouseDown(Integer button, Integer shift, Single x, Single y, std::optional<double> eventSeconds = {});
  void mouseMove(Integer buttons, Integer shift, Single x, Single y, std::optional<double> eventSeconds = {});
  void mouseUp(Integer button, Integer shift, Single x, Single y, std::optional<double> eventSeconds = {});
  // Whether the scene is turning by itself: each frame turns it on, so
  // frames are wanted at the animation's rate.
  bool turning() const { return Animation.Running && Animation.spin.on(); }

  // Driven by the widget (or a test), with the control's context current.
  // initializeGL raises Init and InitGL; resizeGL keeps the size and
  // raises the resize event; paintGL draws one frame: viewport, clear, the
  // camera event when asked (AskCameraEvent), projection, camera, light and
  // material, the draw event, then the overlay event, whose items stay for
  // the widget to paint.
  void initializeGL();
  void resizeGL(Long width, Long height);
  void paintGL();
  // Raises AfterFrame; the widget calls it once the paint has returned.
  void afterFrame() {
    if (host_ != nullptr) host_->AfterFrame();
  }
  // A pick render of the pixel (x, y) from the top left: the draw event in
  // selection mode; raises Pick with the selection buffer and returns it.
  std::vector<Long> pick(Long x, Long y);

  // Loads the projection and the camera's look-at (also for the pick).
  void applyCamera() const;

 private:
  void applyProjection() const;
  void applyLightAndMaterial() const;
  void textAt(const Text& text, Single x, Single y, Single z, Long fontSize, Long colour);
  double now() const { return Clock ? Clock() : 0; }
  void turnScene(const SceneTurn& turn);

  GlControlEvents* host_;
  std::function<void()> repaint_;
  bool glInitialised_ = false;
  bool cameraEventAsked_ = true;
  // Set while the camera event runs inside a frame: that frame draws what
  // the host placed, so a Redraw asked for then is already served.
  bool inCameraEvent_ = false;
  Long width_ = 0, height_ = 0;
  Long hitCount_ = 0;
  double extent_ = 10;
  GlLight light1_;
  GlMaterial material_;
  Long overlayColour_ = 0;
  Long overlayFontSize_ = 10;
  OverlayItem::Role overlayRole_ = OverlayItem::Role::Legend;
  std::vector<OverlayItem> overlay_;
  std::vector<GlFont> fonts_;
  OrientDrag orientDrag_;
};

}  // namespace qel::view
