// framework/app/CrashHandler.cpp: the crash handler's texts and paths. They are all made when the
// handler is installed, because after a crash nothing but async-signal-safe calls may run.

#include "framework/app/CrashHandler.h"

#include "framework/app/Console.h"
#include "framework/app/ExecModule.h"
#include "framework/app/Global.h"
#include "framework/app/SystemUtils.h"
#include "framework/config/TimeStamp.h"
#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "platform/CrashSignals.h"

namespace Ulvo {
namespace {

// Builds the file name, header and message of a crash report and hands them to the platform's
// signal handlers as one plan. Constructing a CCrashHandler drives this: MakePlan resolves the
// report folder and composes the texts, with single mark bytes where a value is known only at the
// crash. MakeDumpPath and ShowCrashMessage use the same helpers with real values, so both ways
// share one wording. The support contact and the installed handler are process-wide state, and a
// plan carries the contact that was set before its handler was constructed.
constexpr const char* kCrashFolder = "QXICrashes";
constexpr const char* kCaption = "%s Error";
constexpr const char* kMessage =
    "%s has encountered a problem and needs to close.\nWe are sorry for for any inconvenience.\n\n"
    "Problem: %s\nCrash dump file: %s\n\nPlease report this error to Corvanta technical\n"
    "support and supply the above information.\nEmail: %s\nPhone: %s";
constexpr const char* kNotWritten = "not written";

// Placeholders until the product sets its own contact.
CString& SupportEmail() {
  static CString email("support@corvanta.example");
  return email;
}
CString& SupportPhone() {
  static CString phone("+1 555 0100");
  return phone;
}

CCrashHandler* g_installed = nullptr;

/// The text without the bytes that mark the crash plan's fields, and without path separators
/// when it goes into a file name.
CString Clean(const char* text, bool forFileName) {
  CString out;
  for (const char* p = text ? text : ""; *p; ++p) {
    // Both ends of the range are dropped as well: a stray mark byte in a name or contact would be
    // taken for a field of the plan.
    if (*p >= Platform::kCrashMarkCode && *p <= Platform::kCrashMarkCounter) continue;
    out.AppendChar(forFileName && *p == '/' ? '_' : *p);
  }
  return out;
}

/// The running module's name, else `fallback`.
CString ApplicationName(const char* fallback) {
  CExecModule* module = GetExecModule();
  return Clean(module ? module->GetName().GetText() : fallback, false);
}

CString ProgramVersion() {
  CFSPath program;
  CString version;
  if (!GetProcessImagePath(0, program) || !GetLocalFileSystem().ReadVersionString(program, true, version) ||
      version.IsEmpty()) {
    version = "xxxx";
  }
  return version;
}

// Only the key and the version are cleaned. The date and counter may be mark bytes from MakePlan,
// which cleaning would remove. Key "a/b", version "1.2", date "240131" and counter "1" give
// "a_b_1.2_240131_1.dmp".
CString DumpFileName(const char* key, const char* date, const char* counter) {
  CString name;
  name.Format("%s_%s_%s_%s.dmp", Clean(key, true).GetText(), Clean(ProgramVersion(), true).GetText(), date, counter);
  return name;
}

/// "<caption>: <message>\n", as the display-free message box writes a box.
CString CrashMessageLine(const CString& name, const char* problem, const char* dumpText) {
  CString caption;
  caption.Format(kCaption, name.GetText());
  CString text;
  // The arguments follow the order of the placeholders in kMessage. The problem and dump texts go
  // in uncleaned because MakePlan puts marks in them, so other callers clean them first.
  text.Format(kMessage, name.GetText(), problem, dumpText, Clean(SupportEmail(), false).GetText(),
              Clean(SupportPhone(), false).GetText());
  CString line;
  line.Format("%s: %s\n", caption.GetText(), text.GetText());
  return line;
}

bool MakePlan(const CString& key, Platform::SCrashPlan& plan) {
  CFSPath folder;
  CString folderText;
  if (GetLocalFileSystem().GetDefinitionPath(kFolderTemp, kCrashFolder, folder).Failed() ||
      folder.CopyTextAfterPrefix(folderText).Failed()) {
    return false;
  }
  const char date[] = {Platform::kCrashMarkDate, 0};
  const char counter[] = {Platform::kCrashMarkCounter, 0};
  const char code[] = {Platform::kCrashMarkCode, 0};
  const char report[] = {Platform::kCrashMarkReport, 0};
  CString name = ApplicationName(key.GetText());
  CString problem;
  problem.Format("Exception = 0x%s.", code);
  CFSPath program;
  CString programText;
  // The program path is optional: when the image path cannot be found, the header keeps an empty
  // "Program:" line and the plan still succeeds.
  if (GetProcessImagePath(0, program)) (void)program.CopyTextAfterPrefix(programText);
  CString header;
  header.Format("%s crash report\nProgram: %s\nVersion: %s\n", name.GetText(), programText.GetText(),
                ProgramVersion().GetText());

  plan.folder = folderText.GetText();
  plan.fileName = DumpFileName(key, date, counter).GetText();
  plan.reportHeader = header.GetText();
  plan.message = CrashMessageLine(name, problem, report).GetText();
  plan.notWritten = kNotWritten;
  return true;
}

}  // namespace

CCrashHandler::CCrashHandler(const char* applicationKey) : m_key(applicationKey ? applicationKey : "") {
  // Set before the debugger check, so GetInstalled also returns a handler that is not active.
  g_installed = this;
  if (Platform::IsDebuggerAttached()) return;
  Platform::SCrashPlan plan;
  m_active = MakePlan(m_key, plan) && Platform::InstallCrashHandlers(plan);
}

CCrashHandler::~CCrashHandler() {
  if (m_active) Platform::RemoveCrashHandlers();
  // A handler constructed later has taken over the pointer, and destroying the earlier one must
  // not clear it.
  if (g_installed == this) g_installed = nullptr;
}

CCrashHandler* CCrashHandler::GetInstalled() { return g_installed; }

bool CCrashHandler::MakeDumpPath(const char* applicationKey, int counter, CFSPath& path) {
  CString date;
  if (!CTimeStamp::Now().Format("%y%m%d", date)) return false;
  CString counterText;
  counterText.Format("%d", counter);
  CString relative;
  relative.Format("%s/%s", kCrashFolder, DumpFileName(applicationKey, date, counterText).GetText());
  return GetLocalFileSystem().GetDefinitionPath(kFolderTemp, relative, path).Succeeded();
}

void CCrashHandler::ShowCrashMessage(bool written, const CFSPath& path, const char* problemText) {
  // This text stays when no report was written.
  CString dumpText(kNotWritten);
  if (written) (void)path.GetDisplayText(dumpText, 0, nullptr);
  WriteToStandardError(CrashMessageLine(ApplicationName(""), Clean(problemText, false), Clean(dumpText, false)).View());
}

void CCrashHandler::SetSupportContact(const char* email, const char* phone) {
  SupportEmail() = email ? email : "";
  SupportPhone() = phone ? phone : "";
}

}  // namespace Ulvo
