#include "workbook/ods_generator.h"

#include <string>
#include <string_view>

#include "workbook/bad_workbook.h"
#include "workbook/cell_parsing.h"
#include "workbook/xml_handler.h"

namespace qel::wbfile {
namespace {

constexpr std::string_view kMeta = "urn:oasis:names:tc:opendocument:xmlns:meta:1.0";

class GeneratorHandler final : public XmlHandler {
 public:
  std::string generator;

  void start(const XmlName& name, const XmlAttributes&) override {
    inGenerator_ = name.ns == kMeta && name.local == "generator";
  }
  void end(const XmlName&) override { inGenerator_ = false; }
  void text(std::string_view s) override {
    if (inGenerator_) AppendCollected(generator, s);
  }

 private:
  bool inGenerator_ = false;
};

}  // namespace

bool SavedResultsStand(const ZipPackage& zip) {
  if (!zip.has("meta.xml")) return false;
  GeneratorHandler meta;
  try {
    zip.parse("meta.xml", meta);
  } catch (const BadWorkbook&) {
    return false;
  }
  // "LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/...": the product
  // is what comes before the first slash.
  const std::string_view product = std::string_view(meta.generator).substr(0, meta.generator.find('/'));
  return product.starts_with("LibreOffice") || product.starts_with("OpenOffice");
}

}  // namespace qel::wbfile
