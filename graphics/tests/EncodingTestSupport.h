// graphics/tests/EncodingTestSupport.h: helpers for tests that register encodings of their own.
#pragma once

#include "graphics/fonts/Encoding.h"

namespace Ulvo::Testing {

/// Takes a test encoding out of the registry at the end of its scope; an owning encoding is
/// deleted by that, so create it with new and do not delete it yourself.
class CUnregister {
 public:
  explicit CUnregister(const CEncoding* encoding) : m_encoding(encoding) {}
  ~CUnregister() { GetEncodingList().Remove(m_encoding); }
  CUnregister(const CUnregister&) = delete;
  CUnregister& operator=(const CUnregister&) = delete;

 private:
  const CEncoding* m_encoding;
};

}  // namespace Ulvo::Testing
