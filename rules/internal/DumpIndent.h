// rules/internal/DumpIndent.h: the indentation of nested dump blocks, raised for a block and
// restored however the block ends (also when an exception passes).
#pragma once

#include <cstdint>

#include "framework/text/Stream.h"

namespace Ulvo {

class CDumpIndent {
 public:
  /// Restores the level on leaving; `indent` also raises it by one now.
  explicit CDumpIndent(CStream& stream, bool indent = true) : m_stream(stream), m_level(stream.GetIndentLevel()) {
    if (indent) stream.Indent();
  }
  ~CDumpIndent() { m_stream.SetIndentLevel(m_level); }
  CDumpIndent(const CDumpIndent&) = delete;
  CDumpIndent& operator=(const CDumpIndent&) = delete;

 private:
  CStream& m_stream;
  int32_t m_level;
};

}  // namespace Ulvo
