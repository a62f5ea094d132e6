#pragma once
// The settings file's text: INI sections of "key=value" lines, in the form
// the settings have always been kept (the one Qt's settings classes read
// and write, so a file written by either reads back the same in the
// other). Parsed from bytes the store read itself and made into bytes the
// store writes itself. Keys are "Section/Key"; keys and values are UTF-8.
// No Qt.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

// The values of a settings file in the order it holds them.
class IniValues {
 public:
  // The value under key, or none.
  const std::string* find(const std::string& key) const;
  // Replaces the value in place, or adds the key at the end.
  void set(const std::string& key, std::string value);
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::map<std::string, std::size_t, std::less<>> at_;
};

// Reads every "key=value" line under its "[Section]". A value of several
// items separated by unquoted commas reads as the items joined by commas;
// lines that are not settings (comments after ';', lines without '=') are
// passed over.
IniValues ParseIni(std::string_view text);

// The file's text: the sections in the order of their first key, each key
// under its own, escaped as the reading undoes it, so that whatever
// ParseIni read reads the same again (bytes that begin no well-formed
// UTF-8 character included: they are written as they are).
std::string IniText(const IniValues& values);

}  // namespace qel
