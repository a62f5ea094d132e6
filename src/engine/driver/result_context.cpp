#include "engine/driver/result_context.h"

#include "numerics/number_picture.h"

namespace qel {

ResultLine NewResultLine(ResultFilesContext& ctx) {
  const Text mark = LocaleDecimalMark(ctx.env.port);
  return ResultLine(mark.empty() ? '.' : mark[0]);
}

Text WithNbsp(const Text& s) {
  Text r = s;
  for (char& c : r)
    if (c == ' ') c = kNbsp;
  return r;
}

}  // namespace qel
