#include "calc/library_formulas.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <map>
#include <string>
#include <vector>

#include "calc/function_table.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

using Kind = FormulaNode::Kind;

bool OneCell(const TreeReference& r) {
  return r.shape == TreeReference::Shape::Cells && r.firstSheet == r.lastSheet && r.first.row == r.last.row &&
         r.first.column == r.last.column && r.first.rowAbsolute == r.last.rowAbsolute &&
         r.first.columnAbsolute == r.last.columnAbsolute;
}

std::optional<ErrorValue> ErrorOfLibrary(ixion::formula_error_t e) {
  switch (e) {
    case ixion::formula_error_t::division_by_zero: return ErrorValue::Div0;
    case ixion::formula_error_t::invalid_value_type: return ErrorValue::Value;
    case ixion::formula_error_t::invalid_expression: return ErrorValue::Value;
    case ixion::formula_error_t::name_not_found: return ErrorValue::Name;
    case ixion::formula_error_t::ref_result_not_available: return ErrorValue::Ref;
    default: return std::nullopt;
  }
}

std::string ColumnName(std::int32_t c) {
  std::string s;
  for (; c > 0; c = (c - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
  return s;
}

}  // namespace

class LibraryFormulas::Model {
 public:
  Model(std::size_t sheets, std::int32_t columns)
      : sheets_(sheets), columns_(columns), cxt_(ixion::rc_size_t{calc_contract::kSheetRows, columns}) {
    // Sheets named by their index alone: the library never reads a name of
    // the workbook's. One more holds the formulas' numbers, one the formula.
    for (std::size_t s = 0; s < sheets + 2; ++s) cxt_.append_sheet("s" + std::to_string(s));
    resolver_ = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt_);
  }

  std::optional<Value> calculate(const FormulaNode& tree, std::int32_t row, std::int32_t column,
                                 CellReader& cells) {
    std::string text;
    numbersPlaced_ = 0;
    if (!print(tree, row, column, cells, text)) return std::nullopt;
    const ixion::abs_address_t at(static_cast<ixion::sheet_t>(sheets_ + 1), 0, 0);
    std::optional<Value> v;
    try {
      ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt_, at, *resolver_, text);
      cxt_.set_formula_cell(at, std::move(tokens));
      ixion::register_formula_cell(cxt_, at);
      ixion::calculate_sorted_cells(cxt_, {ixion::abs_range_t(at)}, 0);
      const ixion::formula_result r =
          cxt_.get_formula_cell(at)->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
      if (r.get_type() == ixion::formula_result::result_type::value)
        v = std::isfinite(r.get_value()) ? Value::Of(r.get_value()) : Value::Error(ErrorValue::Num);
      else if (r.get_type() == ixion::formula_result::result_type::error)
        if (const std::optional<ErrorValue> e = ErrorOfLibrary(r.get_error())) v = Value::Error(*e);
    } catch (const std::exception&) {
      v.reset();
    }
    try {
      ixion::unregister_formula_cell(cxt_, at);
      cxt_.empty_cell(at);
    } catch (const std::exception&) {
    }
    return v;
  }

 private:
  // The tree as the library reads it; false where a cell it reads holds
  // other than a number.
  bool print(const FormulaNode& n, std::int32_t row, std::int32_t column, CellReader& cells, std::string& out) {
    switch (n.kind) {
      case Kind::Defined:
        return print(*n.defined, row, column, cells, out);
      case Kind::Number:
        out += number(n.number);
        return true;
      case Kind::Reference: {
        CellRange r;
        if (!ResolveReference(n.reference, row, column, calc_contract::kSheetRows, calc_contract::kSheetColumns, r) || r.firstColumn > columns_)
          return false;
        const Value v = cells.cell(r.firstSheet, r.firstRow, r.firstColumn);
        const ixion::abs_address_t a(static_cast<ixion::sheet_t>(r.firstSheet), r.firstRow - 1, r.firstColumn - 1);
        if (v.kind == Value::Kind::Number)
          cxt_.set_numeric_cell(a, v.number);
        else if (v.kind == Value::Kind::Empty)
          cxt_.empty_cell(a);
        else
          return false;
        out += "s" + std::to_string(r.firstSheet) + "!$" + ColumnName(r.firstColumn) + "$" +
               std::to_string(r.firstRow);
        return true;
      }
      case Kind::Operator: {
        const char* symbol = n.op == Operator::Add        ? "+"
                             : n.op == Operator::Subtract ? "-"
                             : n.op == Operator::Multiply ? "*"
                             : n.op == Operator::Divide   ? "/"
                                                          : "-";
        out += '(';
        if (n.args.size() == 1) {
          out += symbol;
          if (!print(n.args[0], row, column, cells, out)) return false;
        } else {
          if (!print(n.args[0], row, column, cells, out)) return false;
          out += symbol;
          if (!print(n.args[1], row, column, cells, out)) return false;
        }
        out += ')';
        return true;
      }
      case Kind::Call:
        out += n.function->name;
        out += '(';
        for (std::size_t k = 0; k < n.args.size(); ++k) {
          if (k > 0) out += ',';
          if (!print(n.args[k], row, column, cells, out)) return false;
        }
        out += ')';
        return true;
      default:
        return false;
    }
  }

  // A number as the library reads it: a whole number written out, any
  // other in a cell of the numbers' sheet (the library reads no exponent).
  std::string number(double x) {
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
      char digits[32];
      std::snprintf(digits, sizeof digits, "%.0f", x);
      return digits;
    }
    const ixion::abs_address_t a(static_cast<ixion::sheet_t>(sheets_), static_cast<ixion::row_t>(numbersPlaced_), 0);
    cxt_.set_numeric_cell(a, x);
    return "s" + std::to_string(sheets_) + "!$A$" + std::to_string(++numbersPlaced_);
  }

  std::size_t sheets_;
  std::int32_t columns_;
  ixion::model_context cxt_;
  std::unique_ptr<ixion::formula_name_resolver> resolver_;
  std::size_t numbersPlaced_ = 0;
};

LibraryFormulas::LibraryFormulas(std::size_t sheets, std::int32_t columns)
    : sheets_(sheets), columns_(std::max<std::int32_t>(columns, 1)) {}
LibraryFormulas::~LibraryFormulas() = default;

bool LibraryFormulas::Takes(const FormulaNode& n) {
  switch (n.kind) {
    case Kind::Defined: return Takes(*n.defined);
    case Kind::Number: return true;
    case Kind::Reference: return OneCell(n.reference);
    case Kind::Operator:
      if (n.op != Operator::Add && n.op != Operator::Subtract && n.op != Operator::Multiply &&
          n.op != Operator::Divide && n.op != Operator::Negate)
        return false;
      break;
    case Kind::Call:
      if (n.function->by != Calculator::Library) return false;
      break;
    default: return false;
  }
  for (const FormulaNode& a : n.args)
    if (!Takes(a)) return false;
  return true;
}

std::optional<Value> LibraryFormulas::calculate(const FormulaNode& tree, std::uint32_t sheet, std::int32_t row,
                                                std::int32_t column, CellReader& cells) {
  static_cast<void>(sheet);  // a reference without a sheet holds its formula's
  if (!model_) model_ = std::make_unique<Model>(sheets_, columns_);
  return model_->calculate(tree, row, column, cells);
}

}  // namespace qel::calc
