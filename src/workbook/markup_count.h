#pragma once
// The limits that keep a damaged or hostile XML part from driving the
// parser's allocations and loops, and the count of what it met against them.
#include <cstddef>
#include <cstdint>

namespace qel::wbfile {

// Elements nested deeper than this, or one piece of markup (a tag with its
// attributes, a comment) longer than this, is no workbook part: the parser
// would keep them whole.
inline constexpr std::size_t kMaxXmlDepth = 256;
inline constexpr std::size_t kMaxMarkupBytes = std::size_t{1} << 20;
// What the parser meets in the parts read from one archive together: the
// elements, whether a reader uses them or not, their attributes (namespace
// declarations among them), and the other pieces it reports one by one
// (each line and each reference of a text, each comment, processing
// instruction and CDATA section). Each costs some 10 to 300 ns however few
// its bytes: within the bounds on bytes alone, 512 MiB of "<x/>" kept the
// reader a quarter of a minute. A workbook of the most cells read, each in
// a row of its own with a value and a formula or a text, holds about 4
// elements and as many attributes a cell; the spreadsheet programs write
// fewer, and a few pieces per element where they break their lines. An
// element's attributes are looked up one by one, and beyond some thousand
// of them the parser's own tables no longer stay in the processor's cache.
inline constexpr std::uint64_t kMaxElements = std::uint64_t{1} << 23;
inline constexpr std::uint64_t kMaxAttributes = std::uint64_t{1} << 23;
inline constexpr std::uint64_t kMaxMarkupPieces = std::uint64_t{1} << 24;
inline constexpr std::size_t kMaxElementAttributes = 1024;
// The parser reads, hashes and compares a name byte by byte (some 5 ns a
// byte), and expands each reference in an attribute value as it does one in
// a text: the bytes of names as the file writes them (prefix and local name)
// of every start tag, end tag, attribute and namespace declaration, over the
// parts of an archive; each reference in an attribute value is a piece of
// markup. The spreadsheet programs write some 20 (.xlsx) to 120 (.ods)
// bytes of names a cell.
inline constexpr std::uint64_t kMaxNameBytes = std::uint64_t{1} << 27;
// The parser also joins each element's and attribute's namespace to its
// local name, and hashes that of an attribute (some 2 ns a byte): the bytes
// of namespaces so joined. The spreadsheet programs' namespaces are some 50
// bytes, five or six of them joined a cell.
inline constexpr std::uint64_t kMaxJoinedNamespaceBytes = std::uint64_t{1} << 29;

// One name longer than this (prefix and local name as written), or more
// different names than this in one part, is no workbook part's: the parser
// keeps every name it met in a part, and one new to it costs some
// microseconds. The spreadsheet programs write names of a few dozen bytes,
// a few hundred different ones in a part.
inline constexpr std::size_t kMaxNameLength = 1024;
inline constexpr std::size_t kMaxPartNames = 4096;

// What the parser met in the parts of one archive parsed so far; each count
// refuses the archive (BadWorkbook) once it goes beyond its budget.
class MarkupCount {
 public:
  // An element with its attributes (namespace declarations among them).
  void element(std::uint64_t itsAttributes);
  // Lines and references of texts, references in attribute values,
  // comments, processing instructions, CDATA sections.
  void pieces(std::uint64_t n);
  // Bytes of names as written, and of namespaces joined to names.
  void names(std::uint64_t bytes, std::uint64_t joinedNamespaceBytes);

  std::uint64_t elements() const { return elements_; }
  std::uint64_t attributes() const { return attributes_; }
  std::uint64_t pieces() const { return pieces_; }
  std::uint64_t nameBytes() const { return nameBytes_; }
  std::uint64_t joinedNamespaceBytes() const { return joinedNamespaceBytes_; }

 private:
  std::uint64_t elements_ = 0;
  std::uint64_t attributes_ = 0;
  std::uint64_t pieces_ = 0;
  std::uint64_t nameBytes_ = 0;
  std::uint64_t joinedNamespaceBytes_ = 0;
};

}  // namespace qel::wbfile
