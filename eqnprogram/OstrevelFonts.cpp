// eqnprogram/OstrevelFonts.cpp: the equation program's font set-up, once per process before
// any option that checks a font. Without -fontconfig and -fontinfo the files shipped with the
// program are used, so that the symbol fonts get the encodings they need, and fontconfig reads
// the configuration shipped with them (fonts.conf) in place of the system's.

#include "eqnprogram/OstrevelApp.h"

#include <utility>

#include "eqnprogram/internal/Messages.h"
#include "framework/app/ErrorHandler.h"
#include "framework/config/TimeStamp.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/ProgramData.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "platform/Gdi.h"

using Ostrevel::MakeMessage;
using Ulvo::CFSPath;
using Ulvo::CString;

namespace {

// The debug line of one named file.
CString FileLine(const CString& named, const CFSPath& path, bool exists, Ostrevel::EMessage none) {
  if (named.IsEmpty()) return MakeMessage(none);
  return MakeMessage(exists ? Ostrevel::kMsgFontFileExists : Ostrevel::kMsgFontFileMissing,
                     {path.GetTextAfterPrefix()});
}

}  // namespace

bool COstrevelApp::FindShippedFontFiles(const CFSPath& folder, CString& fontConfig, CString& fontInfo) {
  Ulvo::CLocalFileSystem& fileSystem = Ulvo::GetLocalFileSystem();
  CFSPath config(folder, "fontconfig.txt");
  CFSPath info(folder, "fontinfo.ini");
  fontConfig = fileSystem.FileExists(config).Succeeded() ? config.GetTextAfterPrefix() : "";
  fontInfo = fileSystem.FileExists(info).Succeeded() ? info.GetTextAfterPrefix() : "";
  return !fontConfig.IsEmpty() || !fontInfo.IsEmpty();
}

Ulvo::RStatus COstrevelApp::InitializeFonts(CString fontConfig, CString fontInfo, CString fontEncodingsDir,
                                            bool debug) {
  Ulvo::CSystemFontList& fonts = Ulvo::GetSystemFontList();
  if (fonts.IsUsable()) return Ulvo::Ok;
  Ulvo::CLocalFileSystem& fileSystem = Ulvo::GetLocalFileSystem();
  CFSPath configPath(fontConfig.GetText());
  CFSPath infoPath(fontInfo.GetText());
  bool configExists = !fontConfig.IsEmpty() && fileSystem.FileExists(configPath).Succeeded();
  bool infoExists = !fontInfo.IsEmpty() && fileSystem.FileExists(infoPath).Succeeded();
  CFSPath encodings;
  if (infoExists) {
    encodings = CFSPath(fontEncodingsDir.GetText());
    if (fontEncodingsDir.IsEmpty() || fileSystem.DirectoryExists(encodings).Failed()) {
      (void)infoPath.GetPart(Ulvo::kPartFolder, encodings);
    }
  }

  // Under mute the font files' messages are silenced like every other.
  Ulvo::CStreamErrorHandler logHandler(m_logStream, false);
  Ulvo::CIgnoreErrorHandler silent;
  Ulvo::CErrorHandler& handler = GetVerbosityLevel() > 0 ? static_cast<Ulvo::CErrorHandler&>(logHandler) : silent;
  uint32_t flags = Ulvo::kInitCMapCoverage | Ulvo::kInitFaceList;
  if (debug) {
    flags |= Ulvo::kInitReport;
    CString title;
    Ulvo::CTimeStamp::Now().FormatDefault(title);
    title += MakeMessage(Ostrevel::kMsgFontTitle);
    handler.Report(title.GetText());
    handler.Report(FileLine(fontInfo, infoPath, infoExists, Ostrevel::kMsgNoFontInfo).GetText());
    handler.Report(FileLine(fontConfig, configPath, configExists, Ostrevel::kMsgNoFontConfig).GetText());
  }
  if (infoExists && configExists) {
    Ulvo::InitFonts(fonts, &handler, &infoPath, &encodings, &configPath, flags);
  } else if (infoExists) {
    Ulvo::InitFontsFromFontInfo(fonts, &handler, infoPath, encodings, flags);
  } else if (configExists) {
    Ulvo::InitFontsFromFontConfig(fonts, &handler, configPath, flags);
  } else {
    Ulvo::InitFontsDefault(fonts, flags);
  }
  return fonts.IsUsable() ? Ulvo::Ok : Ulvo::Failure;
}

bool COstrevelApp::PrepareFonts() {
  if (Ulvo::GetSystemFontList().IsUsable()) return true;
  CString config = m_fontConfig;
  CString info = m_fontInfo;
  // The set-up passes over a file it cannot read; the user is told.
  for (const auto& [option, file] : {std::pair<const char*, CString&>{"fontconfig", config}, {"fontinfo", info}}) {
    if (file.IsEmpty()) continue;
    const CString reason = Ulvo::GetTextFileReadProblem(CFSPath(file.GetText()));
    if (reason.IsEmpty()) continue;
    LogText(MakeMessage(Ostrevel::kMsgFontFileUnreadable, {option, file.View(), reason.View()}).GetText());
    // Binary data would be read as lines of text; it is passed over as a file that is not there.
    if (reason == Ulvo::kBinaryDataProblem) file.Clear();
  }
  if (config.IsEmpty() && info.IsEmpty()) {
    CFSPath dataFolder;
    if (Ulvo::GetProgramDataFolder(dataFolder)) {
      FindShippedFontFiles(dataFolder, config, info);
      // Its folders are those of the shipped files' faces: with a file of the user's, every
      // installed font stays in reach.
      CFSPath ownConfig(dataFolder, "fonts.conf");
      if (Ulvo::GetLocalFileSystem().FileExists(ownConfig).Succeeded())
        Platform::UseOwnFontConfiguration(ownConfig.GetTextAfterPrefix());
    }
  }
  if (InitializeFonts(config, info, m_fontEncodingsDir, GetVerbosityLevel() == 2).Succeeded()) return true;
  LogText(MakeMessage(Ostrevel::kMsgFontsFailed).GetText());
  return false;
}
