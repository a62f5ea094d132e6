#include "engine/driver/result_context.h"

#include "numerics/number_picture.h"

namespace qel {

const Text& ResultDecimalMark(ResultFilesContext& ctx) {
  if (!ctx.decimalMark) ctx.decimalMark = LocaleDecimalMark(ctx.env.port);
  return *ctx.decimalMark;
}

SigFormat& ResultSig(ResultFilesContext& ctx) {
  if (!ctx.sigFormat) ctx.sigFormat.emplace(ResultDecimalMark(ctx), ctx.env.state.excelDecimalComma);
  return *ctx.sigFormat;
}

ResultLine NewResultLine(ResultFilesContext& ctx) {
  const Text& mark = ResultDecimalMark(ctx);
  return ResultLine(mark.empty() ? '.' : mark[0]);
}

Text WithNbsp(const Text& s) {
  Text r = s;
  for (char& c : r)
    if (c == ' ') c = kNbsp;
  return r;
}

}  // namespace qel
