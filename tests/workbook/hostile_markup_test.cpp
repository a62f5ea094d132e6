// Markup that costs the parser without costing bytes: elements that store
// nothing, lines and references of texts and attribute values, comments,
// attributes; and markup whose bytes are names. A few hundred KB packed
// unpack to hundreds of MiB of them, within the bounds on bytes; their
// counts over the parts of an archive are bounded too. The files of that
// size are measured in bench/hostile_workbook_bench.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "read_failure.h"
#include "workbook/bad_workbook.h"
#include "workbook/markup_count.h"
#include "workbook/pending_formulas.h"
#include "workbook/shared_formulas.h"
#include "workbook/sheet_model.h"
#include "workbook/workbook_file.h"
#include "workbook/xlsx_reader.h"
#include "workbook/xml_handler.h"
#include "workbook/zip_package.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

using test::OdsEntries;
using test::ReadFailure;

// A fixture file, its bytes, and what its read says after "cannot read the
// workbook <file>: " ("" when it reads, A1 = 7).
struct Case {
  const char* file;
  std::string bytes;
  std::string message;
};
template <std::size_t N>
void ExpectEachReadsOrIsRefused(const TempFolder& dir, const Case (&cases)[N]) {
  for (const Case& c : cases) {
    const auto file = dir / c.file;
    WriteBytes(file, c.bytes);
    if (c.message.empty()) {
      EXPECT_EQ(ValueAt(LoadWorkbookFile(file), 1, 1), "7") << c.file;
      continue;
    }
    EXPECT_EQ(ReadFailure(file), "cannot read the workbook " + file.string() + ": " + c.message) << c.file;
  }
}

// The .xlsx fixture with A1 = 7 and `elements` empty elements of a name no
// reader knows, half after the sheet's cells, half in the shared texts, and
// `lines` line ends in one of them. Besides those it holds 16 elements (the
// relationships 2 and 3, the workbook 3, the worksheet 5, the shared texts
// 3) and 2 pieces of text.
constexpr std::uint64_t kFixtureElements = 16;
constexpr std::uint64_t kFixturePieces = 2;
std::string XlsxWith(std::uint64_t elements, std::uint64_t lines) {
  const std::size_t half = static_cast<std::size_t>(elements / 2);
  return ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>" +
                                  Repeated("<x/>", static_cast<std::size_t>(elements) - half),
                              "<si><t>a</t></si>" + Repeated("<x/>", half) + "<x>" +
                                  std::string(static_cast<std::size_t>(lines), '\n') + "</x>"));
}

// The same with `lines` line ends in one shared text and `references` in an
// attribute value after the sheet's cells.
std::string XlsxWithReferences(std::uint64_t lines, std::uint64_t references) {
  return ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData><x a=\"" +
                                  Repeated("&amp;", static_cast<std::size_t>(references)) + "\"/>",
                              "<si><t>a</t></si><x>" + std::string(static_cast<std::size_t>(lines), '\n') + "</x>"));
}

TEST(HostileMarkup, ElementsAndPiecesOfMarkupBeyondTheirBudgetAreRefused) {
  TempFolder dir;
  constexpr std::uint64_t kElements = wbfile::kMaxElements;
  constexpr std::uint64_t kPieces = wbfile::kMaxMarkupPieces;
  ASSERT_EQ(kElements, 8388608u);
  ASSERT_EQ(kPieces, 16777216u);
  // The one element that holds the line ends.
  const std::uint64_t fits = kElements - kFixtureElements - 1;
  const std::string elements = "its parts hold more than 8388608 elements together, more than this program reads";
  const std::string pieces =
      "its parts hold more than 16777216 pieces of text and markup (lines, references, comments) together, more "
      "than this program reads";
  // Comments, processing instructions, CDATA sections and references count
  // as the lines of a text do: a thousand of each, then lines to one beyond.
  const std::string odsPieces =
      "<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"float\" "
      "office:value=\"7\"/></table:table-row></table:table>" +
      Repeated("<!---->", 1000) + Repeated("<?a?>", 1000) + Repeated("<![CDATA[]]>", 1000) + "<x>" +
      Repeated("&amp;", 1000) + std::string(static_cast<std::size_t>(kPieces) - 4000 + 1, '\n') + "</x>";
  const Case cases[] = {
      {"elements.xlsx", XlsxWith(fits, 0), ""},
      {"more_elements.xlsx", XlsxWith(fits + 1, 0), elements},
      {"pieces.xlsx", XlsxWith(0, kPieces - kFixturePieces), ""},
      {"more_pieces.xlsx", XlsxWith(0, kPieces - kFixturePieces + 1), pieces},
      {"more_pieces.ods", ZipBytes(OdsEntries(odsPieces)), pieces},
      // References in an attribute value count one piece each.
      {"references.xlsx", XlsxWithReferences(kPieces - kFixturePieces - 1000, 1000), ""},
      {"more_references.xlsx", XlsxWithReferences(kPieces - kFixturePieces - 1000, 1001), pieces},
  };
  ExpectEachReadsOrIsRefused(dir, cases);
}

