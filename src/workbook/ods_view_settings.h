#pragma once
// The view an .ods file was saved with (its settings part): the active table
// and each table's cursor. The spreadsheet reader leaves that part unread.
#include <filesystem>
#include <map>
#include <string>

namespace qel {

struct OdsViewSettings {
  std::string activeTable;  // UTF-8; empty when not saved
  // Cursor per table name, 0-based column (X) and row (Y).
  struct Cursor {
    long column = 0;
    long row = 0;
  };
  std::map<std::string, Cursor> cursors;
};

// Nothing is found (empty settings) when the file has no settings part.
OdsViewSettings ReadOdsViewSettings(const std::filesystem::path& file);

// The same from the settings part's XML text; malformed XML gives what was
// read before the fault.
OdsViewSettings ParseOdsViewSettings(const std::string& settingsXml);

}  // namespace qel
