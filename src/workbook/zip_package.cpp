#include "workbook/zip_package.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>

#include "workbook/bad_workbook.h"
#include "workbook/markup_count.h"
#include "workbook/read_stop.h"
#include "workbook/readable_file.h"
#include "workbook/system_words.h"
#include "workbook/xml_handler.h"

namespace qel::wbfile {
namespace {

// Expat joins a qualified name as namespace, this character, local name,
// and (for a name written with a prefix) this character and the prefix.
constexpr char kNsSeparator = '\x01';

// A name as expat gives it: namespace, local name, prefix (each empty when
// the name has none).
struct JoinedName {
  std::string_view ns, local, prefix;
};
JoinedName SplitJoined(const char* name) {
  std::string_view s(name);
  JoinedName n;
  std::size_t at = s.find(kNsSeparator);
  if (at == std::string_view::npos) {
    n.local = s;
    return n;
  }
  n.ns = s.substr(0, at);
  s.remove_prefix(at + 1);
  at = s.find(kNsSeparator);
  n.local = s.substr(0, at);
  if (at != std::string_view::npos) n.prefix = s.substr(at + 1);
  return n;
}

XmlName SplitName(const char* name) {
  const JoinedName n = SplitJoined(name);
  return {n.ns, n.local};
}

// The bytes of the name as the file writes it: "prefix:local" or "local".
std::uint64_t WrittenBytes(const JoinedName& n) {
  return n.local.size() + (n.prefix.empty() ? 0 : n.prefix.size() + 1);
}

std::string MiB(std::uint64_t bytes) { return std::to_string((bytes + (std::uint64_t{1} << 20) - 1) >> 20) + " MiB"; }

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct ParserFree {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

// The parse of one part: the handler's exceptions cannot cross expat's C
// frames, so they are kept here and raised again once the parser stopped.
struct ParseRun {
  XML_Parser parser;
  XmlHandler& handler;
  const std::string& part;
  MarkupCount& count;
  std::exception_ptr failure{};
  bool doctype = false;
  std::size_t depth = 0;
  std::size_t declarations = 0;  // of namespaces, by the element about to start
  // The different names met in the part: "local" or "local\x01prefix" (the
  // tail of expat's name), "xmlns:prefix" for a declaration.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, NameHash, std::equal_to<>> names{};

  // Refuses a name beyond the bound on one, or on the part's different ones;
  // written is its length as written.
  void checkName(std::string_view key, std::uint64_t written) {
    if (written > kMaxNameLength)
      throw BadWorkbook("the part " + part + " holds a name of more than " + std::to_string(kMaxNameLength) +
                        " bytes, longer than any workbook writes");
    if (names.find(key) != names.end()) return;
    if (names.size() >= kMaxPartNames)
      throw BadWorkbook("the part " + part + " holds more than " + std::to_string(kMaxPartNames) +
                        " different names, more than any workbook writes");
    names.emplace(key);
  }
  // The same for a name as expat gives it.
  void checkName(const char* joined, const JoinedName& n) {
    checkName(n.ns.empty() ? std::string_view(joined) : std::string_view(joined + n.ns.size() + 1), WrittenBytes(n));
  }

  template <class F>
  void guarded(F f) {
    if (failure) return;
    try {
      f();
    } catch (...) {
      failure = std::current_exception();
      XML_StopParser(parser, XML_FALSE);
    }
  }
  static void OnStart(void* self, const XML_Char* name, const XML_Char** atts) {
    auto* run = static_cast<ParseRun*>(self);
    run->guarded([&] {
      std::size_t attributes = std::exchange(run->declarations, 0);
      const JoinedName element = SplitJoined(name);
      run->checkName(name, element);
      std::uint64_t nameBytes = WrittenBytes(element);
      std::uint64_t joined = element.ns.size();
      for (const XML_Char** a = atts; *a != nullptr; a += 2) {
        ++attributes;
        const JoinedName attribute = SplitJoined(*a);
        run->checkName(*a, attribute);
        nameBytes += WrittenBytes(attribute);
        joined += attribute.ns.size();
      }
      if (attributes > kMaxElementAttributes)
        throw BadWorkbook("the part " + run->part + " holds an element with more than " +
                          std::to_string(kMaxElementAttributes) + " attributes, more than any workbook writes");
      run->count.element(attributes);
      run->count.names(nameBytes, joined);
      run->count.pieces(run->referencesInTag());
      // The parser keeps every open element: a bound on them bounds its memory.
      if (++run->depth > kMaxXmlDepth)
        throw BadWorkbook("the part " + run->part + " nests its elements more than " + std::to_string(kMaxXmlDepth) +
                          " levels deep");
      run->handler.start({element.ns, element.local}, XmlAttributes(atts));
    });
  }
  static void OnEnd(void* self, const XML_Char* name) {
    auto* run = static_cast<ParseRun*>(self);
    run->guarded([&] {
      // The end of an empty-element tag ("<x/>") has no bytes of its own.
      const JoinedName element = SplitJoined(name);
      if (XML_GetCurrentByteCount(run->parser) > 0) run->count.names(WrittenBytes(element), 0);
      --run->depth;
      run->handler.end({element.ns, element.local});
    });
  }
  static void OnText(void* self, const XML_Char* s, int len) {
    auto* run = static_cast<ParseRun*>(self);
    run->guarded([&] {
      run->count.pieces(1);
      run->handler.text(std::string_view(s, static_cast<std::size_t>(len)));
    });
  }
  // Markup no reader uses, counted only.
  static void OnPiece(void* self) {
    auto* run = static_cast<ParseRun*>(self);
    run->guarded([&] { run->count.pieces(1); });
  }
  // A declaration is an attribute "xmlns" or "xmlns:prefix" of the element
  // about to start.
  static void OnNamespace(void* self, const XML_Char* prefix, const XML_Char*) {
    auto* run = static_cast<ParseRun*>(self);
    run->guarded([&] {
      ++run->declarations;
      const std::string name = prefix != nullptr ? "xmlns:" + std::string(prefix) : "xmlns";
      run->checkName(name, name.size());
      run->count.names(name.size(), 0);
    });
  }
  // The references in the attribute values of the start tag being reported
  // (where alone a start tag holds "&"), from its bytes as the parser holds
  // them.
  std::uint64_t referencesInTag() const {
    int offset = 0, size = 0;
    const char* input = XML_GetInputContext(parser, &offset, &size);
    const int bytes = XML_GetCurrentByteCount(parser);
    if (input == nullptr || bytes <= 0 || offset < 0 || bytes > size - offset) return 0;
    return static_cast<std::uint64_t>(std::count(input + offset, input + offset + bytes, '&'));
  }
  static void OnComment(void* self, const XML_Char*) { OnPiece(self); }
  static void OnInstruction(void* self, const XML_Char*, const XML_Char*) { OnPiece(self); }
  // Neither format has a document type; one would only bring entities.
  static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* run = static_cast<ParseRun*>(self);
    run->doctype = true;
    XML_StopParser(run->parser, XML_FALSE);
  }
};

[[noreturn]] void Beyond(std::uint64_t bound, const std::string& what) {
  throw BadWorkbook("its parts hold more than " + std::to_string(bound) + " " + what +
                    " together, more than this program reads");
}

}  // namespace

void MarkupCount::element(std::uint64_t itsAttributes) {
  if (++elements_ > kMaxElements) Beyond(kMaxElements, "elements");
  attributes_ += itsAttributes;
  if (attributes_ > kMaxAttributes) Beyond(kMaxAttributes, "attributes");
}

void MarkupCount::pieces(std::uint64_t n) {
  pieces_ += n;
  if (pieces_ > kMaxMarkupPieces)
    Beyond(kMaxMarkupPieces, "pieces of text and markup (lines, references, comments)");
}

void MarkupCount::names(std::uint64_t bytes, std::uint64_t joinedNamespaceBytes) {
  nameBytes_ += bytes;
  if (nameBytes_ > kMaxNameBytes) Beyond(kMaxNameBytes, "bytes of element and attribute names");
  joinedNamespaceBytes_ += joinedNamespaceBytes;
  if (joinedNamespaceBytes_ > kMaxJoinedNamespaceBytes)
    Beyond(kMaxJoinedNamespaceBytes, "bytes of namespaces joined to element and attribute names");
}

const char* XmlAttributes::get(std::string_view local) const {
  for (const char** a = atts_; a != nullptr && a[0] != nullptr; a += 2)
    if (SplitName(a[0]).local == local) return a[1];
  return nullptr;
}

const char* XmlAttributes::get(std::string_view ns, std::string_view local) const {
  for (const char** a = atts_; a != nullptr && a[0] != nullptr; a += 2) {
    const XmlName n = SplitName(a[0]);
    if (n.local == local && n.ns == ns) return a[1];
  }
  return nullptr;
}

struct ZipPackage::Impl {
  std::string kind;
  std::vector<char> bytes;  // the archive, when it came from memory
  std::unique_ptr<zip_t, ZipCloser> zip;
  mutable std::uint64_t unpacked = 0;  // by the parts parsed
  mutable MarkupCount markup;          // in the parts parsed
  const ReadStop* stop = nullptr;

