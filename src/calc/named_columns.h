#pragma once
// The widest column a formula's text names: the calculation's model is
// made that wide, so that a reference beyond the workbook's own columns
// reads its empty cells instead of an unknown name.
#include <cstdint>
#include <string_view>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {

// The column (from 1) of the widest reference in the text ("AMK1",
// "$XFD$3", "C:AB"), at most kSheetColumns; 0 when it names none. Texts in
// quotes are passed over; a name that looks like a reference counts too,
// which costs the model only its width.
std::int32_t WidestColumnNamed(std::string_view formula);

// The model's width: the workbook's columns, and any a formula of the
// request names beyond them, a shared formula's as moved to its followers.
std::int32_t ModelColumns(const calc_contract::CalcRequest& q);

}  // namespace qel::calc
