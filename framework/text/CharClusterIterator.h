// framework/text/CharClusterIterator.h: walks a wide text cluster by cluster, a cluster being a
// character with the combining marks that follow it. Layout and the character-to-font mapping
// measure and map clusters rather than single code units.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CCharClusterIterator {
 public:
  /// Copies the text (decomposed and reordered with the decompose flag) and moves to the first
  /// cluster. With the split flag a double mark (class 8 or 9) starts a cluster of its own.
  CCharClusterIterator(const CWString& text, bool decompose, bool splitDoubleMarks);

  /// Moves to the next cluster; its start, or -1 when the text is exhausted.
  int Next();

  /// The current cluster: `GetLength()` code units of `GetText()` from `GetStart()`; length 0
  /// once the text is exhausted.
  int GetStart() const { return m_start; }
  int GetLength() const { return m_length; }
  const CWString& GetText() const { return m_text; }

 private:
  CWString m_text;
  uint8_t m_splitDoubleMarks;
  int32_t m_start = 0;
  int32_t m_length = 0;
};

/// True when a character of the iterator's text has class 7 (CombiningMarks.h).
bool HasClass7Mark(const CCharClusterIterator& iterator);

}  // namespace Ulvo
