// graphics/fonts/SystemFontList.cpp: the process-wide installed-font list and its lookups.

#include "graphics/fonts/SystemFontList.h"

#include "graphics/fonts/CharNames.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontFaces.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {

namespace {

// Keeps the process-wide list of font records and answers each lookup by walking it from the
// front, so list order decides between several matches. A rebuild deletes all records, which makes
// every font pointer handed out earlier invalid; the counter below moves so that holders of such
// pointers can notice. Choices by class go through a small cache that lasts until the next
// rebuild. The free functions at the end combine a font's encoding with the phi exceptions of its
// face.
uint64_t g_rebuildCount = 0;

}  // namespace

CSystemFontList::~CSystemFontList() {
  ++g_rebuildCount;
  ReleaseCharNames();
}

uint64_t CSystemFontList::GetRebuildCount() { return g_rebuildCount; }

void CSystemFontList::Rebuild(uint32_t kindMask, bool useCharMap, int mode, const std::vector<CString>* faces) {
  ++g_rebuildCount;
  m_fonts.clear();
  // The cached pointers refer to the records just deleted, so both arrays are reset before the new
  // list is built.
  m_classCache.fill(nullptr);
  m_classCached.fill(false);
  BuildSystemFontList(m_fonts, kindMask, useCharMap, mode, faces);
}

CSystemFont* CSystemFontList::FindByName(const char* faceName) const {
  if (!faceName) return nullptr;
  for (const auto& font : m_fonts) {
    if (StrICmpAscii(font->GetFaceName().GetText(), faceName) == 0) return font.get();
  }
  return nullptr;
}

CSystemFont* CSystemFontList::FindFontForChar(char16_t c) const {
  for (const auto& font : m_fonts) {
    if (font->GetEncoding() && font->GetEncoding()->HasAnyInRange(c, c)) return font.get();
  }
  return nullptr;
}

CSystemFont* CSystemFontList::FindByEncoding(const CEncoding* encoding) const {
  if (!encoding) return nullptr;
  for (const auto& font : m_fonts) {
    if (font->GetEncoding() == encoding) return font.get();
  }
  return nullptr;
}

CSystemFont* CSystemFontList::FindByClass(int fontClass) const {
  for (const auto& font : m_fonts) {
    if (font->GetClass() == fontClass) return font.get();
  }
  return nullptr;
}

CSystemFont* CSystemFontList::PreferredFontForClass(int fontClass, bool fallBack) const {
  // The three calls pass false for fallBack: with true, a miss would come back to this branch and
  // recurse without end.
  if (fontClass == kFontClassOther) {
    CSystemFont* font = PreferredFontForClass(kFontClassSerif, false);
    if (!font) font = PreferredFontForClass(kFontClassSans, false);
    if (!font) font = PreferredFontForClass(kFontClassFixed, false);
    return font;
  }
  for (const SPreferredFace& row : GetPreferredFaces()) {
    if (row.fontClass != fontClass) continue;
    if (CSystemFont* font = FindByName(row.faceName)) return font;
  }
  return fallBack ? PreferredFontForClass(kFontClassOther, true) : nullptr;
}

CSystemFont* CSystemFontList::GetFontForClass(int fontClass) {
  if (fontClass < 0 || fontClass > 4) return nullptr;
  // The flag is kept apart from the pointer because null is also a valid cached answer, for a
  // class that found no font.
  if (m_classCached[fontClass]) return m_classCache[fontClass];
  // An installed face of the class comes before a preferred face of another.
  CSystemFont* font = PreferredFontForClass(fontClass, false);
  if (!font) font = FindByClass(fontClass);
  // The recursion is one step deep, since class 0 is excluded here, and it fills the class-0 slot
  // as well.
  if (!font && fontClass != kFontClassOther) font = GetFontForClass(kFontClassOther);
  m_classCache[fontClass] = font;
  m_classCached[fontClass] = true;
  return font;
}

CSystemFontList& GetSystemFontList() {
  // The list's destructor releases the character names, so their state must exist first and
  // thereby be destroyed after the list.
  (void)CharNamesInitialised();
  static CSystemFontList list;
  return list;
}

namespace {
// In place before main, as the other process-wide font objects are.
CSystemFontList& s_listBeforeMain = GetSystemFontList();
}  // namespace

char16_t MapPhiForFont(const CSystemFont* font, char16_t c) {
  return font ? MapPhiForFace(font->GetFaceName().GetText(), c) : c;
}

bool HasGlyph(const CSystemFont& font, char16_t c) {
  // A swapped phi counts as shown whatever the encoding says, so this test has to come before the
  // encoding test.
  if (MapPhiForFont(&font, c) != c) return true;
  const CEncoding* encoding = font.GetEncoding();
  if (!encoding || !encoding->HasAnyInRange(c, c)) return false;
  return !FaceLacksPhi(font.GetFaceName().GetText(), c);
}

}  // namespace Ulvo
