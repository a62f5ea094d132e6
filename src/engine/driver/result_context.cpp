#include "engine/driver/result_context.h"

#include "numerics/number_picture.h"

namespace qel {

HeldRows::~HeldRows() {
  try {
    flush();
  } catch (...) {
    // Only an allocation can fail here; the caller is unwinding already.
  }
}

void HeldRows::write(const Text& bytes) {
  if (!parallel_) return out_.write(bytes);
  if (bytes.empty()) return;
  if (!held_.empty() && !held_.back().row) {
    held_.back().text += bytes;
    return;
  }
  held_.push_back(Held{bytes, Row(), 0, -1});
}

void HeldRows::rows(Long first, Long last, Row row) {
  if (!parallel_) return WriteRows(out_, sig_, first, last, row, false);
  if (last < first) return;
  held_.push_back(Held{Text(), std::move(row), first, last});
}

void HeldRows::flush() {
  constexpr Long kBlock = 4;
  struct Block {
    const Held* sweep;
    Long from, to;
  };
  // Taken first: a row writing to this sink would go after the held lines.
  std::vector<Held> held = std::move(held_);
  held_.clear();
  std::vector<Block> blocks;
  for (const Held& h : held)
    if (h.row)
      for (Long from = h.first; from <= h.last; from += kBlock)
        blocks.push_back(Block{&h, from, std::min(h.last, from + kBlock - 1)});
  std::vector<Text> texts;
  bool formatted = false;
  if (parallel_ && blocks.size() > 1) {
    try {
      texts.resize(blocks.size());
      tbb::parallel_for(tbb::blocked_range<std::size_t>(0, blocks.size()),
                        [&](const tbb::blocked_range<std::size_t>& range) {
                          SigFormat own = sig_;
                          for (std::size_t b = range.begin(); b != range.end(); ++b)
                            for (Long i = blocks[b].from; i <= blocks[b].to; ++i) blocks[b].sweep->row(i, own, texts[b]);
                        });
      formatted = true;
    } catch (...) {
      // Formatted again one row after the other below.
    }
  }
  std::size_t b = 0;
  for (const Held& h : held) {
    if (!h.row) {
      out_.write(h.text);
      continue;
    }
    if (formatted) {
      for (; b < blocks.size() && blocks[b].sweep == &h; ++b)
        if (!texts[b].empty()) out_.write(texts[b]);
      continue;
    }
    WriteRows(out_, sig_, h.first, h.last, h.row, false);
  }
}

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
