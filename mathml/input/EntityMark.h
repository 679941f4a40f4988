// mathml/input/EntityMark.h: entity references that the reader could not expand, as the
// element tree keeps them: the name between the reader's two mark characters
// (platform/SaxReader.h). Only marks are resolved later; the raw text shows a mark as "&name;"
// and the markup escapes everything else, so a literal "&name;" never reads as a reference.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Ulvo {

/// A mark found in a text: where it starts, how long it is, and the name it holds.
struct SEntityMark {
  size_t start = 0;
  size_t length = 0;
  std::u16string_view name;
};

/// Appends the mark of `name` (a non-empty name without mark characters).
void AppendEntityMark(std::u16string& text, std::u16string_view name);
/// The first mark at or after `from`; false when there is none. A mark character that does not
/// begin a well-formed mark is text.
bool FindEntityMark(std::u16string_view text, size_t from, SEntityMark* mark);
/// Appends the raw form: each mark as "&name;".
void AppendUnmarkedText(std::u16string& out, std::u16string_view text);
/// Appends the markup form: "&", "<", ">" and '"' escaped, each mark as "&name;".
void AppendEscapedMarkup(std::u16string& out, std::u16string_view text);

}  // namespace Ulvo
