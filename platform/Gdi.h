// platform/Gdi.h: stand-in for the GDI calls the engine makes, over fontconfig and FreeType.
// Fonts: the installed faces come from fontconfig; their tables, metrics and glyphs from
// FreeType and from the faces' own sfnt and Type 1 headers. Device contexts draw into memory
// bitmaps only: there is no screen, printer or metafile device.
//
// Left out on purpose: escapement and orientation (text runs horizontally), logical mapping
// modes other than MM_TEXT, raster fonts, font embedding, kerning (GDI's text calls do not
// kern either) and variation instances of variable fonts (their default instance is listed).
#pragma once

#include "platform/GdiTypes.h"
#include "platform/WinTypes.h"

// Handles are pointers to opaque objects; a typed handle converts to HGDIOBJ as in Windows.
// HBITMAP and HRGN are named in platform/GdiTypes.h.
struct HGDIOBJ__ {
  virtual ~HGDIOBJ__() = default;
};
struct HFONT__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
struct HDC__ {
  virtual ~HDC__() = default;
};
typedef HGDIOBJ__* HGDIOBJ;
typedef HFONT__* HFONT;
typedef HPEN__* HPEN;
typedef HBRUSH__* HBRUSH;
typedef HDC__* HDC;

inline constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;
inline constexpr int LF_FACESIZE = 32;
inline constexpr int LF_FULLFACESIZE = 64;

// Character sets.
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE JOHAB_CHARSET = 130;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE VIETNAMESE_CHARSET = 163;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;
inline constexpr BYTE OEM_CHARSET = 255;

// Weights, pitch and family (LOGFONT lfPitchAndFamily: pitch in the low two bits).
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;
// TEXTMETRIC tmPitchAndFamily: TMPF_FIXED_PITCH is set for variable-pitch fonts, as in GDI.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;
inline constexpr BYTE TMPF_DEVICE = 0x08;

// Output precision and quality.
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_STROKE_PRECIS = 3;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE OUT_PS_ONLY_PRECIS = 10;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_STROKE_PRECIS = 2;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;

// Font types of the enumeration and the flags of NEWTEXTMETRIC.
inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
inline constexpr DWORD NTM_ITALIC = 0x00000001;
inline constexpr DWORD NTM_BOLD = 0x00000020;
inline constexpr DWORD NTM_REGULAR = 0x00000040;
inline constexpr DWORD NTM_PS_OPENTYPE = 0x00020000;
inline constexpr DWORD NTM_TT_OPENTYPE = 0x00040000;
inline constexpr DWORD NTM_TYPE1 = 0x00100000;
inline constexpr DWORD NTM_DSIG = 0x00200000;

/// The font description of GDI: 60 bytes, the face name cut to 31 characters.
struct LOGFONTA {
  LONG lfHeight;  ///< < 0: character (em) height; > 0: cell height; 0: the default size
  LONG lfWidth;   ///< average character width, 0 for the natural width
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

/// TEXTMETRICA's fields followed by the enumeration's own.
struct NEWTEXTMETRICA : TEXTMETRICA {
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};

struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];  ///< fsCsb[0]: the OS/2 code-page ranges 1
};

struct NEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
};

struct ENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  CHAR elfFullName[LF_FULLFACESIZE];
  CHAR elfStyle[LF_FACESIZE];
  CHAR elfScript[LF_FACESIZE];
  /// Platform addition: the whole family name (lfFaceName holds at most 31 characters of it);
  /// valid during the callback.
  const CHAR* elfFamilyName;
};

/// Called once per family and character set (no face name given), or once per style and
/// character set of the named family. Metrics are those of the design em (ntmSizeEM pixels).
/// Answer 0 to stop the enumeration.
typedef int (*FONTENUMPROCA)(const ENUMLOGFONTEXA* font, const NEWTEXTMETRICEXA* metrics, DWORD fontType,
                             LPARAM data);

// Tables for GetFontData, packed as GDI packs them: the first character in the low byte.
constexpr DWORD MakeTableTag(char a, char b, char c, char d) {
  return static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
         (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}

// Objects of GetStockObject.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Device contexts and objects.
/// A memory device context (the argument is ignored: there is one kind of surface). It holds
/// the stock pen, brush and font and a 1 x 1 monochrome bitmap until others are selected.
HDC CreateCompatibleDC(HDC hdc);
/// Deletes a memory device context; the objects selected into it stay alive.
BOOL DeleteDC(HDC hdc);
/// Selects a pen, brush, font or bitmap; answers the object of that kind selected before, or
/// null (nothing changes) for an unknown handle or a bitmap already selected elsewhere.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
/// Deletes an object; refused (false) while it is selected into a device context, and a
/// no-op (true) for stock objects.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
/// Copies the object's description (LOGFONTA, LOGPEN, LOGBRUSH, BITMAP) into `buffer`:
/// the bytes written, or the size needed when `buffer` is null; 0 for an unknown handle.
int GetObjectA(HGDIOBJ object, int size, void* buffer);

// Pens and brushes.
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// Fonts.
/// The enumeration of installed fonts (flags must be 0); answers the last callback's value.
int EnumFontFamiliesExA(HDC hdc, const LOGFONTA* font, FONTENUMPROCA callback, LPARAM data, DWORD flags);
/// Creates a font by the font mapper's rules: the named face when installed, otherwise its
/// substitute as fontconfig names it ("Times New Roman" gives Liberation Serif when that is what
/// is installed); the closest style of the face, synthesized bold and italic where it lacks one.
HFONT CreateFontIndirectA(const LOGFONTA* font);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
/// The face name of the selected font, cut to `size` - 1 characters; answers the length copied.
int GetTextFaceA(HDC hdc, int size, CHAR* name);
/// Bytes of a table (`table` 0: the whole font file) of the selected font from `offset` on:
/// answers the count copied, or the table's size when `buffer` is null or `size` is 0;
/// GDI_ERROR when the font has no such table or `offset` lies past its end.
DWORD GetFontData(HDC hdc, DWORD table, DWORD offset, void* buffer, DWORD size);

namespace Platform {

/// Drops everything known about installed fonts, so that the next font call reads the
/// fontconfig configuration again (tests switch configurations with FONTCONFIG_FILE). Fonts
/// created before keep working.
void ResetFontDatabase();

/// From the next font call on, fontconfig reads the configuration file at `path` in place of the
/// system's (and drops what it knew), unless FONTCONFIG_FILE names one; null or empty: the
/// system's again. A file that does not load, or lists no font, leaves the system's in use.
void UseOwnFontConfiguration(const char* path);

}  // namespace Platform
