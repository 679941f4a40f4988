// docprogram/LumidraxFonts.cpp: the font set-up before a document's first equation, its log
// lines, the default font files shipped with the program, and the base-font check.

#include "docprogram/LumidraxProcessor.h"

#include "docprogram/LumidraxOptions.h"
#include "docprogram/internal/Messages.h"
#include "graphics/fonts/FaceSubstitute.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/app/ErrorHandler.h"
#include "framework/config/TimeStamp.h"
#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/ProgramData.h"
#include "platform/Gdi.h"

namespace {

constexpr uint32_t kSetUpFlags = 24;
constexpr uint32_t kLoggingSetUpFlags = 56;

bool FontsReady() { return Ulvo::GetSystemFontList().IsUsable(); }

bool IsFile(const Ulvo::CFSPath& path) { return Ulvo::GetLocalFileSystem().FileExists(path).Succeeded(); }

/// The native text of a file shipped with the program; empty when it is not there.
Ulvo::CString ShippedFile(const char* name) {
  Ulvo::CFSPath path;
  if (!Ulvo::GetProgramDataFolder(path)) return Ulvo::CString();
  if (path.AppendComponent(name).Failed() || !IsFile(path)) return Ulvo::CString();
  return Ulvo::CString(path.GetTextAfterPrefix());
}

Ulvo::CString FileLine(const char* text, const Ulvo::CFSPath& path, bool exists, Lumidrax::EMessage unused) {
  if (!*text) return Lumidrax::MakeMessage(unused);
  return Lumidrax::MakeMessage(exists ? Lumidrax::kMsgFontFileExists : Lumidrax::kMsgFontFileMissing,
                               {path.GetTextAfterPrefix()});
}

}  // namespace

Ulvo::RStatus CLumidraxProcessor::PrepareFonts(const char* fontConfigText, const char* fontInfoText,
                                               const char* encodingsDirText, bool debug) {
  if (FontsReady()) return Ulvo::Ok;
  if (!fontConfigText) fontConfigText = "";
  if (!fontInfoText) fontInfoText = "";
  Ulvo::CFSPath fontConfig(fontConfigText);
  Ulvo::CFSPath fontInfo(fontInfoText);
  bool configExists = *fontConfigText && IsFile(fontConfig);
  bool infoExists = *fontInfoText && IsFile(fontInfo);

  Ulvo::CFSPath encodings(encodingsDirText ? encodingsDirText : "");
  if (infoExists && Ulvo::GetLocalFileSystem().DirectoryExists(encodings).Failed()) {
    encodings = Ulvo::CFSPath();
    (void)fontInfo.GetPart(Ulvo::kPartFolder, encodings);
  }

  // At mute nothing reaches the log, the set-up's own reports included.
  Ulvo::CStreamErrorHandler logHandler(m_logStream, false);
  Ulvo::CIgnoreErrorHandler silent;
  Ulvo::CErrorHandler& handler = CLumidraxOptions::Get().GetVerbosityLevel() > 0
                                     ? static_cast<Ulvo::CErrorHandler&>(logHandler)
                                     : static_cast<Ulvo::CErrorHandler&>(silent);
  if (debug) {
    Ulvo::CString title;
    Ulvo::CTimeStamp::Now().FormatDefault(title);
    title += Lumidrax::MakeMessage(Lumidrax::kMsgFontLogTitle);
    (void)handler.Report(title.GetText(), 0, false, 0);
    (void)handler.Report(FileLine(fontInfoText, fontInfo, infoExists, Lumidrax::kMsgNoFontInfo).GetText(), 0, false, 0);
    (void)handler.Report(FileLine(fontConfigText, fontConfig, configExists, Lumidrax::kMsgNoFontConfig).GetText(), 0,
                         false, 0);
  }
  uint32_t flags = debug ? kLoggingSetUpFlags : kSetUpFlags;

  Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
  if (infoExists && configExists) {
    Ulvo::InitFonts(list, &handler, &fontInfo, &encodings, &fontConfig, flags);
  } else if (infoExists) {
    Ulvo::InitFontsFromFontInfo(list, &handler, fontInfo, encodings, flags);
  } else if (configExists) {
    Ulvo::InitFontsFromFontConfig(list, &handler, fontConfig, flags);
  } else {
    Ulvo::InitFontsDefault(list, flags);
  }
  // The set-up's reports bypass Log, which keeps a log file complete after every line.
  if (IsLogFileOpen()) m_logStream->Flush();
  return FontsReady() ? Ulvo::Ok : Ulvo::Failure;
}

bool CLumidraxProcessor::PrepareFontsForElement() {
  if (FontsReady()) return true;
  CLumidraxOptions& options = CLumidraxOptions::Get();
  Ulvo::CString fontConfig = options.GetFontConfig().GetTextAfterPrefix();
  Ulvo::CString fontInfo = options.GetFontInfo().GetTextAfterPrefix();
  Ulvo::CString encodings = options.GetFontEncodingsDir().GetTextAfterPrefix();
  if (fontConfig.IsEmpty() && fontInfo.IsEmpty()) {
    // The shipped files give the free fonts their encodings and the faces their order.
    fontConfig = ShippedFile("fontconfig.txt");
    fontInfo = ShippedFile("fontinfo.ini");
    // Its folders are those of the shipped files' faces: with a file of the user's, every
    // installed font stays in reach.
    const Ulvo::CString ownConfig = ShippedFile("fonts.conf");
    if (!ownConfig.IsEmpty()) Platform::UseOwnFontConfiguration(ownConfig.GetText());
  }
  bool debug = options.GetVerbosityLevel() >= 2;
  if (PrepareFonts(fontConfig.GetText(), fontInfo.GetText(), encodings.GetText(), debug).Failed()) {
    AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgFontsFailed));
    return false;
  }
  CheckBaseFont();
  return true;
}

void CLumidraxProcessor::CheckBaseFont() {
  CLumidraxOptions& options = CLumidraxOptions::Get();
  Ulvo::CString name = options.GetBaseFont();
  const Ulvo::CSystemFont* font = Ulvo::FindFontForFace(Ulvo::GetSystemFontList(), name.GetText());
  if (font && Ulvo::FontHasLatinLettersAndDigits(*font)) return;
  AddMessage(Lumidrax::MakeMessage(Lumidrax::kMsgBadBaseFont, {name.View()}));
  options.SetBaseFont("Times New Roman");
}
