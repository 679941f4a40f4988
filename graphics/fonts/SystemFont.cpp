// graphics/fonts/SystemFont.cpp: installed-font records, the enumeration that builds them, their
// encodings, average widths, GDI font descriptions and font tables.

#include "graphics/fonts/SystemFont.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "graphics/canvas/CoordSys.h"
#include "graphics/canvas/DC.h"
#include "graphics/fonts/ATMLib.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontInfo.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/FontTables.h"
#include "graphics/fonts/PostScriptFont.h"
#include "graphics/internal/BigEndian.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

// Turns GDI's font enumeration into font records and serves their encodings, widths and raw
// tables. GDI may report a face several times, so AddEnumeratedFace makes one record per face name
// and gathers the character sets on it. FinishSetup runs only after the last pass, because the
// choice of encoding depends on the complete set. The table readers select the font into a memory
// DC through SelectFontForStyle, which first checks that GDI lists the style, and then call
// GetFontData. The character-set rows tie code page, GDI charset and bit together for the lookups
// at the end.
constexpr uint16_t kWidthReferenceSize = 48;
// The bits of the rows for code pages 932, 936, 949, 950 and 1361 in the table below.
constexpr uint32_t kCJKCharsets = 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000;

// ORDER CHARSETS: the rows of the character-set table.
constexpr SCharsetRow kCharsetRows[14] = {
    {1252, 0, 0x1},     {1250, 238, 0x2},  {1251, 204, 0x4},    {1253, 161, 0x8},   {1254, 162, 0x10},
    {1255, 177, 0x20},  {1256, 178, 0x40}, {1257, 186, 0x80},   {874, 222, 0x100},  {932, 128, 0x200},
    {936, 134, 0x400},  {949, 129, 0x800}, {950, 136, 0x1000},  {1361, 130, 0x2000},
};

// The rows with a code page must stay the first nine, as CanEncodeInCodePage scans no further.
struct SCharsetEncoding {
  const char* name;
  uint32_t covers;
  int32_t codePage;  ///< the single-byte code page the encoding is, 0 for the others
};

// Searched in this order; the encodings are looked up by name on first use and kept.
constexpr SCharsetEncoding kCharsetEncodings[16] = {
    {"WinANSI", 0x1, 1252},       {"WinEastEurope", 0x2, 1250}, {"WinRussian", 0x4, 1251},
    {"WinGreek", 0x8, 1253},      {"WinTurkish", 0x10, 1254},   {"WinHebrew", 0x20, 1255},
    {"WinArabic", 0x40, 1256},    {"WinBaltic", 0x80, 1257},    {"WinThai", 0x100, 874},
    {"WinJapanese", 0x200, 0},    {"WinChina", 0x400, 0},       {"WinHangeul", 0x800, 0},
    {"WinTaiwanese", 0x1000, 0},  {"WinJohab", 0x2000, 0},      {"WinAllBasicCodePages", 0x1ff, 0},
    {"WinAllCodePages", 0x3fff, 0},
};

// The row must be 0 to 15. A name that is not found is searched again on the next call, since null
// also marks an unfilled entry; a found encoding is kept for the life of the process and must live
// as long.
CEncoding* CharsetEncodingAt(int row) {
  static CEncoding* cached[16] = {};
  if (!cached[row]) cached[row] = GetEncodingList().FindByName(kCharsetEncodings[row].name);
  return cached[row];
}

CEncoding* EncodingNamed(const char* name) { return GetEncodingList().FindByName(name); }

// Faces GDI lists that are no fonts for text.
bool IsSkippedFace(const char* name) {
  static const char* const kSkipped[] = {"ISOCP", "ISOCP2", "ISOCP3", "ISOCT", "ISOCT2", "ISOCT3"};
  for (const char* s : kSkipped)
    if (StrICmpAscii(name, s) == 0) return true;
  return false;
}

bool TechnologySelected(int32_t technology, uint32_t kindMask) {
  // Indexed by technology, so the order must follow the values of the kTechnology constants.
  static constexpr uint32_t kBits[4] = {kKindOther, kKindTrueType, kKindOpenTypePS, kKindOpenTypeTT};
  return technology >= 0 && technology < 4 && (kindMask & kBits[technology]) != 0;
}

