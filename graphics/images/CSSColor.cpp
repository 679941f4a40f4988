// graphics/images/CSSColor.cpp: the three CSS colour forms and the table of colour names.

#include "graphics/images/CSSColor.h"

#include "framework/text/StringUtils.h"

#include "platform/SysColor.h"

#include <iterator>

namespace Ulvo {

namespace {

// A value with this bit is a system-colour index, any other is 0xRRGGBB.
constexpr uint32_t kSystem = 0x80000000u;

// One row of the name table. The name is the search key and must be lower case. A plain value has
// red in its high byte, the reverse of a COLORREF, so LookupCSSColorName swaps red and blue before
// handing it out.
struct SNamedColor {
  const char16_t* name;
  uint32_t value;
};

// Sorted by name (UTF-16 code units) for the binary search.
constexpr SNamedColor kNamedColors[] = {
    {u"activeborder", kSystem | 10},
    {u"activecaption", kSystem | 2},
    {u"aliceblue", 0xF0F8FF},
    {u"antiquewhite", 0xFAEBD7},
    {u"appworkspace", kSystem | 12},
    {u"aqua", 0x00FFFF},
    {u"aquamarine", 0x7FFFD4},
    {u"azure", 0xF0FFFF},
    {u"background", kSystem | 1},
    {u"beige", 0xF5F5DC},
    {u"bisque", 0xFFE4C4},
    {u"black", 0x000000},
    {u"blanchedalmond", 0xFFEBCD},
    {u"blue", 0x0000FF},
    {u"blueviolet", 0x8A2BE2},
    {u"brown", 0xA52A2A},
    {u"burlywood", 0xDEB887},
    {u"buttonface", kSystem | 15},
    {u"buttonhighlight", kSystem | 20},
    {u"buttonshadow", kSystem | 16},
    {u"buttontext", kSystem | 18},
    {u"cadetblue", 0x5F9EA0},
    {u"captiontext", kSystem | 9},
    {u"chartreuse", 0x7FFF00},
    {u"chocolate", 0xD2691E},
    {u"coral", 0xFF7F50},
    {u"cornflowerblue", 0x6495ED},
    {u"cornsilk", 0xFFF8DC},
    {u"crimson", 0xDC143C},
    {u"cyan", 0x00FFFF},
    {u"darkblue", 0x00008B},
    {u"darkcyan", 0x008B8B},
    {u"darkgoldenrod", 0xB8860B},
    {u"darkgray", 0xA9A9A9},
    {u"darkgreen", 0x006400},
    {u"darkkhaki", 0xBDB76B},
    {u"darkmagenta", 0x8B008B},
    {u"darkolivegreen", 0x556B2F},
    {u"darkorange", 0xFF8C00},
    {u"darkorchid", 0x9932CC},
    {u"darkred", 0x8B0000},
    {u"darksalmon", 0xE9967A},
    {u"darkseagreen", 0x8FBC8F},
    {u"darkslateblue", 0x483D8B},
    {u"darkslategray", 0x2F4F4F},
    {u"darkturquoise", 0x00CED1},
    {u"darkviolet", 0x9400D3},
    {u"deeppink", 0xFF1493},
    {u"deepskyblue", 0x00BFFF},
    {u"dimgray", 0x696969},
    {u"dodgerblue", 0x1E90FF},
    {u"firebrick", 0xB22222},
    {u"floralwhite", 0xFFFAF0},
    {u"forestgreen", 0x228B22},
    {u"fuchsia", 0xFF00FF},
    {u"gainsboro", 0xDCDCDC},
    {u"ghostwhite", 0xF8F8FF},
    {u"gold", 0xFFD700},
    {u"goldenrod", 0xDAA520},
    {u"gray", 0x808080},
    {u"graytext", kSystem | 17},
    {u"green", 0x008000},
    {u"greenyellow", 0xADFF2F},
    {u"highlight", kSystem | 13},
    {u"highlighttext", kSystem | 14},
    {u"honeydew", 0xF0FFF0},
    {u"hotpink", 0xFF69B4},
    {u"inactiveborder", kSystem | 11},
    {u"inactivecaption", kSystem | 3},
    {u"inactivecaptiontext", kSystem | 19},
    {u"indianred", 0xCD5C5C},
    {u"indigo", 0x4B0082},
    {u"infobackground", kSystem | 24},
    {u"infotext", kSystem | 23},
    {u"ivory", 0xFFFFF0},
    {u"khaki", 0xF0E68C},
    {u"lavender", 0xE6E6FA},
    {u"lavenderblush", 0xFFF0F5},
    {u"lawngreen", 0x7CFC00},
    {u"lemonchiffon", 0xFFFACD},
    {u"lightblue", 0xADD8E6},
    {u"lightcoral", 0xF08080},
    {u"lightcyan", 0xE0FFFF},
    {u"lightgoldenrodyellow", 0xFAFAD2},
    {u"lightgreen", 0x90EE90},
    {u"lightgrey", 0xD3D3D3},
    {u"lightpink", 0xFFB6C1},
    {u"lightsalmon", 0xFFA07A},
    {u"lightseagreen", 0x20B2AA},
    {u"lightskyblue", 0x87CEFA},
    {u"lightslategray", 0x778899},
    {u"lightsteelblue", 0xB0C4DE},
    {u"lightyellow", 0xFFFFE0},
    {u"lime", 0x00FF00},
    {u"limegreen", 0x32CD32},
    {u"linen", 0xFAF0E6},
    {u"magenta", 0xFF00FF},
    {u"maroon", 0x800000},
    {u"mediumaquamarine", 0x66CDAA},
    {u"mediumblue", 0x0000CD},
    {u"mediumorchid", 0xBA55D3},
    {u"mediumpurple", 0x9370DB},
    {u"mediumseagreen", 0x3CB371},
    {u"mediumslateblue", 0x7B68EE},
    {u"mediumspringgreen", 0x00FA9A},
    {u"mediumturquoise", 0x48D1CC},
    {u"mediumvioletred", 0xC71585},
    {u"menu", kSystem | 4},
    {u"menutext", kSystem | 7},
    {u"midnightblue", 0x191970},
    {u"mintcream", 0xF5FFFA},
    {u"mistyrose", 0xFFE4E1},
    {u"moccasin", 0xFFE4B5},
    {u"navajowhite", 0xFFDEAD},
    {u"navy", 0x000080},
    {u"oldlace", 0xFDF5E6},
    {u"olive", 0x808000},
    {u"olivedrab", 0x6B8E23},
    {u"orange", 0xFFA500},
    {u"orangered", 0xFF4500},
    {u"orchid", 0xDA70D6},
    {u"palegoldenrod", 0xEEE8AA},
    {u"palegreen", 0x98FB98},
    {u"paleturquoise", 0xAFEEEE},
    {u"palevioletred", 0xDB7093},
    {u"papayawhip", 0xFFEFD5},
    {u"peachpuff", 0xFFDAB9},
    {u"peru", 0xCD853F},
    {u"pink", 0xFFC0CB},
    {u"plum", 0xDDA0DD},
    {u"powderblue", 0xB0E0E6},
    {u"purple", 0x800080},
    {u"red", 0xFF0000},
    {u"rosybrown", 0xBC8F8F},
    {u"royalblue", 0x4169E1},
    {u"saddlebrown", 0x8B4513},
    {u"salmon", 0xFA8072},
    {u"sandybrown", 0xF4A460},
    {u"scrollbar", kSystem | 0},
    {u"seagreen", 0x2E8B57},
    {u"seashell", 0xFFF5EE},
    {u"sienna", 0xA0522D},
    {u"silver", 0xC0C0C0},
    {u"skyblue", 0x87CEEB},
    {u"slateblue", 0x6A5ACD},
    {u"slategray", 0x708090},
    {u"snow", 0xFFFAFA},
    {u"springgreen", 0x00FF7F},
    {u"steelblue", 0x4682B4},
    {u"tan", 0xD2B48C},
    {u"teal", 0x008080},
    {u"thistle", 0xD8BFD8},
    {u"threeddarkshadow", kSystem | 21},
    {u"threedface", kSystem | 15},
    {u"threedhighlight", kSystem | 20},
    {u"threedlightshadow", kSystem | 22},
    {u"threedshadow", kSystem | 16},
    {u"tomato", 0xFF6347},
    {u"turquoise", 0x40E0D0},
    {u"violet", 0xEE82EE},
    {u"wheat", 0xF5DEB3},
    {u"white", 0xFFFFFF},
    {u"whitesmoke", 0xF5F5F5},
    {u"window", kSystem | 5},
    {u"windowframe", kSystem | 6},
    {u"windowtext", kSystem | 8},
    {u"yellow", 0xFFFF00},
    {u"yellowgreen", 0x9ACD32},
};
// Catches a row lost or added by accident; the order of the rows is not checked here, and a
// misplaced name could be missed by the search.
static_assert(std::size(kNamedColors) == 168);

// The terminating zero is not counted as white space, which is what stops SkipSpace at the end of
// a text.
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

const char16_t* SkipSpace(const char16_t* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// The text between leading and trailing white space, as [begin, end).
void Trim(const char16_t* text, const char16_t*& begin, const char16_t*& end) {
  begin = SkipSpace(text);
  // For a blank text both pointers end up at the terminator, and the empty range is how
  // ParseCSSColor recognises it.
  end = begin;
  while (*end) ++end;
  while (end > begin && IsSpace(end[-1])) --end;
}

// "#" and exactly 3 or 6 hexadecimal digits.
bool ParseHex(const char16_t* begin, const char16_t* end, COLORREF& colour) {
  // The digits without the "#". The range must not be empty, since its first character is read;
  // ParseCSSColor makes sure of that. A lone "#" gives 0 and is refused.
  const auto n = end - begin - 1;
  if (*begin != u'#' || (n != 3 && n != 6)) return false;
  int digits[6];
  for (int i = 0; i < n; ++i)
    if ((digits[i] = HexValue(begin[1 + i])) < 0) return false;
  int rgb[3];
  // A single digit stands for itself doubled, and times 17 does that: 8 becomes 136, which is
  // 0x88, and f becomes 255. With six digits each pair is one component: "8c" gives 8 * 16 + 12 =
  // 140.
  for (int i = 0; i < 3; ++i) rgb[i] = n == 3 ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
  // Written only once every digit has proved valid, so a refused text leaves the caller's colour
  // as it was.
  colour = RGB(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2]));
  return true;
}

// One component of the functional form: an optional sign, a decimal number and an optional
// "%", clamped to 0-255 (a percentage: p * 255 / 100, truncated).
bool ParseComponent(const char16_t*& p, int& value) {
  // `p` is the caller's own position: on success it is left at the first character after the
  // component and its white space, where ParseRGBFunction expects the separator.
  p = SkipSpace(p);
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  double v = 0;
  bool digits = false;
  // Once the value reaches 1e6 further digits are read but no longer added. The result is clamped
  // far below that anyway, and a very long number can't overflow.
  for (; *p >= u'0' && *p <= u'9'; ++p, digits = true)
    if (v < 1e6) v = v * 10 + (*p - u'0');
  if (*p == u'.') {
    ++p;
    // Digits after the point also count as digits, so ".5" is accepted, and so is "5." thanks to
    // the digit before it.
    for (double scale = 0.1; *p >= u'0' && *p <= u'9'; ++p, scale /= 10, digits = true) v += (*p - u'0') * scale;
  }
  // Refuses a component that is empty or consists of just a sign or a point.
  if (!digits) return false;
  if (*p == u'%') {
    ++p;
    // Limited to 100 before scaling: 50% gives 127.5, stored as 127, and 200% gives 255.
    v = (v > 100 ? 100 : v) * 255 / 100;
  } else if (v > 255) {
    v = 255;
  }
  // Any number with a minus sign becomes 0, the low end of the range; the others lose their
  // fraction here.
  value = negative ? 0 : static_cast<int>(v);
  p = SkipSpace(p);
  return true;
}

}  // namespace

