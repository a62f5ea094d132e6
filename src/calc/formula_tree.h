#pragma once
// A formula as the helper's own reader reads it: a tree of constants,
// references, operators and calls, each call bound to its row of the
// function table. Relative references hold their offsets from the cell
// the formula was read at, so a tree read once serves every cell it is
// moved to (a defined name's definition, a shared formula's followers).
#include <cstdint>
#include <string>
#include <vector>

#include "calc/formula_value.h"

namespace qel::calc {

struct FunctionRow;

// One end of a reference: a row and a column, each absolute (counted from
// 1) or an offset from the formula's cell.
struct ReferenceEnd {
  std::int32_t row = 0, column = 0;
  bool rowAbsolute = false, columnAbsolute = false;
};

struct TreeReference {
  enum class Shape : std::uint8_t { Cells, WholeColumns, WholeRows };
  Shape shape = Shape::Cells;
  std::uint32_t firstSheet = 0, lastSheet = 0;
  bool sheetWritten = false;  // the text named its sheet(s)
  ReferenceEnd first, last;   // last == first for one cell
};

enum class Operator : std::uint8_t {
  Add, Subtract, Multiply, Divide, Power, Join,
  Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
  Negate, Plus, Percent,
  Span,  // A1:INDEX(...): the rectangle that holds both references
};

struct FormulaNode {
  enum class Kind : std::uint8_t {
    Number,     // number
    Text,       // text
    Boolean,    // number 1 or 0
    Error,      // error: an error value written in the formula
    Reference,  // reference
    Operator,   // op, args: one (Negate, Plus, Percent) or two
    Call,       // function, args (a Missing one where an argument is left empty)
    Missing,
    UnknownName,  // text: a name neither defined nor a function; reads #NAME?
    Defined,      // defined: the tree a defined name stands for, shared, not copied
  };
  Kind kind = Kind::Missing;
  Operator op = Operator::Add;
  double number = 0;
  ErrorValue error = ErrorValue::Value;
  std::string text;
  TreeReference reference;
  const FunctionRow* function = nullptr;
  const FormulaNode* defined = nullptr;
  std::vector<FormulaNode> args;
};

// The sheet rectangle a reference reaches read from the cell (sheet's own
// row and column counted from 1); whole columns down to `rows`, whole rows
// across `columns`. False when a relative end moves off the sheet (#REF!).
bool ResolveReference(const TreeReference& r, std::int32_t row, std::int32_t column, std::int32_t rows,
                      std::int32_t columns, CellRange& out);

}  // namespace qel::calc
