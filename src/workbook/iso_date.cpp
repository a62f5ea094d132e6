#include "workbook/iso_date.h"

namespace qel::wbfile {

std::optional<double> IsoDateSerial(std::string_view t, long dayZero) {
  auto number = [&](std::size_t at, std::size_t len, long& out) {
    if (at + len > t.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  std::size_t at = 0;
  bool negative = false;
  if (!t.empty() && t[0] == '-') {
    negative = true;
    at = 1;
  }
  long y = 0, m = 0, d = 0;
  if (!number(at, 4, y) || at + 4 >= t.size() || t[at + 4] != '-' || !number(at + 5, 2, m) || at + 7 >= t.size() ||
      t[at + 7] != '-' || !number(at + 8, 2, d))
    return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  if (negative) y = -y;
  double serial = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) - dayZero);
  at += 10;
  if (at < t.size() && t[at] == 'T') {
    long hh = 0, mm = 0, ss = 0;
    if (!number(at + 1, 2, hh) || at + 3 >= t.size() || t[at + 3] != ':' || !number(at + 4, 2, mm)) return std::nullopt;
    at += 6;
    double seconds = 0;
    if (at < t.size() && t[at] == ':') {
      if (!number(at + 1, 2, ss)) return std::nullopt;
      seconds = static_cast<double>(ss);
      at += 3;
      if (at < t.size() && t[at] == '.') {
        double scale = 0.1;
        for (++at; at < t.size() && t[at] >= '0' && t[at] <= '9'; ++at, scale /= 10) seconds += (t[at] - '0') * scale;
      }
    }
    if (hh > 24 || mm > 59 || seconds >= 61) return std::nullopt;
    serial += (static_cast<double>(hh * 3600 + mm * 60) + seconds) / 86400.0;
  }
  // A time zone ("Z", "+01:00") changes nothing of the day shown.
  if (at < t.size() && t[at] != 'Z' && t[at] != '+' && t[at] != '-') return std::nullopt;
  return serial;
}

}  // namespace qel::wbfile
