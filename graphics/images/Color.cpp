// graphics/images/Color.cpp: component scales, CMYK views, pen and brush descriptions of the
// colour classes, the colour comparisons and the shared colours.

#include "graphics/images/Color.h"

#include "platform/SysColor.h"

namespace Ulvo {

namespace {

// lo + v (hi - lo) / range in 64 bits, so that no scale overflows.
int32_t MapComponent(int64_t v, int32_t range, int32_t lo, int32_t hi) {
  // The quotient truncates toward zero: 128 of 255 on the scale 0..1000 is 128000 / 255 = 501.
  // `range` must not be 0; the callers pass 255, 1000 or 3000000.
  return static_cast<int32_t>(lo + v * (static_cast<int64_t>(hi) - lo) / range);
}

// (v - lo) * range / (hi - lo), clamped to 0..range: out-of-scale input saturates instead of
// wrapping round to a different colour.
int32_t UnmapComponent(int32_t v, int32_t lo, int32_t hi, int32_t range) {
  // An empty scale would divide by zero below, so it reads as 0.
  if (hi == lo) return 0;
  // Truncation here and in MapComponent can cost a step over a round trip: 128 of 255 becomes 501
  // thousandths, and 501 * 255 / 1000 comes back as 127.
  const int64_t c = (static_cast<int64_t>(v) - lo) * range / (static_cast<int64_t>(hi) - lo);
  return static_cast<int32_t>(c < 0 ? 0 : (c > range ? range : c));
}

// The light a primary keeps under its own ink and the black ink (thousandths, at most 1000
// together), on the scale lo..hi.
int32_t LightOfInks(int32_t ink, int32_t black, int32_t lo, int32_t hi) {
  // Inks simply add up, and the sum is capped so that the light never falls below `lo`. Ink 300
  // with black 200 leaves 500 thousandths, 127 on 0..255; ink 700 with black 500 counts as 1000
  // and leaves `lo`.
  const int32_t total = ink + black;
  return MapComponent(1000 - (total < 1000 ? total : 1000), 1000, lo, hi);
}

}  // namespace

// CColor

const CString& CColor::GetName() const {
  // Static because the caller receives a reference, which must outlive the call.
  static const CString empty;
  return empty;
}

// The default for a colour that cannot be drawn: the structure is left untouched, so callers must
// test the result before using it.
bool CColor::GetLogPen(LOGPEN&, int32_t, bool) const {
  return false;
}

bool CColor::GetLogBrush(LOGBRUSH&) const {
  return false;
}

// CSolidColor

CSolidColor::~CSolidColor() = default;

// The three component getters go through the virtual GetColorRef, so a class that stores or looks
// up a COLORREF needs to supply only that. A class that computes its COLORREF from components must
// override all three.
int32_t CSolidColor::GetRed(int32_t lo, int32_t hi) const {
  return MapComponent(GetRValue(GetColorRef()), 255, lo, hi);
}

int32_t CSolidColor::GetGreen(int32_t lo, int32_t hi) const {
  return MapComponent(GetGValue(GetColorRef()), 255, lo, hi);
}

int32_t CSolidColor::GetBlue(int32_t lo, int32_t hi) const {
  return MapComponent(GetBValue(GetColorRef()), 255, lo, hi);
}

bool CSolidColor::GetLogPen(LOGPEN& pen, int32_t width, bool insideFrame) const {
  pen.lopnStyle = insideFrame ? PS_INSIDEFRAME : PS_SOLID;
  // GDI takes the pen width from x and ignores y.
  pen.lopnWidth = POINT{width, 0};
  pen.lopnColor = GetColorRef();
  return true;
}

bool CSolidColor::GetLogBrush(LOGBRUSH& brush) const {
  brush.lbStyle = BS_SOLID;
  brush.lbColor = GetColorRef();
  // A solid brush ignores the hatch, but setting it leaves no field uninitialised.
  brush.lbHatch = 0;
  return true;
}

// Compares after scaling, so the answer depends on the scale. RGB(128, 129, 128) is grey on
// 0..100, where all three components read 50, but not on 0..1000, where they read 501, 505 and
// 501.
bool CSolidColor::IsGreyAt(int32_t lo, int32_t hi) const {
  const int32_t r = GetRed(lo, hi);
  return r == GetGreen(lo, hi) && r == GetBlue(lo, hi);
}

// The four ink getters share the IsGreyAt test and must be called with the same scale to describe
// one colour: either black alone or the three coloured inks are used. On 0..100, pure red gives
// magenta 100 and yellow 100 with no cyan or black; RGB(128, 128, 128) gives black 50 only.
int32_t CSolidColor::GetCyan(int32_t lo, int32_t hi) const {
  return IsGreyAt(lo, hi) ? 0 : hi - GetRed(lo, hi);
}

int32_t CSolidColor::GetBlack(int32_t lo, int32_t hi) const {
  return IsGreyAt(lo, hi) ? hi - GetRed(lo, hi) : 0;
}

int32_t CSolidColor::GetMagenta(int32_t lo, int32_t hi) const {
  return IsGreyAt(lo, hi) ? 0 : hi - GetGreen(lo, hi);
}

int32_t CSolidColor::GetYellow(int32_t lo, int32_t hi) const {
  return IsGreyAt(lo, hi) ? 0 : hi - GetBlue(lo, hi);
}

// CRGBColor

CRGBColor::CRGBColor(const CColor& other) : m_value(other.GetColorRef() & 0xFFFFFF) {}

// UnmapComponent clamps to 0..255 before the casts, so no component wraps: (1200, 500, 0) on
// 0..1000 becomes RGB(255, 127, 0).
CRGBColor::CRGBColor(int32_t r, int32_t g, int32_t b, int32_t lo, int32_t hi, const char* name)
    : CSolidColor(name),
      m_value(RGB(static_cast<uint8_t>(UnmapComponent(r, lo, hi, 255)), static_cast<uint8_t>(UnmapComponent(g, lo, hi, 255)),
                  static_cast<uint8_t>(UnmapComponent(b, lo, hi, 255)))) {}

std::unique_ptr<CSolidColor> CRGBColor::Clone() const {
  return std::make_unique<CRGBColor>(*this);
}

// CWinSysColor

COLORREF CWinSysColor::GetColorRef() const {
  return GetSysColor(m_index);
}

// The copy holds the index, not the present colour, so it keeps following the system. Building a
// CRGBColor from this object freezes the value instead.
std::unique_ptr<CSolidColor> CWinSysColor::Clone() const {
  return std::make_unique<CWinSysColor>(*this);
}

// CCMYKColor

CCMYKColor::CCMYKColor(int32_t black, int32_t cyan, int32_t magenta, int32_t yellow, int32_t lo, int32_t hi,
                       const char* name)
    : CSolidColor(name),
      m_black(UnmapComponent(black, lo, hi, 1000)),
      m_cyan(UnmapComponent(cyan, lo, hi, 1000)),
      m_magenta(UnmapComponent(magenta, lo, hi, 1000)),
      m_yellow(UnmapComponent(yellow, lo, hi, 1000)) {}

// Works from the light of `other`, not from any inks it has. Black 200 with cyan 300, passed as a
// CColor, reads as red 500, green 800, blue 800 and so becomes cyan 500, magenta 200, yellow 200.
// The inks not set here stay 0 from their initialisers, and the name and process-colour flag are
// not taken over.
CCMYKColor::CCMYKColor(const CColor& other) {
  const int32_t r = other.GetRed(0, 1000), g = other.GetGreen(0, 1000), b = other.GetBlue(0, 1000);
  if (r == g && r == b) {
    m_black = 1000 - r;
  } else {
    m_cyan = 1000 - r;
    m_magenta = 1000 - g;
    m_yellow = 1000 - b;
  }
}

// Each primary is darkened by its complementary ink, red by cyan, green by magenta and blue by
// yellow, and by black.
int32_t CCMYKColor::GetRed(int32_t lo, int32_t hi) const {
  return LightOfInks(m_cyan, m_black, lo, hi);
}

int32_t CCMYKColor::GetGreen(int32_t lo, int32_t hi) const {
  return LightOfInks(m_magenta, m_black, lo, hi);
}

int32_t CCMYKColor::GetBlue(int32_t lo, int32_t hi) const {
  return LightOfInks(m_yellow, m_black, lo, hi);
}

// Here the COLORREF comes from the components, the reverse of CSolidColor. Without the three
// overrides above, the base getters would call back into this method without end.
COLORREF CCMYKColor::GetColorRef() const {
  return RGB(static_cast<uint8_t>(GetRed(0, 255)), static_cast<uint8_t>(GetGreen(0, 255)),
             static_cast<uint8_t>(GetBlue(0, 255)));
}

std::unique_ptr<CSolidColor> CCMYKColor::Clone() const {
  return std::make_unique<CCMYKColor>(*this);
}

// The ink getters return the stored inks without the grey test of CSolidColor, so black and
// coloured inks can both be present.
int32_t CCMYKColor::GetCyan(int32_t lo, int32_t hi) const {
  return MapComponent(m_cyan, 1000, lo, hi);
}

int32_t CCMYKColor::GetBlack(int32_t lo, int32_t hi) const {
  return MapComponent(m_black, 1000, lo, hi);
}

int32_t CCMYKColor::GetMagenta(int32_t lo, int32_t hi) const {
  return MapComponent(m_magenta, 1000, lo, hi);
}

int32_t CCMYKColor::GetYellow(int32_t lo, int32_t hi) const {
  return MapComponent(m_yellow, 1000, lo, hi);
}

// Compares the mixture, not the look: full black ink and full cyan, magenta and yellow both give
// no light and satisfy IsSameColor, yet differ here. Names and process-colour flags are not
// compared.
bool IsSameCMYK(const CCMYKColor& a, const CCMYKColor& b) {
  return a.m_black == b.m_black && a.m_cyan == b.m_cyan && a.m_magenta == b.m_magenta && a.m_yellow == b.m_yellow;
}

// CInvalidSolidColor

COLORREF CInvalidSolidColor::GetColorRef() const {
  // BlackColor lives in the same static object as the shared "no colour", so this must not be
  // called while SStandardColors is being constructed.
  return BlackColor().GetColorRef();
}

std::unique_ptr<CSolidColor> CInvalidSolidColor::Clone() const {
  return std::make_unique<CInvalidSolidColor>();
}

// Comparisons

int32_t GetGreyLevel(const CColor& colour, int32_t lo, int32_t hi) {
  // Squaring makes the scale non-linear: RGB(128, 128, 128) reads 501 three times, the sum is
  // 753003, and on 0..255 the level is 64, not 128.
  const int64_t r = colour.GetRed(0, 1000), g = colour.GetGreen(0, 1000), b = colour.GetBlue(0, 1000);
  return MapComponent(r * r + g * g + b * b, 3000000, lo, hi);
}

bool IsNearColor(const CColor& a, const CColor& b) {
  if (!a.IsValid() || !b.IsValid()) return false;
  // The limit is inclusive: against black, a component of 13 reads 50 and is near, while 14 reads
  // 54 and is not.
  auto near = [](int32_t x, int32_t y) { return x - y <= 50 && y - x <= 50; };
  return near(a.GetRed(0, 1000), b.GetRed(0, 1000)) && near(a.GetGreen(0, 1000), b.GetGreen(0, 1000)) &&
         near(a.GetBlue(0, 1000), b.GetBlue(0, 1000));
}

// The validity test keeps "no colour", whose components read 0, apart from black. Class, name and
// process-colour flag play no part, so an RGB and a system colour can be the same.
bool IsSameColor(const CColor& a, const CColor& b) {
  return a.GetRed(0, 1000) == b.GetRed(0, 1000) && a.GetGreen(0, 1000) == b.GetGreen(0, 1000) &&
         a.GetBlue(0, 1000) == b.GetBlue(0, 1000) && a.IsValid() == b.IsValid();
}

// Shared colours

namespace {

// `table` holds the addresses of its sibling members, so this object must stay where it was built;
// a copy's table would still point into the original.
struct SStandardColors {
  CRGBColor white{RGB(255, 255, 255)};
  CRGBColor black{RGB(0, 0, 0)};
  CRGBColor lightGrey{RGB(226, 226, 226)};
  CRGBColor silver{RGB(192, 192, 192)};
  CRGBColor grey{RGB(128, 128, 128)};
  CRGBColor darkGrey{RGB(64, 64, 64)};
  CRGBColor red{RGB(255, 0, 0)};
  CRGBColor green{RGB(0, 255, 0)};
  CRGBColor blue{RGB(0, 0, 255)};
  CRGBColor lightCyan{RGB(128, 255, 255)};
  CRGBColor darkGreen{RGB(0, 128, 0)};
  CInvalidSolidColor none;
  // ORDER EStandardColor
  const CSolidColor* table[kStandardColorCount] = {&white, &black,     &lightGrey, &silver, &grey,      &darkGrey,
                                                   &red,   &green,     &blue,      &lightCyan, &darkGreen, &none};
  // The position is the index GetStandardSysColor takes, which is why button shadow appears twice,
  // at 2 and 6.
  CWinSysColor sys[kStandardSysColorCount] = {
      CWinSysColor(COLOR_BTNFACE),   CWinSysColor(COLOR_BTNHIGHLIGHT), CWinSysColor(COLOR_BTNSHADOW),
      CWinSysColor(COLOR_BTNTEXT),   CWinSysColor(COLOR_HIGHLIGHT),    CWinSysColor(COLOR_HIGHLIGHTTEXT),
      CWinSysColor(COLOR_BTNSHADOW), CWinSysColor(COLOR_ACTIVECAPTION), CWinSysColor(COLOR_WINDOWTEXT),
      CWinSysColor(COLOR_WINDOW)};
};

// Built on first use, which is before any caller can see them, and kept until the process ends.
const SStandardColors& StandardColors() {
  // The language initialises a local static once, even when several threads arrive together.
  static const SStandardColors colors;
  return colors;
}

// Built before main, so that the shared colours exist before the programs' code runs.
[[maybe_unused]] const SStandardColors& g_standardColorsAtStartUp = StandardColors();

}  // namespace

const CSolidColor& GetStandardColor(EStandardColor which) {
  // Values outside the enumeration, kStandardColorCount included, select "no colour" instead of
  // reading past the table.
  const int i = which >= 0 && which < kStandardColorCount ? which : kNoColor;
  return *StandardColors().table[i];
}

const CRGBColor& WhiteColor() {
  return StandardColors().white;
}

const CRGBColor& BlackColor() {
  return StandardColors().black;
}

const CInvalidSolidColor& NoColor() {
  return StandardColors().none;
}

const CWinSysColor& GetStandardSysColor(int index) {
  // An index out of range falls back to entry 0, the button face.
  return StandardColors().sys[index >= 0 && index < kStandardSysColorCount ? index : 0];
}

}  // namespace Ulvo
