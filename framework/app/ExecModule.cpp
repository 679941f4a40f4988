// framework/app/ExecModule.cpp: the running module.

#include "framework/app/ExecModule.h"

#include "framework/app/COMSupport.h"
#include "framework/config/RegKey.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/Format.h"
#include "platform/Kernel.h"
#include "platform/MessageBox.h"
#include "platform/Monitor.h"

namespace Ulvo {

// Keeps rectangles and points on the monitor, and sets up the running module and reports its
// errors. The module's constructor publishes it as the process's exec module and installs the
// registry reader before any COM support is made; the destructor takes the module out again. Both
// report functions end in one formatted message box.
void CScreen::ConstrainRect(SRect& rect) const {
  Platform::SMonitorRect area = Platform::GetMonitorWorkArea();
  int dx = 0, dy = 0;
  // At most one edge per axis is corrected, left before right. With a work area from 0 to 1000, a
  // rectangle from 900 to 1100 gets dx = -100 and ends at 800 to 1000.
  if (rect.left < area.left) {
    dx = area.left - rect.left;
  } else if (rect.right > area.right) {
    dx = area.right - rect.right;
  }
  if (rect.top < area.top) {
    dy = area.top - rect.top;
  } else if (rect.bottom > area.bottom) {
    dy = area.bottom - rect.bottom;
  }
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

void CScreen::ConstrainPoint(SPoint& point) const {
  Platform::SMonitorRect screen = Platform::GetMonitorRect();
  if (point.x < screen.left) point.x = screen.left;
  // The right and bottom edges are exclusive: on a screen from 0 to 1920, x = 1920 becomes 1919.
  if (point.x >= screen.right) point.x = screen.right - 1;
  if (point.y < screen.top) point.y = screen.top;
  if (point.y >= screen.bottom) point.y = screen.bottom - 1;
}

// The module handle is the program's from the start, so that messages load before Execute.
CExecModule::CExecModule(const char* name, uint32_t flags)
    : CBasicResSource(Platform::GetMainModuleHandle()),
      m_name(name), m_flags(flags), m_screen(std::make_unique<CScreen>()) {
  SetExecModule(this);
  // The registry-based named folders read the registry through the framework's key holder.
  SetRegistryTextReader(ReadRegistryText);
  // One of the COM bits is enough; kModuleUsesCurrentDir alone leaves the pointer null, which
  // callers must test for.
  if (flags & kModuleCOMFlags) m_comSupport = std::make_unique<CCOMSupport>(flags);
}

CExecModule::~CExecModule() {
  // A module built later may have taken the pointer over; it is then left alone.
  if (GetExecModule() == this) SetExecModule(nullptr);
}

void CExecModule::ReportError(bool fatal, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The call is virtual, so a class that overrides ReportErrorV changes both ways of reporting.
  ReportErrorV(fatal, format, args);
  va_end(args);
}

void CExecModule::ReportErrorV(bool /*fatal*/, const char* format, va_list args) {
  char message[kReportBufferSize];
  FormatTextV(message, sizeof message, format, args);
  Platform::ShowMessageBox(nullptr, m_name.GetText(), message, 0x112, 0);
}

void* CExecModule::GetInstanceHandle() const { return Platform::GetMainModuleHandle(); }

}  // namespace Ulvo
