// eqnprogram/OstrevelApp.cpp: the equation program's run, from the argument list to the exit
// code: options, fonts, the output paths, the MathML text, the output steps, the debug dump and
// the saved options. Its usage text is in OstrevelManual.h.

#include "eqnprogram/OstrevelApp.h"

#include "renderer/opdict/OpDictFile.h"

#include "eqnprogram/OstrevelManual.h"
#include "eqnprogram/internal/Messages.h"
#include "framework/app/ArgList.h"
#include "framework/files/DocumentEntities.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/files/WholeFile.h"
#include "framework/text/DocumentEncoding.h"
#include "framework/text/CodePage.h"
#include "framework/text/FileStream.h"
#include "framework/text/PlainFormat.h"
#include "framework/text/StringStream.h"
#include "framework/text/StringUtils.h"
#include "graphics/fonts/SystemFontList.h"
#include "platform/FileSystem.h"
#include "renderer/opdict/OpDictFile.h"
#include "speech/program/SpeechSetup.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

using Ostrevel::MakeMessage;
using Ulvo::CFSPath;
using Ulvo::CString;

CFSPath CurrentFolder() {
  CFSPath folder;
  (void)Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderCurrent, folder);
  return folder;
}

void CreateFolderOf(const CFSPath& path) {
  Ulvo::CLocalFileSystem& fileSystem = Ulvo::GetLocalFileSystem();
  CFSPath folder;
  if (path.GetPart(Ulvo::kPartFolder, folder).Failed() || !*folder.GetTextAfterPrefix()) return;
  if (fileSystem.DirectoryExists(folder).Failed()) (void)fileSystem.CreateDirectories(folder);
}

// The image folder: the current folder, or -imagefolder below it when relative.
CFSPath ImageFolder(const CString& option) {
  CFSPath current = CurrentFolder();
  if (option.IsEmpty()) return current;
  CFSPath folder(option.GetText());
  if (folder.IsAbsolute()) return folder;
  CFSPath below = current;
  return below.AppendPath(folder).Succeeded() ? below : folder;
}

bool IsImageExtension(const CString& extension) {
  static const char* const kExtensions[] = {"gif", "png", "eps", nullptr};
  return Ulvo::FindNameNoCase(kExtensions, extension.GetText()) >= 0;
}

// The image name in the folder, its extension made the image type: eq and eq.gif give eq.png
// for png, while eq.old gives eq.old.png.
CFSPath ImagePath(const CFSPath& folder, const CString& name, const CString& type) {
  CFSPath path = folder;
  if (path.AppendComponent(name.GetText()).Failed()) return CFSPath();
  CString extension;
  if (path.GetExtension(extension).Succeeded() && IsImageExtension(extension)) {
    path.SetExtension(type.GetText());
    return path;
  }
  return CFSPath((CString(path.GetTextAfterPrefix()) + "." + type).GetText());
}

// The speech-string file: a path without extension names a folder for <image name>.txt; a
// relative path lies below the image folder; no path at all means the image folder.
CFSPath SpeechStringPath(const CFSPath& imageFolder, const CString& imageName, const CString& option) {
  CFSPath path;
  if (option.IsEmpty()) {
    path = imageFolder;
    if (path.AppendComponent(imageName.GetText()).Failed()) return CFSPath();
    path.SetExtension("txt");
    return path;
  }
  path = CFSPath(option.GetText());
  // A device or a pipe of that name is the file itself, with or without an extension
  // (/dev/stdout).
  CFSPath placed = path;
  if (!placed.IsAbsolute() && (placed = imageFolder).AppendPath(path).Failed()) placed = CFSPath();
  if (placed.IsSet() && Ulvo::IsWrittenAsStream(placed)) return placed;
  if (!path.HasExtension()) {
    if (path.AppendComponent(imageName.GetText()).Failed()) return CFSPath();
    path.SetExtension("txt");
  }
  if (path.IsAbsolute()) return path;
  CFSPath below = imageFolder;
  return below.AppendPath(path).Succeeded() ? below : CFSPath();
}

