#pragma once
// The type branches of the geometry builder, one per family of type keywords.
// Each writes its primitive in the local frame (header, cells, corners,
// outline) and sets ctx.genCount; the builder dispatches on ctx.spec.primType.
#include "engine/geometry/branch_context.h"

namespace qel {

void BuildRect(BranchContext& ctx);                       // RECT, RECTFREE
void BuildRect2Sides(BranchContext& ctx);                 // RECT2SIDES
void BuildConeDisc(BranchContext& ctx);                   // CON, CON2, DISC
void BuildSphereEllipsoidParaboloid(BranchContext& ctx);  // SPH, ELLI, PAR
void BuildThruster(BranchContext& ctx);                   // THR
void BuildCylinder(BranchContext& ctx);                   // CYL, CYLELLIPSE (+ volume layers)
void BuildCylShape(BranchContext& ctx);                   // CYLSHAPE, CYLSCREEN, CYLSHAPEB, CYLSCREENB
void BuildCylShape44(BranchContext& ctx);                 // CYLSHAPE44, CYLSCREEN44
void BuildRectOriented(BranchContext& ctx);               // RECTORIENTED
void BuildCylShape4(BranchContext& ctx);                  // CYLSHAPE4, CYLSCREEN4, CYLSHAPE4B, CYLSCREEN4B
void BuildCylShapeX6(BranchContext& ctx);                 // CYLSHAPEX6, CYLSCREENX6, CYLSHAPEX6B, CYLSCREENX6B

}  // namespace qel
