#include "app/options_panel_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/interactive_question.h"
#include "numerics/general_format.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel::app {

namespace {

using ui::OptionBox;
using ui::OptionText;
using ui::kInteractiveBox;

constexpr int kMoonBox = 8;
constexpr int kNoPlotEarthBox = 0;
constexpr int kColourBoxes = 18;
constexpr double kBackgroundWhite = 255;

// Entries of the option array, in the order of the display options.
constexpr int kFirstFactor = 7;
constexpr int kFirstColourEntry = 11;
constexpr int kMoonEntry = 29, kInteractiveEntry = 30, kSizeEntry = 31, kSatelliteEntry = 32, kSolarEntry = 33;

void Changed(OptionsContext& cx) {
  if (cx.hooks.optionsChanged) cx.hooks.optionsChanged();
}

void SetInteractiveMark(OptionsContext& cx, bool checked) {
  cx.st.interactiveMark = checked;
  if (cx.hooks.setInteractiveMark) cx.hooks.setInteractiveMark(checked);
}

void LinkSatAxis(OptionsContext& cx) {
  cx.st.satAxisLinked = true;
  if (cx.hooks.setSatAxisOption) cx.hooks.setSatAxisOption(cx.panel.BoxState(OptionBox::Check6) == 1);
}

double& Factors(DisplayOptions& o, int k) {
  switch (k) {
    case 0: return o.ThicknessLinePlot;
    case 1: return o.LengthAxisFactor;
    case 2: return o.ThicknessLineAxis;
    default: return o.PositionFactor;
  }
}

}  // namespace

Text SetstrKey(int k, const Text& decimal) {
  return "Setstr" + (k == 0 ? Text("01") : "1" + std::to_string(k)) + decimal + "00";
}

double BoxNumber(const Text& text) {
  try {
    return LeadingNumberSkippingBlanks(text);
  } catch (const VbError&) {
    // Beyond the Double range: read as no number.
    return 0;
  }
}