// The -mathmlfile path; a relative one, "\" read as "/", lies below the current folder.
CFSPath MathMLFilePath(CString& option) {
  CFSPath path(option.GetText());
  if (path.IsAbsolute()) return path;
  option.ReplaceChar('\\', '/');
  CFSPath below = CurrentFolder();
  return below.AppendRelative(option.GetText()).Succeeded() ? below : CFSPath();
}

// The -saveoptions path; a relative one, "\" read as "/", lies below the current folder.
CFSPath SaveOptionsPath(CString option) {
  CFSPath path(option.GetText());
  if (path.IsAbsolute()) return path;
  option.ReplaceChar('\\', '/');
  CFSPath below;
  if (Ulvo::GetLocalFileSystem().GetDefinitionPath(Ulvo::kFolderCurrent, option.GetText(), below).Failed()) {
    return CFSPath();
  }
  return below;
}

// Read whole: a file far beyond any expression is refused before it fills the memory.
constexpr uint32_t kMaxMathMLFileBytes = 64u << 20;

// The bytes of an open file from where it stands to its end.
std::string ReadBytes(Ulvo::CFileStream& file) {
  std::string bytes;
  char chunk[65536];
  for (uint32_t read = 0; file.Read(sizeof chunk, chunk, read) && read > 0;) bytes.append(chunk, read);
  return bytes;
}

// The bytes of a MathML file as it holds them; empty when it cannot be read.
std::string MathMLFileBytes(const CFSPath& path) {
  Ulvo::CFileStream file;
  if (Ulvo::OpenBoundedInput(file, path, 0, kMaxMathMLFileBytes).Failed()) return {};
  return ReadBytes(file);
}

// Why a -mathmlfile file that is there could not be read.
CString MathMLFileProblem(const CFSPath& path) {
  if (Ulvo::IsFileLargerThan(path, kMaxMathMLFileBytes)) return "it is larger than 64 MiB";
  Ulvo::CFileStream probe;
  const Ulvo::RStatus status = probe.Open(path, Ulvo::CFileStream::kOpenExisting | Ulvo::CStream::kReadOnly);
  return Ulvo::ReadOpenFailureReason(path, status, probe.GetSystemError());
}

}  // namespace

COstrevelApp::COstrevelApp() : CCmdApplication("Ostrevel", Ulvo::kModuleUsesCurrentDir) {}

COstrevelApp::~COstrevelApp() = default;

const Ulvo::SProgramManual* COstrevelApp::GetManual() const { return &Ostrevel::kManual; }

int COstrevelApp::Run() {
  // A set-up started ahead must end before the process's objects are torn down.
  struct SFinishSpeechSetUp {
    COstrevelApp& app;
    ~SFinishSpeechSetUp() {
      app.FinishSpeechAhead();
      FinishSpeechProgramSetUp();
    }
  } finish{*this};
  try {
    const int code = RunSteps();
    // A log that could not be opened, or that lost lines, is an output that could not be written.
    return m_logWriteReported || m_logOpenFailed ? 1 : code;
  } catch (const Ulvo::CExitRequest&) {
    throw;
  } catch (const char* text) {
    LogText(MakeMessage(Ostrevel::kMsgInternalError, {text ? text : ""}).GetText());
  } catch (...) {
    LogText(MakeMessage(Ostrevel::kMsgUnexpectedException).GetText());
  }
  return 1;
}

