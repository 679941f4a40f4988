// graphics/images/OwnedBuffer.h: COwnedBuffer, a holder of a heap buffer that frees it on
// destruction when it owns it; code that may be left by an exception keeps its buffers in one.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace Ulvo {

/// The buffer must come from std::malloc when `owns` is set. Destruction cannot fail.
class COwnedBuffer {
 public:
  COwnedBuffer() noexcept = default;
  COwnedBuffer(void* buffer, bool owns) noexcept : m_owns(owns ? 1 : 0), m_buffer(buffer) {}
  COwnedBuffer(const COwnedBuffer&) = delete;
  COwnedBuffer& operator=(const COwnedBuffer&) = delete;
  ~COwnedBuffer() {
    if (m_owns) std::free(m_buffer);
  }

  void* Get() const noexcept { return m_buffer; }
  bool Owns() const noexcept { return m_owns != 0; }

 private:
  uint8_t m_owns = 0;
  void* m_buffer = nullptr;
};

}  // namespace Ulvo
