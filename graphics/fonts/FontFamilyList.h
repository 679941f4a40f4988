// graphics/fonts/FontFamilyList.h: CSS-like font family lists ("Times New Roman", serif) as
// the options and fontfamily attributes give them: parsing into names, resolving the first
// name that an installed font carries (the generic names serif, sans-serif and monospace are
// the font classes 1-3 of the process-wide font list), and two process-wide caches by list
// text.
//
// Cached font pointers belong to the process-wide font list; a cache that finds the list
// rebuilt since it was filled empties itself first, so it never answers a deleted record.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CSystemFont;
class CSystemFontList;

/// Receives the names of a list in order.
class CListAttrVisitor {
 public:
  virtual ~CListAttrVisitor() = default;
  /// True to go on with the next name.
  virtual bool Visit(const CString& name) = 0;
};

/// Stops at the first name that resolves to an installed font.
class CFontSelectorVisitor : public CListAttrVisitor {
 public:
  bool Visit(const CString& name) override;
  /// The font found; null while none was.
  CSystemFont* GetFont() const { return m_font; }

 private:
  CSystemFont* m_font = nullptr;
};

/// Collects every installed font the list names, in list order.
class CMathFontListVisitor : public CListAttrVisitor {
 public:
  bool Visit(const CString& name) override;
  const std::vector<CSystemFont*>& GetFonts() const { return m_fonts; }

 private:
  std::vector<CSystemFont*> m_fonts;
};

/// Calls the visitor for each name of the list until it answers false. Names are quoted
/// (single or double quotes, blanks inside belong to the name) or bare (up to the next comma,
/// trailing white space removed; an empty one matches no font). An unclosed quote ends the
/// parse before its name is visited.
void ParseFontFamilyList(const char* text, CListAttrVisitor& visitor);

/// The first installed font the list names, or null. Answers found are cached by list text
/// (ASCII case ignored); a list that resolves nothing is parsed again at the next call.
CSystemFont* LookupFontFamily(const char* text);
/// Every installed font the list names, in list order; cached by exact list text, empty
/// answers included.
std::vector<CSystemFont*> GetMathFontList(const char* text);
/// The first font of the list that has the basic operators, or null.
CSystemFont* FindFontWithBasicOperators(const std::vector<CSystemFont*>& fonts);
CSystemFont* FindFontWithBasicOperators(const CSystemFontList& list);

/// Empties the font-name cache of LookupFontFamily.
void ClearFontNameCache();
/// The entries of the font-name cache.
size_t GetFontNameCacheCount();

}  // namespace Ulvo