int COstrevelApp::RunSteps() {
  SetLogStream(&Ulvo::GetStandardError());
  m_imageNameValid = false;
  m_mathML = Ulvo::CBStr(u"");

  Ulvo::CArgList list = GetArgList();
  list.RemoveAt(0);
  if (list.IsEmpty()) {
    ShowUsage();
    return 1;
  }
  bool logNamed = false;
  m_inputs.Clear();
  m_outputs.Clear();
  m_outputRefused = false;
  if (!TakeLeadingOptions(list, logNamed)) return 1;
  NoteInputFiles(list);
  NotePlannedOutputs(list);
  if (!OpenLogAndReadOptionsFile(logNamed)) return 1;
  if (m_outputRefused) return 1;
  if (!TakeFontOptions(list)) return 1;
  StartSpeechSetUpAhead(list);
  if (!PrepareFonts()) return 1;
  if (!TakeOptions(list)) return 1;

  if (m_mathML.GetLength() == 0 && m_mathMLFile.IsEmpty()) {
    LogText(MakeMessage(Ostrevel::kMsgNoSource).GetText());
    return 1;
  }

  Ulvo::CLocalFileSystem& fileSystem = Ulvo::GetLocalFileSystem();
  CFSPath imageFolder = ImageFolder(m_imageFolder);
  // One that another user may have put there takes nothing, before it is made and after: it
  // may have been made meanwhile.
  auto foreign = [this, &imageFolder] {
    const std::string reason = Platform::GetForeignFolderReason(imageFolder.GetTextAfterPrefix());
    if (!reason.empty())
      LogText(MakeMessage(Ostrevel::kMsgImageFolderForeign, {imageFolder.GetTextAfterPrefix(), reason}).GetText());
    return !reason.empty();
  };
  if (foreign()) return 1;
  // Made even with -noimage: the speech-string file may go there.
  if (fileSystem.DirectoryExists(imageFolder).Failed()) (void)fileSystem.CreateDirectories(imageFolder);
  if (foreign()) return 1;
  CString imageName = m_imageNameValid && !m_imageName.IsEmpty() ? m_imageName : CString("img");
  CFSPath imagePath = ImagePath(imageFolder, imageName, m_imageType);

  CFSPath speechPath;
  if (m_speechStringWanted) {
    speechPath = SpeechStringPath(imageFolder, imageName, m_speechStringPath);
    if (speechPath.IsSet() && !IsOutputFolderAllowed(speechPath, "-speechstring")) return 1;
    if (speechPath.IsSet()) CreateFolderOf(speechPath);
    const char* rulesFolder = m_speechPreferences.FindValue("SpeechRulesDir");
    if (!rulesFolder || fileSystem.DirectoryExists(CFSPath(rulesFolder)).Failed()) {
      LogText(MakeMessage(Ostrevel::kMsgNoSpeechRulesDir, {rulesFolder ? rulesFolder : ""}).GetText());
      return 1;
    }
  }

  Ulvo::CBStr mathML;
  bool fromFile = false;
  CFSPath file;
  CString fileProblem;  // why a -mathmlfile file that is there was not read
  SReadNotes notes;
  if (!m_mathMLFile.IsEmpty()) {
    file = MathMLFilePath(m_mathMLFile);
    fromFile = file.IsSet() && fileSystem.FileExists(file).Succeeded() &&
               ReadMathMLFile(file, mathML, fileProblem, notes);
    if (!fromFile && fileProblem.IsEmpty()) {
      fileProblem = file.IsSet() && fileSystem.GetKind(file).Succeeded() ? MathMLFileProblem(file)
                                                                          : Ulvo::GetReadFailureReason(file);
    }
  }
  if (!fromFile) mathML = m_mathML;
  if (mathML.GetLength() == 0 || !Ulvo::WcsIStr(mathML.Get(), u"math")) {
    if (!fileProblem.IsEmpty() && m_mathML.GetLength() == 0)
      LogText(MakeMessage(Ostrevel::kMsgMathMLFileNotRead, {m_mathMLFile.View(), fileProblem.View()}).GetText());
    else if (fromFile && Ulvo::HoldsBinaryData(file))
      LogText(MakeMessage(Ostrevel::kMsgMathMLFileBinary, {m_mathMLFile.View()}).GetText());
    else
      LogText(MakeMessage(Ostrevel::kMsgNoMathTag).GetText());
    return 1;
  }

  // The file's text is read without its zero bytes, and bytes its encoding does not hold are
  // read as some other character.
  if (fromFile && notes.zeroByte)
    LogText(MakeMessage(Ostrevel::kMsgZeroInMathML, {m_mathMLFile.View()}).GetText());
  if (fromFile && notes.beyondAscii)
    LogText(MakeMessage(Ostrevel::kMsgMathMLFileBeyondAscii, {m_mathMLFile.View()}).GetText());
  if (fromFile && notes.notUtf8)
    LogText(MakeMessage(Ostrevel::kMsgMathMLFileNotUtf8, {m_mathMLFile.View()}).GetText());
  if (fromFile && notes.oddUtf16)
    LogText(MakeMessage(Ostrevel::kMsgMathMLFileOddUtf16, {m_mathMLFile.View()}).GetText());

  if (!AreOwnEntitiesUsable(mathML)) return 1;

  // Nothing is written before every output is known to be no input and no other output.
  m_outputs.Set("-imagename", m_noImage ? CFSPath() : imagePath);
  m_outputs.Set("-speechstring", m_speechStringWanted ? speechPath : CFSPath());
  m_outputs.Set("-saveoptions", m_saveOptions.IsEmpty() ? CFSPath() : SaveOptionsPath(m_saveOptions));
  m_inputs.Add(CFSPath(m_opDict.GetText()));
  if (!m_opDict.IsEmpty() && Ulvo::IsFileLargerThan(CFSPath(m_opDict.GetText()), kMaxOpDictFileBytes))
    LogText(MakeMessage(Ostrevel::kMsgOpDictTooLarge, {m_opDict.View()}).GetText());
  // The renderer passes over a dictionary it cannot read; the user is told.
  if (!m_opDict.IsEmpty()) {
    const CString reason = Ulvo::GetTextFileReadProblem(CFSPath(m_opDict.GetText()));
    if (!reason.IsEmpty()) LogText(MakeMessage(Ostrevel::kMsgOpDictUnreadable, {m_opDict.View(), reason.View()}).GetText());
  }
  if (!m_noImage && !IsOutputAllowed(imagePath, "-imagename")) return 1;
  if (m_speechStringWanted && !IsOutputAllowed(speechPath, "-speechstring")) return 1;
  if (!m_saveOptions.IsEmpty() && !IsOutputAllowed(SaveOptionsPath(m_saveOptions), "-saveoptions")) return 1;

  // The speech text does not depend on the image: it is made beside it.
  if (m_speechStringWanted && !m_noImage && mathML.GetLength() <= kMostSpeechAheadUnits) StartSpeechAhead(mathML);
  if (!m_noImage) {
    if (GenerateImage(imagePath, mathML, m_imageTypeCode, m_pointSize, m_dpi, m_antialias, m_breakWidth,
                      m_foreground, m_background, m_baseFont, m_opDict, m_scriptsAtSameHeight)
            .Failed()) {
      StopSpeechAhead();
      return 1;
    }
    LogText(MakeMessage(Ostrevel::kMsgImageWritten, {imagePath.GetTextAfterPrefix()}).GetText());
  }
  if (m_speechStringWanted) {
    if (GenerateSpeechString(speechPath, mathML).Failed()) return 1;
    LogText(MakeMessage(Ostrevel::kMsgSpeechStringWritten, {speechPath.GetTextAfterPrefix()}).GetText());
  }

  if (GetVerbosityLevel() == 2) {
    CString dump;
    Ulvo::CStringStream out(dump);
    DumpOptions(out);
    LogText(dump.GetText());
  }

  if (!m_saveOptions.IsEmpty()) {
    CFSPath path = SaveOptionsPath(m_saveOptions);
    if (path.IsSet()) CreateFolderOf(path);
    // A requested file that is missing is a failed run, not a silent success.
    if (!path.IsSet() || !WriteOptionsFile(path)) {
      const char* shown = path.IsSet() ? path.GetTextAfterPrefix() : m_saveOptions.GetText();
      LogText(MakeMessage(Ostrevel::kMsgCannotSaveOptions, {shown, Ulvo::GetUnwrittenOutputReason(path).View()}).GetText());
      return 1;
    }
  }
  return 0;
}

