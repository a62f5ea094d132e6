#include "engine/geometry/placement_terms.h"

#include <cmath>
#include <utility>

#include "engine/core/cell_counts.h"
#include "engine/geometry/branch_context.h"
#include "engine/geometry/column_sweep.h"
#include "engine/geometry/fixed_bounds.h"
#include "numerics/angles.h"
#include "numerics/cell_tokens.h"
#include "numerics/number_picture.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

// Takes the next word (up to the first blank, or to the end) from the terms.
Text TakeWord(TextReader& t) {
  const std::size_t p = t.find(' ');
  Text word = p == 0 ? t.text() : t.left(p - 1);
  if (p == 0)
    t.clear();
  else
    t.drop(p);
  return word;
}

// The slot of q in the list of marked primitives, 0 when not listed.
Long MarkedSlot(const GeometryState& state, Long q) {
  const Long count = state.autoRotationList(0);
  for (Long s = 1; s <= count; ++s)
    if (state.autoRotationList(s) == q) return s;
  return 0;
}

Text StepAngleText(BuilderCall& call) {
  // The terms are read back by the locale-tolerant reader, so the angle is
  // written with a decimal point; except where the locale groups thousands
  // with a point, which the reader would drop (7.5 read as 75): there the
  // decimal comma reads back right.
  Text angle = FormatPicture(call.rotStepAngle, "#0.##", ".");
  if (call.env.port.localeSeparators().thousands == ".") angle = Replace(angle, ".", ",");
  return angle;
}

void MarkForAutomaticRotation(BuilderCall& call, Long q, TextReader& terms, const Text& prefix) {
  GeometryState& st = call.state;
  Long slot = MarkedSlot(st, q);
  if (slot == 0) {
    const Long count = st.autoRotationList(0);
    if (count >= kFixedPrimLast) {
      ReportFixedBound(call.env.port, st.autoRotationBoundWarned,
                       prefix + " PB at:" + "more than 100 primitives marked for automatic rotation; primitive " +
                           std::to_string(q) + " is not listed");
    } else {
      slot = count + 1;
      st.autoRotationList(slot) = q;
      st.autoRotationList(0) = slot;
    }
  }
  call.rotPrimOut = q;

  Text form = "A";
  Text word = TakeWord(terms);
  if (UCase(word) == "UTOMATICROTATION") {
    word = TakeWord(terms);
    form = "AutomaticRotation";
  } else if (UCase(word) == "UTOMATIC") {
    word = TakeWord(terms);
    form = "Automatic";
  }
  if (UCase(word) == "R") word = TakeWord(terms);
  const Text axis = UCase(word);
  const Long rotSwitch = terms.empty() ? 0 : static_cast<Long>(terms.size());
  st.autoRotKeywordForm = form;

  // A rebuild meets the marking again (prefix form): the full build's values stay.
  if (call.rebuild) return;
  call.rotAxisText = axis;
  call.autoRotSwitch = rotSwitch;
  if (slot > 0) st.markedRotations(slot) = MarkedRotation{q, axis, rotSwitch, form};
}

constexpr std::initializer_list<int> kCentreFields = {cellfield::CentreX, cellfield::CentreY, cellfield::CentreZ};
constexpr std::initializer_list<int> kNormalFields = {cellfield::NormalX, cellfield::NormalY, cellfield::NormalZ};

void Translate(BuilderCall& call, Long q, double xt, double yt, double zt) {
  auto& t = call.cellTable;
  auto& c = call.cellCorners;
  const double d[3] = {xt, yt, zt};
  const Long nx = LoopCount(t.header(q, headerfield::Nx)), ny = LoopCount(t.header(q, headerfield::Ny));
  const bool inside = SweepInside(q, nx, ny, {{t, kCentreFields}, {c, kCornerWriterFields}});
  // A value moved: the same arithmetic whichever way the cells are reached.
  const auto move = [](float& v, double by) { v = static_cast<float>(v + by); };
  // The column may run after this returns (held sweeps): what it needs of
  // this call is copied.
  SweepColumns(call.sweeps, q, nx, ny, {{t, kCentreFields}, {c, kCornerWriterFields}},
               [&t, &c, q, ny, inside, move, d](Long j) {
    if (inside) {
      // The column as runs of values, one per field.
      for (int a = 0; a < 3; ++a) {
        float* centre = t.columnRef(q, j, 1, ny, cellfield::CentreX + a);
        for (Long k = 0; k < ny; ++k) move(centre[k], d[a]);
      }
      for (int corner = 1; corner <= 4; ++corner)
        for (int a = 0; a < 3; ++a) {
          float* v = c.columnRef(q, j, 1, ny, CornerField(corner, a));
          for (Long k = 0; k < ny; ++k) move(v[k], d[a]);
        }
      return;
    }
    for (Long k = 1; k <= ny; ++k) {
      for (int a = 0; a < 3; ++a)
        t.set(q, j, k, cellfield::CentreX + a, static_cast<float>(t(q, j, k, cellfield::CentreX + a) + d[a]));
      for (int corner = 1; corner <= 4; ++corner)
        for (int a = 0; a < 3; ++a) {
          float& v = c.ref(q, j, k, CornerField(corner, a));
          v = static_cast<float>(v + d[a]);
        }
    }
  });
}

