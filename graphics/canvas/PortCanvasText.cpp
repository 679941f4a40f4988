// graphics/canvas/PortCanvasText.cpp: text runs on the GDI canvases: a run converted into its
// font's encoding, the font made from its CFontSpec and selected through the font cache,
// drawn at its baseline with byte or wide codes as the encoding has them, and measured.

#include "graphics/canvas/PortCanvas.h"

#include <algorithm>
#include <string>

#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/images/Color.h"

namespace Ulvo {

namespace {

// Calls `call` with the run's codes as the device context takes them: bytes for an encoding
// of byte codes, UTF-16 units for one of wide codes.
template <class Call>
auto WithCodes(const CEncodedString& run, Call&& call) {
  if (dynamic_cast<const CBitEncoding*>(run.GetEncoding()) != nullptr) {
    // A character map's coverage holds plane-1 letters at private-use codes; the font has
    // them at their own.
    const CWString& text = run.GetText();
    std::u16string units;
    for (int i = 0; i < text.GetLength(); ++i) {
      const uint32_t c = text[i] >= 0xE000 && text[i] <= 0xF8FF ? MapPUAToUnicode(text[i]) : text[i];
      if (c > 0xFFFF) {
        units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        units += text[i];
      }
    }
    return call(units.c_str(), static_cast<int>(units.size()));
  }
  if (run.GetEncoding()->HasWideCodes()) return call(run.GetText().GetText(), run.GetText().GetLength());
  CString bytes;
  run.GetBytes(bytes);
  return call(bytes.GetText(), bytes.GetLength());
}

}  // namespace

bool CPortCanvas::PrepareText(const CEncodedString& text, const CFontSpec& font, CEncodedString& converted) {
  if (!font.font || !font.font->GetEncoding()) return false;
  converted.AssignConverted(text, font.font->GetEncoding());
  LOGFONTA lf;
  MakeLogFont(lf, font, *this);
  m_dc->SelectLogFont(lf);
  return true;
}

void CPortCanvas::DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) {
  CEncodedString run(u"", nullptr);
  if (!PrepareText(text, font, run)) return;
  CPoint p = LogicalToDevice(start);
  SetTextColor(m_dc->GetHandle(), colour.GetColorRef());
  WithCodes(run, [&](const auto* codes, int length) { m_dc->TextOut(p, codes, length); });
}

int32_t CPortCanvas::GetTextWidth(const CEncodedString& text, const CFontSpec& font) {
  CEncodedString run(u"", nullptr);
  if (!PrepareText(text, font, run)) return 0;
  const CPoint extent = WithCodes(run, [&](const auto* codes, int length) { return m_dc->GetTextExtent(codes, length); });
  return DeviceToLogicalLength(extent.x);
}

void CPortCanvas::GetFontMetrics(const CFontSpec& font, int32_t& ascent, int32_t& descent, int32_t& leading) {
  LOGFONTA lf;
  MakeLogFont(lf, font, *this);
  m_dc->SelectLogFont(lf);
  TEXTMETRICA tm{};
  GetTextMetricsA(m_dc->GetHandle(), &tm);
  LONG cut = std::min<LONG>(tm.tmAscent * 20 / 100, tm.tmInternalLeading);
  ascent = DeviceToLogicalLength(tm.tmAscent - cut);
  descent = DeviceToLogicalLength(tm.tmDescent);
  leading = DeviceToLogicalLength(tm.tmExternalLeading + cut);
}

}  // namespace Ulvo
