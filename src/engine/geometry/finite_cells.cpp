#include "engine/geometry/finite_cells.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/geometry/fixed_bounds.h"

namespace qel {

namespace {

struct Kind {
  const char* name;
  std::initializer_list<int> fields;
};

// The cells' kinds, in the order a message names them.
const Kind kCellKinds[] = {
    {"cell centres", {cellfield::CentreX, cellfield::CentreY, cellfield::CentreZ}},
    {"cell areas", {cellfield::Area}},
    {"cell normals", {cellfield::NormalX, cellfield::NormalY, cellfield::NormalZ}},
};
const Kind kCornerKind = {"cell corners", {CornerField(1, 0), CornerField(1, 1), CornerField(1, 2), CornerField(2, 0),
                                           CornerField(2, 1), CornerField(2, 2), CornerField(3, 0), CornerField(3, 1),
                                           CornerField(3, 2), CornerField(4, 0), CornerField(4, 1), CornerField(4, 2)}};
// The header's kinds; any other header field is named as the header.
const Kind kHeaderKinds[] = {
    {"cell steps", {headerfield::Step1, headerfield::Step2}},
    {"first cell places", {headerfield::First1, headerfield::First2}},
    {"radius", {headerfield::Radius}},
};

// A count of a header field as a loop bound within the table's bound; 0 for
// one that is not finite (the header check names it).
Long CellsWithin(float count, Long bound) {
  if (!(count >= 1)) return 0;
  return static_cast<Long>(std::min<double>(std::floor(count), bound));
}

// Whether field f of cells 1..nx, 1..ny of primitive p holds a value that is
// not finite: read as column runs where the table stores them.
bool AnyNonFinite(const CellTable& t, Long p, Long nx, Long ny, int f) {
  for (Long j = 1; j <= nx; ++j) {
    if (const float* run = t.columnRun(p, j, 1, ny, f)) {
      if (!std::all_of(run, run + ny, [](float v) { return std::isfinite(v); })) return true;
      continue;
    }
    for (Long k = 1; k <= ny; ++k)
      if (!std::isfinite(t(p, j, k, f))) return true;
  }
  return false;
}

bool AnyNonFinite(const CellTable& t, Long p, Long nx, Long ny, const Kind& kind) {
  return std::any_of(kind.fields.begin(), kind.fields.end(),
                     [&](int f) { return AnyNonFinite(t, p, nx, ny, f); });
}

}  // namespace

std::vector<Text> NonFiniteParts(const CellTable& cells, const CellTable& corners, Long p) {
  std::vector<Text> parts;
  const Long nx = CellsWithin(cells.header(p, headerfield::Nx), cells.ubound(2));
  const Long ny = CellsWithin(cells.header(p, headerfield::Ny), cells.ubound(3));
  if (nx >= 1 && ny >= 1) {
    for (const Kind& kind : kCellKinds)
      if (AnyNonFinite(cells, p, nx, ny, kind)) parts.emplace_back(kind.name);
    if (AnyNonFinite(corners, p, nx, ny, kCornerKind)) parts.emplace_back(kCornerKind.name);
  }
  // The header: each named kind once, in the table's order, any other field
  // as the primitive's header.
  const auto named = [&](const Text& name) {
    if (std::find(parts.begin(), parts.end(), name) == parts.end()) parts.push_back(name);
  };
  for (const Kind& kind : kHeaderKinds)
    for (int f : kind.fields)
      if (!std::isfinite(cells.header(p, f))) named(kind.name);
  for (Long f = cells.lbound(4); f <= cells.ubound(4); ++f) {
    const bool inKind = std::any_of(std::begin(kHeaderKinds), std::end(kHeaderKinds), [&](const Kind& kind) {
      return std::find(kind.fields.begin(), kind.fields.end(), f) != kind.fields.end();
    });
    if (!inKind && !std::isfinite(cells.header(p, static_cast<int>(f)))) named("primitive header");
  }
  return parts;
}

Text NonFinitePartsText(const std::vector<Text>& parts) {
  Text text;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) text += k + 1 == parts.size() ? " and " : ", ";
    text += parts[k];
  }
  return text;
}

void ClearPrimitive(CellTable& cells, CellTable& corners, VbArray<float, 3>& outline, GeometryState& state, Long p) {
  for (CellTable* t : {&cells, &corners}) {
    for (Long f = t->lbound(4); f <= t->ubound(4); ++f)
      t->clearCells(p, t->lbound(2), t->ubound(2), t->lbound(3), t->ubound(3), static_cast<int>(f));
  }
  if (outline.dimensioned() && p >= outline.lbound(1) && p <= outline.ubound(1)) {
    for (Long m = outline.lbound(2); m <= outline.ubound(2); ++m)
      for (Long f = outline.lbound(3); f <= outline.ubound(3); ++f) outline(p, m, f) = 0;
  }
  if (p < 0 || p > kFixedPrimLast) return;
  for (VbArray<float, 4>* t : {&state.refGeometry, &state.potentialCoords}) {
    for (Long j = t->lbound(2); j <= t->ubound(2); ++j)
      for (Long k = t->lbound(3); k <= t->ubound(3); ++k)
        for (Long f = t->lbound(4); f <= t->ubound(4); ++f) (*t)(p, j, k, f) = 0;
  }
}

}  // namespace qel
