#include "calc/function_bounds.h"

#include <algorithm>
#include <array>

namespace qel::calc {
namespace {

using ixion::formula_function_t;
using enum FunctionBound;

// A test walks the library's function table and fails on a function it
// implements that is not placed here.
constexpr std::array kPlaced{
    // Waits (the library's WAIT sleeps a second a call) or reaches outside
    // the workbook (the network, another program, the system, the file's
    // own place).
    PlacedFunction{formula_function_t::func_wait, Refused},
    PlacedFunction{formula_function_t::func_webservice, Refused},
    PlacedFunction{formula_function_t::func_dde, Refused},
    PlacedFunction{formula_function_t::func_info, Refused},
    PlacedFunction{formula_function_t::func_cell, Refused},
    PlacedFunction{formula_function_t::func_hyperlink, Refused},
    // References made as it runs, out of reach of the bound on the cells
    // reached.
    PlacedFunction{formula_function_t::func_indirect, Refused},
    PlacedFunction{formula_function_t::func_offset, Refused},
    // A result whose size an argument chooses (REPT, MUNIT) or whose size is
    // the product of its arguments' sizes (MMULT: the rows of one times the
    // columns of the other, where the reach counts only their sum).
    PlacedFunction{formula_function_t::func_rept, Refused},
    PlacedFunction{formula_function_t::func_munit, Refused},
    PlacedFunction{formula_function_t::func_mmult, Refused},
    // Implemented by the library.
    PlacedFunction{formula_function_t::func_average, Reach},
    PlacedFunction{formula_function_t::func_concatenate, Join},
    PlacedFunction{formula_function_t::func_counta, Reach},
    PlacedFunction{formula_function_t::func_if, ResultText},
    PlacedFunction{formula_function_t::func_int, ConstantSize},
    PlacedFunction{formula_function_t::func_left, ResultText},
    PlacedFunction{formula_function_t::func_len, ConstantSize},
    PlacedFunction{formula_function_t::func_max, Reach},
    PlacedFunction{formula_function_t::func_min, Reach},
    PlacedFunction{formula_function_t::func_now, ConstantSize},
    PlacedFunction{formula_function_t::func_pi, ConstantSize},
    PlacedFunction{formula_function_t::func_subtotal, Reach},
    PlacedFunction{formula_function_t::func_sum, Reach},
    // Not implemented by this library: worked out by the helper over the
    // cells its references reach (reference_aggregates.h).
    PlacedFunction{formula_function_t::func_count, Reach},
    // Not implemented by this library, placed for a later one: they join.
    PlacedFunction{formula_function_t::func_concat, Join},
    PlacedFunction{formula_function_t::func_textjoin, Join},
};

}  // namespace

std::span<const PlacedFunction> PlacedFunctions() { return kPlaced; }

std::optional<FunctionBound> BoundOf(formula_function_t f) {
  const auto it = std::find_if(kPlaced.begin(), kPlaced.end(), [f](const PlacedFunction& p) { return p.function == f; });
  if (it == kPlaced.end()) return std::nullopt;
  return it->bound;
}

bool Refused(formula_function_t f) { return BoundOf(f) == FunctionBound::Refused; }

}  // namespace qel::calc
