// framework/text/StringResStream.cpp: the resource-text stream and the resource lock.

#include "framework/text/StringResStream.h"

namespace Ulvo {

CResourceLock::CResourceLock(CResource& resource)
    : m_data(resource.Lock()), m_size(m_data ? resource.GetSize() : 0) {}

CResourceLock::~CResourceLock() = default;

CStringResStream::CStringResStream(uint32_t type, uint32_t number, CResSource* source, uint32_t flags)
    : CStringStream(flags) {
  SetString(m_text);
  CResource resource(type, number, 0, source);
  {
    CResourceLock lock(resource);
    if (!lock.IsValid()) {
      SetError(E_NotFound);
      return;
    }
    // As terminated text: the data ends at its first zero byte.
    m_text.Append(static_cast<const char*>(lock.GetData()), static_cast<int>(lock.GetSize()));
  }
  SetFlags(kResourceMark | kReadOnly | kTextKindMark | kTranslateLineEnds);
}

CStringResStream::~CStringResStream() = default;

}  // namespace Ulvo
