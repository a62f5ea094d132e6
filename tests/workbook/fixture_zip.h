#pragma once
// Workbook files written byte by byte, for the reader tests: a zip archive
// of stored entries (any entry may declare a size of its own), and the parts
// of a small .xlsx or .ods around the XML a test gives.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel::test {

struct ZipEntry {
  std::string name;
  std::string data;
  // The unpacked size the headers declare, when it is not the data's; such
  // an entry is marked as packed, so that only its declared size is wrong.
  std::optional<std::uint32_t> declaredSize;
};

inline std::uint32_t Crc32(const std::string& data) {
  // A byte at a time from a table: some tests pack parts of tens of MiB.
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) crc = (crc >> 8) ^ kTable[(crc ^ byte) & 0xFFu];
  return ~crc;
}

inline std::string ZipBytes(const std::vector<ZipEntry>& entries) {
  auto u16 = [](std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::string& out, std::uint32_t v) {
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
  };
  std::string file, directory;
  for (const ZipEntry& e : entries) {
    const std::uint32_t offset = static_cast<std::uint32_t>(file.size());
    const unsigned method = e.declaredSize ? 8 : 0;
    const std::uint32_t size = e.declaredSize.value_or(static_cast<std::uint32_t>(e.data.size()));
    const std::uint32_t crc = Crc32(e.data);
    auto common = [&](std::string& out) {
      u16(out, 20);      // version needed
      u16(out, 0);       // flags
      u16(out, method);  // 0 stored, 8 packed
      u16(out, 0);       // time
      u16(out, 0x21);    // date: 1980-01-01
      u32(out, crc);
      u32(out, static_cast<std::uint32_t>(e.data.size()));
      u32(out, size);
      u16(out, static_cast<unsigned>(e.name.size()));
      u16(out, 0);  // extra field
    };
    u32(file, 0x04034b50);
    common(file);
    file += e.name + e.data;
    u32(directory, 0x02014b50);
    u16(directory, 20);  // made by
    common(directory);
    u16(directory, 0);  // comment
    u16(directory, 0);  // disk
    u16(directory, 0);  // internal attributes
    u32(directory, 0);  // external attributes
    u32(directory, offset);
    directory += e.name;
  }
  const std::uint32_t directoryOffset = static_cast<std::uint32_t>(file.size());
  file += directory;
  u32(file, 0x06054b50);
  u16(file, 0);
  u16(file, 0);
  u16(file, static_cast<unsigned>(entries.size()));
  u16(file, static_cast<unsigned>(entries.size()));
  u32(file, static_cast<std::uint32_t>(directory.size()));
  u32(file, directoryOffset);
  u16(file, 0);
  return file;
}

// The text s written n times over.
inline std::string Repeated(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t k = 0; k < n; ++k) out += s;
  return out;
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The .ods parts: the content's tables (<table:table> elements) go inside
// the spreadsheet body; settings, when given, is the whole settings part.
// The meta part names the generator given (by default the spreadsheet whose
// saved results stand); none is written for an empty one.
inline constexpr char kOdsSavedBySpreadsheet[] = "LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2";
inline std::vector<ZipEntry> OdsEntries(const std::string& tables, const std::string& settings = "",
                                        const std::string& generator = kOdsSavedBySpreadsheet) {
  std::vector<ZipEntry> e = {
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet", std::nullopt},
      {"content.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
       " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
       " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
       " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\""
       " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\">"
       "<office:body><office:spreadsheet>" +
           tables + "</office:spreadsheet></office:body></office:document-content>",
       std::nullopt},
  };
  if (!settings.empty()) e.push_back({"settings.xml", settings, std::nullopt});
  if (!generator.empty())
    e.push_back({"meta.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                 " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.2\">"
                 "<office:meta><meta:generator>" +
                     generator + "</meta:generator></office:meta></office:document-meta>",
                 std::nullopt});
  return e;
}

// The .xlsx parts of one sheet named "S": sheetData and what follows it go
// in the worksheet, sharedItems (<si> elements) in a shared-strings part
// when given; target is the worksheet's relationship target.
inline std::vector<ZipEntry> XlsxEntries(const std::string& sheetContent, const std::string& sharedItems = "",
                                         const std::string& target = "worksheets/sheet1.xml",
                                         const std::string& workbookExtra = "") {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::vector<ZipEntry> e = {
      {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>",
       std::nullopt},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>",
       std::nullopt},
      {"xl/workbook.xml",
       "<workbook " + ns + " xmlns:r=\"" + rel + "\">" + workbookExtra +
           "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
       std::nullopt},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel + "/worksheet\" Target=\"" + target + "\"/><Relationship Id=\"rId2\" Type=\"" + rel +
           "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>",
       std::nullopt},
      {"xl/worksheets/sheet1.xml", "<worksheet " + ns + ">" + sheetContent + "</worksheet>", std::nullopt},
  };
  if (!sharedItems.empty())
    e.push_back({"xl/sharedStrings.xml", "<sst " + ns + ">" + sharedItems + "</sst>", std::nullopt});
  return e;
}

// The .xlsx parts of several sheets, each a name (as the XML holds it) and
// its <sheetData> content, with the workbook's <definedName> elements when
// given.
inline std::vector<ZipEntry> XlsxSheetsEntries(const std::vector<std::pair<std::string, std::string>>& sheets,
                                               const std::string& definedNames = "") {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string listed, relations;
  std::vector<ZipEntry> e;
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    listed += "<sheet name=\"" + sheets[k].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    relations += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n +
                 ".xml\"/>";
    e.push_back({"xl/worksheets/sheet" + n + ".xml",
                 "<worksheet " + ns + "><sheetData>" + sheets[k].second + "</sheetData></worksheet>", std::nullopt});
  }
  e.push_back({"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>",
               std::nullopt});
  e.push_back({"_rels/.rels",
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"" +
                   rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>",
               std::nullopt});
  e.push_back({"xl/workbook.xml",
               "<workbook " + ns + " xmlns:r=\"" + rel + "\"><sheets>" + listed + "</sheets>" +
                   (definedNames.empty() ? "" : "<definedNames>" + definedNames + "</definedNames>") + "</workbook>",
               std::nullopt});
  e.push_back({"xl/_rels/workbook.xml.rels",
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relations +
                   "</Relationships>",
               std::nullopt});
  return e;
}

}  // namespace qel::test