bool COstrevelApp::ReadMathMLFile(const CFSPath& path, Ulvo::CBStr& out, CString& problem, SReadNotes& notes) {
  Ulvo::CLocalFileSystem& fileSystem = Ulvo::GetLocalFileSystem();
  if (fileSystem.FileExists(path).Failed()) return false;
  Ulvo::CFileStream file;
  if (Ulvo::OpenBoundedInput(file, path, 0, kMaxMathMLFileBytes).Failed()) return false;
  // A byte-order mark may have chosen UTF-16; text without one is in the encoding its XML
  // declaration names, else UTF-8.
  bool readAsUtf8 = file.GetTextEncoding() == Ulvo::CStream::kUtf8;
  if (file.GetTextEncoding() == Ulvo::CStream::kAnsi) {
    char head[256];
    uint32_t got = 0;
    (void)file.Read(sizeof head, head, got);
    const std::string_view name = Ulvo::FindDeclaredEncoding(std::string_view(head, got));
    const Ulvo::EDocumentEncoding encoding = name.empty() ? Ulvo::kDocUtf8 : Ulvo::EncodingFromName(name);
    if (encoding == Ulvo::kDocUnknown || encoding == Ulvo::kDocUtf16LittleEndian ||
        encoding == Ulvo::kDocUtf16BigEndian) {
      problem = MakeMessage(Ostrevel::kMsgMathMLFileEncoding, {name});
      return false;
    }
    (void)file.SetPos(0);
    if (encoding != Ulvo::kDocUtf8) {
      const std::string bytes = ReadBytes(file);
      file.Close();
      notes.beyondAscii = Ulvo::IsAsciiName(name) && Ulvo::HoldsNonAscii(bytes);
      std::string utf8;
      Ulvo::DecodeToUtf8(encoding, bytes, utf8);
      // As in a UTF-8 file, a zero byte is left out rather than cutting the text.
      notes.zeroByte = std::erase(utf8, '\0') > 0;
      utf8 += '\n';
      out = Ulvo::CBStr(Ulvo::ToWString(utf8.c_str()).GetText());
      return true;
    }
    (void)file.SetTextEncoding(Ulvo::CStream::kUtf8);
    readAsUtf8 = true;
  }
  Ulvo::CWString text;
  Ulvo::CWString line;
  // A line counts the zero characters it leaves out.
  const bool utf16 = file.GetTextEncoding() == Ulvo::CStream::kUtf16;
  for (;;) {
    int count = 0;
    bool more = file.ReadWStringUntil(line, u'\n', 0, count);
    if (!utf16 && count != line.GetLength()) notes.zeroByte = true;
    text += line;
    text += u'\n';
    if (!more) break;
  }
  file.Close();
  if (utf16) notes.oddUtf16 = MathMLFileBytes(path).size() % 2 != 0;
  // The reading makes U+FFFD of a byte that is no UTF-8; the bytes tell whether one was.
  if (readAsUtf8 && text.FindChar(u'\uFFFD') >= 0) notes.notUtf8 = !Ulvo::IsValidUtf8(MathMLFileBytes(path));
  out = Ulvo::CBStr(text.GetText());
  return true;
}

