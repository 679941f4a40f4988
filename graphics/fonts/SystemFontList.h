// graphics/fonts/SystemFontList.h: Ulvo::CSystemFontList, the process-wide list of installed
// fonts that the font set-up fills (FontSetup.h), and the lookups on it: by face name, by
// character, by encoding, by font class (with the preferred faces of FontFaces.h), and whether
// a font can show a character.
//
// The first font of the list is the main font. The list exists before main and is empty until
// the first set-up; the records are rebuilt by every set-up and deleted at exit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/fonts/SystemFont.h"

namespace Ulvo {

class CEncoding;

class CSystemFontList {
 public:
  CSystemFontList() = default;
  /// Releases the character-name table and deletes the font records.
  ~CSystemFontList();
  CSystemFontList(const CSystemFontList&) = delete;
  CSystemFontList& operator=(const CSystemFontList&) = delete;

  /// Set at the start of every set-up, cleared when the symbol-font check fails; the programs
  /// run the set-up again while it is clear.
  bool IsUsable() const { return m_usable; }
  void SetUsable(bool usable) { m_usable = usable; }
  /// Set when a font configuration file delivered at least one face name.
  bool WasFontConfigRead() const { return m_fontConfigRead; }
  void SetFontConfigRead(bool read) { m_fontConfigRead = read; }

  size_t GetCount() const { return m_fonts.size(); }
  CSystemFont* GetAt(size_t index) const { return m_fonts[index].get(); }
  /// The main font; null when the list is empty.
  CSystemFont* GetMainFont() const { return m_fonts.empty() ? nullptr : m_fonts.front().get(); }

  /// Empties the fonts and the class cache and enumerates the installed fonts again.
  void Rebuild(uint32_t kindMask, bool useCharMap, int mode, const std::vector<CString>* faces);
  /// Counts, process-wide, every rebuild and every destruction of a font list: each deletes font
  /// records whose addresses later records may take. A cache keyed by font records empties itself
  /// when the count has moved since it was filled.
  static uint64_t GetRebuildCount();

  /// The first font whose face name equals `faceName`, ASCII case ignored; null when none does.
  CSystemFont* FindByName(const char* faceName) const;
  /// The first font whose encoding shows the character; null when none does.
  CSystemFont* FindFontForChar(char16_t c) const;
  /// The first font whose encoding is this object.
  CSystemFont* FindByEncoding(const CEncoding* encoding) const;
  /// The first font of a class (0-3).
  CSystemFont* FindByClass(int fontClass) const;
  /// The font for a class 0-4: a preferred face, else the first font of the class, else the
  /// class-0 choice; cached until the fonts are rebuilt.
  CSystemFont* GetFontForClass(int fontClass);

  // Counts of the last set-up.
  int32_t GetZRCodeDefCount() const { return m_zrCodeDefs; }
  bool HasZRCodeDefs() const { return m_zrCodeDefs > 0; }
  int32_t GetEncodingEntryCount() const { return m_encodingEntries; }
  int32_t GetFontSectionCount() const { return m_fontSections; }
  void SetCounts(int32_t zrCodeDefs, int32_t encodingEntries, int32_t fontSections) {
    m_zrCodeDefs = zrCodeDefs;
    m_encodingEntries = encodingEntries;
    m_fontSections = fontSections;
  }

 private:
  CSystemFont* PreferredFontForClass(int fontClass, bool fallBack) const;

  bool m_usable = false;
  bool m_fontConfigRead = false;
  CSystemFontVector m_fonts;
  std::array<CSystemFont*, 5> m_classCache{};
  std::array<bool, 5> m_classCached{};
  int32_t m_zrCodeDefs = 0;
  int32_t m_encodingEntries = 0;
  int32_t m_fontSections = 0;
};

/// The process-wide list.
CSystemFontList& GetSystemFontList();

/// The character a font draws for `c`: the other Greek phi on faces whose phi glyphs are swapped.
char16_t MapPhiForFont(const CSystemFont* font, char16_t c);
/// Whether the font can show the character: a swapped phi always, else its encoding must cover
/// the character and the face must not be one that lacks it.
bool HasGlyph(const CSystemFont& font, char16_t c);

}  // namespace Ulvo
