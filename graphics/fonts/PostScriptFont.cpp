// graphics/fonts/PostScriptFont.cpp: PostScript font records and sets: PostScript names, the
// choice of glyph-name source and naming mode, and glyph designation.

#include "graphics/fonts/PostScriptFont.h"

#include "graphics/fonts/ATMLib.h"
#include "graphics/fonts/CFFTable.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontInfo.h"
#include "graphics/fonts/FontTables.h"
#include "graphics/fonts/GlyphNames.h"
#include "graphics/fonts/SystemFont.h"

namespace Ulvo {

// Settles at construction how the codes of one font style are named in PostScript output, then
// answers code by code. The constructor finds the PostScript name, lets DecideGlyphNameSource pick
// the source of glyph names, and derives the naming mode from that choice, the technology and the
// encoding. GetGlyphDesignation follows the mode to a name, a glyph index or the code itself. The
// font set makes a style's record at most once and lends records to styles without one; its const
// queries see only slots that LoadStyle, EnsureStyle or GetStyleInfo filled before.
CPostScriptFont::CPostScriptFont(CSystemFont* font, int style) : m_font(font), m_style(style) {
  if (!GetFontInfoList().FindPostScriptName(font->GetFaceName().GetText(), style, m_postScriptName))
    LoadPostScriptNameFromSystem(m_postScriptName);
  DecideGlyphNameSource();
  int32_t technology = font->GetTechnology();
  if (technology != kTechnologyOther) m_cmap = std::make_unique<CTTCMapTable>(font, style);
  // Glyph names win over the encoding: the tests below matter only for a font without a name
  // source.
  if (m_namingKind != kNamingNone) {
    m_namingMode = kDesignateByName;
    return;
  }
  const CEncoding* encoding = font->GetEncoding();
  const char* encodingName = encoding ? encoding->GetName() : "";
  if (technology == kTechnologyOther && CString(encodingName) == "WinANSI") {
    m_namingMode = kDesignateByWinANSICode;
  } else if (encoding && encoding->HasWideCodes()) {
    if (technology == kTechnologyOther) {
      // This technology gets no 'cmap' table above and so has no glyph indexes; standard names
      // work from the character alone.
      m_namingKind = kNamingStandard;
      m_namingMode = kDesignateByName;
    } else {
      m_namingMode = kDesignateByIndex;
    }
  } else {
    m_namingMode = kDesignateByCode;
  }
}

CPostScriptFont::~CPostScriptFont() = default;

bool CPostScriptFont::GetPostScriptName(CString& name) const {
  name = m_postScriptName;
  return !name.IsEmpty();
}

bool CPostScriptFont::LoadPostScriptNameFromSystem(CString& name) {
  name.Clear();
  int32_t technology = m_font->GetTechnology();
  if ((technology == kTechnologyOther || technology == kTechnologyOpenTypePS) &&
      GetATMLib().GetPostScriptName(m_font->GetFaceName().GetText(), static_cast<uint32_t>(m_style), name))
    return true;
  if (technology == kTechnologyOther) return false;
  if (!m_name) m_name = std::make_unique<CTTNameTable>(m_font, m_style);
  return m_name->GetPostScriptName(name);
}

// Tries the 'post' table first, then the CFF charset, and leaves m_glyphCount at the count of the
// table chosen. A second call returns at once, since the kind is then decided.
void CPostScriptFont::DecideGlyphNameSource() {
  if (m_namingKind != kNamingUndecided) return;
  if (m_font->GetTechnology() == kTechnologyOther) {
    m_namingKind = m_font->GetEncoding() == GetEncodingList().FindByName("WinANSI") ? kNamingStandard : kNamingNone;
    return;
  }
  if (!m_post) m_post = std::make_unique<CTTPostTable>(m_font, m_style);
  if (m_post->IsLoaded()) {
    m_glyphCount = m_post->GetGlyphCount();
    if (m_post->GetVersion() == 0x00030000) {  // a 'post' table without names
      if (!m_cff) m_cff = std::make_unique<CTTCFFTable>(m_font, m_style);
      // A version 3.0 'post' table ends the search here: without a usable CFF table the font gets
      // standard names. A font with no 'post' table, or one of another version without names, ends
      // at kNamingNone below instead.
      if (!m_cff->IsLoaded() || m_cff->GetGlyphCount() <= 0) {
        m_namingKind = kNamingStandard;
      } else {
        m_glyphCount = m_cff->GetGlyphCount();
        m_namingKind = kNamingCFF;
      }
      return;
    }
    if (m_glyphCount != 0) {
      m_namingKind = kNamingPost;
      return;
    }
  }
  if (!m_cff) m_cff = std::make_unique<CTTCFFTable>(m_font, m_style);
  if (m_cff->IsLoaded() && m_cff->GetGlyphCount() != 0) {
    m_glyphCount = m_cff->GetGlyphCount();
    m_namingKind = kNamingCFF;
    return;
  }
  m_namingKind = kNamingNone;
}

int32_t CPostScriptFont::GetGlyphIndex(uint16_t code) const {
  // m_cmap is null for kTechnologyOther, so such a font has no glyph index for any code.
  if (!m_cmap || !m_cmap->IsLoaded()) return -1;
  const CEncoding* encoding = m_font->GetEncoding();
  if (encoding && encoding->HasWideCodes()) {
    // A character map's coverage holds a plane-1 letter at its private-use code.
    const uint32_t original = MapPUAToUnicode(code);
    // If a code's original is 0x1D400, a bit encoding looks up 0x1D400, while another wide-coded
    // encoding looks up the code itself.
    const bool planeOne = original > 0xFFFF && dynamic_cast<const CBitEncoding*>(encoding) != nullptr;
    return m_cmap->GlyphOfUnicode(planeOne ? original : code);
  }
  // Byte code 0x41 is tried as 0xF041 when the font has a (3, 0) subtable.
  return m_cmap->GlyphOfSymbolCode(code);
}

bool CPostScriptFont::GetGlyphNameByIndex(int32_t glyph, CString& name) const {
  if (m_namingKind == kNamingPost) return m_post && m_post->IsLoaded() && m_post->GetGlyphName(glyph, name);
  if (m_namingKind == kNamingCFF) return m_cff && m_cff->IsLoaded() && m_cff->GetGlyphName(glyph, name);
  // Standard names come from characters, not indexes; GetGlyphName deals with that kind before it
  // gets to an index.
  return false;
}

bool CPostScriptFont::GetGlyphName(uint16_t code, CString& name) const {
  if (m_namingKind == kNamingStandard) {
    // The character the code shows: a byte code through its table, a wide code (a standard
    // character in a bit encoding) as it stands.
    const CEncoding* encoding = m_font->GetEncoding();
    char16_t character = code;
    if (encoding) character = encoding->HasWideCodes() ? encoding->FromUnicode(code, 0) : encoding->ToUnicode(code);
    return GetStandardGlyphName(character, name);
  }
  int32_t glyph = GetGlyphIndex(code);
  return glyph >= 0 && GetGlyphNameByIndex(glyph, name);
}

bool CPostScriptFont::GetGlyphDesignation(uint16_t code, int32_t& mode, CString& name, int32_t& value) const {
  name.Clear();
  value = 0;
  mode = m_namingMode;
  switch (mode) {
    case kDesignateByName: return GetGlyphName(code, name);
    case kDesignateByIndex:
      // For a missing glyph the call returns false and leaves -1 in value, not the 0 set above.
      value = GetGlyphIndex(code);
      return value >= 0;
    case kDesignateByCode:
    case kDesignateByWinANSICode:
      // No table is consulted, so this succeeds even for a code the font has no glyph for.
      value = code;
      return true;
    default: return false;
  }
}

// CPostScriptFontSet

CPostScriptFontSet::CPostScriptFontSet(CSystemFont* font) : m_font(font) {}
CPostScriptFontSet::~CPostScriptFontSet() = default;

bool CPostScriptFontSet::LoadStyle(int style) {
  if (style < 0 || style > 3) return false;
  SSlot& slot = m_slots[style];
  if (!slot.tried) {
    // Set before the attempt, so a style without a PostScript name is not built again on each
    // call.
    slot.tried = true;
    auto record = std::make_unique<CPostScriptFont>(m_font, style);
    CString name;
    if (record->GetPostScriptName(name)) {
      slot.owned = std::move(record);
      slot.record = slot.owned.get();
    }
  }
  // A borrowed record also sits in slot.record; the flags tell it apart from one the slot owns.
  return slot.record && !slot.syntheticBold && !slot.syntheticItalic;
}

// Copies only the pointer: the lending slot keeps ownership, and both slots live as long as the
// set. EnsureStyle lends only from a style that has a record of its own.
void CPostScriptFontSet::Borrow(int style, int from, bool bold, bool italic) {
  SSlot& slot = m_slots[style];
  slot.record = m_slots[from].record;
  slot.syntheticBold = bold || m_slots[from].syntheticBold;
  slot.syntheticItalic = italic || m_slots[from].syntheticItalic;
}

bool CPostScriptFontSet::EnsureStyle(int style) {
  if (LoadStyle(style)) return true;
  switch (style) {
    case 1:
      if (EnsureStyle(0)) Borrow(1, 0, true, false);
      return false;
    case 2:
      if (EnsureStyle(0)) Borrow(2, 0, false, true);
      return false;
    case 3:
      // In a font with plain and italic only, EnsureStyle(1) fills slot 1 from plain but returns
      // false, so bold italic goes on to borrow the real italic and needs just synthesized bold.
      if (EnsureStyle(1)) Borrow(3, 1, false, true);
      else if (EnsureStyle(2)) Borrow(3, 2, true, false);
      else if (EnsureStyle(0)) Borrow(3, 0, true, true);
      return false;
    // Plain has no style to borrow from, so its slot stays empty when its own record fails.
    default: return false;
  }
}

bool CPostScriptFontSet::GetStyleInfo(int style, CString& name, bool& syntheticBold, bool& syntheticItalic) {
  name.Clear();
  syntheticBold = syntheticItalic = false;
  // The result is ignored because false also covers a borrowed record; the slot itself tells
  // whether there is one. GetRecord also screens out a style outside 0 to 3 before m_slots is
  // indexed.
  EnsureStyle(style);
  const CPostScriptFont* record = GetRecord(style);
  if (!record) return false;
  syntheticBold = m_slots[style].syntheticBold;
  syntheticItalic = m_slots[style].syntheticItalic;
  return record->GetPostScriptName(name);
}

bool CPostScriptFontSet::GetGlyphDesignation(int style, uint16_t code, int32_t& mode, CString& name,
                                             int32_t& value) const {
  name.Clear();
  mode = 0;
  value = 0;
  const CPostScriptFont* record = GetRecord(style);
  return record && record->GetGlyphDesignation(code, mode, name, value);
}

int32_t CPostScriptFontSet::GetGlyphCount(int style) const {
  const CPostScriptFont* record = GetRecord(style);
  return record ? record->GetGlyphCount() : 0;
}

bool CPostScriptFontSet::IsSynthesized(int style) const {
  return style >= 0 && style < 4 && (m_slots[style].syntheticBold || m_slots[style].syntheticItalic);
}

CPostScriptFont* CPostScriptFontSet::GetRecord(int style) const {
  return style >= 0 && style < 4 ? m_slots[style].record : nullptr;
}

}  // namespace Ulvo
