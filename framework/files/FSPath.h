// framework/files/FSPath.h: Ulvo::CFSPath, a file path "[definition]native"; a local path begins
// with "[]". This is the least form that the application classes need: the path's text.
#pragma once

#include "framework/text/String.h"

namespace Ulvo {

class CFSPath {
 public:
  CFSPath() = default;
  explicit CFSPath(const char* text) : m_text(text) {}

  /// The whole path text, definition prefix included.
  const CString& GetText() const { return m_text; }
  void SetText(const char* text) { m_text = text; }

 private:
  CString m_text;
};

}  // namespace Ulvo