std::string Folded(const char* name) {
  std::string out(name);
  // Lower-cases in place, so face names that differ only in ASCII case share one key.
  StrLwrAscii(out.data());
  return out;
}

// State handed to the GDI callback through its LPARAM. The map holds plain pointers to records the
// vector owns through unique_ptr, so they stay valid when the vector grows.
struct SEnumeration {
  CSystemFontVector* fonts;
  std::unordered_map<std::string, CSystemFont*>* byName;
  uint32_t kindMask;
  bool useCharMap;
};

int AddEnumeratedFace(const ENUMLOGFONTEXA* elf, const NEWTEXTMETRICEXA* ntm, DWORD fontType, LPARAM data) {
  auto& e = *reinterpret_cast<SEnumeration*>(data);
  const LOGFONTA& lf = elf->elfLogFont;
  const char* name = elf->elfFamilyName ? elf->elfFamilyName : lf.lfFaceName;
  // Returning 1 skips the face and goes on; 0 would end the whole enumeration.
  if (IsSkippedFace(name) || (fontType & RASTER_FONTTYPE) || lf.lfCharSet == OEM_CHARSET) return 1;
  std::string key = Folded(name);
  auto found = e.byName->find(key);
  CSystemFont* font = found != e.byName->end() ? found->second : nullptr;
  if (!font) {
    auto record = std::make_unique<CSystemFont>(*elf, *ntm, fontType, e.useCharMap);
    // A face of an unwanted kind is not entered in the map, so a later pass with another mask can
    // still add it.
    if (!TechnologySelected(record->GetTechnology(), e.kindMask)) return 1;
    font = record.get();
    e.fonts->push_back(std::move(record));
    e.byName->emplace(std::move(key), font);
  }
  // Runs for new and known records alike: a face reported with charsets 0 and 238 gets the bits
  // 0x1 and 0x2. A charset without a row adds nothing.
  if (lf.lfCharSet == SYMBOL_CHARSET) font->AddCharsets(kSymbolCharsetBit);
  else if (const SCharsetRow* row = FindCharsetByCharset(lf.lfCharSet)) font->AddCharsets(row->bit);
  return 1;
}

void EnumeratePass(SEnumeration& e, uint32_t kindMask, const char* face) {
  CMemDC dc;
  LOGFONTA lf{};
  // DEFAULT_CHARSET makes GDI report every character set, for all faces when the name stays empty
  // or for the one named.
  lf.lfCharSet = DEFAULT_CHARSET;
  if (face) {
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
  }
  e.kindMask = kindMask;
  EnumFontFamiliesExA(dc.GetHandle(), &lf, AddEnumeratedFace, reinterpret_cast<LPARAM>(&e), 0);
}

void CopyFaceName(CHAR (&to)[LF_FACESIZE], const CString& from) {
  // Cuts a long name to 31 bytes, leaving room for the terminator.
  size_t n = std::min<size_t>(static_cast<size_t>(from.GetLength()), LF_FACESIZE - 1);
  std::memcpy(to, from.GetText(), n);
  to[n] = 0;
}

int32_t TruncatedProduct(int64_t a, int64_t b, int64_t divisor) {
  if (divisor == 0) return 0;
  // The product is formed in 64 bits and the division truncates toward zero: -7 * 3 / 2 gives -10.
  // The lower limit is INT32_MIN + 1 so that MakeLogFont can negate the result without overflow.
  return static_cast<int32_t>(std::clamp<int64_t>(a * b / divisor, INT32_MIN + 1, INT32_MAX));
}

}  // namespace

// CSystemFont

