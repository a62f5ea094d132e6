#pragma once
// The bundled demo workbook read through the link and one run of a plot,
// its view data handed over to the view's tables; and what the view needs
// of a main window. For the programs that render the demo's runs.
#include <filesystem>
#include <string>

#include "app/demo_runner.h"
#include "view/data/plot_computation_case.h"
#include "view/scene/class_gl.h"
#include "view/scene/fake_host.h"

namespace qel::view::demo {

using namespace qel::test;

class Forwarder : public GlControlEvents {
 public:
  explicit Forwarder(ClassGl*& gl) : gl_(gl) {}
  void InitGL() override { gl_->InitGL(); }
  bool Reshape(Long w, Long h) override { return gl_->Reshape(w, h); }
  void Draw() override { gl_->Draw(); }
  void DrawGDI() override { gl_->DrawGDI(); }
  void AfterFrame() override { gl_->AfterFrame(); }

 private:
  ClassGl*& gl_;
};

// The view's tables, which the driver's hand-over fills.
struct ViewTablesPart {
  ViewState viewState;
  ViewDataHandOver handOver{viewState};
};

// The demo workbook read through the link and one run of a plot, its view
// data handed over to the view's tables.
struct DemoRun : ViewTablesPart, LinkedDriver {
  explicit DemoRun(const std::filesystem::path& folder) : LinkedDriver(folder, "demo.xlsx", handOver) {
    link.port.answerRepeatedly(MsgAnswer::OK);
  }
};

// A fresh folder holding a copy of the demo workbook (the run writes its
// result files beside it).
inline std::filesystem::path DemoFolder(const std::string& name) { return FolderWithCopyOf(QEL_DEMO_WORKBOOK, name); }

// The display the pictures use: both faces of the cells filled, the legend.
inline DisplayChoice DemoChoice() {
  DisplayChoice choice;
  choice.setRectoVersoMode(4);
  return choice;
}
inline ViewOptions DemoDisplay(const DisplayChoice& choice) {
  ViewOptions opt;
  opt.display = &choice;
  opt.ThicknessLinePlot = 3;
  opt.ThicknessLineAxis = 2;
  opt.Colour = {255, 255, 255, 200, 200, 200, 255, 255, 255, 255, 0, 0, 0, 0, 0, 20, 20, 40};
  opt.EngineRunFlag = 1;
  opt.PlotRefreshStep = 1;
  return opt;
}

// The view object over a demo run's tables and its GL control, made as the
// program makes them at start-up, before any run, with the pictures' display
// options; the control's events go to the view object.
struct DemoScene {
  explicit DemoScene(DemoRun& demo) : view(glx, demo.viewState, opt, host, Env{demo.link.port, library}) {
    gl = &view;
  }
  DemoScene(const DemoScene&) = delete;
  DemoScene& operator=(const DemoScene&) = delete;

  ClassGl* gl = nullptr;
  Forwarder forwarder{gl};
  GlControl glx{&forwarder};
  DisplayChoice choice = DemoChoice();
  ViewOptions opt = DemoDisplay(choice);
  test::FakeHost host;
  LibraryState library;
  ClassGl view;
};

}  // namespace qel::view::demo
