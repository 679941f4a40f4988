// framework/app/GUIApplication.cpp: the windowed application: its hidden window, the windowed
// run protocol and the message loop over the window stand-in.

#include "framework/app/GUIApplication.h"

#include <algorithm>
#include <vector>

#include "framework/app/COMSupport.h"
#include "framework/app/SystemUtils.h"
#include "platform/MessageBox.h"

namespace Ulvo {
namespace {

// Runs a windowed program around one hidden window. The constructor creates the window and
// publishes the application; Start then reads the command line, deals with help and COM switches,
// takes the launch mode and enters the message loop. In the loop each message other than the quit
// message goes to the process-wide filters before it can be dispatched, and idle tasks run once
// the queue is empty. Exit ends the loop by posting the quit message.
constexpr const char* kWindowClass = "QXAppWindow";
constexpr const char* kWindowProperty = "QXObj_CWinAppWindow";
constexpr SEventMapEntry kNoEntries[] = {{0, nullptr, nullptr, nullptr}};

std::vector<FMessageFilter>& MessageFilters() {
  // Built on first use, so a filter can be added even while static objects are still being
  // constructed.
  static std::vector<FMessageFilter> filters;
  return filters;
}

/// Keeps the application's window-handle field (the creation parameter) as a property and
/// fills it in as soon as the window exists.
LRESULT AppWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The creation parameter is the address of m_window, passed by the constructor, so the field
    // is set before CreateWindowExA returns.
    auto* field = static_cast<HWND*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetPropA(window, kWindowProperty, field);
    if (field) *field = window;
    return 0;
  }
  if (message == WM_DESTROY) {
    // A window's own properties have to be removed before it is gone.
    RemovePropA(window, kWindowProperty);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool OfferToFilters(const MSG& message) {
  // A filter may add or remove filters: walk a copy.
  std::vector<FMessageFilter> filters = MessageFilters();
  for (FMessageFilter filter : filters) {
    // The first filter that returns true ends the walk; the ones added after it do not see the
    // message.
    if (filter(message)) return true;
  }
  return false;
}

}  // namespace

void AddMessageFilter(FMessageFilter filter) {
  auto& filters = MessageFilters();
  // Null and a filter already in the list are ignored, so one removal is enough to undo repeated
  // additions.
  if (filter && std::find(filters.begin(), filters.end(), filter) == filters.end()) filters.push_back(filter);
}

void RemoveMessageFilter(FMessageFilter filter) {
  auto& filters = MessageFilters();
  filters.erase(std::remove(filters.begin(), filters.end(), filter), filters.end());
}

CGUIApplication::CGUIApplication(const char* name, uint32_t flags) : CApplication(name, flags) {
  void* module = GetInstanceHandle();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &AppWindowProcedure;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kWindowClass;
  // A second application object of the program finds the class registered already.
  RegisterClassA(&windowClass);
  // The returned handle is not needed, since the window procedure stores it; m_window stays null
  // when creation fails.
  CreateWindowExA(0, kWindowClass, kWindowClass, WS_POPUP | WS_DISABLED, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, nullptr, nullptr, module, &m_window);
  SetGUIApplication(this);
  SetDefaultResSource(static_cast<CBasicResSource*>(this));
}

CGUIApplication::~CGUIApplication() {
  if (GetGUIApplication() == this) SetGUIApplication(nullptr);
  // The same cast as in the constructor, so that both sides are the CBasicResSource part of the
  // object.
  if (GetDefaultResSource() == static_cast<CBasicResSource*>(this)) SetDefaultResSource(nullptr);
  if (m_window) DestroyWindow(m_window);
}

const SEventMap* CGUIApplication::GetEventMap() const {
  // The base is named explicitly because a plain virtual call would come back to this method.
  static const SEventMap map = {CApplication::GetEventMap(), kNoEntries};
  return &map;
}

void CGUIApplication::RequestQuit() { Exit(1); }

void CGUIApplication::Exit(int code) {
  if (CCOMSupport* com = GetCOMSupport()) com->RevokeClassObjects();
  // Stored here because the message loop returns on WM_QUIT without reading the code the message
  // carries.
  SetExitCode(code);
  PostQuitMessage(code);
}

void CGUIApplication::ShowUsage() {
  CString caption;
  caption.Format("%s: Command-line Usage", GetName().GetText());
  CString usage;
  GetUsageText(usage);
  Platform::ShowMessageBox(nullptr, caption.GetText(), usage.GetText(), 0x13, 0);
}

// The order matters: the later steps read the argument list filled here, and each removes the
// switch it consumes. A false return skips both the loop and ExitInstance; the entry routine takes
// the result from GetExitCode, not from this value.
bool CGUIApplication::Start(void* instance, void* /*previousInstance*/, const char* commandLine, int /*showMode*/) {
  SetModule(instance);
  GetArgList().AppendCommandLine(commandLine);
  if (CheckHelpOption()) return false;
  if (!HandleServerSwitches()) return false;
  int launchMode = TakeLaunchMode();
  if (!InitInstance(launchMode)) return false;
  RunMessageLoop();
  ExitInstance();
  return true;
}

bool CGUIApplication::HandleServerSwitches() {
  CCOMSupport* com = GetCOMSupport();
  if (!com) return true;
  com->Start();
  CArgList& args = GetArgList();
  // Only the first argument is examined; a server switch further along is left in the list.
  bool registering = args.IsOptionAt(0, "regserver") || args.IsOptionAt(0, "REGSERVER");
  bool unregistering = args.IsOptionAt(0, "unregserver") || args.IsOptionAt(0, "UNREGSERVER");
  if (registering || unregistering) {
    args.RemoveAt(0);
    HRESULT hr = registering ? com->RegisterServer() : com->UnregisterServer();
    // The installer that runs the switch learns of a failure from the exit code.
    if (FAILED(hr)) SetExitCode(1);
    return false;
  }
  (void)com->RegisterClassObjects();
  return true;
}

int CGUIApplication::TakeLaunchMode() {
  CArgList& args = GetArgList();
  struct {
    const char* lower;
    const char* upper;
    int mode;
  } const kModes[] = {{"embedding", "EMBEDDING", kLaunchEmbedding},
                      {"automation", "AUTOMATION", kLaunchAutomation},
                      {"init", "init", kLaunchInit}};
  // At most one option is taken. For "-embedding" followed by a file name, the mode is 3 and the
  // file name moves to index 0.
  for (const auto& m : kModes) {
    if (args.IsOptionAt(0, m.lower) || args.IsOptionAt(0, m.upper)) {
      args.RemoveAt(0);
      return m.mode;
    }
  }
  return kLaunchNormal;
}

void CGUIApplication::RunMessageLoop() {
  uint32_t lastActivity = 0;
  for (;;) {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Checked before the filters, so none of them can swallow the quit message.
      if (message.message == WM_QUIT) return;
      // Key-down messages are never dispatched by the loop itself: only a filter may act on them.
      bool handled = OfferToFilters(message) || message.message == WM_KEYDOWN;
      if (!handled) DispatchMessageA(&message);
      // Timer messages do not count as activity; otherwise a running timer would keep the idle
      // time near zero.
      if (message.message != WM_TIMER) lastActivity = GetTickCountMs();
    }
    // The argument is the time since the last message that was not a timer: activity at 5000 and a
    // count of 8000 now give 3000. WaitMessage then sleeps until something new arrives, so the
    // tasks run once per emptied queue.
    RunIdleTasks(GetTickCountMs() - lastActivity);
    WaitMessage();
  }
}

}  // namespace Ulvo
