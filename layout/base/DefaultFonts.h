// layout/base/DefaultFonts.h: the choice of the eight default fonts of a render attribute list
// (main, math, symbol, Greek, extra and the three alphabet fonts) from the installed fonts.
#pragma once

#include "layout/base/RenderAttrList.h"

namespace Ulvo {
class CSystemFont;
}

/// Sets MainFont, MathFont, SymbolFont, GreekFont, ExtraFont, BlackboardBoldFont, FrakturFont
/// and ScriptFont of the list; any of them may be null (none when nothing is installed). False
/// when the main candidate lacked the Latin letters and digits and was replaced.
///
/// After a font set-up that read a font configuration, the main font is the list's first font
/// whatever the candidate; the symbol font is "Symbol" or "Stavane Symbol", else STIXGeneral
/// when the STIX fonts are installed, else the first font in the "Symbol" encoding; the extra
/// font is "Stavane Extra" or "ZR Extra", else the first font in the "ZRExtra" encoding. Without
/// a configuration only the names are tried.
bool SelectDefaultFonts(CRenderAttrList& list, Ulvo::CSystemFont* mainCandidate);
