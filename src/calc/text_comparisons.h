#pragma once
// Texts compared by the calculation library: it compares their bytes, a
// spreadsheet compares them regardless of case ("a" = "A") and in the
// order of its own (an accented letter beside its plain one). A
// comparison of two texts known before the calculation (constants, or
// cells' values) is calculated only where the two agree, and one of a text
// with an empty cell (the empty text to a spreadsheet, a number to the
// library) not at all. A text made as the formula runs (joined, cut by
// LEFT, chosen by IF) is compared only for equality with a text without
// letters of two cases, or with what is no text.
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>

namespace qel::calc {

bool ComparesTextsAsASpreadsheet(const ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                 const ixion::abs_address_t& at);

}  // namespace qel::calc
