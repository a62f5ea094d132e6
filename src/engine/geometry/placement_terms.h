#pragma once
// The rotation (R axis angle), translation (T x y z) and automatic-rotation
// (A / Automatic / AutomaticRotation [R] axis) terms that place a primitive.
// Each term acts about the global axes and origin, in the order written.
#include "engine/geometry/builder_call.h"

namespace qel {

// Rebuild mode: puts the rotation by the step angle into the terms of
// primitive q, in front of them, or in place of its marking term, as the
// primitive was marked. prefix is the line's message prefix.
void InsertStepRotation(BuilderCall& call, Long q, Text& terms, const Text& prefix);

// Applies the terms to the centres, normals and corners of the cells of
// primitive q (cells 1..header Nx, 1..header Ny), and lists q when a term
// marks it for automatic rotation.
void ApplyPlacementTerms(BuilderCall& call, Long q, Text terms, const Text& prefix);

}  // namespace qel
