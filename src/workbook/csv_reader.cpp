// The .csv reader: one sheet, fields separated by commas, quoted fields
// with doubled quotes, any line end. A field that reads whole as a finite
// number is a number, any other a text.
#include "workbook/csv_reader.h"

#include <charconv>
#include <cmath>
#include <string>

#include "calc_contract/calc_bounds.h"
#include "numerics/vb_text.h"
#include "workbook/cell_parsing.h"
#include "workbook/read_stop.h"
#include "workbook/sheet_model.h"

namespace qel::wbfile {

using calc_contract::kMaxCollectedText;
using calc_contract::kSheetColumns;
using calc_contract::kSheetRows;

namespace {

CellContent FieldContent(const std::string& field) {
  CellContent cell;
  if (field.empty()) return cell;
  // A field that ran past what is collected is the text it begins with (cut
  // to a cell's length), never the number its beginning may look like.
  if (field.size() >= kMaxCollectedText) {
    cell.kind = CellKind::Text;
    cell.text = field;
    return cell;
  }
  std::string_view s(field);
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (!s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) &&
      (std::isdigit(static_cast<unsigned char>(s.back())) != 0 || s.back() == '.')) {
    cell.kind = CellKind::Number;
    cell.number = v;
  } else {
    cell.kind = CellKind::Text;
    cell.text = field;
  }
  return cell;
}

}  // namespace

CsvReader::CsvReader(WorkbookModel& model, const ReadStop* stop)
    : model_(model), sheet_(model.sheets.emplace_back()), budget_(stop) {}

void CsvReader::put() {
  if (row_ > kSheetRows) {
    rowsCut_ = rowsCut_ || !field_.empty();
  } else if (column_ > kSheetColumns) {
    columnsCut_ = columnsCut_ || !field_.empty();
  } else {
    budget_.add(sheet_, static_cast<Long>(row_), static_cast<Long>(column_), FieldContent(field_),
                FirstLostCharacter(field_));
  }
  field_.clear();
  fieldStarted_ = false;
}

void CsvReader::endLine() {
  put();
  ++row_;
  column_ = 1;
}

void CsvReader::feed(std::string_view bytes) {
  // A byte order mark before the first field is left out, however the
  // pieces split it; bytes that only began like one are data.
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  while (markSeen_ < kMark.size() && !bytes.empty()) {
    if (bytes.front() != kMark[markSeen_]) {
      const std::size_t begun = markSeen_;
      markSeen_ = kMark.size();
      consume(kMark.substr(0, begun));
      break;
    }
    ++markSeen_;
    bytes.remove_prefix(1);
  }
  consume(bytes);
}

void CsvReader::consume(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    switch (state_) {
      case State::Quoted: {
        // A quoted field runs to the quote not doubled.
        const std::size_t quote = bytes.find('"', i);
        const std::size_t end = quote == std::string_view::npos ? bytes.size() : quote;
        AppendCollected(field_, bytes.substr(i, end - i));
        i = end;
        if (quote != std::string_view::npos) {
          state_ = State::QuoteInQuoted;
          ++i;
        }
        break;
      }
      case State::QuoteInQuoted:
        if (bytes[i] == '"') {
          AppendCollected(field_, "\"");
          state_ = State::Quoted;
          ++i;
        } else {
          state_ = State::Plain;
        }
        break;
      case State::AfterCr:
        state_ = State::Plain;
        if (bytes[i] == '\n') ++i;
        break;
      case State::Plain: {
        const char ch = bytes[i];
        if (ch == '"' && !fieldStarted_) {
          state_ = State::Quoted;
          fieldStarted_ = true;
          ++i;
        } else if (ch == ',') {
          put();
          ++column_;
          ++i;
        } else if (ch == '\r' || ch == '\n') {
          endLine();
          if (ch == '\r') state_ = State::AfterCr;
          ++i;
        } else {
          std::size_t end = i + 1;
          while (end < bytes.size() && bytes[end] != ',' && bytes[end] != '\r' && bytes[end] != '\n' &&
                 (bytes[end] != '"' || fieldStarted_))
            ++end;
          AppendCollected(field_, bytes.substr(i, end - i));
          fieldStarted_ = true;
          i = end;
        }
        break;
      }
    }
  }
}

void CsvReader::finish() {
  if (markSeen_ < 3) {
    const std::size_t begun = markSeen_;
    markSeen_ = 3;
    consume(std::string_view("\xEF\xBB\xBF").substr(0, begun));
  }
  if (fieldStarted_ || !field_.empty()) put();
  budget_.warnTexts(model_);
  if (rowsCut_ || columnsCut_) {
    std::string what;
    if (rowsCut_) what = std::to_string(kSheetRows) + " rows";
    if (columnsCut_) what += (what.empty() ? "" : " and ") + std::to_string(kSheetColumns) + " columns";
    model_.warnings.push_back("it holds more than the sheet's " + what + "; the cells beyond are not read");
  }
}

void ReadCsv(std::string_view bytes, WorkbookModel& model) {
  CsvReader reader(model);
  reader.feed(bytes);
  reader.finish();
}

}  // namespace qel::wbfile
