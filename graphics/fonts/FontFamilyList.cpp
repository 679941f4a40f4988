// graphics/fonts/FontFamilyList.cpp: parsing font family lists, resolving them against the
// process-wide font list, and the font-name and math-font-list caches.

#include "graphics/fonts/FontFamilyList.h"

#include "graphics/fonts/FontFaces.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

#include <cstring>

namespace Ulvo {

namespace {

// The text is the whole family list as the caller gave it, not a single name out of it. The font
// is borrowed from the system font list and is not null, since LookupFontFamily stores successes
// only.
struct SFontNameEntry {
  CString text;
  CSystemFont* font;
};

// The fonts are borrowed pointers in list order. The vector may be empty, and it holds a font
// twice when two names resolve to the same one.
struct SMathFontListEntry {
  CString text;
  std::vector<CSystemFont*> fonts;
};

// A process-wide list of entries that forgets them once the font list has been rebuilt.
template <class Entry>
class TFontCache {
 public:
  // Staleness is checked here and nowhere else, so callers must fetch the vector through this
  // method on each use and not keep the reference across calls that could rebuild the font list.
  std::vector<Entry>& Entries() {
    uint64_t generation = CSystemFontList::GetRebuildCount();
    if (generation != m_generation) {
      m_entries.clear();
      m_generation = generation;
    }
    return m_entries;
  }
  void Clear() { m_entries.clear(); }

 private:
  std::vector<Entry> m_entries;
  uint64_t m_generation = 0;
};

// A function-local static is built at the first call, so the cache can be used during static
// initialization of other files.
TFontCache<SFontNameEntry>& FontNameCache() {
  static TFontCache<SFontNameEntry> cache;
  return cache;
}

TFontCache<SMathFontListEntry>& MathFontListCache() {
  static TFontCache<SMathFontListEntry> cache;
  return cache;
}

const char* SkipBlanks(const char* p) {
  while (IsSpaceAscii(*p)) ++p;
  return p;
}

}  // namespace

// The text `"Times New Roman", serif` visits Times New Roman, then serif. A null or blank text
// visits nothing.
void ParseFontFamilyList(const char* text, CListAttrVisitor& visitor) {
  if (!text) return;
  const char* p = SkipBlanks(text);
  while (*p) {
    CString name;
    if (*p == '"' || *p == '\'') {
      const char* close = std::strchr(p + 1, *p);
      if (!close) return;
      // The length leaves out both quotes: for 'Arial' the closing quote is 6 characters after the
      // opening one, and 6 - 1 gives 5.
      name = CString(p + 1, static_cast<int>(close - p - 1));
      p = close + 1;
    } else {
      const char* end = std::strchr(p, ',');
      if (!end) end = p + std::strlen(p);
      const char* last = end;
      while (last > p && IsSpaceAscii(last[-1])) --last;
      name = CString(p, static_cast<int>(last - p));
      p = end;
    }
    if (!visitor.Visit(name)) return;
    p = SkipBlanks(p);
    // Only a comma may follow a quoted name, so `"A" B, C` ends after A. A bare name already stops
    // at a comma or at the end.
    if (*p != ',') return;
    // A trailing comma leads to the end of the text and adds no name, while "A,,B" visits an empty
    // name between A and B.
    p = SkipBlanks(p + 1);
  }
}

// The generic names are tested before FindByName and so win over an installed font of that name.
// The parser does not pass on whether a name was quoted, so "serif" in quotes is generic too.
bool CFontSelectorVisitor::Visit(const CString& name) {
  CSystemFontList& list = GetSystemFontList();
  if (StrICmpAscii(name, "serif") == 0) {
    m_font = list.GetFontForClass(kFontClassSerif);
  } else if (StrICmpAscii(name, "sans-serif") == 0) {
    m_font = list.GetFontForClass(kFontClassSans);
  } else if (StrICmpAscii(name, "monospace") == 0) {
    m_font = list.GetFontForClass(kFontClassFixed);
  } else {
    m_font = list.FindByName(name);
  }
  return m_font == nullptr;
}

// Each name goes through LookupFontFamily, which parses it as a list again and fills the font-name
// cache. A quoted name that contains a comma is therefore split and gives at most one font.
bool CMathFontListVisitor::Visit(const CString& name) {
  if (CSystemFont* font = LookupFontFamily(name)) m_fonts.push_back(font);
  return true;
}

CSystemFont* LookupFontFamily(const char* text) {
  if (!text) text = "";
  std::vector<SFontNameEntry>& entries = FontNameCache().Entries();
  for (const SFontNameEntry& entry : entries) {
    if (StrICmpAscii(entry.text, text) == 0) return entry.font;
  }
  CFontSelectorVisitor selector;
  ParseFontFamilyList(text, selector);
  if (selector.GetFont()) entries.push_back({CString(text), selector.GetFont()});
  return selector.GetFont();
}

// The key is compared with case, so "Arial" and "arial" take two entries. The result is a copy,
// which stays intact when the cache is cleared but still points to fonts of the list.
std::vector<CSystemFont*> GetMathFontList(const char* text) {
  if (!text) text = "";
  std::vector<SMathFontListEntry>& entries = MathFontListCache().Entries();
  for (const SMathFontListEntry& entry : entries) {
    if (std::strcmp(entry.text, text) == 0) return entry.fonts;
  }
  CMathFontListVisitor collector;
  ParseFontFamilyList(text, collector);
  // The walk may have filled the font-name cache, never this one, so `entries` still stands.
  entries.push_back({CString(text), collector.GetFonts()});
  return collector.GetFonts();
}

CSystemFont* FindFontWithBasicOperators(const std::vector<CSystemFont*>& fonts) {
  for (CSystemFont* font : fonts) {
    if (font && FontHasBasicOperators(*font)) return font;
  }
  return nullptr;
}

CSystemFont* FindFontWithBasicOperators(const CSystemFontList& list) {
  for (size_t i = 0; i < list.GetCount(); ++i) {
    if (FontHasBasicOperators(*list.GetAt(i))) return list.GetAt(i);
  }
  return nullptr;
}

// The math-font-list cache is left alone; its entries last until the font list is rebuilt.
void ClearFontNameCache() { FontNameCache().Clear(); }

// Counting through Entries drops stale entries first, so the count right after a rebuild is 0.
size_t GetFontNameCacheCount() { return FontNameCache().Entries().size(); }

}  // namespace Ulvo
