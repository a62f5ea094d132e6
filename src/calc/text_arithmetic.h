#pragma once
// Texts read as numbers by the calculation library: it reads a text in
// arithmetic ("x"+1, a cell's text times 2) or as IF's condition as 0 or
// gives #NUM!, where a spreadsheet reads a text that spells a number as
// that number and gives #VALUE! for any other; so for INT's number and
// LEFT's count, and it cuts nothing for a negative count (#VALUE! to a
// spreadsheet); it gives #NUM! for the truth values TRUE and FALSE. A formula that would make the library read
// a text so is left out before it runs.
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>
#include <optional>
#include <string>

namespace qel::calc {

// What the library would read wrongly ("a text in arithmetic", "TRUE"), if
// anything: a text constant or a cell holding a text beside an arithmetic
// operator, as IF's condition, INT's number or LEFT's count, a negative
// count of LEFT, or a truth value.
std::optional<std::string> TextReadAsNumber(const ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                            const ixion::abs_address_t& at);

}  // namespace qel::calc
