#pragma once
// The archive of a zipped workbook, its XML parts read as a stream.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "workbook/markup_count.h"
#include "workbook/read_stop.h"
#include "workbook/xml_handler.h"

namespace qel::wbfile {

// A part bigger than this, once unpacked, is not read at all; nor a part
// that would take the parts read from one archive beyond the second bound
// (entries of an archive may share their packed bytes).
inline constexpr std::uint64_t kMaxPartBytes = std::uint64_t{128} << 20;
inline constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{512} << 20;

// A zip archive, from a file or from bytes in memory. Every entry's
// declared sizes are checked when it opens; a part read is streamed through
// the XML parser in small pieces, so no part is held whole.
class ZipPackage {
 public:
  // kind names the format in messages (".xlsx", ".ods").
  static ZipPackage FromFile(const std::filesystem::path& file, const std::string& kind);
  static ZipPackage FromBytes(const void* data, std::size_t size, const std::string& kind);
  ZipPackage(ZipPackage&&) noexcept;
  ~ZipPackage();

  // Part names compare without case, as both formats want.
  bool has(const std::string& part) const;
  // Throws BadWorkbook when the part is missing, damaged or not well-formed.
  void parse(const std::string& part, XmlHandler& handler) const;
  // The bytes of the parts parsed so far, as unpacked.
  std::uint64_t unpackedBytes() const;
  // The markup met in the parts parsed so far.
  const MarkupCount& markup() const;
  // A part parsed looks at the stop between its pieces (StopRequested).
  void stopOn(const ReadStop* stop);

 private:
  struct Impl;
  explicit ZipPackage(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace qel::wbfile