CSystemFont::CSystemFont(const ENUMLOGFONTEXA& elf, const NEWTEXTMETRICEXA& ntm, DWORD fontType, bool useCharMap)
    : m_useCharMap(useCharMap) {
  const LOGFONTA& lf = elf.elfLogFont;
  if (elf.elfFamilyName) m_faceName = elf.elfFamilyName;
  else m_faceName.Assign(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, LF_FACESIZE)));
  m_pitchAndFamily = lf.lfPitchAndFamily;
  // The first match wins: 0x31, fixed pitch with the modern family, is class 3 although its 0x10
  // bit is set as well.
  if (m_pitchAndFamily & FIXED_PITCH) m_class = 3;
  else if (m_pitchAndFamily & 0x10) m_class = 1;  // roman, modern, decorative
  else if (m_pitchAndFamily & 0x20) m_class = 2;  // swiss
  const NEWTEXTMETRICA& tm = ntm.ntmTm;
  // The em height is the cell height less the internal leading: 16 - 3 = 13.
  m_emHeight = tm.tmHeight - tm.tmInternalLeading;
  m_ascent = tm.tmAscent;
  m_descent = tm.tmDescent;
  m_leading = tm.tmInternalLeading + tm.tmExternalLeading;
  // The OpenType flags are tested first, since a font carrying one can also be reported as
  // TRUETYPE_FONTTYPE.
  if (tm.ntmFlags & NTM_PS_OPENTYPE) m_technology = kTechnologyOpenTypePS;
  else if (tm.ntmFlags & NTM_TT_OPENTYPE) m_technology = kTechnologyOpenTypeTT;
  else if (fontType & TRUETYPE_FONTTYPE) m_technology = kTechnologyTrueType;
  m_symbol = lf.lfCharSet == SYMBOL_CHARSET;
  // An encoding configured for the face is set here, before FinishSetup, which then leaves it
  // alone.
  if (CFontInfo* info = GetFontInfoList().Find(m_faceName.GetText())) {
    if (CEncoding* encoding = info->GetEncoding()) SetEncoding(encoding, kEncodingOriginFontInfo);
  }
}

CSystemFont::~CSystemFont() = default;

// Fills in what needs all character sets. The encoding comes from the font information if already
// set, else from the 'cmap' coverage when that is asked for, else from the character sets.
void CSystemFont::FinishSetup() {
  // GDI puts '@' before the name of a face's vertical variant, which gets kind 2.
  if (m_charsets & kCJKCharsets) m_cjkKind = m_faceName.GetText()[0] == '@' ? 2 : 1;
  if (!m_encoding && m_useCharMap && m_technology != kTechnologyOther) {
    CTTCMapTable cmap(this, 0);
    if (CBitEncoding* built = cmap.BuildUnicodeEncoding()) {
      m_encoding = built;
      // Also kept as the plain style's coverage, so that BuildCoverageEncoding(0) returns this
      // encoding and does not register a second one.
      m_coverage[0] = built;
      m_coverageTried[0] = true;
    }
  }
  if (!m_encoding) SetEncoding(GetCharsetEncoding(), kEncodingOriginCharsets);
}

CEncoding* CSystemFont::GetCharsetEncoding() const {
  CEncoding* encoding = nullptr;
  // The symbol bit outweighs any other character sets the font has.
  if (m_charsets & kSymbolCharsetBit) {
    encoding = EncodingNamed("Unknown");
  } else {
    for (int row = 0; row < 16; ++row) {
      // Takes the first row that covers all the font's bits: 0x1 gives WinANSI, 0x3
      // WinAllBasicCodePages and 0x201 WinAllCodePages. No bits at all match the first row,
      // WinANSI.
      if ((kCharsetEncodings[row].covers & m_charsets) != m_charsets) continue;
      encoding = CharsetEncodingAt(row);
      break;
    }
  }
  // Reached with null when no row covers the bits or the encoding list lacks the name.
  return encoding ? encoding : EncodingNamed("ZRCode");
}

CEncoding* CSystemFont::BuildCoverageEncoding(int style) {
  if (!m_useCharMap || m_technology == kTechnologyOther) return GetCharsetEncoding();
  if (style < 0 || style > 3) return nullptr;
  if (!m_coverageTried[style]) {
    // The flag lets a null result be kept too, so a style without a usable subtable is read only
    // once.
    m_coverageTried[style] = true;
    CTTCMapTable cmap(this, style);
    m_coverage[style] = cmap.BuildUnicodeEncoding();
  }
  return m_coverage[style];
}