void COstrevelApp::NoteInputFiles(const Ulvo::CArgList& list) {
  m_inputs.Add(m_readOptionsPath);
  for (int i = 0; i + 1 < list.GetCount(); ++i) {
    if (list.IsOptionAt(i, "mathmlfile")) {
      CString name = list[i + 1];
      m_inputs.Add(MathMLFilePath(name));
    }
    for (const char* option : {"fontconfig", "fontinfo", "opdict"})
      if (list.IsOptionAt(i, option)) m_inputs.Add(CFSPath(list[i + 1].GetText()));
  }
}

void COstrevelApp::NotePlannedOutputs(const Ulvo::CArgList& list) {
  std::optional<CString> folder, name, type, speech, save;
  bool noImage = false;
  bool speechWanted = false;
  for (int i = 0; i < list.GetCount(); ++i) {
    const bool valued = i + 1 < list.GetCount() && list[i + 1].GetLength() > 0 && list[i + 1][0] != '-';
    noImage = noImage || list.IsOptionAt(i, "noimage");
    if (list.IsOptionAt(i, "speechstring")) {
      speechWanted = true;
      speech = valued ? std::optional<CString>(list[i + 1]) : std::nullopt;
    }
    if (!valued) continue;
    if (list.IsOptionAt(i, "imagefolder")) folder = list[i + 1];
    if (list.IsOptionAt(i, "imagename")) name = list[i + 1];
    if (list.IsOptionAt(i, "imagetype")) type = list[i + 1];
    if (list.IsOptionAt(i, "saveoptions")) save = list[i + 1];
  }
  if (save) m_outputs.Set("-saveoptions", SaveOptionsPath(*save));
  // The options file may name any of the others.
  if (m_readOptionsPath.IsSet()) return;
  const CFSPath imageFolder = ImageFolder(folder.value_or(CString()));
  const CString imageName = name && IsAcceptableImageName(*name) ? *name : CString("img");
  const bool knownType = type && (*type == "gif" || *type == "png" || *type == "eps");
  const CString imageType = knownType ? *type : CString("gif");
  if (!noImage) m_outputs.Set("-imagename", ImagePath(imageFolder, imageName, imageType));
  if (speechWanted)
    m_outputs.Set("-speechstring", SpeechStringPath(imageFolder, imageName, speech.value_or(CString())));
}

