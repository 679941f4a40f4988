// framework/app/ExecModule.h: Ulvo::CExecModule, a running module: name, flags, module handle,
// idle tasks, events and resources. The base of the application classes.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>

#include "framework/app/Events.h"
#include "framework/app/Global.h"
#include "framework/app/IdleTask.h"
#include "framework/app/ResSource.h"
#include "framework/text/String.h"

namespace Ulvo {

class CCOMSupport;

// Module flags.
enum : uint32_t {
  kModuleCOMServer1 = 1,
  kModuleCOMServer2 = 2,
  kModuleCOMServer4 = 4,
  /// The program works with the process's current directory ("CurrentDir", relative paths).
  kModuleUsesCurrentDir = 8,
  kModuleCOMServer16 = 16,
  kModuleCOMFlags = 1 | 2 | 4 | 16,
};

/// The screen of the windowing code: rectangles and points kept on the (pseudo-)monitor.
class CScreen {
 public:
  struct SRect {
    int left, top, right, bottom;
  };
  struct SPoint {
    int x, y;
  };
  /// Moves a rectangle, without resizing it, into the work area of its monitor.
  void ConstrainRect(SRect& rect) const;
  /// Clamps a point into the screen rectangle.
  void ConstrainPoint(SPoint& point) const;
};

class CExecModule : public CEventTarget, public CIdleTaskList, public CBasicResSource, private CGlobal {
 public:
  /// Joins the chain of run-long objects and becomes the process's exec module.
  CExecModule(const char* name, uint32_t flags);
  ~CExecModule() override;

  /// Formats a printf-style message (framework rules) and reports it; see ReportErrorV.
  void ReportError(bool fatal, const char* format, ...);
  /// Shows the message in a message box captioned with the application name (`fatal` is not
  /// looked at here; the console application ends the run).
  virtual void ReportErrorV(bool fatal, const char* format, va_list args);
  virtual void ReservedHook1() {}
  virtual void ReservedHook2() {}
  /// The handle of the program's main module.
  virtual void* GetInstanceHandle() const;
  /// Nothing here; the windowed application ends its loop.
  virtual void RequestQuit() {}

  const CString& GetName() const { return m_name; }
  uint32_t GetFlags() const { return m_flags; }
  int32_t GetState() const { return m_state; }
  void SetState(int32_t state) { m_state = state; }
  CScreen& GetScreen() { return *m_screen; }
  /// The module's COM support, made when the flags ask for COM (1, 2, 4 or 16); else null.
  CCOMSupport* GetCOMSupport() const { return m_comSupport.get(); }

  // COM-serving counters; the COM support calls RequestQuit when both reach 0.
  int32_t m_lockCount = 0;
  int32_t m_objectCount = 0;

 protected:
  /// Message text limit of an error report, terminator included.
  static constexpr int kReportBufferSize = 5000;

 private:
  CString m_name;
  uint32_t m_flags;
  int32_t m_state = 0;
  std::unique_ptr<CScreen> m_screen;
  std::unique_ptr<CCOMSupport> m_comSupport;
};

}  // namespace Ulvo
