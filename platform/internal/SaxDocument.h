// platform/internal/SaxDocument.h: the text side of the SAX reader: a UTF-16 document as the
// UTF-8 bytes expat reads, the in-memory subset declaring its entity marks, positions of byte
// offsets in the UTF-16 text, and UTF-8 back to UTF-16 for the handlers.
#pragma once

#include <cstddef>
#include <string>

#include "platform/SaxReader.h"

namespace Platform::Sax {

/// One document being parsed.
class CSaxDocument {
 public:
  /// Converts `length` UTF-16 units. An unpaired surrogate keeps its three-byte form, which
  /// expat refuses at its place, so that the error points at it.
  CSaxDocument(const char16_t* text, size_t length);

  const std::string& GetBytes() const { return m_bytes; }

  /// Declarations of every name the document refers to as "&name;" (also spelled "&#38;name;"
  /// or "&#x26;name;", as an entity value may write it), each as an entity whose text is its
  /// mark. The predefined names and names outside ASCII are left out.
  std::string MakeMarkSubset() const;

  /// Line and column (both from 1, the column in UTF-16 units) of a byte offset. Offsets rise
  /// from one call to the next in a parse, so the scan resumes where the last one stopped.
  void GetPosition(size_t offset, int* line, int* column);

 private:
  std::string m_bytes;
  // Where the last position scan stopped.
  size_t m_scanOffset = 0;
  SSaxPosition m_scan;
};

/// Appends UTF-8 bytes as UTF-16 units; a malformed sequence becomes U+FFFD.
void AppendUtf8AsUtf16(std::u16string& out, const char* bytes, size_t length);
/// The same for a terminated text (null appends nothing).
void AppendUtf8AsUtf16(std::u16string& out, const char* text);

}  // namespace Platform::Sax