// The markup the readers count in a workbook's parts, read as
// LoadWorkbookFile reads them.
wbfile::MarkupCount CountedMarkup(const std::string& xlsxBytes) {
  const wbfile::ZipPackage zip = wbfile::ZipPackage::FromBytes(xlsxBytes.data(), xlsxBytes.size(), ".xlsx");
  WorkbookModel model;
  wbfile::PendingFormulas pending;
  std::vector<wbfile::SharedFormulas> shared;
  wbfile::ReadXlsx(zip, model, pending, shared);
  return zip.markup();
}

// An empty element of that many attributes ("a0" ...).
std::string ElementOfAttributes(std::size_t n) {
  std::string e = "<x";
  for (std::size_t k = 0; k < n; ++k) e += " a" + std::to_string(k) + "=\"\"";
  return e + "/>";
}

// Elements of at most kMaxElementAttributes attributes, that many together.
std::string ElementsOfAttributes(std::uint64_t n) {
  const std::string full = ElementOfAttributes(wbfile::kMaxElementAttributes);
  const std::uint64_t fulls = n / wbfile::kMaxElementAttributes;
  return Repeated(full, static_cast<std::size_t>(fulls)) +
         ElementOfAttributes(static_cast<std::size_t>(n - fulls * wbfile::kMaxElementAttributes));
}

// The bound on one element's attributes admits that many and refuses one
// more; the budget on them is the archive's, whatever the elements and parts
// they stand in (here half after the sheet's cells, half in the shared
// texts).
TEST(HostileMarkup, AttributesOfOneElementAndOfTheArchiveWithinTheirBoundsRead) {
  TempFolder dir;
  ASSERT_EQ(wbfile::kMaxElementAttributes, 1024u);
  ASSERT_EQ(wbfile::kMaxAttributes, 8388608u);
  const std::string cells = "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>";
  const std::string shared = "<si><t>a</t></si>";
  // The fixture's own attributes, namespace declarations among them: the
  // package's relationships 4, the workbook 5, its relationships 7, the
  // worksheet 3, the shared texts 1.
  constexpr std::uint64_t own = 20;
  EXPECT_EQ(CountedMarkup(ZipBytes(XlsxEntries(cells, shared))).attributes(), own);
  const auto withAttributes = [&](std::uint64_t inSheet, std::uint64_t inShared) {
    return ZipBytes(XlsxEntries(cells + ElementsOfAttributes(inSheet), shared + ElementsOfAttributes(inShared)));
  };
  const std::uint64_t fits = wbfile::kMaxAttributes - own;
  const Case cases[] = {
      {"one_element.xlsx", ZipBytes(XlsxEntries(cells + ElementOfAttributes(1024), shared)), ""},
      {"one_element_more.xlsx", ZipBytes(XlsxEntries(cells + ElementOfAttributes(1025), shared)),
       "the part xl/worksheets/sheet1.xml holds an element with more than 1024 attributes, more than any workbook "
       "writes"},
      {"archive.xlsx", withAttributes(fits / 2, fits - fits / 2), ""},
      {"archive_more.xlsx", withAttributes(fits / 2, fits - fits / 2 + 1),
       "its parts hold more than 8388608 attributes together, more than this program reads"},
  };
  ExpectEachReadsOrIsRefused(dir, cases);
}

