// docprogram/internal/ReaderPlace.cpp: a place in an element's text, in the document's lines.

#include "docprogram/internal/ReaderPlace.h"

#include <cstdio>
#include <string>

namespace Lumidrax {

namespace {

// Line and column from 1, counted as the reader counts them: CR LF, CR and LF each end a line;
// columns in UTF-16 units (a four-byte sequence is two, a continuation byte none).
struct SPlace {
  int32_t line = 1;
  int32_t column = 1;
};

template <class FStop>
size_t Walk(std::string_view text, SPlace& place, FStop stop) {
  size_t i = 0;
  for (; i < text.size() && !stop(place); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n' && i > 0 && text[i - 1] == '\r') continue;
    if (byte == '\n' || byte == '\r') {
      ++place.line;
      place.column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      place.column += byte >= 0xF0 ? 2 : 1;
    }
  }
  return i;
}

// The offset of a place; a column past its line's end stands at the line's end.
size_t OffsetOf(std::string_view text, SPlace wanted) {
  SPlace place;
  size_t i = Walk(text, place, [&](const SPlace& at) {
    return at.line > wanted.line || (at.line == wanted.line && at.column >= wanted.column);
  });
  // Stepped onto the next line: back to the end of the one wanted.
  if (place.line > wanted.line && i > 0) {
    --i;
    if (i > 0 && text[i] == '\n' && text[i - 1] == '\r') --i;
  }
  return i;
}

SPlace PlaceOf(std::string_view text, size_t offset) {
  SPlace place;
  Walk(text.substr(0, offset), place, [](const SPlace&) { return false; });
  return place;
}

}  // namespace

Ulvo::CString PlaceInDocument(const Ulvo::CString& message, std::string_view given, const SElementSource& source) {
  if (source.line <= 0 || source.column <= 0) return message;
  const std::string_view text = message.View();
  int line = 0;
  int column = 0;
  int used = 0;
  if (std::sscanf(std::string(text.substr(0, 40)).c_str(), "At line %d, col %d:%n", &line, &column, &used) < 2 ||
      used <= 0 || line < 1 || column < 1) {
    return message;
  }
  size_t offset = OffsetOf(given, {line, column});
  if (source.expansions != nullptr && !source.expansions->empty())
    offset = Ulvo::UnexpandedOffset(*source.expansions, offset);
  const SPlace inText = PlaceOf(source.written, offset);
  const int32_t documentLine = source.line + inText.line - 1;
  const int32_t documentColumn = inText.line == 1 ? source.column + inText.column - 1 : inText.column;
  char place[64];
  std::snprintf(place, sizeof place, "At line %d, col %d:", static_cast<int>(documentLine),
                static_cast<int>(documentColumn));
  Ulvo::CString mapped(place);
  const std::string_view rest = text.substr(static_cast<size_t>(used));
  mapped.Append(rest.data(), static_cast<int>(rest.size()));
  return mapped;
}

}  // namespace Lumidrax