void CSystemFont::GetAverageWidth(int style, int32_t& width, int32_t& referenceSize) {
  // The reference size doubles as the mark that all four styles have been measured; 0 means not
  // yet.
  if (m_widthReferenceSize == 0) {
    m_widthReferenceSize = kWidthReferenceSize;
    CMemDC dc;
    CCoordSys identity;
    for (int s = 0; s < 4; ++s) {
      LOGFONTA lf;
      // The zero stretch matters: with another value MakeLogFont would call GetAverageWidth while
      // the widths are still being measured.
      MakeLogFont(lf, CFontSpec(this, kWidthReferenceSize, static_cast<uint32_t>(s), 0, 0), identity);
      dc.SelectLogFont(lf);
      TEXTMETRICA tm{};
      GetTextMetricsA(dc.GetHandle(), &tm);
      m_averageWidths[s] = static_cast<uint16_t>(std::clamp<LONG>(tm.tmAveCharWidth, 0, 0xFFFF));
    }
  }
  width = m_averageWidths[style & 3];
  referenceSize = m_widthReferenceSize;
}

CPostScriptFontSet& CSystemFont::GetPostScriptFontSet() {
  if (!m_postScriptFonts) m_postScriptFonts = std::make_unique<CPostScriptFontSet>(this);
  return *m_postScriptFonts;
}

bool CSystemFont::GetPostScriptName(int style, CString& name, bool& syntheticBold, bool& syntheticItalic) {
  return GetPostScriptFontSet().GetStyleInfo(style, name, syntheticBold, syntheticItalic);
}

bool CSystemFont::GetGlyphDesignation(int style, uint16_t code, int32_t& mode, CString& name, int32_t& value) {
  name.Clear();
  mode = 0;
  value = 0;
  // GetPostScriptName must have been called for the style first: it makes the set and fills the
  // slot. Until then this returns false.
  return m_postScriptFonts && m_postScriptFonts->GetGlyphDesignation(style, code, mode, name, value);
}

// The enumeration

void BuildSystemFontList(CSystemFontVector& fonts, uint32_t kindMask, bool useCharMap, int mode,
                         const std::vector<CString>* faces) {
  std::unordered_map<std::string, CSystemFont*> byName;
  // Fonts already in the list are entered first, so a face met again adds its character sets to
  // the old record and makes no duplicate.
  for (const auto& f : fonts) byName.emplace(Folded(f->GetFaceName().GetText()), f.get());
  size_t first = fonts.size();
  SEnumeration e{&fonts, &byName, kindMask, useCharMap};
  if (mode == 2 && faces) {
    for (const CString& face : *faces) EnumeratePass(e, kindMask, face.GetText());
  } else if (mode == 2 || mode == 0) {
    // The first record made for a face name stays, so the order of passes sets the preference:
    // here the kinds of the first mask win over those the second pass adds, and mode 1 prefers the
    // TrueType kinds. The kindMask argument has no effect in these modes.
    EnumeratePass(e, kKindOther | kKindOpenTypePS, nullptr);
    EnumeratePass(e, 15, nullptr);
  } else if (mode == 1) {
    EnumeratePass(e, kKindTrueType | kKindOpenTypeTT, nullptr);
    EnumeratePass(e, 15, nullptr);
  } else {
    EnumeratePass(e, kindMask, nullptr);
  }
  // Only records added by this call are finished; the earlier ones keep their encoding.
  for (size_t i = first; i < fonts.size(); ++i) fonts[i]->FinishSetup();
}

