// framework/app/Global.cpp: the chain of run-long objects and the process-wide pointers.

#include "framework/app/Global.h"

#include <cassert>

namespace Ulvo {
namespace {

// Holds the chain of run-long objects and the pointers to the running module and applications.
// Each CGlobal links itself in front of the current chain, so the CGlobalInit must exist before
// the first of them is built, and its destructor starts a deletion that passes from member to
// member.
CGlobalInit* g_currentChain = nullptr;
CExecModule* g_execModule = nullptr;
CApplication* g_application = nullptr;
CCmdApplication* g_cmdApplication = nullptr;
CGUIApplication* g_guiApplication = nullptr;

}  // namespace

CGlobal::CGlobal() {
  assert(g_currentChain && "a CGlobal is built only while FrameworkMain runs");
  // With assertions compiled out, the object stays unlinked and the chain will not delete it.
  if (!g_currentChain) return;
  m_next = g_currentChain->m_head;
  g_currentChain->m_head = this;
}

CGlobal::~CGlobal() {
  // With A, B and C built in that order, deleting C deletes B, which deletes A. This body runs
  // after the derived destructor, so a newer object has finished its own clean-up while the older
  // ones still exist.
  CGlobal* next = m_next;
  m_next = nullptr;
  delete next;
}

CGlobalInit::CGlobalInit() { g_currentChain = this; }

CGlobalInit::~CGlobalInit() {
  // The head is detached first, but the chain stays current until the last member is gone.
  CGlobal* head = m_head;
  m_head = nullptr;
  delete head;
  g_currentChain = nullptr;
}

CGlobalInit* GetCurrentGlobalInit() { return g_currentChain; }

CExecModule* GetExecModule() { return g_execModule; }
CApplication* GetApplication() { return g_application; }
CCmdApplication* GetCmdApplication() { return g_cmdApplication; }
CGUIApplication* GetGUIApplication() { return g_guiApplication; }

// The setters simply overwrite, so the last caller wins.
void SetExecModule(CExecModule* module) { g_execModule = module; }
void SetApplication(CApplication* application) { g_application = application; }
void SetCmdApplication(CCmdApplication* application) { g_cmdApplication = application; }
void SetGUIApplication(CGUIApplication* application) { g_guiApplication = application; }

}  // namespace Ulvo
