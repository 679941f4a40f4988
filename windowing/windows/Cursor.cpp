// windowing/windows/Cursor.cpp: cursors by index and from resources, and the shared cursors.

#include "windowing/windows/Cursor.h"

#include <utility>

#include "framework/app/ResSource.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

// Wraps cursor handles, loaded by index from the system set or by id from a resource module, and
// destroys only the handles marked as owned. An index outside 0 to 4 falls back to the arrow.
constexpr uintptr_t kSystemCursors[] = {IDC_ARROW, IDC_IBEAM, IDC_CROSS, IDC_WAIT, IDC_UPARROW};

uintptr_t SystemCursorFor(int index) {
  return index >= 0 && index < 5 ? kSystemCursors[index] : IDC_ARROW;
}

}  // namespace

// System cursors are shared by the whole system, so this object must not destroy them.
CCursor::CCursor(int index) : m_handle(LoadCursorA(nullptr, MAKEINTRESOURCEA(SystemCursorFor(index)))), m_owns(false) {}

CCursor CCursor::FromResource(uint32_t resourceId, CResSource* source) {
  CResSource* from = source ? source : GetDefaultResSource();
  // Cursor resources are type 1.
  void* module = from ? from->GetModule(1, static_cast<int32_t>(resourceId)) : nullptr;
  HCURSOR handle = module ? LoadCursorA(module, MAKEINTRESOURCEA(resourceId)) : nullptr;
  return CCursor(handle, handle != nullptr);
}

// The source is left with a null handle and no ownership, so its destructor does nothing.
CCursor::CCursor(CCursor&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_owns(std::exchange(other.m_owns, false)) {}

CCursor::~CCursor() {
  if (m_owns && m_handle) DestroyCursor(m_handle);
}

const CCursor& GetSharedCursor(int index) {
  // Built on the first call and kept until exit, so the returned reference stays valid meanwhile.
  static const CCursor shared[] = {CCursor(0), CCursor(1), CCursor(2), CCursor(3), CCursor(4)};
  return shared[index >= 0 && index < 5 ? index : 0];
}

}  // namespace Ulvo