// Reads "rgb(", three components with commas between them and ")", with ParseComponent moving `p`
// along. Each component decides for itself whether it is a percentage, so the two kinds may be
// mixed. The colour is written only when the whole text fits.
bool ParseRGBFunction(const char16_t* text, COLORREF& colour) {
  if (text == nullptr) return false;
  const char16_t* p = SkipSpace(text);
  // The bracket is part of the prefix, so white space between "rgb" and "(" makes the text fail.
  // Letter case doesn't matter.
  if (WcsNICmp(p, u"rgb(", 4) != 0) return false;
  p += 4;
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    if (!ParseComponent(p, rgb[i])) return false;
    // The first two components must be followed by a comma and the third by the bracket. At a
    // premature end the terminator fails the comparison, and the return comes before `p` is read
    // again.
    if (*p++ != (i < 2 ? u',' : u')')) return false;
  }
  // Only white space may follow the closing bracket.
  if (*SkipSpace(p) != 0) return false;
  colour = RGB(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2]));
  return true;
}

// Binary search over kNamedColors. The text is compared whole, so surrounding white space makes it
// fail; ParseCSSColor trims before calling. An unknown name leaves the colour unchanged.
bool LookupCSSColorName(const char16_t* text, COLORREF& colour) {
  if (text == nullptr) return false;
  // Both bounds are inclusive. The search starts at row (0 + 167) / 2 = 83 and needs at most 8
  // comparisons for the 168 rows.
  int low = 0, high = static_cast<int>(std::size(kNamedColors)) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    // The names are in lower case, so a comparison that folds case keeps their order.
    const int order = WcsICmp(text, kNamedColors[middle].name);
    if (order == 0) {
      const uint32_t v = kNamedColors[middle].value;
      // A system entry is looked up at each call with the marker bit removed, so its colour
      // follows the current system setting. Other values change byte order: 0xFF8C00 becomes the
      // COLORREF 0x008CFF.
      colour = v & kSystem ? GetSysColor(static_cast<int>(v & ~kSystem)) : SwapRedBlue(v);
      return true;
    }
    // The row just compared is left out of the next range, so the range shrinks on every pass and
    // the loop ends.
    if (order < 0) high = middle - 1;
    else low = middle + 1;
  }
  return false;
}

