#include "calc/formula_printer.h"

#include <charconv>

#include "calc/function_table.h"
#include "calc_contract/calc_bounds.h"
#include "calc_contract/cell_name.h"

namespace qel::calc {
namespace {

using Kind = FormulaNode::Kind;

std::string_view Symbol(Operator op) {
  switch (op) {
    case Operator::Add: return "+";
    case Operator::Subtract: return "-";
    case Operator::Multiply: return "*";
    case Operator::Divide: return "/";
    case Operator::Power: return "^";
    case Operator::Join: return "&";
    case Operator::Equal: return "=";
    case Operator::NotEqual: return "<>";
    case Operator::Less: return "<";
    case Operator::LessEqual: return "<=";
    case Operator::Greater: return ">";
    case Operator::GreaterEqual: return ">=";
    case Operator::Negate: return "-";
    case Operator::Plus: return "+";
    case Operator::Percent: return "%";
    case Operator::Span: return ":";
  }
  return "";
}

class Printer {
 public:
  Printer(std::span<const std::string> sheets, std::uint32_t sheet, std::int32_t row, std::int32_t column,
          std::string& out)
      : sheets_(sheets), sheet_(sheet), row_(row), column_(column), out_(out) {}

  bool node(const FormulaNode& n) {
    switch (n.kind) {
      case Kind::Number: {
        char digits[32];
        const auto r = std::to_chars(digits, digits + sizeof digits, n.number);
        out_.append(digits, r.ptr);
        return true;
      }
      case Kind::Text:
        out_ += '"';
        for (char c : n.text) {
          if (c == '"') out_ += '"';
          out_ += c;
        }
        out_ += '"';
        return true;
      case Kind::Boolean: out_ += n.number != 0 ? "TRUE" : "FALSE"; return true;
      case Kind::Error: out_ += ErrorText(n.error); return true;
      case Kind::Missing: return true;
      case Kind::UnknownName: out_ += n.text; return true;
      case Kind::Defined: return node(*n.defined);
      case Kind::Reference: return reference(n.reference);
      case Kind::Operator:
        if (n.args.size() == 1) {
          if (n.op == Operator::Percent) {
            if (!operand(n.args[0], Precedence(n))) return false;
            out_ += '%';
            return true;
          }
          out_ += Symbol(n.op);
          return operand(n.args[0], Precedence(n));
        }
        // From the left: the right operand of the same level is enclosed.
        if (!operand(n.args[0], Precedence(n))) return false;
        out_ += Symbol(n.op);
        return operand(n.args[1], Precedence(n) + 1);
      case Kind::Call: {
        out_ += n.function->name;
        out_ += '(';
        for (std::size_t k = 0; k < n.args.size(); ++k) {
          if (k > 0) out_ += ',';
          if (!node(n.args[k])) return false;
        }
        out_ += ')';
        return true;
      }
    }
    return false;
  }

 private:
  // How tightly an operator binds, as the reader reads it: comparisons
  // loosest, a sign tightest.
  static int Precedence(const FormulaNode& n) {
    switch (n.op) {
      case Operator::Equal:
      case Operator::NotEqual:
      case Operator::Less:
      case Operator::LessEqual:
      case Operator::Greater:
      case Operator::GreaterEqual: return 1;
      case Operator::Join: return 2;
      case Operator::Add:
      case Operator::Subtract: return 3;
      case Operator::Multiply:
      case Operator::Divide: return 4;
      case Operator::Power: return 5;
      case Operator::Percent: return 6;
      case Operator::Negate:
      case Operator::Plus: return 7;
      case Operator::Span: return 8;
    }
    return 0;
  }

  // An operand, enclosed where it binds looser than `least`.
  bool operand(const FormulaNode& n, int least) {
    const FormulaNode& inner = n.kind == Kind::Defined ? *n.defined : n;
    if (inner.kind != Kind::Operator || Precedence(inner) >= least) return node(inner);
    out_ += '(';
    if (!node(inner)) return false;
    out_ += ')';
    return true;
  }

  void sheetName(std::uint32_t s) {
    out_ += '\'';
    for (char c : sheets_[s]) {
      if (c == '\'') out_ += '\'';
      out_ += c;
    }
    out_ += '\'';
  }

  bool end(const ReferenceEnd& e, bool rowPart, bool columnPart) {
    const std::int32_t c = e.columnAbsolute ? e.column : column_ + e.column;
    const std::int32_t r = e.rowAbsolute ? e.row : row_ + e.row;
    if (columnPart) {
      if (c < 1 || c > calc_contract::kSheetColumns) return false;
      if (e.columnAbsolute) out_ += '$';
      out_ += calc_contract::ColumnLetters(c);
    }
    if (rowPart) {
      if (r < 1 || r > calc_contract::kSheetRows) return false;
      if (e.rowAbsolute) out_ += '$';
      out_ += std::to_string(r);
    }
    return true;
  }

  bool reference(const TreeReference& r) {
    if (r.sheetWritten || r.firstSheet != sheet_) {
      if (r.firstSheet >= sheets_.size() || r.lastSheet >= sheets_.size()) return false;
      if (r.firstSheet == r.lastSheet) {
        sheetName(r.firstSheet);
      } else {
        // 'Jan:Mar'!: the two names quoted as one
        std::string both = sheets_[r.firstSheet] + ":" + sheets_[r.lastSheet];
        out_ += '\'';
        for (char c : both) {
          if (c == '\'') out_ += '\'';
          out_ += c;
        }
        out_ += '\'';
      }
      out_ += '!';
    }
    const bool rows = r.shape != TreeReference::Shape::WholeColumns;
    const bool columns = r.shape != TreeReference::Shape::WholeRows;
    if (!end(r.first, rows, columns)) return false;
    const bool area = r.shape != TreeReference::Shape::Cells || r.first.row != r.last.row ||
                      r.first.column != r.last.column || r.first.rowAbsolute != r.last.rowAbsolute ||
                      r.first.columnAbsolute != r.last.columnAbsolute;
    if (!area) return true;
    out_ += ':';
    return end(r.last, rows, columns);
  }

  std::span<const std::string> sheets_;
  std::uint32_t sheet_;
  std::int32_t row_, column_;
  std::string& out_;
};

}  // namespace

bool PrintFormula(const FormulaNode& root, std::span<const std::string> sheetNames, std::uint32_t sheet,
                  std::int32_t row, std::int32_t column, std::string& out) {
  out.clear();
  return Printer(sheetNames, sheet, row, column, out).node(root);
}

}  // namespace qel::calc
