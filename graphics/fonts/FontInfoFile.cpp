// graphics/fonts/FontInfoFile.cpp: reading the sections of the font-information file into
// encodings, font-information entries and character definitions.

#include "graphics/fonts/FontInfoFile.h"

#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/EncodingFile.h"
#include "graphics/fonts/FontErrorContext.h"
#include "graphics/fonts/FontInfo.h"
#include "graphics/fonts/ZRCodeDef.h"
#include "graphics/internal/FontFileText.h"
#include "framework/config/RegDir.h"
#include "framework/files/FSPath.h"
#include "framework/text/StringUtils.h"

#include <cstring>
#include <memory>

namespace Ulvo {

namespace {

using Internal::IsFontTokenSeparator;

// Other white space, such as a line break, is not a blank here and stays in the stripped text.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks (and tabs) removed at both ends.
CString Stripped(const char* text) {
  while (IsBlank(*text)) ++text;
  size_t n = std::strlen(text);
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return CString(text, static_cast<int>(n));
}

// A token up to the next separator, after skipping separators; empty when none is left.
CString NextToken(const char*& p) {
  while (*p && IsFontTokenSeparator(*p)) ++p;
  // The pointer is the caller's own and is left on the separator that ended the token, not past
  // it. Successive calls thus walk through a value, and ReadZRCodeSection can still see the comma
  // before the name field.
  const char* start = p;
  while (*p && !IsFontTokenSeparator(*p)) ++p;
  return CString(start, static_cast<int>(p - start));
}

// Hexadecimal after optional blanks, sign and "0x", up to the first other character; 16 bits.
uint16_t ReadHexCode(const char* p) {
  while (IsBlank(*p)) ++p;
  return Internal::ReadHexValue(p).Low16();
}

}  // namespace

// The default style names are walked until GetDefaultStyleName answers false, so their number is
// not repeated here. Case is ignored, unlike in StyleFromName.
int DefaultStyleFromName(const char* name) {
  if (!name) return -1;
  CString styleName;
  for (int style = 0; GetDefaultStyleName(style, styleName); ++style) {
    if (StrICmpAscii(styleName.GetText(), name) == 0) return style;
  }
  return -1;
}

// The result counts the entries of the section, not the encodings loaded: the outcome of each load
// is dropped, and one failure does not stop the rest.
int ReadEncodingSection(CRegDir& registry, const CFSPath& encodingsFolder, CFontInfoErrorContext& context) {
  CRegDir section;
  if (!registry.OpenSubDir("Encoding", section)) return 0;
  int n = 0;
  CString name;
  for (; section.GetEntryName(n, name); ++n) {
    CString file;
    if (!section.GetValue(name.GetText(), file)) file.Clear();
    // A new copy for each entry, because the file name is appended to it in place.
    CFSPath path(encodingsFolder);
    // A value that is no file name gives a path that does not open: the loader reports it.
    (void)path.AppendComponent(Stripped(file.GetText()).GetText());
    (void)LoadEncodingFile(name.GetText(), path, context);
  }
  return n;
}

// The entry joins the list only at the very end. Each earlier return reports one problem and lets
// the unique_ptr delete the half-filled entry, so a bad section leaves the list unchanged.
void ReadFontInfoSection(CRegDir& section, const char* sectionName, CFontInfoErrorContext& context) {
  auto entry = std::make_unique<CFontInfo>();
  CString text;
  if (!section.GetValue("Name", text)) return context.ReportMissingName(sectionName);
  CString faceName = Stripped(text.GetText());
  // Only an entry from the file counts as a duplicate; a built-in one may be overridden by the new
  // entry in front of it. The test matches patterns, so an earlier "cmr#" from the file also
  // rejects "cmr10".
  if (const CFontInfo* earlier = GetFontInfoList().Find(faceName.GetText()); earlier && earlier->IsFromFile()) {
    return context.ReportDuplicateFont(faceName.GetText());
  }
  entry->SetPattern(faceName.GetText());
  if (section.GetValue("Encoding", text)) {
    CString encodingName = Stripped(text.GetText());
    entry->SetEncodingName(encodingName.GetText());
    // An unknown encoding rejects the whole section, so the encodings must be registered before
    // the font sections are read.
    if (!GetEncodingList().FindByName(encodingName.GetText())) {
      return context.ReportUnknownEncoding(encodingName.GetText(), faceName.GetText());
    }
  }
  CString key;
  for (int n = 0; section.GetEntryName(n, key); ++n) {
    // Only the first 6 characters count, so keys such as "PSName1" and "PSName2" are all read and
    // what follows the prefix has no meaning.
    if (std::strncmp(key.GetText(), "PSName", 6) != 0) continue;
    CString value;
    if (!section.GetValue(key.GetText(), value)) value.Clear();
    const char* p = value.GetText();
    CString style = NextToken(p);
    CString postScriptName = Stripped(NextToken(p).GetText());
    if (style.IsEmpty() || postScriptName.IsEmpty()) return context.ReportSyntaxError(sectionName, key.GetText());
    int styleIndex = StyleFromName(style.GetText());
    if (styleIndex > 3) return context.ReportUnknownStyle(style.GetText(), sectionName, key.GetText());
    // The style is 0-3 and the name is not empty by now, so false can only mean that the style was
    // named before in this section.
    if (!entry->SetPostScriptName(styleIndex, postScriptName.GetText())) {
      return context.ReportDuplicateStyle(sectionName, key.GetText());
    }
  }
  // The list takes over here: entries made by the default constructor own their data, so the list
  // deletes them.
  GetFontInfoList().InsertFront(entry.release());
}

// A section counts once it has been opened, even when ReadFontInfoSection rejects it with a
// report.
int ReadFontSections(CRegDir& registry, CFontInfoErrorContext& context) {
  int count = 0;
  CString name;
  for (int n = 0; registry.GetEntryName(n, name); ++n) {
    if (std::strncmp(name.GetText(), "Font", 4) != 0) continue;
    CRegDir section;
    if (!registry.OpenSubDir(name.GetText(), section)) continue;
    ReadFontInfoSection(section, name.GetText(), context);
    ++count;
  }
  return count;
}

// The caller supplies room for three counts: character definitions, encoding entries and font
// sections. They stay untouched when the answer is false.
bool ReadFontInformationFile(const CFSPath& file, const CFSPath& encodingsFolder, CErrorHandler& handler, int counts[3]) {
  CFileRegistry registry(file);
  // An unreadable or missing file leaves the built-in entries and encodings in force.
  if (registry.Load().Failed()) return false;
  CFontInfoErrorContext context(handler, file);
  counts[0] = ReadZRCodeSection(registry, context);
  // Must run before ReadFontSections, which looks up each section's encoding by name.
  counts[1] = ReadEncodingSection(registry, encodingsFolder, context);
  counts[2] = ReadFontSections(registry, context);
  return true;
}

// Counts accepted definitions only. A bad entry is reported and skipped, and reading goes on with
// the next key.
int ReadZRCodeSection(CRegDir& registry, CFontInfoErrorContext& context) {
  CRegDir section;
  if (!registry.OpenSubDir("ZRCode", section)) return 0;
  int accepted = 0;
  CString key;
  for (int n = 0; section.GetEntryName(n, key); ++n) {
    CString value;
    if (!section.GetValue(key.GetText(), value)) value.Clear();
    const char* p = value.GetText();
    CString tokenType = NextToken(p);
    CString style = NextToken(p);
    while (IsBlank(*p)) ++p;
    // Tested before the comma is stepped over, so a value that ends in a comma after the style has
    // an empty name and is accepted, while one that stops at the style is a syntax error.
    bool hasName = *p != '\0';
    if (*p == ',') ++p;
    const char* nameEnd = std::strchr(p, ',');
    CString name = Stripped(CString(p, nameEnd ? static_cast<int>(nameEnd - p) : static_cast<int>(std::strlen(p))).GetText());
    // The key "M+2200" gives the code 0x2200. A key without "M+" gives 0, which the next test
    // rejects, so code 0 itself cannot be defined.
    uint16_t code = std::strncmp(key.GetText(), "M+", 2) == 0 ? ReadHexCode(key.GetText() + 2) : 0;
    if (code == 0 || tokenType.IsEmpty() || style.IsEmpty() || !hasName) {
      context.ReportZRCodeSyntax(key.GetText());
      continue;
    }
    int tokenIndex = TokenTypeFromName(tokenType.GetText());
    if (tokenIndex < 0) {
      context.ReportUnknownTokenType(tokenType.GetText(), key.GetText());
      continue;
    }
    int styleIndex = DefaultStyleFromName(style.GetText());
    if (styleIndex < 0) {
      context.ReportUnknownDefaultStyle(style.GetText(), key.GetText());
      continue;
    }
    auto def = std::make_unique<CZRCodeDef>();
    def->code = code;
    def->tokenType = tokenIndex;
    def->defaultStyle = styleIndex;
    def->name = name;
    AddZRCodeDef(std::move(def));
    ++accepted;
  }
  return accepted;
}

}  // namespace Ulvo
