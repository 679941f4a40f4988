// windowing/windows/Cursor.h: Ulvo::CCursor, a cursor handle with its owns flag, and the five
// process-wide shared cursors (arrow, I-beam, cross, wait, up arrow).
#pragma once

#include <cstdint>

struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

namespace Ulvo {

class CResSource;

class CCursor {
 public:
  enum : int { kArrow = 0, kIBeam = 1, kCross = 2, kWait = 3, kUpArrow = 4 };

  /// A system cursor, not owned: 0 arrow, 1 I-beam, 2 cross, 3 wait, 4 up arrow; any other
  /// index gives the arrow.
  explicit CCursor(int index);
  /// A cursor resource of the module the source names (the default source when null), owned.
  static CCursor FromResource(uint32_t resourceId, CResSource* source = nullptr);
  CCursor(CCursor&& other) noexcept;
  CCursor(const CCursor&) = delete;
  CCursor& operator=(const CCursor&) = delete;
  CCursor& operator=(CCursor&&) = delete;
  /// Destroys an owned cursor; system cursors stay.
  ~CCursor();

  HCURSOR GetHandle() const { return m_handle; }
  bool IsOwned() const { return m_owns; }

 private:
  CCursor(HCURSOR handle, bool owns) : m_handle(handle), m_owns(owns) {}
  HCURSOR m_handle;
  bool m_owns;
};

/// One of the five shared cursors (indices 0 to 4; any other gives the arrow). They live until
/// the process ends.
const CCursor& GetSharedCursor(int index);

}  // namespace Ulvo