  std::string incomplete() const { return "it is not a complete " + kind + " file"; }
  // A file that could not be opened or read says why in the system's words;
  // any other fault of libzip is a damaged archive.
  std::string readFault(const zip_error_t* error) const {
    const int code = zip_error_code_zip(error);
    if ((code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK) &&
        zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
      return SystemWords(zip_error_code_system(error));
    return incomplete();
  }

  // makeSource gives a new source of the archive's bytes at each call, or
  // nullptr when there is none to be had.
  void open(const std::function<zip_source_t*()>& makeSource, std::uint64_t totalSize, bool startsLikeZip) {
    zip_source_t* source = makeSource();
    if (source == nullptr) throw BadWorkbook("the file cannot be read");
    zip_error_t error;
    zip_error_init(&error);
    zip_t* z = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    const int code = zip_error_code_zip(&error);
    const std::string fault = readFault(&error);
    zip_error_fini(&error);
    if (z == nullptr) {
      zip_source_free(source);
      if (code == ZIP_ER_EXISTS) throw BadWorkbook(sameName(makeSource));
      // An archive that begins as one but lacks its directory was cut short.
      if (code == ZIP_ER_NOZIP && !startsLikeZip)
        throw BadWorkbook("it is not a " + kind + " file (not a zip archive)");
      throw BadWorkbook(fault);
    }
    zip.reset(z);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) throw BadWorkbook(incomplete());
      if ((st.valid & ZIP_STAT_COMP_SIZE) != 0 && st.comp_size > totalSize) throw BadWorkbook(incomplete());
    }
  }

