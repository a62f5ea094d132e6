/*
 * Reads the view an .ods file was saved with from its settings.xml part. ReadOdsViewSettings loads
 * the zip package and passes the part's text to ParseOdsViewSettings, which runs SettingsHandler
 * through an orcus SAX parse. The handler keeps a stack of open elements, each with the name
 * attribute it carried. When a config item closes, the names two levels up on that stack decide
 * whether it is the active table or a table's cursor.
 */
#include "workbook/ods_view_settings.h"

#include <charconv>
#include <exception>
#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <string_view>
#include <vector>

namespace qel {
namespace {

// Walks the settings' nested config items. Only the first view counts: a
// file saved with several windows keeps one entry per window.
class SettingsHandler : public orcus::sax_handler {
 public:
  explicit SettingsHandler(OdsViewSettings& out) : out_(out) {}

  // Attributes are reported before their element's start_element, so the name waits here until the
  // element is pushed. An element without a name attribute gets an empty name.
  void attribute(const orcus::sax::parser_attribute& attr) {
    if (attr.name == "name") pendingName_ = std::string(attr.value);
  }

  void start_element(const orcus::sax::parser_element& elem) {
    open_.push_back({std::string(elem.name), pendingName_});
    pendingName_.clear();
    text_.clear();
  }

  void characters(std::string_view value, bool /*transient*/) { text_ += value; }

  void end_element(const orcus::sax::parser_element& elem) {
    if (elem.name == "config-item" && inFirstView()) take(open_.back().configName);
    // Closing the first entry directly under Views ends the first view, so inFirstView turns down
    // the entries of later windows.
    if (elem.name == "config-item-map-entry" && isFirstViewEntry()) firstViewDone_ = true;
    if (!open_.empty()) open_.pop_back();
    text_.clear();
  }

 private:
  struct Open {
    std::string element;
    std::string configName;
  };

  // The entry element of the first view: a child of the map named "Views".
  bool isFirstViewEntry() const {
    const std::size_t n = open_.size();
    return n >= 2 && open_[n - 1].element == "config-item-map-entry" && open_[n - 2].configName == "Views";
  }
  bool inFirstView() const {
    if (firstViewDone_) return false;
    for (const Open& o : open_)
      if (o.configName == "Views") return true;
    return false;
  }

  // The stack is read from its top: n-1 is the config item, n-2 its map entry, and n-3 the map
  // holding that entry.
  void take(const std::string& item) {
    const std::size_t n = open_.size();
    // <map-entry (view)> <config-item name="ActiveTable">
    if (item == "ActiveTable" && n >= 3 && open_[n - 3].configName == "Views") {
      out_.activeTable = text_;
      return;
    }
    // <map-named name="Tables"> <map-entry name=table> <config-item name="CursorPosition?">
    if ((item == "CursorPositionX" || item == "CursorPositionY") && n >= 3 && open_[n - 3].configName == "Tables") {
      // from_chars leaves value at 0 when the text is not a number. For example, text "12" in
      // CursorPositionY under the entry "Sheet1" sets cursors["Sheet1"].row to 12.
      long value = 0;
      std::from_chars(text_.data(), text_.data() + text_.size(), value);
      OdsViewSettings::Cursor& c = out_.cursors[open_[n - 2].configName];
      (item == "CursorPositionX" ? c.column : c.row) = value;
    }
  }

  OdsViewSettings& out_;
  std::vector<Open> open_;
  std::string pendingName_;
  std::string text_;
  bool firstViewDone_ = false;
};

}  // namespace

OdsViewSettings ParseOdsViewSettings(const std::string& settingsXml) {
  OdsViewSettings out;
  SettingsHandler handler(out);
  try {
    orcus::sax_parser<SettingsHandler> parser(settingsXml.data(), settingsXml.size(), handler);
    parser.parse();
  } catch (const std::exception&) {
    // A damaged settings part costs only the saved view.
  }
  return out;
}

OdsViewSettings ReadOdsViewSettings(const std::filesystem::path& file) {
  std::vector<unsigned char> buffer;
  try {
    orcus::zip_archive_stream_fd stream(file.c_str());
    orcus::zip_archive archive(&stream);
    archive.load();
    if (!archive.read_file_entry("settings.xml", buffer)) return {};
  } catch (const std::exception&) {
    return {};
  }
  return ParseOdsViewSettings(std::string(buffer.begin(), buffer.end()));
}

}  // namespace qel