void MakeLogFont(LOGFONTA& out, const CFontSpec& spec, const CCoordSys& coordinates) {
  int32_t h = coordinates.LogicalToDeviceLength(spec.size);
  out = LOGFONTA{};
  // A negative height asks GDI for that em height; a positive one would mean the cell height.
  out.lfHeight = -h;
  out.lfWeight = (spec.style & CFontSpec::kBold) ? FW_BOLD : FW_NORMAL;
  out.lfItalic = (spec.style & CFontSpec::kItalic) ? 1 : 0;
  out.lfCharSet = DEFAULT_CHARSET;
  out.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  out.lfClipPrecision = CLIP_STROKE_PRECIS;
  out.lfQuality = (spec.flags & CFontSpec::kClearType)      ? CLEARTYPE_QUALITY
                  : (spec.flags & CFontSpec::kNoAntialias) ? NONANTIALIASED_QUALITY
                                                           : DEFAULT_QUALITY;
  if (!spec.font) return;
  CopyFaceName(out.lfFaceName, spec.font->GetFaceName());
  if (spec.stretch != 0) {
    int32_t w = 0, r = 0;
    spec.font->GetAverageWidth(static_cast<int>(spec.style & 3), w, r);
    if (spec.stretch > 0) {
      // A positive stretch is a height in percent, with the width held at that of the unstretched
      // size. With h = 20, stretch 150, w = 22 and r = 48 the height becomes -30 and the width 22
      // * 20 / 48 = 9.
      out.lfHeight = -TruncatedProduct(spec.stretch, h, 100);
      out.lfWidth = TruncatedProduct(w, h, r);
    } else {
      // A negative stretch changes the width alone, and the two minus signs cancel: with the same
      // numbers and -150 the width is -66000 / -4800 = 13.
      out.lfWidth = TruncatedProduct(static_cast<int64_t>(w) * spec.stretch, h, static_cast<int64_t>(r) * -100);
    }
  }
  if (spec.font->IsSymbolFont()) out.lfCharSet = SYMBOL_CHARSET;
}

// Font tables

namespace {

struct SStyleSearch {
  int wanted;
  bool found;
};

int FindStyle(const ENUMLOGFONTEXA* elf, const NEWTEXTMETRICEXA*, DWORD fontType, LPARAM data) {
  auto& s = *reinterpret_cast<SStyleSearch*>(data);
  const LOGFONTA& lf = elf->elfLogFont;
  if ((fontType & RASTER_FONTTYPE) || lf.lfCharSet == OEM_CHARSET) return 1;
  // Gives the style number 0 to 3: weight 700 with italic is 3. Weight 550 still counts as plain,
  // 551 as bold.
  int style = (lf.lfItalic ? 2 : 0) + (lf.lfWeight >= 551 ? 1 : 0);
  if (style != s.wanted) return 1;
  s.found = true;
  // Ends the enumeration at the first match.
  return 0;
}

}  // namespace

// Asks whether GDI lists the style before selecting it, because GDI would otherwise synthesize or
// substitute a font, and the tables read would belong to another style. On success the font stays
// selected in the caller's DC, ready for GetFontData.
bool SelectFontForStyle(CSystemFont* font, int style, CDC& dc) {
  if (!font) return false;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  CopyFaceName(lf.lfFaceName, font->GetFaceName());
  SStyleSearch search{style, false};
  EnumFontFamiliesExA(dc.GetHandle(), &lf, FindStyle, reinterpret_cast<LPARAM>(&search), 0);
  if (!search.found) return false;
  MakeLogFont(lf, CFontSpec(font, 12, static_cast<uint32_t>(style), 0, 0), CCoordSys());
  dc.SelectLogFont(lf);
  return true;
}

std::unique_ptr<uint8_t[]> GetFontTable(CSystemFont* font, int style, uint32_t tag, uint32_t& size) {
  size = 0;
  CMemDC dc;
  if (!SelectFontForStyle(font, style, dc)) return nullptr;
  // Without a buffer GetFontData only reports the table's length.
  DWORD length = GetFontData(dc.GetHandle(), tag, 0, nullptr, 0);
  if (length == GDI_ERROR) return nullptr;
  // An empty table still gets one byte, so the result is non-null with size 0 and differs from a
  // failure. A failed allocation gives null, not an exception.
  std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[length ? length : 1]);
  if (!table) return nullptr;
  if (length > 0 && GetFontData(dc.GetHandle(), tag, 0, table.get(), length) != length) return nullptr;
  // Set only once the bytes are complete, so a null result comes with size 0.
  size = length;
  return table;
}

// With a length of 0 or less nothing is copied and the size GDI reports is returned. Otherwise the
// answer is the full length or 0: a short read counts as a failure.
uint32_t ReadFontTablePart(CSystemFont* font, int style, uint32_t tag, int32_t length, uint32_t offset, void* buffer) {
  CMemDC dc;
  if (!SelectFontForStyle(font, style, dc)) return 0;
  DWORD wanted = length > 0 ? static_cast<DWORD>(length) : 0;
  DWORD count = GetFontData(dc.GetHandle(), tag, offset, wanted ? buffer : nullptr, wanted);
  if (count == GDI_ERROR) return 0;
  return length <= 0 || count == wanted ? count : 0;
}

