#pragma once
// The text-block parser of the data-plot path: blocks of cell text as a
// copied range gives them (rows ended by CR LF, cells separated by TAB)
// become rows of the view's point and event buffers.
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The link's shared variables of the data-plot path.
struct DataPlotState {
  Text DataTitle;  // first title line of the view's legend
  Variant InterfaceValue;
  VbArray<Text, 2> XlsTextCells{Bounds(1, 64), Bounds(1, 4)};
  VbArray<Text, 2> XlsEventCells{Bounds(1, 4), Bounds(1, 4)};
};

// The view's buffers the parser fills.
struct PointBuffers {
  VbArray<Single, 2>& PlotPoints;  // (row, 0 value / 1..3 x, y, z / 4 marker)
  Long& NbPlotPoints;
  VbArray<Single, 2>& EventPoints;  // (row, 0 date / 1 flag ...)
  Long& NbEventPoints;
  double& GlobalScale;
};

class ClassInterface {
 public:
  ClassInterface(Env env, DataPlotState& data, PointBuffers buffers);

  // The data set's title and a display value.
  void InterFaceXls(const Text& title, const Variant& value);
  // Point rows: columns 1 to 3 of the point buffer (times scale), and its
  // row count less one. Scale 0 keeps the texts only.
  void GlrayonXls(const Text& text, double scale);
  // Column 0 of the point buffer from the first cells, decimal commas
  // accepted; the rows GlrayonXls counted.
  void GlrayonXlsT(const Text& text, double scale);
  // Event rows: a date and a start (1) or end (0) flag each.
  void GlEventsXls(const Text& text, double scale);

 private:
  // Rows and cells of a block into table, after the rows already read;
  // false when the text is empty. Rows and cells beyond the table are not
  // read: "Some Data are to be lost" and the abort prompt, once per call.
  bool ReadBlock(const Text& text, VbArray<Text, 2>& table, Long& rowCount);
  Single CommaTolerantValue(const Text& cell);

  Env env_;
  DataPlotState& data_;
  PointBuffers buffers_;
  // Rows read so far by each method; they only grow.
  Long TextRowCount = 0;
  Long TextRowCountT = 0;
  Long EventRowCount = 0;
};

}  // namespace qel
