// docprogram/internal/ReaderPlace.h: the MathML reader counts the place of its error ("At line
// L, col C:  ...") in the element's text it was given; the user looks for it in the input
// document. The element's text keeps the document's line breaks, so a place maps back through
// the entity expansions made in that text and the element's start.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/files/DocumentEntities.h"
#include "framework/text/String.h"

namespace Lumidrax {

/// Where an element's text came from: the text as written from the document, the entity
/// expansions made in it (none: it was given as written), and the line and column (from 1) of
/// its first character in the document.
struct SElementSource {
  std::string_view written;
  const std::vector<Ulvo::STextExpansion>* expansions = nullptr;
  int32_t line = 0;
  int32_t column = 0;
};

/// The reader's message with its place counted in the document instead of in `given`, the
/// text it read (the expanded text, or the written one); unchanged when it names no place or
/// the element's start is not known.
Ulvo::CString PlaceInDocument(const Ulvo::CString& message, std::string_view given, const SElementSource& source);

}  // namespace Lumidrax