// Turns the pair of fields (fa, fb) of one point about the axis they are
// perpendicular to: a' = a cos - b sin, b' = a sin + b cos.
void TurnPair(float& a, float& b, double cs, double sn) {
  const double a0 = a, b0 = b;
  a = static_cast<float>(a0 * cs - b0 * sn);
  b = static_cast<float>(a0 * sn + b0 * cs);
}

void Rotate(BuilderCall& call, Long q, char axis, double degrees) {
  // Offsets (0 x, 1 y, 2 z) of the turned pair: X turns (y, z), Y (z, x), Z (x, y).
  int ia = 2, ib = 0;
  if (axis == 'X') ia = 1, ib = 2;
  if (axis == 'Z') ia = 0, ib = 1;
  const double rad = DegToRad(degrees);
  const double cs = std::cos(rad), sn = std::sin(rad);
  auto& t = call.cellTable;
  auto& c = call.cellCorners;
  const Long nx = LoopCount(t.header(q, headerfield::Nx)), ny = LoopCount(t.header(q, headerfield::Ny));
  // Two fields of a column turned as runs of values; the columns may run
  // after this returns (held sweeps), so they copy what they need of it.
  const auto turnRuns = [q, ny, cs, sn](CellTable& table, Long j, int fa, int fb) {
    float* a = table.columnRef(q, j, 1, ny, fa);
    float* b = table.columnRef(q, j, 1, ny, fb);
    for (Long k = 0; k < ny; ++k) TurnPair(a[k], b[k], cs, sn);
  };
  const bool pointsInside = SweepInside(q, nx, ny, {{t, kCentreFields}, {c, kCornerWriterFields}});
  const bool normalsInside = SweepInside(q, nx, ny, {{t, kNormalFields}});
  // With every cell inside the tables no sweep can stop on an error, and
  // each column's points and normals are turned in one sweep.
  if (pointsInside && normalsInside) {
    SweepColumns(call.sweeps, q, nx, ny, {{t, kCentreFields}, {t, kNormalFields}, {c, kCornerWriterFields}},
                 [&t, &c, turnRuns, ia, ib](Long j) {
      turnRuns(t, j, cellfield::CentreX + ia, cellfield::CentreX + ib);
      for (int corner = 1; corner <= 4; ++corner) turnRuns(c, j, CornerField(corner, ia), CornerField(corner, ib));
      turnRuns(t, j, cellfield::NormalX + ia, cellfield::NormalX + ib);
    });
    return;
  }
  SweepColumns(call.sweeps, q, nx, ny, {{t, kCentreFields}, {c, kCornerWriterFields}},
               [&t, &c, turnRuns, q, ny, ia, ib, cs, sn, pointsInside](Long j) {
    if (pointsInside) {
      turnRuns(t, j, cellfield::CentreX + ia, cellfield::CentreX + ib);
      for (int corner = 1; corner <= 4; ++corner) turnRuns(c, j, CornerField(corner, ia), CornerField(corner, ib));
      return;
    }
    for (Long k = 1; k <= ny; ++k) {
      TurnPair(t.ref(q, j, k, cellfield::CentreX + ia), t.ref(q, j, k, cellfield::CentreX + ib), cs, sn);
      for (int corner = 1; corner <= 4; ++corner)
        TurnPair(c.ref(q, j, k, CornerField(corner, ia)), c.ref(q, j, k, CornerField(corner, ib)), cs, sn);
    }
  });
  SweepColumns(call.sweeps, q, nx, ny, {{t, kNormalFields}}, [&t, turnRuns, q, ny, ia, ib, cs, sn, normalsInside](Long j) {
    if (normalsInside) return turnRuns(t, j, cellfield::NormalX + ia, cellfield::NormalX + ib);
    for (Long k = 1; k <= ny; ++k)
      TurnPair(t.ref(q, j, k, cellfield::NormalX + ia), t.ref(q, j, k, cellfield::NormalX + ib), cs, sn);
  });
}

}  // namespace

