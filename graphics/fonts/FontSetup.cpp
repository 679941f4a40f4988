// graphics/fonts/FontSetup.cpp: InitFonts and its variants, the font configuration file, and the
// main-font and symbol-font checks.

#include "graphics/fonts/FontSetup.h"

#include "graphics/fonts/CharNames.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontFaces.h"
#include "graphics/fonts/FontInfo.h"
#include "graphics/fonts/FontInfoFile.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/FileStream.h"
#include "framework/text/StringUtils.h"

#include <cstring>
#include <initializer_list>

namespace Ulvo {

namespace {

// Carries out the font set-up in one pass over a caller-owned list, with the shorter entry points
// passing null for whatever they leave out. InitFonts loads the tables and the font-information
// file first, then rebuilds the list, either from the faces of the configuration file or without a
// face list, and last tests the rebuilt list for symbol and extra fonts. The helpers look
// encodings up by name in the process-wide encoding list and then ask the font list who uses them.
// Apart from the usable mark and the list contents, failures show only as reports, so a null
// handler makes them silent.
bool s_fontTablesInitialised = false;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The encoding registered under a name; an unregistered name is used by no font.
bool SomeFontUses(const CSystemFontList& list, const char* encodingName) {
  // The null test matters: a name that was never registered yields no encoding object, and the
  // search must not run with null as if that were an encoding.
  const CEncoding* encoding = GetEncodingList().FindByName(encodingName);
  return encoding && list.FindByEncoding(encoding) != nullptr;
}

bool FontHasAll(const CSystemFont& font, std::initializer_list<char16_t> characters) {
  for (char16_t c : characters) {
    if (!HasGlyph(font, c)) return false;
  }
  return true;
}

}  // namespace

void InitFontTables(uint32_t flags) {
  InitCharNames(flags & kNoCharNames);
  s_fontTablesInitialised = true;
}

bool AreFontTablesInitialised() { return s_fontTablesInitialised; }

// Appends to `faces` without clearing it, while the result speaks only for this file: a vector
// that already held names still gives false when the file adds none. False therefore covers a
// missing file, one over the size limit and one that holds nothing but notes and blanks.
bool ReadFontConfigFile(std::vector<CString>& faces, const CFSPath& path) {
  if (GetLocalFileSystem().FileExists(path).Failed()) return false;
  CFileStream stream;
  if (OpenBoundedInput(stream, path, CStream::kTranslateLineEnds, kMaxFontConfigFileBytes).Failed()) return false;
  bool any = false;
  CString line;
  int count = 0;
  for (;;) {
    bool complete = stream.ReadStringUntil(line, '\n', 0, count);
    // An unfinished read with no text is the end of the file. An unfinished read with text is a
    // last line lacking its newline, so it is still processed and the loop ends at the bottom
    // instead; an empty but finished line is merely skipped.
    if (!complete && line.IsEmpty()) break;
    // A '#' after the first character starts a note; a line beginning with '#' is one.
    const char* text = line.GetText();
    // The search starts at the second character so that a leading '#' stays in the text and is
    // rejected below. For "  Symbol # main", the '#' is at 9, so the content is 0 to 9, and
    // trimming leaves 2 to 8, "Symbol". The test of text[0] keeps the search from starting beyond
    // the terminator of an empty line.
    const char* hash = text[0] ? std::strchr(text + 1, '#') : nullptr;
    int end = hash ? static_cast<int>(hash - text) : line.GetLength();
    int start = 0;
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    if (end > start && text[start] != '#') {
      faces.emplace_back(text + start, end - start);
      any = true;
    }
    if (!complete || stream.IsFailed()) break;
  }
  return any;
}

void ReportMissingFonts(const CSystemFontList& list, const std::vector<CString>& faces, CString& out) {
  for (const CString& face : faces) {
    if (list.FindByName(face.GetText())) continue;
    out.Append("Font ");
    out.Append(face);
    out.Append(" not found\n");
  }
}

bool HasSymbolAndExtraFonts(const CSystemFontList& list) {
  // An extra font is needed with either symbol encoding: "Mathematica1" and "ZRExtra" in use
  // suffice, "Symbol" alone does not. One font cannot meet both halves, unless it is found under
  // both encodings; otherwise the three STIX faces must be present together.
  if ((SomeFontUses(list, "Symbol") || SomeFontUses(list, "Mathematica1")) && SomeFontUses(list, "ZRExtra")) return true;
  return list.FindByName("STIXGeneral") && list.FindByName("STIXNonUnicode") && list.FindByName("STIXSizeOneSym");
}

bool FontHasLatinLettersAndDigits(const CSystemFont& font) {
  return FontHasAll(font, {u'a', u'z', u'A', u'Z', u'0', u'9'});
}

bool FontHasBasicOperators(const CSystemFont& font) { return FontHasAll(font, {u'=', u'+', u'\u2212', u'<', u'>'}); }

bool FontHasGreekLetters(const CSystemFont& font) { return FontHasAll(font, {u'\u0391', u'\u0392', u'\u03B1', u'\u03B2'}); }

bool FontListHasLatinMainFont(const CSystemFontList& list) {
  const CSystemFont* main = list.GetMainFont();
  return main && FontHasLatinLettersAndDigits(*main);
}

CEncoding* GetFontInfoEncoding(const char* faceName) {
  // Only the first matching entry is asked, so if its encoding is missing the answer is null even
  // when a later entry could supply one; FindFontInfoEncoding goes on in that case.
  CFontInfo* info = GetFontInfoList().Find(faceName);
  return info ? info->GetEncoding() : nullptr;
}

CEncoding* FindFontInfoEncoding(const char* faceName) {
  const CFontInfoList& list = GetFontInfoList();
  for (size_t i = 0; i < list.GetCount(); ++i) {
    CFontInfo* info = list.GetAt(i);
    if (!info->Matches(faceName)) continue;
    if (CEncoding* encoding = info->GetEncoding()) return encoding;
  }
  return nullptr;
}

void InitFonts(CSystemFontList& list, CErrorHandler* handler, const CFSPath* fontInfoFile,
               const CFSPath* encodingsFolder, const CFSPath* fontConfigFile, uint32_t flags) {
  InitFontTables(flags);
  // Set afresh on every run, because a previous run on the same list may have left it unusable;
  // only the last check below takes it back.
  list.SetUsable(true);

  // Reading needs all three: the file, the folder its encodings come from and a handler for the
  // error context. It comes before the rebuild and the symbol check, which looks up encodings by
  // their registered names.
  if (handler && fontInfoFile && encodingsFolder) {
    int counts[3] = {0, 0, 0};
    if (ReadFontInformationFile(*fontInfoFile, *encodingsFolder, *handler, counts)) {
      list.SetCounts(counts[0], counts[1], counts[2]);
    }
  }

  uint32_t kindMask = (flags & kInitKindMaskSix) ? 6 : 15;
  bool useCharMap = (flags & kInitCMapCoverage) != 0;
  // The face-list flag wins over the two-pass flag: 0x14 gives mode 2, 0x04 alone gives 0, and
  // neither gives 3.
  int mode = (flags & kInitFaceList) ? 2 : (flags & kInitTwoPasses) ? 0 : 3;
  // Governs only the missing-face list and the general read error. The main-font message and the
  // size-limit message need just a handler.
  bool reportConfig = handler && (flags & kInitReport);

  std::vector<CString> faces;
  if (fontConfigFile && ReadFontConfigFile(faces, *fontConfigFile)) {
    list.SetFontConfigRead(true);
    DisablePreferredFaces();
    list.Rebuild(kindMask, useCharMap, mode, &faces);
    if (reportConfig) {
      CString missing;
      ReportMissingFonts(list, faces, missing);
      (void)handler->Report(missing.GetText(), 0, false, 0);
    }
    // An empty list (every configured face is missing) has no main font: that is reported as a
    // main font without letters and digits.
    if (handler && !FontListHasLatinMainFont(list)) {
      (void)handler->Report("The main (first) font must have at least a-z, A-Z, and 0-9", 0, false, 0);
    }
  } else {
    // Reached when no path was given or no face was read. The size is tested again because the
    // reader's plain false does not tell an oversized file from other failures. In each case the
    // set-up goes on with a null face list, so a bad configuration file does not stop it.
    if (fontConfigFile && handler && IsFileLargerThan(*fontConfigFile, kMaxFontConfigFileBytes)) {
      CString text("The configuration file ");
      text.Append(fontConfigFile->GetTextAfterPrefix());
      text.Append(" is larger than 1 MiB and is not read");
      (void)handler->Report(text.GetText(), 0, false, 0);
    } else if (fontConfigFile && reportConfig) {
      CString text("Error reading from configuration file ");
      text.Append(fontConfigFile->GetTextAfterPrefix());
      (void)handler->Report(text.GetText(), 0, false, 0);
    }
    list.Rebuild(kindMask, useCharMap, mode, nullptr);
  }

  // Judges the list as rebuilt, whichever branch filled it, so it has to stay after both. Without
  // a handler the cleared usable mark is the only sign of failure.
  if (!HasSymbolAndExtraFonts(list)) {
    list.SetUsable(false);
    if (handler) {
      (void)handler->Report(
          "You must have at least one \"symbol\" font (e.g. Symbol or Stavane Symbol) and at least one \"extra\" "
          "font (e.g. ZR Extra or Stavane Extra)",
          0, false, 0);
    }
  }
}

void InitFontsDefault(CSystemFontList& list, uint32_t flags) { InitFonts(list, nullptr, nullptr, nullptr, nullptr, flags); }

void InitFontsFromFontInfo(CSystemFontList& list, CErrorHandler* handler, const CFSPath& fontInfoFile,
                           const CFSPath& encodingsFolder, uint32_t flags) {
  InitFonts(list, handler, &fontInfoFile, &encodingsFolder, nullptr, flags);
}

void InitFontsFromFontConfig(CSystemFontList& list, CErrorHandler* handler, const CFSPath& fontConfigFile,
                             uint32_t flags) {
  InitFonts(list, handler, nullptr, nullptr, &fontConfigFile, flags);
}

}  // namespace Ulvo
