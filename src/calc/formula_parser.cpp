#include "calc/formula_parser.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <utility>

#include "calc/formula_fault.h"
#include "calc/function_table.h"
#include "calc/unicode_text.h"
#include "calc_contract/calc_bounds.h"
#include "calc_contract/cell_name.h"

namespace qel::calc {
namespace {

using Kind = FormulaNode::Kind;

[[noreturn]] void Unreadable() { throw FormulaRefused{FormulaFault::Unreadable, ""}; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// A character of a name (a defined name, a function's, a sheet's written
// without quotes): letters of any script, digits, "_", ".", "\" and "?".
bool IsNameCharacter(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '\\' || c == '?' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool StartsName(char c) {
  return IsLetter(c) || c == '_' || c == '\\' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

struct Binary {
  Operator op;
  int left, right;  // binding powers: the higher, the tighter
};

class Reader {
 public:
  Reader(std::string_view text, const ParseContext& cx) : s_(text), cx_(cx) {}

  FormulaNode formula() {
    skipSpace();
    if (at('=')) ++p_;  // a text written with its "="
    FormulaNode root = expression(0);
    skipSpace();
    if (p_ != s_.size()) {
      if (root.kind == Kind::Reference && startsOperand()) throw FormulaRefused{FormulaFault::JoinsReferences, ""};
      Unreadable();
    }
    return root;
  }

 private:
  bool at(char c) const { return p_ < s_.size() && s_[p_] == c; }
  char peek(std::size_t ahead = 0) const { return p_ + ahead < s_.size() ? s_[p_ + ahead] : '\0'; }
  void skipSpace() {
    while (p_ < s_.size() && IsSpace(s_[p_])) ++p_;
  }
  bool startsOperand() const {
    const char c = peek();
    return StartsName(c) || IsDigit(c) || c == '$' || c == '\'' || c == '"' || c == '(' || c == '#' || c == '.';
  }

  // Nesting of parentheses, calls and signs, as the bound counts it.
  struct Level {
    explicit Level(Reader& r) : r_(r) {
      if (++r_.depth_ > static_cast<int>(calc_contract::kMaxFormulaNesting))
        throw FormulaRefused{FormulaFault::TooDeep, ""};
    }
    ~Level() { --r_.depth_; }
    Reader& r_;
  };

  std::optional<Binary> binaryAhead() const {
    switch (peek()) {
      case '=': return Binary{Operator::Equal, 1, 2};
      case '<':
        if (peek(1) == '>') return Binary{Operator::NotEqual, 1, 2};
        if (peek(1) == '=') return Binary{Operator::LessEqual, 1, 2};
        return Binary{Operator::Less, 1, 2};
      case '>':
        if (peek(1) == '=') return Binary{Operator::GreaterEqual, 1, 2};
        return Binary{Operator::Greater, 1, 2};
      case '&': return Binary{Operator::Join, 3, 4};
      case '+': return Binary{Operator::Add, 5, 6};
      case '-': return Binary{Operator::Subtract, 5, 6};
      case '*': return Binary{Operator::Multiply, 7, 8};
      case '/': return Binary{Operator::Divide, 7, 8};
      case '^': return Binary{Operator::Power, 9, 10};
      default: return std::nullopt;
    }
  }
  static std::size_t Width(Operator op) {
    return op == Operator::NotEqual || op == Operator::LessEqual || op == Operator::GreaterEqual ? 2 : 1;
  }

  // Operators binding at least as tight as `least`, from the left.
  FormulaNode expression(int least) {
    FormulaNode left = signed_();
    for (;;) {
      skipSpace();
      if (at('%')) {  // binds tighter than every binary operator
        ++p_;
        left = Apply(Operator::Percent, std::move(left));
        continue;
      }
      const std::optional<Binary> b = binaryAhead();
      if (!b || b->left < least) break;
      p_ += Width(b->op);
      FormulaNode right = expression(b->right);
      left = Apply(b->op, std::move(left), std::move(right));
    }
    return left;
  }

  // Signs bind tighter than every other operator: -2^2 is 4.
  FormulaNode signed_() {
    skipSpace();
    if (at('-') || at('+')) {
      const Operator op = at('-') ? Operator::Negate : Operator::Plus;
      ++p_;
      Level level(*this);
      FormulaNode operand = signed_();
      if (op == Operator::Plus) return operand;  // a leading "+" changes nothing
      return Apply(op, std::move(operand));
    }
    return spanned();
  }

  // The range operator binds tightest of all: INDEX(r,1,1):INDEX(r,5,1),
  // A1:INDEX(...), (B1:B2):B5. Its operands are what may give a reference
  // (a reference, a call, a name, or one of these in parentheses); a
  // reference written A1:B2 holds its own ":".
  FormulaNode spanned() {
    FormulaNode left = primary();
    for (;;) {
      skipSpace();
      if (!at(':')) return left;
      if (!MayGiveReference(left)) Unreadable();
      ++p_;
      Level level(*this);
      FormulaNode right = primary();
      if (!MayGiveReference(right)) Unreadable();
      left = Apply(Operator::Span, std::move(left), std::move(right));
    }
  }
  static bool MayGiveReference(const FormulaNode& n) {
    return n.kind == Kind::Reference || n.kind == Kind::Call || n.kind == Kind::Defined ||
           (n.kind == Kind::Operator && n.op == Operator::Span);
  }

  // A defined name's tree, read once and shared by every formula using it.
  static FormulaNode Shared(const FormulaNode* defined) {
    FormulaNode n;
    n.kind = Kind::Defined;
    n.defined = defined;
    return n;
  }

  static FormulaNode Apply(Operator op, FormulaNode a) {
    FormulaNode n;
    n.kind = Kind::Operator;
    n.op = op;
    n.args.push_back(std::move(a));
    return n;
  }
  static FormulaNode Apply(Operator op, FormulaNode a, FormulaNode b) {
    FormulaNode n = Apply(op, std::move(a));
    n.args.push_back(std::move(b));
    return n;
  }

  FormulaNode primary() {
    skipSpace();
    if (p_ >= s_.size()) Unreadable();
    const char c = s_[p_];
    if (c == '(') return parenthesised();
    if (c == '"') return text();
    if (c == '#') return error();
    if (IsDigit(c) || (c == '.' && IsDigit(peek(1)))) {
      if (std::optional<FormulaNode> rows = reference()) return *rows;  // 1:3
      return number();
    }
    if (c == '{') throw FormulaRefused{FormulaFault::Unevaluated, "an array written in braces"};
    if (c == '[') throw FormulaRefused{FormulaFault::Unevaluated, "a reference to another workbook"};
    if (c == '$' || c == '\'' || StartsName(c)) {
      if (std::optional<FormulaNode> r = reference()) return *r;
      return name();
    }
    Unreadable();
  }

  FormulaNode parenthesised() {
    ++p_;
    Level level(*this);
    FormulaNode inner = expression(0);
    skipSpace();
    if (at(',')) throw FormulaRefused{FormulaFault::JoinsReferences, ""};  // (A1,B1): a union
    if (!at(')')) {
      if (inner.kind == Kind::Reference && startsOperand()) throw FormulaRefused{FormulaFault::JoinsReferences, ""};
      Unreadable();
    }
    ++p_;
    return inner;
  }

  FormulaNode text() {
    ++p_;
    FormulaNode n;
    n.kind = Kind::Text;
    for (;;) {
      if (p_ >= s_.size()) Unreadable();
      if (s_[p_] == '"') {
        if (peek(1) == '"') {
          n.text += '"';
          p_ += 2;
          continue;
        }
        ++p_;
        return n;
      }
      n.text += s_[p_++];
    }
  }

  FormulaNode error() {
    for (int e = 0; e < kErrorValues; ++e) {
      const std::string_view name = ErrorText(static_cast<ErrorValue>(e));
      if (s_.substr(p_, name.size()) == name) {
        p_ += name.size();
        FormulaNode n;
        n.kind = Kind::Error;
        n.error = static_cast<ErrorValue>(e);
        return n;
      }
    }
    Unreadable();
  }

  FormulaNode number() {
    const std::size_t start = p_;
    while (IsDigit(peek())) ++p_;
    if (at('.')) {
      ++p_;
      while (IsDigit(peek())) ++p_;
    }
    if ((at('E') || at('e')) && (IsDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && IsDigit(peek(2))))) {
      p_ += 2;
      while (IsDigit(peek())) ++p_;
    }
    std::string digits(s_.substr(start, p_ - start));
    if (digits.front() == '.') digits.insert(digits.begin(), '0');
    FormulaNode n;
    n.kind = Kind::Number;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n.number);
    if (ec == std::errc::result_out_of_range) {
      n.kind = Kind::Error;
      n.error = ErrorValue::Num;
    } else if (ec != std::errc() || end != digits.data() + digits.size()) {
      Unreadable();
    }
    return n;
  }

  // A name's spelling from p_ (none when none starts here).
  std::string_view nameRun() {
    const std::size_t start = p_;
    if (p_ < s_.size() && StartsName(s_[p_])) {
      ++p_;
      while (p_ < s_.size() && IsNameCharacter(s_[p_])) ++p_;
    }
    return s_.substr(start, p_ - start);
  }

  FormulaNode name() {
    const std::string_view spelled = nameRun();
    if (spelled.empty()) Unreadable();
    skipSpace();
    if (at('(')) return call(spelled);
    if (EqualIgnoringCase(spelled, "TRUE") || EqualIgnoringCase(spelled, "FALSE")) {
      FormulaNode n;
      n.kind = Kind::Boolean;
      n.number = EqualIgnoringCase(spelled, "TRUE") ? 1 : 0;
      return n;
    }
    if (at('[')) throw FormulaRefused{FormulaFault::Unevaluated, "a reference to a table's columns"};
    if (cx_.definedName) {
      if (const FormulaNode* defined = cx_.definedName(spelled, std::nullopt)) return Shared(defined);
    }
    FormulaNode n;
    n.kind = Kind::UnknownName;
    n.text = std::string(spelled);
    return n;
  }

  FormulaNode call(std::string_view spelled) {
    const FunctionRow* row = FindFunction(spelled);
    if (row == nullptr) throw FormulaRefused{FormulaFault::Unevaluated, UpperCase(spelled) + ", a function the calculation does not have"};
    if (row->by == Calculator::Refused) throw FormulaRefused{FormulaFault::OutsideFunction, std::string(row->name)};
    Level level(*this);
    ++p_;  // (
    FormulaNode n;
    n.kind = Kind::Call;
    n.function = row;
    skipSpace();
    if (at(')')) {
      ++p_;
    } else {
      for (;;) {
        skipSpace();
        if (at(',') || at(')')) {
          n.args.emplace_back();  // left empty: Missing
        } else {
          n.args.push_back(expression(0));
          skipSpace();
        }
        if (at(',')) {
          ++p_;
          if (n.args.size() >= kAnyArgs) Unreadable();
          continue;
        }
        if (at(')')) {
          ++p_;
          break;
        }
        if (!n.args.empty() && n.args.back().kind == Kind::Reference && startsOperand())
          throw FormulaRefused{FormulaFault::JoinsReferences, ""};
        Unreadable();
      }
    }
    if (n.args.size() < row->minArgs || (row->maxArgs != kAnyArgs && n.args.size() > row->maxArgs))
      throw FormulaRefused{FormulaFault::Unevaluated,
                           std::string(row->name) + " with " + std::to_string(n.args.size()) + " arguments"};
    return n;
  }

  // A sheet's name at p_: quoted ('it''s') or as a name; none, with p_
  // kept, when none stands here.
  std::optional<std::string> sheetName() {
    if (at('\'')) {
      std::string name;
      std::size_t q = p_ + 1;
      for (;;) {
        if (q >= s_.size()) return std::nullopt;
        if (s_[q] == '\'') {
          if (q + 1 < s_.size() && s_[q + 1] == '\'') {
            name += '\'';
            q += 2;
            continue;
          }
          break;
        }
        name += s_[q++];
      }
      p_ = q + 1;
      return name;
    }
    const std::size_t start = p_;
    while (p_ < s_.size() && (IsNameCharacter(s_[p_]))) ++p_;
    if (p_ == start) return std::nullopt;
    return std::string(s_.substr(start, p_ - start));
  }

  // "Sheet1!", "'My sheet'!", "Jan:Mar!", "'Jan:Mar'!" at p_: the first and
  // last sheet; none, p_ kept, when no sheet's name is written here.
  struct Sheets {
    std::uint32_t first, last;
    bool known;
  };
  std::optional<Sheets> sheetPrefix() {
    const std::size_t start = p_;
    std::optional<std::string> first = sheetName();
    if (!first) return std::nullopt;
    std::optional<std::string> last;
    if (at(':')) {
      ++p_;
      last = sheetName();
      if (!last) {
        p_ = start;
        return std::nullopt;
      }
    }
    if (!at('!')) {
      p_ = start;
      return std::nullopt;
    }
    ++p_;
    if (!last) {
      // A quoted 3-D range: 'Jan:Mar'!A1, unless a sheet is named so.
      if (const std::size_t colon = first->find(':');
          colon != std::string::npos && FindSheet(cx_.sheetNames, *first) == cx_.sheetNames.size()) {
        last = first->substr(colon + 1);
        first->resize(colon);
      }
    }
    const std::uint32_t a = FindSheet(cx_.sheetNames, *first);
    const std::uint32_t b = last ? FindSheet(cx_.sheetNames, *last) : a;
    const bool known = a < cx_.sheetNames.size() && b < cx_.sheetNames.size();
    return Sheets{std::min(a, b), std::max(a, b), known};
  }

  // "$A", "B" (a column within the sheet's width), with its mark.
  bool columnPart(std::int32_t& column, bool& absolute) {
    std::size_t q = p_;
    absolute = q < s_.size() && s_[q] == '$';
    if (absolute) ++q;
    const std::optional<std::int32_t> c = calc_contract::ReadColumnLetters(s_, q);
    if (!c) return false;
    column = *c;
    p_ = q;
    return true;
  }
  bool rowPart(std::int32_t& row, bool& absolute) {
    std::size_t q = p_;
    absolute = q < s_.size() && s_[q] == '$';
    if (absolute) ++q;
    std::int64_t r = 0;
    std::size_t digits = 0;
    while (q < s_.size() && IsDigit(s_[q]) && digits < 8) {
      r = r * 10 + (s_[q] - '0');
      ++q;
      ++digits;
    }
    if (digits == 0 || r < 1 || r > calc_contract::kSheetRows) return false;
    row = static_cast<std::int32_t>(r);
    p_ = q;
    return true;
  }
  bool cellPart(ReferenceEnd& e) {
    const std::size_t start = p_;
    if (columnPart(e.column, e.columnAbsolute) && rowPart(e.row, e.rowAbsolute)) return true;
    p_ = start;
    return false;
  }
  // What follows a reference cannot go on as a name or call.
  bool endsHere() const { return !(p_ < s_.size() && (IsNameCharacter(s_[p_]) || s_[p_] == '(')); }

  std::optional<FormulaNode> reference() {
    const std::size_t start = p_;
    const std::optional<Sheets> sheets = sheetPrefix();
    TreeReference r;
    r.sheetWritten = sheets.has_value();
    r.firstSheet = r.lastSheet = cx_.sheet;
    if (sheets) {
      r.firstSheet = sheets->first;
      r.lastSheet = sheets->last;
      if (at('#')) {  // Sheet1!#REF!: a cell deleted
        FormulaNode e = error();
        return e;
      }
    }
    const std::size_t body = p_;
    bool matched = false;
    if (cellPart(r.first)) {
      r.last = r.first;
      const std::size_t afterFirst = p_;
      if (at(':')) {
        ++p_;
        if (sheets) sheetPrefix();  // Sheet1!A1:Sheet1!B2
        if (!cellPart(r.last)) p_ = afterFirst;
      }
      matched = endsHere();
    }
    if (!matched) {  // whole columns: A:C
      p_ = body;
      r = TreeReference{TreeReference::Shape::WholeColumns, r.firstSheet, r.lastSheet, r.sheetWritten, {}, {}};
      matched = columnPart(r.first.column, r.first.columnAbsolute) && at(':') && (++p_, true) &&
                columnPart(r.last.column, r.last.columnAbsolute) && endsHere();
    }
    if (!matched) {  // whole rows: 1:3
      p_ = body;
      r = TreeReference{TreeReference::Shape::WholeRows, r.firstSheet, r.lastSheet, r.sheetWritten, {}, {}};
      matched = rowPart(r.first.row, r.first.rowAbsolute) && at(':') && (++p_, true) &&
                rowPart(r.last.row, r.last.rowAbsolute) && endsHere();
    }
    // A defined name spelled like a cell (Sum2, in a column far to the
    // right) is the name, as the spreadsheet that writes .ods reads it.
    if (matched && !sheets && r.shape == TreeReference::Shape::Cells && cx_.definedName &&
        s_.substr(body, p_ - body).find_first_of("$:") == std::string_view::npos) {
      if (const FormulaNode* defined = cx_.definedName(s_.substr(body, p_ - body), std::nullopt)) {
        skipSpace();
        return Shared(defined);
      }
    }
    if (!matched && sheets) {  // Sheet1!Rate: a name of that sheet's
      p_ = body;
      const std::string_view spelled = nameRun();
      if (spelled.empty() || !sheets->known || sheets->first != sheets->last || !cx_.definedName) Unreadable();
      if (const FormulaNode* defined = cx_.definedName(spelled, sheets->first)) return Shared(defined);
      FormulaNode n;
      n.kind = Kind::UnknownName;
      n.text = std::string(spelled);
      return n;
    }
    if (!matched) {
      p_ = start;
      return std::nullopt;
    }
    if (sheets && !sheets->known) {  // a sheet the workbook lacks
      FormulaNode e;
      e.kind = Kind::Error;
      e.error = ErrorValue::Ref;
      return e;
    }
    // Relative parts as offsets from the formula's cell; each end ordered.
    for (ReferenceEnd* e : {&r.first, &r.last}) {
      if (!e->rowAbsolute && r.shape != TreeReference::Shape::WholeColumns) e->row -= cx_.row;
      if (!e->columnAbsolute && r.shape != TreeReference::Shape::WholeRows) e->column -= cx_.column;
    }
    FormulaNode n;
    n.kind = Kind::Reference;
    n.reference = r;
    return n;
  }

  std::string_view s_;
  const ParseContext& cx_;
  std::size_t p_ = 0;
  int depth_ = 0;
};

}  // namespace

std::uint32_t FindSheet(std::span<const std::string> sheetNames, std::string_view name) {
  for (std::size_t k = 0; k < sheetNames.size(); ++k)
    if (EqualIgnoringCase(sheetNames[k], name)) return static_cast<std::uint32_t>(k);
  return static_cast<std::uint32_t>(sheetNames.size());
}

FormulaNode ParseFormula(std::string_view text, const ParseContext& context) {
  if (text.size() > calc_contract::kMaxFormulaText) throw FormulaRefused{FormulaFault::TooLong, ""};
  return Reader(text, context).formula();
}

bool ResolveReference(const TreeReference& r, std::int32_t row, std::int32_t column, std::int32_t rows,
                      std::int32_t columns, CellRange& out) {
  auto place = [](const ReferenceEnd& e, std::int32_t atRow, std::int32_t atColumn, std::int32_t& outRow,
                  std::int32_t& outColumn) {
    outRow = e.rowAbsolute ? e.row : atRow + e.row;
    outColumn = e.columnAbsolute ? e.column : atColumn + e.column;
  };
  std::int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  place(r.first, row, column, r1, c1);
  place(r.last, row, column, r2, c2);
  switch (r.shape) {
    case TreeReference::Shape::WholeColumns:
      r1 = 1;
      r2 = rows;
      break;
    case TreeReference::Shape::WholeRows:
      c1 = 1;
      c2 = columns;
      break;
    case TreeReference::Shape::Cells:
      break;
  }
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  if (r1 < 1 || c1 < 1 || r2 > calc_contract::kSheetRows || c2 > calc_contract::kSheetColumns) return false;
  out = CellRange{r.firstSheet, r.lastSheet, r1, r2, c1, c2};
  return true;
}

}  // namespace qel::calc
