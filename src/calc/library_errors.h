#pragma once
// What the calculation library's failures and error values say.
#include <ixion/types.hpp>
#include <string>
#include <string_view>

namespace qel::calc {

// The function a failure of the library names ("... (name=VLOOKUP)",
// "SUBTOTAL: ..."), if any; "" when it names none.
std::string FunctionNamed(std::string_view what);

// Errors the library makes for itself, which no spreadsheet gives.
bool InternalError(ixion::formula_error_t e);

// What an error value a formula reads ("#DIV/0!") says of its cause.
std::string ErrorCause(const std::string& error);

}  // namespace qel::calc