  // The fault of an archive that holds two entries of one name (which of
  // them a reader took would be anyone's guess), naming the entry when the
  // archive opens without the consistency checks.
  std::string sameName(const std::function<zip_source_t*()>& makeSource) const {
    std::string fault = "it holds two entries of the same name, which no " + kind + " file has";
    zip_source_t* source = makeSource();
    if (source == nullptr) return fault;
    zip_t* z = zip_open_from_source(source, ZIP_RDONLY, nullptr);
    if (z == nullptr) {
      zip_source_free(source);
      return fault;
    }
    const std::unique_ptr<zip_t, ZipCloser> closer(z);
    std::unordered_set<std::string> seen;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
      if (name != nullptr && !seen.insert(name).second)
        return "it holds two entries named " + std::string(name).substr(0, 200) + ", which no " + kind + " file has";
    }
    return fault;
  }
};

ZipPackage::ZipPackage(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ZipPackage::ZipPackage(ZipPackage&&) noexcept = default;
ZipPackage::~ZipPackage() = default;

ZipPackage ZipPackage::FromFile(const std::filesystem::path& file, const std::string& kind) {
  auto impl = std::make_unique<Impl>();
  impl->kind = kind;
  std::uint64_t size = 0;
  char head[4] = {};
  {
    ReadableFile in(file);
    size = in.size();
    if (size == 0) throw BadWorkbook("the file is empty");
    for (std::size_t got = 0, n = 1; got < sizeof head && n > 0; got += n) n = in.read(head + got, sizeof head - got);
  }
  impl->open(
      [&]() -> zip_source_t* {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_file_create(file.c_str(), 0, -1, &error);
        zip_error_fini(&error);
        return source;
      },
      size, std::memcmp(head, "PK\x03\x04", 4) == 0);
  return ZipPackage(std::move(impl));
}

ZipPackage ZipPackage::FromBytes(const void* data, std::size_t size, const std::string& kind) {
  auto impl = std::make_unique<Impl>();
  impl->kind = kind;
  if (size == 0) throw BadWorkbook("the file is empty");
  const char* p = static_cast<const char*>(data);
  impl->bytes.assign(p, p + size);
  const char* bytes = impl->bytes.data();
  impl->open(
      [&]() -> zip_source_t* {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &error);
        zip_error_fini(&error);
        return source;
      },
      size, size >= 4 && std::memcmp(p, "PK\x03\x04", 4) == 0);
  return ZipPackage(std::move(impl));
}

std::uint64_t ZipPackage::unpackedBytes() const { return impl_->unpacked; }

const MarkupCount& ZipPackage::markup() const { return impl_->markup; }

void ZipPackage::stopOn(const ReadStop* stop) { impl_->stop = stop; }

bool ZipPackage::has(const std::string& part) const {
  return zip_name_locate(impl_->zip.get(), part.c_str(), ZIP_FL_NOCASE) >= 0;
}

