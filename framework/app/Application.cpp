// framework/app/Application.cpp: the application and console application classes.

#include "framework/app/Application.h"

#include "framework/app/Console.h"
#include "framework/app/ErrorHandler.h"
#include "framework/app/ProgramManual.h"
#include "framework/config/VarList.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/internal/LocationPath.h"
#include "framework/text/CodePage.h"
#include "framework/text/Format.h"
#include "framework/text/StringStream.h"
#include "framework/text/StringUtils.h"
#include "platform/Kernel.h"

#include <string_view>

namespace Ulvo {

CApplication::CApplication(const char* name, uint32_t flags) : CExecModule(name, flags) {
  // The global pointer is set before a derived constructor has run, so code that picks it up
  // during construction must not count on derived overrides yet.
  SetApplication(this);
}

CApplication::~CApplication() {
  // Cleared only while it still points here: if another application has registered since, its
  // entry stays.
  if (GetApplication() == this) SetApplication(nullptr);
}

// The folder is resolved into `path` first and the file name appended to it, so a failed append
// also answers false. With "ShortAppKey" = "ab" and "MajVersion" = "3" the name is "ab3.qxc".
bool CApplication::FindConfigFile(CFSPath& path) {
  CString name, version;
  GetGlobalVariables().GetString("ShortAppKey", name);
  GetGlobalVariables().GetString("MajVersion", version);
  name.Append(version);
  name.Append(".qxc");
  if (GetLocalFileSystem().ResolvePathDefinition(kFolderAppPrivate, path).Failed()) return false;
  return path.AppendComponent(name.GetText()).Succeeded();
}

bool CApplication::GetConfigPath(const char* key, CFSPath& path) {
  CString value;
  // An empty value counts as absent, and `path` is then left as the caller passed it.
  if (!GetGlobalVariables().GetString(key, value) || value.IsEmpty()) return false;
  return PathFromLocation(value.GetText(), path);
}

bool CApplication::GetHelpDir(CFSPath& path) { return GetConfigPath("HelpDir", path); }

bool CApplication::GetUserDocDir(CFSPath& path) {
  return GetLocalFileSystem().ResolvePathDefinition(kFolderUserDoc, path).Succeeded();
}

void CApplication::GetUsageText(CString& text) {
  text.Format("%s: no usage information available.", GetName().GetText());
}

bool CApplication::CheckHelpOption() {
  int first = FirstArgumentIndex();
  if (m_args.GetCount() <= first) return false;
  const CString& arg = m_args[first];
  if (arg == "-?" || arg == "/?") {
    ShowUsage();
    return true;
  }
  return false;
}

void CApplication::OpenFiles(CEventTarget* target) {
  if (!target) target = this;
  if (m_files.empty()) {
    CEvent event(kEventOpenNoFiles);
    target->DispatchEvent(event);
    return;
  }
  std::vector<CFSPath> files;
  // Swapping the list into a local empties it before the first event goes out. A handler may
  // therefore add to GetFileList() without disturbing this loop; what it adds waits for the next
  // call.
  files.swap(m_files);
  for (const CFSPath& path : files) {
    COpenFileEvent event(path);
    target->DispatchEvent(event);
  }
}

void CApplication::PrintFiles() {
  std::vector<CFSPath> files;
  // Taken out first for the same reason as in OpenFiles. An empty list dispatches nothing here,
  // where OpenFiles sends an event of its own.
  files.swap(m_files);
  for (const CFSPath& path : files) {
    CPrintFileEvent event(path);
    DispatchEvent(event);
  }
}

CCmdApplication::CCmdApplication(const char* name, uint32_t flags) : CApplication(name, flags) {
  // The cast picks the CBasicResSource part of this object; the destructor repeats it so that the
  // two pointers compare equal.
  SetDefaultResSource(static_cast<CBasicResSource*>(this));
  SetCmdApplication(this);
}

CCmdApplication::~CCmdApplication() {
  // Both registrations made by the constructor are undone here; the one for GetApplication()
  // follows in the base destructor, which runs after this body.
  if (GetCmdApplication() == this) SetCmdApplication(nullptr);
  if (GetDefaultResSource() == static_cast<CBasicResSource*>(this)) SetDefaultResSource(nullptr);
}

int CCmdApplication::Execute(int argc, const char* const* argv) {
  SetModule(Platform::GetMainModuleHandle());
  // Argument 0 is stored too: GetInstalledName reads it, and FirstArgumentIndex() counts on it
  // when it answers 1. The list must be filled before CheckHelpOption looks at it.
  for (int i = 0; i < argc; ++i) GetArgList().Append(argv[i]);
  // The usage or version asked for is the run's output: one that is lost fails the run.
  if (CheckHelpOption()) return m_answerLost ? 1 : 0;
  return Run();
}

void CCmdApplication::GetUsageText(CString& text) {
  const SProgramManual* manual = GetManual();
  if (manual == nullptr) return CApplication::GetUsageText(text);
  text.Clear();
  CStringStream out(text);
  // Three blanks per level, so a line of level 2 starts after six.
  out.SetIndentWidth(3);
  for (const SUsageLine& line : manual->usage) {
    out.SetIndentLevel(line.level);
    out.Printf("%s\n", line.text);
  }
}

// Only the first argument proper is compared, exactly and with case: "tool --help" is answered
// here, while "tool file --help" goes on to Run.
bool CCmdApplication::CheckHelpOption() {
  const int first = FirstArgumentIndex();
  if (GetArgList().GetCount() <= first) return false;
  const CString& arg = GetArgList()[first];
  if (arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?") {
    WriteUsage(true);
    return true;
  }
  if (arg == "--version") {
    CString text;
    // The temporary string from GetProgramName lives until the end of this statement, so its text
    // pointer stays valid for the whole Format call.
    text.Format("%s %s\n", GetProgramName().GetText(), GetProgramVersion() ? GetProgramVersion() : "(version unknown)");
    Answer(text.View());
    return true;
  }
  return false;
}

void CCmdApplication::Answer(std::string_view text) {
  if (WriteToStandardOutput(text)) return;
  // CheckHelpOption still answers true after a failed write; this flag is how Execute learns of it
  // and returns 1 in place of 0.
  m_answerLost = true;
  CString line;
  line.Format("%s: could not write to standard output\n", GetInstalledName().GetText());
  WriteToStandardError(line.View());
}

CString CCmdApplication::GetProgramName() const {
  const SProgramManual* manual = GetManual();
  return manual != nullptr ? CString(manual->name) : GetName();
}

namespace {

// Longer than any name a program file is given; a longer argument 0 is no name to type again.
constexpr size_t kLongestInstalledName = 64;

// A character that moves the cursor, starts an escape sequence or turns the text's direction on
// a terminal.
bool IsTerminalControl(int32_t c) {
  // `c` is a decoded code point, never a single byte. Testing bytes would refuse ordinary letters:
  // U+00C9 is stored as C3 89, and 89 alone falls in the range 7F to 9F.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

bool IsPrintableName(std::string_view name) {
  // The limit counts bytes, not characters, and exactly 64 still passes. The UTF-8 check must come
  // before the loop below, which decodes and steps through the text on the strength of it.
  if (name.empty() || name.size() > kLongestInstalledName || !IsValidUtf8(name)) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const auto* end = p + name.size();
  // `length` is filled in by the decode in the body, so each step moves on by the character just
  // tested.
  for (int length = 0; p < end; p += length) {
    if (IsTerminalControl(DecodeUtf8(p, end, length))) return false;
  }
  return true;
}

}  // namespace

CString CCmdApplication::GetInstalledName() const {
  const CArgList& args = GetArgList();
  if (args.GetCount() > 0) {
    std::string_view path = args[0].View();
    // Without a '/' find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    // For "/usr/bin/tool" the last slash is at 8 and "tool" remains; for "bin/" nothing remains,
    // and the program's own name is used.
    path = path.substr(path.find_last_of('/') + 1);
    if (IsPrintableName(path)) return CString(path);
  }
  return GetProgramName();
}

void CCmdApplication::ReportErrorV(bool fatal, const char* format, va_list args) {
  char message[kReportBufferSize];
  // The message is formatted on its own and then passed as a "%s" argument, so a percent sign in
  // its result is not read as a format again.
  FormatTextV(message, sizeof message, format, args);
  CString line;
  line.Format("%s: %s\n", GetInstalledName().GetText(), message);
  WriteToStandardError(line.View());
  // Exit throws, so the report has to be written before this and nothing after it would run.
  if (fatal) Exit(1);
}

RStatus LoadAppConfigFile(const CFSPath& path, const char* expectedVersion) {
  // The file is read into a local list, so a failed load or a wrong version leaves the global
  // variables as they were.
  CVarList file;
  CIgnoreErrorHandler silent;
  if (file.LoadConfigFile(path, silent).Failed()) return E_NotFound;
  CString version;
  file.GetString("QXCMajVersion", version);
  // A null `expectedVersion` is compared as empty text.
  if (version != (expectedVersion ? expectedVersion : "")) return E_Version;
  GetGlobalVariables().AddAll(file);
  CString display;
  if (path.GetDisplayText(display, 0, nullptr).Failed()) display = path.GetTextAfterPrefix();
  GetGlobalVariables().Set("ConfigPath", display.GetText());
  return Ok;
}

// The throw unwinds the stack, destroying the locals of every function on the way. It must not
// leave a destructor or other noexcept function, where the language ends the process through
// std::terminate.
void CCmdApplication::Exit(int code) { throw CExitRequest{code}; }

void CCmdApplication::ShowUsage() { WriteUsage(false); }

void CCmdApplication::WriteUsage(bool toStandardOutput) {
  CString usage;
  GetUsageText(usage);
  CString text;
  text.Format("Usage: %s %s\n", GetInstalledName().GetText(), usage.GetText());
  // Usage that was asked for goes through Answer, where a lost write changes the exit code; usage
  // shown by ShowUsage goes to standard error and leaves m_answerLost alone.
  if (toStandardOutput) Answer(text.View());
  else WriteToStandardError(text.View());
}

namespace {
const char* g_programVersion = nullptr;
}  // namespace

// Only the pointer is kept, so the text must live as long as anyone may call GetProgramVersion; a
// string literal does.
void SetProgramVersion(const char* text) { g_programVersion = text; }

const char* GetProgramVersion() { return g_programVersion; }

}  // namespace Ulvo
