#pragma once
// What a reader of a workbook's XML parts is given: each element's names
// and attributes, and its texts, as the parser meets them.
#include <string_view>

namespace qel::wbfile {

// The element and attribute names of a part: the namespace and the local
// name (the namespace is empty for an unqualified name).
struct XmlName {
  std::string_view ns;
  std::string_view local;
};
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** atts) : atts_(atts) {}
  // The value of the attribute of that local name in any namespace.
  const char* get(std::string_view local) const;
  // The value of the attribute of that namespace and local name.
  const char* get(std::string_view ns, std::string_view local) const;

 private:
  const char** atts_;
};

class XmlHandler {
 public:
  virtual void start(const XmlName& name, const XmlAttributes& atts) = 0;
  virtual void end(const XmlName& name) = 0;
  virtual void text(std::string_view chars) = 0;

 protected:
  ~XmlHandler() = default;
};

}  // namespace qel::wbfile
