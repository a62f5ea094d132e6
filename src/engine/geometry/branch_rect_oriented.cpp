#include "engine/geometry/branches.h"

namespace qel {

// Not built yet: the primitive keeps the zero cells the driver sized.
void BuildRectOriented(BranchContext& ctx) { ctx.genCount = 1; }

}  // namespace qel
