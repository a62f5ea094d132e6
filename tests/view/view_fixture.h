#pragma once
// The port, library state and recording surface the view tests draw with.
#include <algorithm>
#include <vector>

#include "numerics/library_state.h"
#include "support/scripted_port.h"
#include "view/recording_surface.h"

namespace qel::view::test {

struct ViewFixture {
  qel::test::ScriptedPort port;
  LibraryState state;
  Env env{port, state};
};

inline std::vector<Text> TextsOf(const std::vector<DrawnItem>& items) {
  std::vector<Text> r;
  for (const DrawnItem& i : items) r.push_back(i.text);
  return r;
}

inline const DrawnItem* FindText(const RecordingSurface& pic, const Text& text) {
  for (const DrawnItem& i : pic.items)
    if (i.kind == DrawnItem::Kind::Text && i.text == text) return &i;
  return nullptr;
}

}  // namespace qel::view::test
