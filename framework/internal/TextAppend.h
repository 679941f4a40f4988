// framework/internal/TextAppend.h: appending a reader's characters one at a time to a framework
// string in linear time. The strings grow their room by 100 characters, which suits names and
// messages, but makes a long line or token read character by character cost quadratic copying;
// the readers double the room ahead instead.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Ulvo::Internal {

/// AppendChar, with the room doubled whenever it runs out.
template <class Text, class Ch>
void AppendCharGrowing(Text& text, Ch c) {
  if (text.GetLength() + 2 > text.GetCapacity()) {
    int64_t room = std::min<int64_t>(2 * int64_t{text.GetCapacity()} + 100, INT32_MAX - 100);
    text.Reserve(static_cast<int>(std::max<int64_t>(room, text.GetLength() + 2)));
  }
  text.AppendChar(c);
}

}  // namespace Ulvo::Internal
