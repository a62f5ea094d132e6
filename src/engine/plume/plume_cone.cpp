/*
 * Takes the model code and coefficients 15 and 19 from the record.
 */
#include "engine/plume/plume_cone.h"

namespace qel {

PlumeCone PlumeCone::FromRecord(const ThrusterRecord& td) {
  return PlumeCone{td.code(), td.coefficient(15), td.coefficient(19)};
}

}  // namespace qel
