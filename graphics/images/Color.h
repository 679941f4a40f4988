// graphics/images/Color.h: the colour classes (Ulvo::CColor and the solid colours: RGB, system,
// CMYK and the invalid "no colour"), comparisons over colours, and the shared colours that live
// for the whole run. Canvases, bitmaps, colour tables and the image writers all speak in these.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/text/String.h"
#include "platform/GdiTypes.h"

namespace Ulvo {

/// A colour. Components are read on a scale the caller names: Get...(lo, hi) maps 0..255 (or
/// 0..1000 thousandths for CMYK colours) onto lo..hi, truncating. Objects are destroyed through
/// CSolidColor or a class below it.
class CColor {
 public:
  virtual bool IsValid() const = 0;
  virtual int32_t GetRed(int32_t lo, int32_t hi) const = 0;
  virtual int32_t GetGreen(int32_t lo, int32_t hi) const = 0;
  virtual int32_t GetBlue(int32_t lo, int32_t hi) const = 0;
  /// The colour's custom-colour name; empty for a colour without one.
  virtual const CString& GetName() const;
  virtual COLORREF GetColorRef() const = 0;
  /// A pen description of this colour: PS_INSIDEFRAME when `insideFrame`, else PS_SOLID. False
  /// when the colour cannot be drawn.
  virtual bool GetLogPen(LOGPEN& pen, int32_t width, bool insideFrame) const;
  /// A solid brush description; false when the colour cannot be drawn.
  virtual bool GetLogBrush(LOGBRUSH& brush) const;

 protected:
  CColor() = default;
  CColor(const CColor&) = default;
  CColor& operator=(const CColor&) = default;
  ~CColor() = default;
};

/// A colour with a process-colour flag and an optional custom-colour name. A colour that is not
/// a process colour is a custom (spot) colour known by its name; the EPS canvas writes it so.
class CSolidColor : public CColor {
 public:
  bool IsValid() const override { return true; }
  int32_t GetRed(int32_t lo, int32_t hi) const override;
  int32_t GetGreen(int32_t lo, int32_t hi) const override;
  int32_t GetBlue(int32_t lo, int32_t hi) const override;
  const CString& GetName() const override { return m_name; }
  bool GetLogPen(LOGPEN& pen, int32_t width, bool insideFrame) const override;
  bool GetLogBrush(LOGBRUSH& brush) const override;

  virtual ~CSolidColor();
  /// A new object of the same class with the same value, name and process-colour flag.
  virtual std::unique_ptr<CSolidColor> Clone() const = 0;
  /// The CMYK view: a grey colour (equal red, green and blue at the scale) is black ink only.
  virtual int32_t GetCyan(int32_t lo, int32_t hi) const;
  virtual int32_t GetBlack(int32_t lo, int32_t hi) const;
  virtual int32_t GetMagenta(int32_t lo, int32_t hi) const;
  virtual int32_t GetYellow(int32_t lo, int32_t hi) const;
  virtual bool IsCMYK() const = 0;
  virtual bool IsProcessColor() const { return m_processColor != 0; }
  virtual void SetProcessColor(bool process) { m_processColor = process ? 1 : 0; }

  void SetName(const char* name) { m_name.Assign(name); }

 protected:
  CSolidColor() = default;
  explicit CSolidColor(const char* name) : m_name(name) {}
  CSolidColor(const CSolidColor&) = default;
  CSolidColor& operator=(const CSolidColor&) = default;

 private:
  bool IsGreyAt(int32_t lo, int32_t hi) const;

  int32_t m_processColor = 1;
  CString m_name;
};

class CRGBColor : public CSolidColor {
 public:
  /// Black.
  CRGBColor() = default;
  explicit CRGBColor(COLORREF value) : m_value(value & 0xFFFFFF) {}
  /// The colour's current GetColorRef.
  explicit CRGBColor(const CColor& other);
  /// Components on the scale lo..hi (lo != hi), clamped to it; the name is set when given.
  CRGBColor(int32_t r, int32_t g, int32_t b, int32_t lo, int32_t hi, const char* name = nullptr);
  CRGBColor(const CRGBColor&) = default;
  CRGBColor& operator=(const CRGBColor&) = default;

  COLORREF GetColorRef() const override { return m_value; }
  std::unique_ptr<CSolidColor> Clone() const override;
  bool IsCMYK() const override { return false; }

 private:
  COLORREF m_value = 0;
};

/// A Windows system colour, read from the system at every call and never cached.
class CWinSysColor : public CSolidColor {
 public:
  explicit CWinSysColor(int32_t index) : m_index(index) {}
  CWinSysColor(const CWinSysColor&) = default;
  CWinSysColor& operator=(const CWinSysColor&) = default;

