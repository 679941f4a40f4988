// framework/app/Application.cpp: the application and console application classes.

#include "framework/app/Application.h"

#include "framework/app/Console.h"
#include "framework/app/ErrorHandler.h"
#include "framework/config/VarList.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/internal/LocationPath.h"
#include "framework/text/Format.h"
#include "platform/Kernel.h"

#include <string_view>

namespace Ulvo {

CApplication::CApplication(const char* name, uint32_t flags) : CExecModule(name, flags) {
  SetApplication(this);
}

CApplication::~CApplication() {
  if (GetApplication() == this) SetApplication(nullptr);
}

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
  files.swap(m_files);
  for (const CFSPath& path : files) {
    COpenFileEvent event(path);
    target->DispatchEvent(event);
  }
}

void CApplication::PrintFiles() {
  std::vector<CFSPath> files;
  files.swap(m_files);
  for (const CFSPath& path : files) {
    CPrintFileEvent event(path);
    DispatchEvent(event);
  }
}

CCmdApplication::CCmdApplication(const char* name, uint32_t flags) : CApplication(name, flags) {
  SetDefaultResSource(static_cast<CBasicResSource*>(this));
  SetCmdApplication(this);
}

CCmdApplication::~CCmdApplication() {
  if (GetCmdApplication() == this) SetCmdApplication(nullptr);
  if (GetDefaultResSource() == static_cast<CBasicResSource*>(this)) SetDefaultResSource(nullptr);
}

int CCmdApplication::Execute(int argc, const char* const* argv) {
  SetModule(Platform::GetMainModuleHandle());
  for (int i = 0; i < argc; ++i) GetArgList().Append(argv[i]);
  if (CheckHelpOption()) return 1;
  return Run();
}

CString CCmdApplication::GetInstalledName() const {
  const CArgList& args = GetArgList();
  if (args.GetCount() > 0) {
    std::string_view path = args[0].View();
    path = path.substr(path.find_last_of('/') + 1);
    if (!path.empty()) return CString(path);
  }
  return GetName();
}

void CCmdApplication::ReportErrorV(bool fatal, const char* format, va_list args) {
  char message[kReportBufferSize];
  FormatTextV(message, sizeof message, format, args);
  CString line;
  line.Format("%s: %s\n", GetInstalledName().GetText(), message);
  WriteToStandardError(line.View());
  if (fatal) Exit(1);
}

RStatus LoadAppConfigFile(const CFSPath& path, const char* expectedVersion) {
  CVarList file;
  CIgnoreErrorHandler silent;
  if (file.LoadConfigFile(path, silent).Failed()) return E_NotFound;
  CString version;
  file.GetString("QXCMajVersion", version);
  if (version != (expectedVersion ? expectedVersion : "")) return E_Version;
  GetGlobalVariables().AddAll(file);
  CString display;
  if (path.GetDisplayText(display, 0, nullptr).Failed()) display = path.GetTextAfterPrefix();
  GetGlobalVariables().Set("ConfigPath", display.GetText());
  return Ok;
}

void CCmdApplication::Exit(int code) { throw CExitRequest{code}; }

void CCmdApplication::ShowUsage() {
  CString usage;
  GetUsageText(usage);
  CString text;
  text.Format("Usage: %s %s\n", GetInstalledName().GetText(), usage.GetText());
  WriteToStandardError(text.View());
}

}  // namespace Ulvo
