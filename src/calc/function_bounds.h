#pragma once
// Which bound holds each function that the calculation library implements:
// what a call can cost and what keeps it within the helper's limits.
#include <cstddef>
#include <ixion/formula_function_opcode.hpp>
#include <optional>
#include <span>

namespace qel::calc {

enum class FunctionBound {
  Refused,        // not calculated: it waits, reaches outside the workbook, makes its references
                  // as it runs, or makes a result whose size its arguments choose or multiply
  Reach,          // reads the cells its ranges span: the bound on the cells reached
  Join,           // joins texts: the bound on the texts joined
  ResultText,     // gives a text of a cell or a piece of one: the budget of result texts
  ConstantSize,   // a number or truth value, from arguments it reads once
};

struct PlacedFunction {
  ixion::formula_function_t function;
  FunctionBound bound;
};

// Every function the installed library implements, and those refused
// whether it implements them or not; a function the library does not
// implement fails its cell without cost.
std::span<const PlacedFunction> PlacedFunctions();

// The bound of a function; none for one not placed (the library does not
// implement it).
std::optional<FunctionBound> BoundOf(ixion::formula_function_t f);
bool Refused(ixion::formula_function_t f);

}  // namespace qel::calc