  COLORREF GetColorRef() const override;
  std::unique_ptr<CSolidColor> Clone() const override;
  bool IsCMYK() const override { return false; }
  virtual bool IsSameSysColor(const CWinSysColor& other) const { return other.m_index == m_index; }
  int32_t GetIndex() const { return m_index; }

 private:
  int32_t m_index;
};

/// Four inks in thousandths (0-1000).
class CCMYKColor : public CSolidColor {
 public:
  /// Components on the scale lo..hi (lo != hi); the name is set when given.
  CCMYKColor(int32_t black, int32_t cyan, int32_t magenta, int32_t yellow, int32_t lo, int32_t hi,
             const char* name = nullptr);
  /// The CMYK view of any colour: a grey is black ink only, other colours have no black.
  explicit CCMYKColor(const CColor& other);
  CCMYKColor(const CCMYKColor&) = default;
  CCMYKColor& operator=(const CCMYKColor&) = default;

  int32_t GetRed(int32_t lo, int32_t hi) const override;
  int32_t GetGreen(int32_t lo, int32_t hi) const override;
  int32_t GetBlue(int32_t lo, int32_t hi) const override;
  COLORREF GetColorRef() const override;
  std::unique_ptr<CSolidColor> Clone() const override;
  int32_t GetCyan(int32_t lo, int32_t hi) const override;
  int32_t GetBlack(int32_t lo, int32_t hi) const override;
  int32_t GetMagenta(int32_t lo, int32_t hi) const override;
  int32_t GetYellow(int32_t lo, int32_t hi) const override;
  bool IsCMYK() const override { return true; }

  /// True when the four stored components are equal.
  friend bool IsSameCMYK(const CCMYKColor& a, const CCMYKColor& b);

 private:
  int32_t m_black = 0;
  int32_t m_cyan = 0;
  int32_t m_magenta = 0;
  int32_t m_yellow = 0;
};

bool IsSameCMYK(const CCMYKColor& a, const CCMYKColor& b);

/// No colour at all: components read 0, it draws nothing, and its colour reference is black.
class CInvalidSolidColor : public CSolidColor {
 public:
  CInvalidSolidColor() = default;
  CInvalidSolidColor(const CInvalidSolidColor&) = default;
  CInvalidSolidColor& operator=(const CInvalidSolidColor&) = default;

  bool IsValid() const override { return false; }
  int32_t GetRed(int32_t, int32_t) const override { return 0; }
  int32_t GetGreen(int32_t, int32_t) const override { return 0; }
  int32_t GetBlue(int32_t, int32_t) const override { return 0; }
  COLORREF GetColorRef() const override;
  bool GetLogPen(LOGPEN&, int32_t, bool) const override { return false; }
  bool GetLogBrush(LOGBRUSH&) const override { return false; }
  std::unique_ptr<CSolidColor> Clone() const override;
  int32_t GetCyan(int32_t, int32_t) const override { return 0; }
  int32_t GetBlack(int32_t, int32_t) const override { return 0; }
  int32_t GetMagenta(int32_t, int32_t) const override { return 0; }
  int32_t GetYellow(int32_t, int32_t) const override { return 0; }
  bool IsCMYK() const override { return false; }
  void SetProcessColor(bool) override {}
};

/// lo + (r² + g² + b²) (hi - lo) / 3000000 with r, g, b in thousandths: lo for black, hi for white.
int32_t GetGreyLevel(const CColor& colour, int32_t lo, int32_t hi);
/// Both valid and no component more than 50 thousandths apart.
bool IsNearColor(const CColor& a, const CColor& b);
/// Equal components in thousandths and equal validity.
bool IsSameColor(const CColor& a, const CColor& b);

/// The shared colours, in the order of the shared-colour table.
enum EStandardColor : int {
  kWhiteColor,
  kBlackColor,
  kLightGreyColor,
  kSilverColor,
  kGreyColor,
  kDarkGreyColor,
  kRedColor,
  kGreenColor,
  kBlueColor,
  kLightCyanColor,
  kDarkGreenColor,
  kNoColor,
  kStandardColorCount
};
/// A shared colour; it lives until the process ends.
const CSolidColor& GetStandardColor(EStandardColor which);
const CRGBColor& WhiteColor();
const CRGBColor& BlackColor();
const CInvalidSolidColor& NoColor();
/// The ten shared system colours of the windowing toolkit (index 0-9): button face, button
/// highlight, button shadow, button text, highlight, highlight text, button shadow, active
/// caption, window text, window.
const CWinSysColor& GetStandardSysColor(int index);
inline constexpr int kStandardSysColorCount = 10;

}  // namespace Ulvo
