#pragma once
// The calculation of a request of the program (calc_protocol.h) on the
// calculation library, inside the helper: the shared formulas' texts moved
// to their followers, then the formulas saved without a result, each
// checked against the bounds before it runs and its result text counted
// against the request's budget as it is calculated.
#include "calc_contract/calc_protocol.h"

namespace qel::calc {

wbfile::CalcResponse Calculate(const wbfile::CalcRequest& request);

}  // namespace qel::calc