void InsertStepRotation(BuilderCall& call, Long q, Text& terms, const Text& prefix) {
  // Each marked primitive keeps how it was marked; one not marked in this run
  // follows the values handed in (those of the last marked line).
  Text axis = call.rotAxisText;
  Long rotSwitch = call.autoRotSwitch;
  Text form = call.state.autoRotKeywordForm;
  const Long slot = MarkedSlot(call.state, q);
  if (slot > 0 && call.state.markedRotations(slot).prim == q) {
    const MarkedRotation& m = call.state.markedRotations(slot);
    axis = m.axis;
    rotSwitch = m.rotSwitch;
    form = m.keywordForm;
  }
  const Text a = StepAngleText(call);
  const std::size_t at = rotSwitch > 1 && !form.empty() ? InStr(UCase(terms), UCase(form)) : 0;

  if (rotSwitch == 1) return;
  if (at == 0) {
    // The step rotation first, before every other term (also when the
    // marking keyword cannot be found for the in-place form).
    terms = "R " + axis + " " + a + " " + terms;
    return;
  }

  // In place: the keyword, its R and its axis become the step rotation.
  const Text before = Left(terms, at - 1);
  Text rest = Trim(Mid(terms, at + form.size()));
  rest = Trim(Mid(rest, 2));
  const Text axisLetter = UCase(Left(rest, 1));
  const Text after = Trim(Mid(rest, 2));
  const Text next = UCase(Left(after, 1));
  if (next != "T" && next != "R") {
    call.env.port.messageBox(prefix + " PB at:" +
                                 "Automatic rotation specification not compliant , see user manual... Primitive " + terms,
                             Text(), MsgButtons::OK, MsgIcon::None);
    PetiteErreur(call.env.port, "Automatic rotation specification not compliant");
    PetiteErreur(call.env.port, "Automatic rotation specification not compliant ");
  }
  terms = before + "    R " + axisLetter + " " + a + "      " + after;
}

void ApplyPlacementTerms(BuilderCall& call, Long q, Text lineText, const Text& prefix) {
  UserPort& port = call.env.port;
  // An in-place step rotation leaves blanks in front of the terms; they are no
  // term. The terms are read in one pass over the text, however long.
  TextReader terms(std::move(lineText));
  const Text lineTerms = terms.text();
  while (!terms.empty()) {
    const char letter = UCase(Text(1, terms.front()))[0];
    terms.drop(1);
    if (letter == 'A') {
      MarkForAutomaticRotation(call, q, terms, prefix);
    } else if (letter == 'T') {
      double xt = 0, yt = 0, zt = 0;
      terms.read(call.env, {&xt, &yt, &zt});
      Translate(call, q, xt, yt, zt);
    } else if (letter == 'R') {
      const Text axisText = UCase(terms.left(1));
      terms.drop(1);
      double angle = 0;
      terms.read(call.env, {&angle});
      char axis = axisText.empty() ? ' ' : axisText[0];
      if (axis != 'X' && axis != 'Y' && axis != 'Z') {
        port.messageBox(prefix + " PB at:" + "Error Rotation with no correct axis name in imput data : " + lineTerms +
                            " axe Y taken by default",
                        "Information missing", MsgButtons::OK, MsgIcon::Critical);
        ShowAbortPrompt(port);
        axis = 'Y';
      }
      Rotate(call, q, axis, angle);
    } else {
      const MsgAnswer answer =
          port.messageBox(prefix + " PB at:" + Text(1, letter) +
                              " this specification of rotation translation is not allowed here. See Tavrin ",
                          Text(), MsgButtons::AbortRetryIgnore, MsgIcon::None);
      if (answer == MsgAnswer::Abort) throw AbortRequested{};
    }
  }
}

}  // namespace qel