bool LocaleNumber(const Text& text, const Text& decimal, double& value) {
  const Text t = Trim(text);
  std::size_t i = 0;
  const std::size_t n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  Text plain = t.substr(0, i);
  while (i < n && t[i] >= '0' && t[i] <= '9') plain += t[i++], ++digits;
  if (!decimal.empty() && t.compare(i, decimal.size(), decimal) == 0) {
    plain += '.';
    i += decimal.size();
    while (i < n && t[i] >= '0' && t[i] <= '9') plain += t[i++], ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    std::size_t expDigits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') plain += t[i++], ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  const double v = std::strtod(plain.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

double LocaleNumberOrLeading(const Text& text, const Text& decimal) {
  double v = 0;
  return LocaleNumber(text, decimal, v) ? v : BoxNumber(text);
}

Text NumberText(double value, const Text& decimal) {
  const char mark = decimal.empty() ? '.' : decimal[0];
  Text t = GeneralNumberText(value, false, mark);
  // The boxes write the zero before the decimal mark.
  if (!t.empty() && t[0] == mark) t.insert(0, "0");
  if (t.size() > 1 && t[0] == '-' && t[1] == mark) t.insert(1, "0");
  return t;
}

double ClampColour(double c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }

int CheckStateOf(double v) {
  const double r = std::nearbyint(v);
  return r < 0 ? 0 : (r > 2 ? 2 : static_cast<int>(r));
}

int MoonBoxState(double moonX10) { return CheckStateOf(std::floor((moonX10 - 1) / 9 + 0.5)); }

EnlargedHeights EnlargedPanel(double screenHeight) {
  EnlargedHeights h{9695, 11210};
  if (screenHeight < 11210) {
    h.window = screenHeight;
    h.frame = screenHeight - 1450;
  }
  return h;
}

double ShrunkWindowHeight(double savedFormHeight) { return savedFormHeight < 5685 ? 6060 : savedFormHeight; }

bool WindowGrowsWithPanel(double savedFormHeight) { return savedFormHeight < 10215; }

void DragOverPosition(double x, double y, const WindowScale& scale, const WindowScale& twips, double& left,
                      double& top) {
  left = (x - twips.left) / twips.width * scale.width;
  top = (y - twips.top) / twips.height * scale.height;
}

void Options_Click(OptionsContext& cx) {
  ui::OptionsControls& p = cx.panel;
  DisplayOptions& o = cx.use.Opt;
  double* switches[] = {&o.NoPlotEarth, &o.NoColourAxisX, &o.LargeCharacters, &o.NoPlotAxis,
                        &o.NoLogoLabel, &o.NoOriginLabel, &o.NoTimeMoving};
  for (int i = 0; i < 7; ++i) *switches[i] = p.Check1State(i);
  o.ThicknessLinePlot = LocaleNumberOrLeading(p.FactorText(0), cx.decimal);
  for (int k = 1; k <= 3; ++k) Factors(o, k) = BoxNumber(p.FactorText(k));
  for (int i = 0; i < kColourBoxes; ++i) {
    const double c = ClampColour(BoxNumber(p.ColourText(i)));
    p.SetColourText(i, NumberText(c, cx.decimal));
    o.Colour[i] = c;
  }
  o.MoonX10 = 9 * p.Check1State(kMoonBox) + 1;
  o.Interactive = p.Check1State(kInteractiveBox);
  o.SatelliteSize = p.SizeBar();
  o.Satellite = p.BoxState(OptionBox::Check3);
  o.SolarPanel = p.BoxState(OptionBox::Check4);
  SetInteractiveMark(cx, p.Check1State(kInteractiveBox) == 1);
  Changed(cx);
}

void OptionAffecteUser(OptionsContext& cx) {
  ui::OptionsControls& p = cx.panel;
  double sum = 0;
  for (const Text& entry : cx.use.UseSet) sum += BoxNumber(entry);
  if (sum != 0) {
    auto v = [&cx](int k) { return BoxNumber(cx.use.UseSet[k]); };
    for (int i = 0; i < 7; ++i) p.SetCheck1State(i, CheckStateOf(v(i)));
    for (int i = 0; i < 4; ++i) p.SetFactorText(i, NumberText(v(kFirstFactor + i), cx.decimal));
    for (int i = 0; i < kColourBoxes; ++i) p.SetColourText(i, NumberText(v(kFirstColourEntry + i), cx.decimal));
    p.SetCheck1State(kMoonBox, MoonBoxState(v(kMoonEntry)));
    p.SetCheck1State(kInteractiveBox, CheckStateOf(v(kInteractiveEntry)));
    // The bar keeps a position within its range.
    p.SetSizeBar(static_cast<int>(std::clamp(std::nearbyint(v(kSizeEntry)), 0.0, 32000.0)));
    p.SetBoxState(OptionBox::Check3, CheckStateOf(v(kSatelliteEntry)));
    p.SetBoxState(OptionBox::Check4, CheckStateOf(v(kSolarEntry)));
  }
  SetInteractiveMark(cx, p.Check1State(kInteractiveBox) == 1);
}

void Command1_Click(OptionsContext& cx) {
  Options_Click(cx);
  bool empty = false;
  UseSettings(cx.settings, cx.decimal, cx.use, 1, empty);
  cx.settings.SaveSetting("Use", "SetDirBMP", cx.panel.TextBox(OptionText::Text6));
}

void Command2_Click(OptionsContext& cx) {
  Options_Click(cx);
  cx.panel.HideFrame();
}

void Command3_Click(OptionsContext& cx) {
  // The display options and the chooser's directive: what the run set (the
  // window's state, the run's times and plot numbers, a movie) stays.
  cx.use.Opt = cx.st.OptFactory;
  SettingsArrayMap(cx.use, 1);
  OptionAffecteUser(cx);
  cx.panel.SetTextBox(OptionText::Text6, "");
  cx.panel.SetTextBox(OptionText::Text9, "MAX");
  if (cx.hooks.clearPlotDirective) cx.hooks.clearPlotDirective();
  Changed(cx);
}

void Check1_Click(OptionsContext& cx, int index) {
  if (cx.panel.Check1State(kNoPlotEarthBox) == 1) {
    cx.use.Opt.MoonX10 = 1;
    Changed(cx);
    return;
  }
  if (index != kInteractiveBox) return;
  const int state = cx.panel.Check1State(kInteractiveBox);
  cx.use.Opt.Interactive = state;
  if (state == 1) {
    SetInteractiveMark(cx, true);
    if (cx.hooks.enableInteractiveMenus) cx.hooks.enableInteractiveMenus();
  } else if (state == 0) {
    SetInteractiveMark(cx, false);
  }
}

void Check2_Click(OptionsContext& cx) {
  ui::OptionsControls& p = cx.panel;
  if (p.BoxState(OptionBox::Check2) == 1) {
    const EnlargedHeights h = EnlargedPanel(p.ScreenHeightTwips());
    cx.st.SavedFormHeight = p.WindowHeightTwips();
    p.SetFrameHeight(h.frame);
    p.SetColourBoxesVisible(true);
    if (WindowGrowsWithPanel(cx.st.SavedFormHeight)) p.SetWindowHeightTwips(h.window);
    p.SetKeywordBoxVisible(true);
  } else {
    p.SetFrameHeight(kNormalFrameHeight);
    p.SetWindowHeightTwips(ShrunkWindowHeight(cx.st.SavedFormHeight));
    p.SetColourBoxesVisible(false);
    p.SetKeywordBoxVisible(false);
  }
}

void Check7_Click(OptionsContext& cx) {
  ui::OptionsControls& p = cx.panel;
  if (p.BoxState(OptionBox::Check7) == 1) {
    for (int i = 15; i <= 17; ++i) p.SetColourText(i, NumberText(kBackgroundWhite, cx.decimal));
    return;
  }
  const char* defaults[] = {"10", "20", "70"};
  for (int i = 15; i <= 17; ++i)
    p.SetColourText(i, cx.settings.GetSetting("Use", "Background" + std::to_string(i), defaults[i - 15]));
}

void Check3_Click(OptionsContext& cx) {
  const int state = cx.panel.BoxState(OptionBox::Check3);
  cx.use.Opt.Satellite = state;
  cx.settings.SaveSetting("Use", SetstrKey(4, cx.decimal), std::to_string(state));
  cx.panel.SetSatelliteGroupVisible(state == 1);
  LinkSatAxis(cx);
  Changed(cx);
}

void Check4_Click(OptionsContext& cx) {
  const int state = cx.panel.BoxState(OptionBox::Check4);
  cx.use.Opt.SolarPanel = state;
  cx.settings.SaveSetting("Use", SetstrKey(5, cx.decimal), std::to_string(state));
  Changed(cx);
}

void Check6_Click(OptionsContext& cx) { LinkSatAxis(cx); }

void SaveSatelliteSize(OptionsContext& cx) {
  cx.use.Opt.SatelliteSize = cx.panel.SizeBar();
  cx.settings.SaveSetting("Use", SetstrKey(3, cx.decimal), std::to_string(cx.panel.SizeBar()));
}

void HScroll3_Change(OptionsContext& cx) {
  const int position = cx.panel.SizeBar();
  cx.use.Opt.SatelliteSize = position;
  SaveSatelliteSize(cx);
  cx.panel.SetSatelliteSizeCaption("Satellite size  " + std::to_string(position + 1));
  Changed(cx);
}

void Text6_Change(OptionsContext& cx) {
  cx.settings.SaveSetting("Use", "SetDirBMP", cx.panel.TextBox(OptionText::Text6));
}

void Text7_Change(OptionsContext& cx) {
  cx.st.Setstr.EarthImage = cx.panel.TextBox(OptionText::Text7);
  cx.settings.SaveSetting("Use", SetstrKey(0, cx.decimal), cx.st.Setstr.EarthImage);
}

void Text8_Change(OptionsContext& cx) {
  cx.st.Setstr.MoonImage = cx.panel.TextBox(OptionText::Text8);
  cx.settings.SaveSetting("Use", SetstrKey(1, cx.decimal), cx.st.Setstr.MoonImage);
}

void Text9_Change(OptionsContext& cx) {
  if (cx.st.keywordBusy) return;
  cx.st.keywordBusy = true;
  cx.st.Setstr.MainKeyword = UTrim(cx.panel.TextBox(OptionText::Text9));
  if (cx.st.Setstr.MainKeyword != cx.panel.TextBox(OptionText::Text9))
    cx.panel.SetTextBox(OptionText::Text9, cx.st.Setstr.MainKeyword);
  cx.settings.SaveSetting("Use", SetstrKey(2, cx.decimal), cx.st.Setstr.MainKeyword);
  cx.panel.KeywordCursorToEnd();
  cx.st.keywordBusy = false;
}

void Options_DragOver(OptionsContext& cx, double x, double y) {
  const WindowScale twips;
  double left = 0, top = 0;
  DragOverPosition(x, y, twips, twips, left, top);
  cx.panel.MoveFrame(left, top);
}

void OptionsAtLoad(OptionsContext& cx) {
  Options_Click(cx);
  cx.st.OptFactory = cx.use.Opt;
}

void StoredOptionsAtLoad(OptionsContext& cx, UserPort& port) {
  ui::OptionsControls& p = cx.panel;
  bool noStoredOptions = false;
  UseSettings(cx.settings, cx.decimal, cx.use, 0, noStoredOptions);

  SettingsStore& s = cx.settings;
  const Text& d = cx.decimal;
  p.SetTextBox(OptionText::Text6, s.GetSetting("Use", "SetDirBMP", ""));
  p.SetTextBox(OptionText::Text7, s.GetSetting("Use", SetstrKey(0, d), "earthjpg.jpg"));
  p.SetTextBox(OptionText::Text8, s.GetSetting("Use", SetstrKey(1, d), "moonjpg.jpg"));
  p.SetTextBox(OptionText::Text9, s.GetSetting("Use", SetstrKey(2, d), "MAX"));
  DisplayOptions& o = cx.use.Opt;
  o.SatelliteSize = BoxNumber(s.GetSetting("Use", SetstrKey(3, d), "64"));
  p.SetSizeBar(static_cast<int>(std::clamp(std::nearbyint(o.SatelliteSize), 0.0, 32000.0)));
  o.Satellite = BoxNumber(s.GetSetting("Use", SetstrKey(4, d), "0"));
  p.SetBoxState(OptionBox::Check3, CheckStateOf(o.Satellite));
  o.SolarPanel = BoxNumber(s.GetSetting("Use", SetstrKey(5, d), "0"));
  p.SetBoxState(OptionBox::Check4, CheckStateOf(o.SolarPanel));

  Text7_Change(cx);
  if (!noStoredOptions) OptionAffecteUser(cx);

  if (p.Check1State(kInteractiveBox) == 1) {
    double keep = 1;
    AskInteractiveMode(port, keep);
    if (keep == 0) {
      p.SetCheck1State(kInteractiveBox, 0);
      o.Interactive = 0;
    }
  }
  Changed(cx);
}

}  // namespace qel::app
