// framework/text/StringResStream.h: reading text resources of a module (registry scripts):
// Ulvo::CStringResStream, a read-only string stream over a copy of the resource's text, and
// Ulvo::CResourceLock, a guard over a resource's data.
#pragma once

#include <cstdint>

#include "framework/app/ResSource.h"
#include "framework/text/StringStream.h"

namespace Ulvo {

/// Locks a resource's data for the guard's lifetime (nothing needs releasing here).
class CResourceLock {
 public:
  /// Finds, loads and locks the resource; the data is null when it is missing.
  explicit CResourceLock(CResource& resource);
  ~CResourceLock();
  CResourceLock(const CResourceLock&) = delete;
  CResourceLock& operator=(const CResourceLock&) = delete;

  bool IsValid() const { return m_data != nullptr; }
  const void* GetData() const { return m_data; }
  uint32_t GetSize() const { return m_size; }

 private:
  const void* m_data;
  uint32_t m_size;
};

class CStringResStream : public CStringStream {
 public:
  /// Copies the resource `number` of `type` (from `source`, or the default source when null)
  /// as terminated narrow text and reads it with line-end translation; the flags gain
  /// kResourceMark, kReadOnly, kTextKindMark and kTranslateLineEnds. A missing resource fails
  /// the stream with E_NotFound (thrown with kThrow).
  CStringResStream(uint32_t type, uint32_t number, CResSource* source = nullptr, uint32_t flags = 0);
  ~CStringResStream() override;

 private:
  CString m_text;
};

}  // namespace Ulvo