// A handler that takes every piece of a part and keeps nothing.
struct IgnoringHandler : wbfile::XmlHandler {
  void start(const wbfile::XmlName&, const wbfile::XmlAttributes&) override {}
  void end(const wbfile::XmlName&) override {}
  void text(std::string_view) override {}
};

// The bytes of names count as the file writes them, once for each tag they
// stand in: an element's name in its start and end tags (an empty-element
// tag has one), the attributes' and namespace declarations' names, prefixes
// included. The namespaces the parser joins to the names count apart, and
// each reference in an attribute value is a piece as one in a text is.
TEST(HostileMarkup, NamesNamespacesAndReferencesInAttributesAreCounted) {
  const std::string name(1000, 'n');
  const std::string prefix(500, 'p');
  const std::string local(500, 'l');
  const std::string ns(1000, 'u');
  struct Case {
    const char* what;
    std::string part;
    std::uint64_t nameBytes, joinedNamespaceBytes, pieces;
  };
  const Case cases[] = {
      {"a long name", "<w><" + name + "/></w>", 1 + 1000 + 1, 0, 0},
      {"a long prefix and local name", "<w xmlns:" + prefix + "=\"urn:x\"><" + prefix + ":" + local + "/></w>",
       1 + (6 + 500) + (500 + 1 + 500) + 1, 5, 0},
      {"a long name in its end tag", "<w><" + name + "></" + name + "></w>", 1 + 1000 + 1000 + 1, 0, 0},
      {"references in an attribute", "<w a=\"&amp;&lt;x&#65;&#x42;\"/>", 1 + 1, 0, 4},
      {"a long namespace joined to an attribute", "<w xmlns:p=\"" + ns + "\"><x p:a=\"1\"/></w>",
       1 + 7 + 1 + 3 + 1, 1000, 0},
      // One local name under several namespaces and prefixes counts each
      // time it stands, and so does each namespace joined to it.
      {"one name under several namespaces",
       "<w xmlns:p=\"urn:a\" xmlns:q=\"urn:bb\"><p:x/><q:x/><p:x/><x xmlns=\"urn:ccc\"/><q:x q:x=\"\"/></w>",
       1 + 7 + 7 + 3 + 3 + 3 + (1 + 5) + (3 + 3) + 1, 5 + 6 + 5 + 7 + 6 + 6, 0},
      {"one prefix bound anew on each element",
       "<w><p:x xmlns:p=\"urn:a\"/><p:x xmlns:p=\"urn:bb\"/><p:x xmlns:p=\"urn:a\"></p:x></w>",
       1 + (7 + 3) + (7 + 3) + (7 + 3 + 3) + 1, 5 + 6 + 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = ZipBytes({{"part.xml", c.part, std::nullopt}});
    const wbfile::ZipPackage zip = wbfile::ZipPackage::FromBytes(bytes.data(), bytes.size(), ".xlsx");
    IgnoringHandler handler;
    zip.parse("part.xml", handler);
    EXPECT_EQ(zip.markup().nameBytes(), c.nameBytes);
    EXPECT_EQ(zip.markup().joinedNamespaceBytes(), c.joinedNamespaceBytes);
    EXPECT_EQ(zip.markup().pieces(), c.pieces);
  }
}

// One name is at most 1,024 bytes as written (prefix, colon and local name),
// and a part holds at most 4,096 different names: the parser keeps each
// one it meets.
TEST(HostileMarkup, LongNamesAndManyDifferentNamesAreRefused) {
  TempFolder dir;
  ASSERT_EQ(wbfile::kMaxNameLength, 1024u);
  ASSERT_EQ(wbfile::kMaxPartNames, 4096u);
  const std::string cells = "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>";
  // The worksheet's own names: xmlns, worksheet, sheetData, row, r, c, v.
  constexpr std::size_t kSheetNames = 7;
  const auto sheet = [&](const std::string& extra) { return ZipBytes(XlsxEntries(cells + extra)); };
  const auto different = [](std::size_t n) {
    std::string e;
    for (std::size_t k = 0; k < n; ++k) e += "<y" + std::to_string(k) + "/>";
    return e;
  };
  const auto namespaces = [](std::size_t n) {
    std::string e;
    for (std::size_t k = 0; k < n; ++k) e += "<p:y xmlns:p=\"urn:" + std::to_string(k) + "\"/>";
    return e;
  };
  const std::string longName =
      "the part xl/worksheets/sheet1.xml holds a name of more than 1024 bytes, longer than any workbook writes";
  const Case cases[] = {
      {"element.xlsx", sheet("<" + std::string(1024, 'n') + "/>"), ""},
      {"element_longer.xlsx", sheet("<" + std::string(1025, 'n') + "/>"), longName},
      {"attribute_longer.xlsx", sheet("<x " + std::string(1025, 'a') + "=\"\"/>"), longName},
      {"prefixed.xlsx", sheet("<p:" + std::string(1022, 'n') + " xmlns:p=\"urn:x\"/>"), ""},
      {"prefixed_longer.xlsx", sheet("<p:" + std::string(1023, 'n') + " xmlns:p=\"urn:x\"/>"), longName},
      {"declaration_longer.xlsx", sheet("<x xmlns:" + std::string(1019, 'p') + "=\"urn:x\"/>"), longName},
      {"different.xlsx", sheet(different(wbfile::kMaxPartNames - kSheetNames)), ""},
      // One name as written is one name, whatever namespace its prefix is
      // bound to each time.
      {"namespaces.xlsx", sheet(namespaces(wbfile::kMaxPartNames)), ""},
      {"more_different.xlsx", sheet(different(wbfile::kMaxPartNames - kSheetNames + 1)),
       "the part xl/worksheets/sheet1.xml holds more than 4096 different names, more than any workbook writes"},
  };
  ExpectEachReadsOrIsRefused(dir, cases);
}

// Each budget holds exactly its amount and refuses a byte more, whatever the
// parts the bytes came from.
TEST(HostileMarkup, NameBudgetsRefuseAByteBeyond) {
  ASSERT_EQ(wbfile::kMaxNameBytes, 134217728u);
  ASSERT_EQ(wbfile::kMaxJoinedNamespaceBytes, 536870912u);
  const auto refusal = [](const std::function<void(wbfile::MarkupCount&)>& add) -> std::string {
    wbfile::MarkupCount count;
    try {
      add(count);
    } catch (const wbfile::BadWorkbook& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(refusal([](auto& c) {
              c.names(wbfile::kMaxNameBytes - 1, wbfile::kMaxJoinedNamespaceBytes - 1);
              c.names(1, 1);
            }),
            "");
  EXPECT_EQ(refusal([](auto& c) {
              c.names(wbfile::kMaxNameBytes - 1, 0);
              c.names(2, 0);
            }),
            "its parts hold more than 134217728 bytes of element and attribute names together, more than this "
            "program reads");
  EXPECT_EQ(refusal([](auto& c) {
              c.names(0, wbfile::kMaxJoinedNamespaceBytes);
              c.names(0, 1);
            }),
            "its parts hold more than 536870912 bytes of namespaces joined to element and attribute names together, "
            "more than this program reads");
}

// Tags just within the bound on one piece of markup span many of the pieces
// the parser is fed at first; the pieces grow with them (so that such a tag
// is not read anew for every 64 KiB of it), and each reads whole.
TEST(HostileMarkup, LongTagsWithinTheBoundRead) {
  TempFolder dir;
  const std::string attribute(wbfile::kMaxMarkupBytes - 1024, 'a');
  std::string rows = "<sheetData>";
  for (int r = 1; r <= 3; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" s=\"" + attribute + "\"><v>" +
            std::to_string(r) + "</v></c></row>";
  const auto file = dir / "long_tags.xlsx";
  WriteBytes(file, ZipBytes(XlsxEntries(rows + "</sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(file);
  for (Long r = 1; r <= 3; ++r) EXPECT_EQ(ValueAt(m, r, 1), std::to_string(r));
}

}  // namespace
}  // namespace qel
