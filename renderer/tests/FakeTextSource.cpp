// renderer/tests/FakeTextSource.cpp: the fake MathML source of the export tests.

#include "renderer/tests/FakeTextSource.h"

#include "framework/text/Stream.h"

namespace Ulvo::Testing {

// Stands in for an equation's text: each write logs its options first, so a write that answers a
// failure is recorded too, while annotations are copied out of a map by encoding.
HRESULT CFakeTextSource::WriteMathML(Ulvo::CStream& stream, const CMathMLOutputOptions& options) {
  writes.push_back(options);
  stream.WriteWString(mathml.c_str(), static_cast<int>(mathml.size()));
  return writeResult;
}

HRESULT CFakeTextSource::GetAnnotation(const char* encoding, BSTR* text) {
  auto it = annotations.find(encoding);
  if (it == annotations.end()) return E_FAIL;
  // The old string in `text` is freed here, so the caller must pass a null or a valid BSTR.
  return SysReAllocStringLen(text, it->second.data(), static_cast<UINT>(it->second.size())) ? S_OK : E_OUTOFMEMORY;
}

}  // namespace Ulvo::Testing
