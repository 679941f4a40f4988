// renderer/equation/MathMLData.h: the equation's MathML text as clipboard data in global
// memory (GetData): UTF-8 for CF_TEXT, UTF-16 without byte-order mark or XML declaration for
// CF_UNICODETEXT, UTF-16 with the mark for the registered formats "MathML", "MathML
// Presentation" and "MathML Content" (which also choose the markup of converted content);
// the editor's data follows the MathML as comments. Also the text the braille dialog and the
// translators receive.
#pragma once

#include <cstddef>

#include "renderer/equation/MathMLOutputOptions.h"
#include "platform/Com.h"

struct FORMATETC;
struct STGMEDIUM;
class IMathMLTextSource;

/// What GetData gives in place of MathML the writer could not produce.
inline constexpr const char* kMathMLErrorText = "Sondrel: Error in MathML generation.";

/// GetData. The medium is cleared first; E_INVALIDARG for a null medium, format or options;
/// DV_E_DVASPECT without DVASPECT_CONTENT; DV_E_FORMATETC for another clipboard format;
/// DV_E_TYMED without TYMED_HGLOBAL; E_FAIL when the memory cannot be had. A writer failure is
/// no failure: the data is then kMathMLErrorText. The caller releases the medium.
HRESULT GetMathMLData(IMathMLTextSource& source, FORMATETC* format, STGMEDIUM* medium,
                      const CMathMLOutputOptions* options);
/// A new global block with the bytes in the medium (TYMED_HGLOBAL, no release object); E_FAIL
/// when it cannot be allocated or locked.
HRESULT CopyToGlobalMemory(STGMEDIUM* medium, const void* bytes, size_t size);

/// The options of the text for dialogs and translators: hexadecimal references, indented, with
/// the namespace declaration (and an XML declaration, which the format drops).
CMathMLOutputOptions GetDialogOutputOptions();
/// That text (CF_UNICODETEXT) in a new BSTR for the caller (null first): GetData's failure,
/// E_FAIL when the memory cannot be locked, E_OUTOFMEMORY, else S_OK. E_POINTER for null.
HRESULT GetDialogMathMLText(IMathMLTextSource& source, BSTR* text);