bool COstrevelApp::AreOwnEntitiesUsable(const Ulvo::CBStr& mathML) {
  const std::u16string_view text(mathML.Get(), static_cast<size_t>(mathML.GetLength()));
  // Read before the MathML reader, whose expansion recurses: a deep chain would end the run.
  if (text.find(u"<!DOCTYPE") == std::u16string_view::npos) return true;
  // Room for the terminator the conversion writes.
  std::string bytes(Ulvo::Utf8LengthOfUtf16(text.data(), text.size()) + 1, '\0');
  bytes.resize(Ulvo::Utf16ToUtf8(text.data(), text.size(), bytes.data(), bytes.size()));
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const size_t start = std::string_view(bytes).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  Ulvo::CDocumentEntities entities;
  const size_t body = start + entities.ReadProlog(std::string_view(bytes).substr(start));
  std::string expanded;
  CString name;
  CString why;
  switch (entities.Expand(std::string_view(bytes).substr(body), expanded, name, why)) {
    case Ulvo::CDocumentEntities::kUsable:
      return true;
    case Ulvo::CDocumentEntities::kUnusable:
      LogText(MakeMessage(Ostrevel::kMsgEntityNotApplied, {name.View(), why.View()}).GetText());
      return false;
    case Ulvo::CDocumentEntities::kDeclarationsUnusable:
      LogText(MakeMessage(Ostrevel::kMsgDeclarationsNotRead, {why.View()}).GetText());
      return false;
    // One element alone meets its own bound before the document's.
    case Ulvo::CDocumentEntities::kElementTooLong:
    case Ulvo::CDocumentEntities::kDocumentTooLong: {
      const CString bound = Ulvo::FormatInteger(static_cast<int64_t>(entities.GetElementBound()));
      LogText(MakeMessage(Ostrevel::kMsgEntityElementTooLong, {name.View(), bound.View()}).GetText());
      return false;
    }
  }
  return false;
}

bool COstrevelApp::IsOutputFolderAllowed(const CFSPath& output, const char* option) {
  CFSPath folder;
  const std::string foreign = output.GetPart(Ulvo::kPartFolder, folder).Succeeded()
                                  ? Platform::GetForeignFolderReason(folder.GetTextAfterPrefix())
                                  : std::string();
  if (foreign.empty()) return true;
  LogText(MakeMessage(Ostrevel::kMsgOutputFolderForeign, {option, folder.GetTextAfterPrefix(), foreign}).GetText());
  m_outputRefused = true;
  return false;
}

bool COstrevelApp::IsOutputAllowed(const CFSPath& output, const char* option) {
  if (!IsOutputFolderAllowed(output, option)) return false;
  if (const CFSPath* input = m_inputs.FindSameFile(output)) {
    LogText(MakeMessage(Ostrevel::kMsgOutputIsInput, {option, output.GetTextAfterPrefix(), input->GetTextAfterPrefix()})
                .GetText());
  } else if (const Ulvo::CRunOutputs::SOutput* other = m_outputs.FindSameFile(option, output)) {
    LogText(MakeMessage(Ostrevel::kMsgOutputIsOutput,
                        {option, output.GetTextAfterPrefix(), other->option.View(), other->path.GetTextAfterPrefix()})
                .GetText());
  } else {
    return true;
  }
  m_outputRefused = true;
  return false;
}