bool GetFontVersion(CSystemFont* font, int style, int32_t& major, int32_t& minor) {
  major = minor = 0;
  if (!font) return false;
  if (font->GetTechnology() == kTechnologyOther) return GetType1OnlyFontVersion(font, style, major, minor);
  uint8_t revision[4];
  // The revision is the four bytes at offset 4; 'bhed' is tried when 'head' cannot be read.
  if (ReadFontTablePart(font, style, MakeTableTag('h', 'e', 'a', 'd'), 4, 4, revision) != 4 &&
      ReadFontTablePart(font, style, MakeTableTag('b', 'h', 'e', 'd'), 4, 4, revision) != 4)
    return false;
  uint32_t fixed = Internal::ReadU32BE(revision);
  major = static_cast<int32_t>(fixed >> 16);
  // Turns the 16.16 fraction into thousandths, truncated: 0x00018000 gives major 1 and minor 32768
  // * 1000 / 65536 = 500.
  minor = static_cast<int32_t>((fixed & 0xFFFF) * 1000 / 65536);
  return true;
}

bool GetType1OnlyFontVersion(CSystemFont* font, int style, int32_t& major, int32_t& minor) {
  major = minor = 0;
  if (!font || font->GetTechnology() != kTechnologyOther) return false;
  return GetATMLib().GetType1FontVersion(font->GetFaceName().GetText(), static_cast<uint32_t>(style), major, minor);
}

// Character sets

const SCharsetRow* GetCharsetRow(int index) { return index >= 0 && index < 14 ? &kCharsetRows[index] : nullptr; }

const SCharsetRow* FindCharsetByCodePage(int32_t codePage) {
  for (const SCharsetRow& r : kCharsetRows)
    if (r.codePage == codePage) return &r;
  return nullptr;
}

const SCharsetRow* FindCharsetByCharset(int32_t charset) {
  for (const SCharsetRow& r : kCharsetRows)
    if (r.charset == charset) return &r;
  return nullptr;
}

// Compares the whole value, so a mask of several bits such as 0x3 finds no row.
const SCharsetRow* FindCharsetByBit(uint32_t bit) {
  for (const SCharsetRow& r : kCharsetRows)
    if (r.bit == bit) return &r;
  return nullptr;
}

bool CanEncodeInCodePage(int32_t codePage, char16_t character, uint8_t bytes[3], int& length) {
  length = 0;
  // Only the single-byte code pages are tried; 932 or 936, for example, falls through to false.
  for (int row = 0; row < 9; ++row) {
    if (kCharsetEncodings[row].codePage != codePage) continue;
    CEncoding* encoding = CharsetEncodingAt(row);
    if (!encoding) return false;
    // The code pages keep the control characters as they are.
    uint16_t code = character > 0 && character < 0x20 ? character : encoding->FromUnicode(character, 0);
    // 0 is the fallback given to FromUnicode and means no code. From 0x20 up the code must also
    // convert back to the same character, which rejects approximate matches.
    if (code == 0 || code > 0xFF || (code >= 0x20 && encoding->ToUnicode(code) != character)) return false;
    bytes[0] = static_cast<uint8_t>(code);
    length = 1;
    return true;
  }
  return false;
}

const SCharsetRow* FindCharsetForChar(uint32_t mask, char16_t character, uint8_t bytes[3], int& length) {
  // Table order decides between candidates: for a character that both 1252 and 1250 can encode,
  // mask 0x3 gives the 1252 row. The multi-byte rows never match, as CanEncodeInCodePage refuses
  // them.
  for (const SCharsetRow& r : kCharsetRows)
    if ((r.bit & mask) && CanEncodeInCodePage(r.codePage, character, bytes, length)) return &r;
  // Needed when the mask selects no row, since CanEncodeInCodePage has then not run and length is
  // still unset.
  length = 0;
  return nullptr;
}

}  // namespace Ulvo
