#pragma once
// What the application's objects ask of whatever holds the workbook: a
// range's Copy fills the clipboard, Quit lets the workbook go. The layer
// implements it; the objects see only this, not the layer.
#include <memory>

#include "numerics/vb_types.h"

namespace qel {

struct OpenWorkbook;

class WorkbookSession {
 public:
  virtual void SetClipboard(Text text) = 0;
  // Forgets the workbook held (the application was told to quit).
  virtual void Close(const std::shared_ptr<OpenWorkbook>& book) = 0;

 protected:
  ~WorkbookSession() = default;
};

}  // namespace qel
