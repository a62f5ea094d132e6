#include "engine/plume/plume_cone.h"

namespace qel {

PlumeCone PlumeCone::FromRecord(const VbArray<Variant, 1>& TD) {
  return PlumeCone{TD(24).toDouble(), TD(15).toDouble(), TD(19).toDouble()};
}

}  // namespace qel
