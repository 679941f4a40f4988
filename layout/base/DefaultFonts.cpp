// layout/base/DefaultFonts.cpp: the default fonts, chosen by name, by the STIX family and by
// encoding, with the glyph tests that decide between them.

#include "layout/base/DefaultFonts.h"

#include <initializer_list>

#include "layout/base/RenderAttrKeys.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontFamilyList.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/text/StringUtils.h"

namespace {

using Ulvo::CSystemFont;
using Ulvo::CSystemFontList;

// The glyph tests are never asked about a missing font.
bool HasBasicOperators(const CSystemFont* font) { return font != nullptr && Ulvo::FontHasBasicOperators(*font); }
bool HasGreekLetters(const CSystemFont* font) { return font != nullptr && Ulvo::FontHasGreekLetters(*font); }

// Names are tried in the order written, so each list is also an order of preference.
CSystemFont* FirstInstalled(const CSystemFontList& list, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (CSystemFont* font = list.FindByName(name)) return font;
  }
  return nullptr;
}

// An encoding name that is not in the encoding list ends in null here, so the font list is never
// searched with a null encoding.
CSystemFont* FirstInEncoding(const CSystemFontList& list, const char* encodingName) {
  const Ulvo::CEncoding* encoding = Ulvo::GetEncodingList().FindByName(encodingName);
  return encoding ? list.FindByEncoding(encoding) : nullptr;
}

// The whole face name has to match, apart from ASCII case: a face named "Stavane Symbol" fails the
// test, and ExtraByName then tries its two names the other way round.
bool IsNamedSymbol(const CSystemFont* font) {
  return font != nullptr && Ulvo::StrICmpAscii(font->GetFaceName().c_str(), "Symbol") == 0;
}

// A null symbol font counts as not being "Symbol", so "ZR Extra" is tried first in that case too.
CSystemFont* ExtraByName(const CSystemFontList& list, const CSystemFont* symbol) {
  return IsNamedSymbol(symbol) ? FirstInstalled(list, {"Stavane Extra", "ZR Extra"})
                               : FirstInstalled(list, {"ZR Extra", "Stavane Extra"});
}

}  // namespace

bool SelectDefaultFonts(CRenderAttrList& list, CSystemFont* mainCandidate) {
  CSystemFontList& fonts = Ulvo::GetSystemFontList();
  // Only the Latin letters and digits test below clears this. Taking the font list's main font
  // instead of the candidate leaves it true.
  bool kept = true;
  CSystemFont* main = mainCandidate;
  CSystemFont* symbol = FirstInstalled(fonts, {"Symbol", "Stavane Symbol"});
  CSystemFont* extra = nullptr;
  if (fonts.WasFontConfigRead()) {
    // The set-up keeps no configured symbol and extra fonts: they are found as the symbol-font
    // check of the set-up finds them.
    main = fonts.GetMainFont();
    if (symbol == nullptr) {
      // STIXGeneral is looked up only when both other STIX faces are found. If it is itself
      // missing, symbol stays null and the encoding search below still runs.
      const bool stix = fonts.FindByName("STIXNonUnicode") && fonts.FindByName("STIXSizeOneSym");
      symbol = stix ? fonts.FindByName("STIXGeneral") : nullptr;
    }
    if (symbol == nullptr) symbol = FirstInEncoding(fonts, "Symbol");
    // The symbol font has to be settled before this call, since it decides which extra font name
    // is preferred.
    extra = ExtraByName(fonts, symbol);
    if (extra == nullptr) extra = FirstInEncoding(fonts, "ZRExtra");
  } else {
    extra = ExtraByName(fonts, symbol);
  }
  if (main == nullptr || !Ulvo::FontHasLatinLettersAndDigits(*main)) {
    main = fonts.GetFontForClass(1);
    kept = false;
  }
  // A symbol font without the basic operators gives way to another font that has them. If there is
  // none, the symbol font is used after all, so math is null only when symbol is null too.
  CSystemFont* math = HasBasicOperators(symbol) ? symbol : Ulvo::FindFontWithBasicOperators(fonts);
  if (math == nullptr) math = symbol;

  namespace RA = RenderAttr;
  list.SetPointer(RA::MainFont, main);
  list.SetPointer(RA::MathFont, math);
  list.SetPointer(RA::SymbolFont, symbol);
  list.SetPointer(RA::GreekFont, HasGreekLetters(main) ? main : symbol);
  list.SetPointer(RA::ExtraFont, extra);
  // "Math5" is also in the script list, and "MathematicalPi 2" is in both the Fraktur and script
  // lists, so one installed font may serve two of these attributes.
  CSystemFont* blackboard = FirstInstalled(fonts, {"Stavane Math Two", "Mathematica7", "Math5"});
  CSystemFont* fraktur = FirstInstalled(fonts, {"Stavane Fraktur", "Mathematica6", "Math6", "MathematicalPi 2"});
  CSystemFont* script = FirstInstalled(fonts, {"Stavane Math One", "Mathematica5", "Math5", "MathematicalPi 2"});
  list.SetPointer(RA::BlackboardBoldFont, blackboard ? blackboard : main);
  list.SetPointer(RA::FrakturFont, fraktur ? fraktur : main);
  list.SetPointer(RA::ScriptFont, script ? script : main);
  return kept;
}