// Trims the text, then chooses by its first character: "#" leads to the hexadecimal form alone,
// anything else is tried as the functional form and then as a name.
bool ParseCSSColor(const char16_t* text, COLORREF& colour) {
  if (text == nullptr) return false;
  const char16_t *begin, *end;
  Trim(text, begin, end);
  if (begin == end) return false;
  // A malformed "#" text fails here without being tried as a name.
  if (*begin == u'#') return ParseHex(begin, end, colour);
  // No colour name holds "(", so a text that is not the functional form can only be a name.
  const CWString trimmed(begin, static_cast<int>(end - begin));
  // Both parsers read up to a terminating zero, while the trimmed range may end before trailing
  // white space; hence the copy. The name lookup runs only when the functional form is refused,
  // which leaves the colour unwritten.
  return ParseRGBFunction(trimmed.GetText(), colour) || LookupCSSColorName(trimmed.GetText(), colour);
}

// Replaces the text with "#" and six lower-case digits, a form that ParseCSSColor reads back to
// the same colour.
void FormatCSSColor(COLORREF colour, CWString& text) {
  static const char16_t kDigits[] = u"0123456789abcdef";
  text.Clear();
  text.AppendChar(u'#');
  // Red comes first in the text although a COLORREF holds it in the lowest byte, so the components
  // are taken out one by one.
  for (uint8_t v : {GetRValue(colour), GetGValue(colour), GetBValue(colour)}) {
    // The high four bits give the first digit and the low four the second: 140 (0x8C) is written
    // as "8c", and 5 as "05", so the length stays fixed.
    text.AppendChar(kDigits[v >> 4]);
    text.AppendChar(kDigits[v & 15]);
  }
}

}  // namespace Ulvo
