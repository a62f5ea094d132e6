#pragma once
// Fixture workbooks for the workbook tests, written with libxlsxwriter into
// a temporary folder that the fixture removes again. Rows and columns count
// from 1; texts are UTF-8.
#include <unistd.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qel::test {

struct FixtureFormula {
  std::string formula;  // "=A2*2"
  double cached;        // the result saved with it
};

class FixtureSheet {
 public:
  explicit FixtureSheet(std::string name) : name_(std::move(name)) {}

  FixtureSheet& text(int row, int col, std::string utf8) { return put(row, col, std::move(utf8)); }
  FixtureSheet& number(int row, int col, double v) { return put(row, col, v); }
  FixtureSheet& boolean(int row, int col, bool v) { return put(row, col, v); }
  FixtureSheet& formula(int row, int col, std::string f, double cached) {
    return put(row, col, FixtureFormula{std::move(f), cached});
  }
  // The cell the sheet is saved with as active.
  FixtureSheet& active(int row, int col) {
    activeRow_ = row;
    activeCol_ = col;
    return *this;
  }

  using Value = std::variant<std::string, double, bool, FixtureFormula>;
  struct Cell {
    int row, col;
    Value value;
  };
  const std::string& name() const { return name_; }
  const std::vector<Cell>& cells() const { return cells_; }
  int activeRow() const { return activeRow_; }
  int activeCol() const { return activeCol_; }

 private:
  // A later value replaces an earlier one; an empty text leaves the cell empty.
  FixtureSheet& put(int row, int col, Value v) {
    std::erase_if(cells_, [&](const Cell& c) { return c.row == row && c.col == col; });
    const auto* t = std::get_if<std::string>(&v);
    if (t == nullptr || !t->empty()) cells_.push_back({row, col, std::move(v)});
    return *this;
  }
  std::string name_;
  std::vector<Cell> cells_;
  int activeRow_ = 1;
  int activeCol_ = 1;
};

// Writes an .xlsx file; activeSheet counts from 0.
inline void WriteXlsx(const std::filesystem::path& file, const std::vector<FixtureSheet>& sheets,
                      std::size_t activeSheet = 0) {
  lxw_workbook* wb = workbook_new(file.c_str());
  if (wb == nullptr) throw std::runtime_error("cannot create " + file.string());
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const FixtureSheet& s = sheets[i];
    lxw_worksheet* ws = workbook_add_worksheet(wb, s.name().c_str());
    for (const FixtureSheet::Cell& c : s.cells()) {
      const lxw_row_t r = static_cast<lxw_row_t>(c.row - 1);
      const lxw_col_t k = static_cast<lxw_col_t>(c.col - 1);
      if (const auto* t = std::get_if<std::string>(&c.value)) worksheet_write_string(ws, r, k, t->c_str(), nullptr);
      if (const auto* v = std::get_if<double>(&c.value)) worksheet_write_number(ws, r, k, *v, nullptr);
      if (const auto* b = std::get_if<bool>(&c.value)) worksheet_write_boolean(ws, r, k, *b ? 1 : 0, nullptr);
      if (const auto* f = std::get_if<FixtureFormula>(&c.value))
        worksheet_write_formula_num(ws, r, k, f->formula.c_str(), nullptr, f->cached);
    }
    worksheet_set_selection(ws, static_cast<lxw_row_t>(s.activeRow() - 1), static_cast<lxw_col_t>(s.activeCol() - 1),
                            static_cast<lxw_row_t>(s.activeRow() - 1), static_cast<lxw_col_t>(s.activeCol() - 1));
    if (i == activeSheet) worksheet_activate(ws);
  }
  if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + file.string());
}

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("qel-workbook-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace qel::test
