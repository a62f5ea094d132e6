/*
 * Builds a summary-table line in LibraryState's elementTabLine one cell at a time and hands it out
 * on mode -1. The flag returned through numbersAdded is set by mode 0 and is never cleared here.
 */
#include "numerics/element_tab.h"

#include <exception>

#include "numerics/number_picture.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

void ElementTab(Env& env, double mode, Text& text, const Text& templ, double value, Long& numbersAdded, Long& second,
                Long& third) {
  LibraryState& st = env.state;
  const std::size_t width = templ.size();
  try {
    if (mode == -1) {
      text = st.elementTabLine;
      st.elementTabLine.clear();
    } else if (mode == 1) {
      // Example, width 8: "abc" gets four blanks, the text and one blank; a 7- or 8-character text
      // is only padded on the left; a longer one is cut to 8.
      if (text.size() + 1 < width) {
        st.elementTabLine += Space(width - 1 - text.size()) + text + " ";
      } else if (text.size() <= width) {
        st.elementTabLine += Space(width - text.size()) + text;
      } else {
        st.elementTabLine += Left(text, width);
      }
    } else if (mode == 0) {
      const Text s = FormatPicture(env.port, value, templ);
      // A written number wider than width is added whole, not cut.
      if (s.size() < width) st.elementTabLine += Space(width - s.size());
      st.elementTabLine += s;
      st.elementTabNumbersAdded = 1;
    }
  } catch (const std::exception&) {
    // The outputs are still set after a failure.
    PetiteErreur(env.port, "ElementTab fail");
  }
  numbersAdded = st.elementTabNumbersAdded;
  second = 0;
  third = 0;
}

void ElementTabIf(Env& env, double mode, Text& text, const Text& templ, double value, Long& numbersAdded, Long& second,
                  Long& third) {
  if (mode == -5) return;
  ElementTab(env, mode, text, templ, value, numbersAdded, second, third);
}

}  // namespace qel
