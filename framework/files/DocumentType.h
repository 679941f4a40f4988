// framework/files/DocumentType.h: where a document type declaration ends and where its internal
// subset lies, read alike by the markup reader and the MathML text reader, in bytes or in UTF-16:
// quoted texts, and the subset with its own quotes and comments, hold ">" and "]" that end
// nothing.
#pragma once

#include <cstddef>
#include <string_view>

namespace Ulvo {

/// The ends of a document type declaration; npos for what the text does not have.
struct SDocumentTypeEnds {
  static constexpr size_t npos = std::string_view::npos;
  size_t close = npos;        ///< its closing ">"; npos when the text ends first
  size_t subsetOpen = npos;   ///< the "[" that opens its internal subset
  size_t subsetClose = npos;  ///< the "]" that closes it
};

namespace Internal {

template <class Char>
bool HasAsciiAt(std::basic_string_view<Char> text, size_t at, std::string_view ascii) {
  if (text.size() - at < ascii.size()) return false;
  for (size_t i = 0; i < ascii.size(); ++i)
    if (text[at + i] != static_cast<Char>(ascii[i])) return false;
  return true;
}

}  // namespace Internal

/// The ends of the document type declaration whose text runs from `p`, anywhere after
/// "<!DOCTYPE" and before its subset, to the end of `text`.
template <class Char>
SDocumentTypeEnds FindDocumentTypeEnds(std::basic_string_view<Char> text, size_t p) {
  SDocumentTypeEnds ends;
  bool inSubset = false;
  while (p < text.size()) {
    const Char c = text[p];
    if (c == Char('"') || c == Char('\'')) {
      p = text.find(c, p + 1);
      if (p == ends.npos) return ends;
      ++p;
    } else if (inSubset && Internal::HasAsciiAt(text, p, "<!--")) {
      for (p += 4; p < text.size() && !Internal::HasAsciiAt(text, p, "-->"); ++p) {
      }
      if (p >= text.size()) return ends;
      p += 3;
    } else if (c == Char('[') && !inSubset) {
      inSubset = true;
      ends.subsetOpen = p++;
    } else if (c == Char(']') && inSubset) {
      inSubset = false;
      ends.subsetClose = p++;
    } else if (c == Char('>') && !inSubset) {
      ends.close = p;
      return ends;
    } else {
      ++p;
    }
  }
  return ends;
}

}  // namespace Ulvo
