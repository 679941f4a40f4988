// framework/app/Global.h: the chain of objects that live exactly as long as one run of
// FrameworkMain, and the process-wide pointers to the running module and application.
//
// A CGlobal links itself in front of the current chain when it is built; the chain's owner, the
// CGlobalInit record of FrameworkMain, deletes the newest member at the end of the run, and each
// member's destructor deletes the next older one.
#pragma once

namespace Ulvo {

class CApplication;
class CCmdApplication;
class CExecModule;
class CGUIApplication;

class CGlobal {
 public:
  CGlobal(const CGlobal&) = delete;
  CGlobal& operator=(const CGlobal&) = delete;

 protected:
  /// Joins the current chain (one must be current: a static object must not derive from this).
  CGlobal();
  /// Deletes the next (older) member of the chain.
  virtual ~CGlobal();

 private:
  friend class CGlobalInit;
  CGlobal* m_next = nullptr;
};

/// Owner of the chain during FrameworkMain; a local object, never on the heap.
class CGlobalInit {
 public:
  CGlobalInit();
  /// Deletes the whole chain, newest member first, and stops being the current chain.
  ~CGlobalInit();
  CGlobalInit(const CGlobalInit&) = delete;
  CGlobalInit& operator=(const CGlobalInit&) = delete;

  bool IsEmpty() const { return m_head == nullptr; }

 private:
  friend class CGlobal;
  CGlobal* m_head = nullptr;
};

/// The chain that new members join; null outside a run.
CGlobalInit* GetCurrentGlobalInit();

/// The running module and applications; null when none is running.
CExecModule* GetExecModule();
CApplication* GetApplication();
CCmdApplication* GetCmdApplication();
CGUIApplication* GetGUIApplication();

// Set and cleared by the constructors and destructors of the application classes.
void SetExecModule(CExecModule* module);
void SetApplication(CApplication* application);
void SetCmdApplication(CCmdApplication* application);
void SetGUIApplication(CGUIApplication* application);

}  // namespace Ulvo