void ZipPackage::parse(const std::string& part, XmlHandler& handler) const {
  zip_t* z = impl_->zip.get();
  const zip_int64_t index = zip_name_locate(z, part.c_str(), ZIP_FL_NOCASE);
  if (index < 0) throw BadWorkbook("the part " + part + " is missing");
  zip_stat_t st;
  if (zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0)
    throw BadWorkbook(impl_->incomplete());
  if (st.size > kMaxPartBytes)
    throw BadWorkbook("the part " + part + " declares " + MiB(st.size) + ", beyond the " + MiB(kMaxPartBytes) +
                      " this program reads");
  if (st.size > kMaxPackageBytes - impl_->unpacked)
    throw BadWorkbook("its parts unpack to more than " + MiB(kMaxPackageBytes) +
                      " together, more than this program reads");
  impl_->unpacked += st.size;
  std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(z, static_cast<zip_uint64_t>(index), 0));
  if (in == nullptr) {
    const int code = zip_error_code_zip(zip_get_error(z));
    if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
      throw BadWorkbook("the part " + part + " is encrypted");
    if (code == ZIP_ER_COMPNOTSUPP)
      throw BadWorkbook("the part " + part + " is packed in a way this program cannot unpack");
    throw BadWorkbook(impl_->incomplete());
  }

  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS(nullptr, kNsSeparator));
  if (parser == nullptr) throw std::bad_alloc();
  // The prefixes too, so that every byte of a name as written is counted.
  XML_SetReturnNSTriplet(parser.get(), XML_TRUE);
  ParseRun run{.parser = parser.get(), .handler = handler, .part = part, .count = impl_->markup};
  XML_SetUserData(parser.get(), &run);
  XML_SetElementHandler(parser.get(), &ParseRun::OnStart, &ParseRun::OnEnd);
  XML_SetCharacterDataHandler(parser.get(), &ParseRun::OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), &ParseRun::OnDoctype);
  XML_SetStartNamespaceDeclHandler(parser.get(), &ParseRun::OnNamespace);
  XML_SetCommentHandler(parser.get(), &ParseRun::OnComment);
  XML_SetProcessingInstructionHandler(parser.get(), &ParseRun::OnInstruction);
  XML_SetStartCdataSectionHandler(parser.get(), &ParseRun::OnPiece);

  auto fail = [&]() -> BadWorkbook {
    if (run.failure) std::rethrow_exception(run.failure);
    if (run.doctype) return BadWorkbook("the part " + part + " holds a document type, which no workbook has");
    return BadWorkbook("the part " + part + " is not well-formed XML (line " +
                       std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                       XML_ErrorString(XML_GetErrorCode(parser.get())) + ")");
  };
  constexpr std::uint64_t kPiece = 64 * 1024;
  std::vector<char> buffer;
  std::uint64_t piece = kPiece, total = 0;
  for (;;) {
    CheckStop(impl_->stop);
    if (buffer.size() < piece) buffer.resize(static_cast<std::size_t>(piece));
    const zip_int64_t got = zip_fread(in.get(), buffer.data(), piece);
    if (got < 0) throw BadWorkbook(impl_->readFault(zip_file_get_error(in.get())));
    total += static_cast<std::uint64_t>(got);
    // More than the entry declared: the archive lies about it.
    if (total > st.size) throw BadWorkbook(impl_->incomplete());
    const bool last = got == 0;
    if (XML_Parse(parser.get(), buffer.data(), static_cast<int>(got), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
      throw fail();
    if (run.failure) std::rethrow_exception(run.failure);
    if (last) break;
    // The parser reads an unfinished piece of markup anew with every piece
    // fed to it (this expat has no deferral of that): one longer than any
    // workbook writes is refused before that costs.
    const XML_Index done = XML_GetCurrentByteIndex(parser.get());
    const std::uint64_t unfinished = total - static_cast<std::uint64_t>(done > 0 ? done : 0);
    if (unfinished > kMaxMarkupBytes)
      throw BadWorkbook("the part " + part + " holds a tag or other markup of more than " + MiB(kMaxMarkupBytes) +
                        ", longer than any workbook writes");
    // The next piece at least twice the unfinished markup, so that a long tag
    // is read anew a few times, not once for every 64 KiB of it; but never
    // past the bound from the markup's start, so that a longer one is still
    // met unfinished.
    piece = std::min(std::max(kPiece, 2 * unfinished), std::uint64_t{kMaxMarkupBytes} + 1 - unfinished);
  }
  if (total != st.size) throw BadWorkbook(impl_->incomplete());
}

}  // namespace qel::wbfile
