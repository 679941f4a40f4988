// graphics/canvas/EPSCanvas.h: Ulvo::CEPSCanvas, the canvas that turns drawing into an
// Encapsulated PostScript document. Graphics go into a body in memory as they are drawn, each
// procedure definition just before its first use; text is held back and written at the end,
// grouped by font. Closing (or destroying) the canvas writes header comments, prologue, body
// and trailer into the output stream. Coordinates are device pixels, y downwards; the prologue
// maps them onto PostScript points.
#pragma once

#include "graphics/canvas/Canvas.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/images/ColorList.h"

#include "framework/text/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Ulvo {

class CSolidColor;
class CStream;

class CEPSCanvas : public CCanvas {
 public:
  struct SOptions {
    /// No header; the prologue scales the drawing into the caller's current point.
    bool embedded = false;
    bool overprint = false;
    /// With overprint: overprint mode too (PostScript level 3).
    bool overprintMode = false;
  };

  /// `bounds` are device pixels at `resolution` pixels per inch; the output stream must outlive
  /// the canvas.
  CEPSCanvas(CStream& output, int32_t resolution, const CRect& bounds, const char* title, int32_t baseline,
             const SOptions& options);
  /// Closes the canvas when Close has not been called.
  ~CEPSCanvas() override;

  /// Writes the document into the output stream (once; later calls only answer). False when a
  /// write failed, so that the caller does not take a truncated document for a good one.
  bool Close();

  void FrameRect(const CRect& r, const CColor& colour, int32_t thickness) override;
  /// Regions draw nothing here.
  void FrameRegion(HRGN region, const CColor& colour, int32_t thickness) override;
  void FillRegion(HRGN region, const CColor& colour) override;
  void FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) override;
  void FillOval(const CRect& bounds, const CColor& colour) override;
  void FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) override;
  void FrameRoundRect(const CRect& r, const CColor& colour, int32_t cornerRadius, int32_t thickness) override;
  /// Held back until the document is written, then written grouped by CFontSpec.
  void DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) override;
  void FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) override;
  void FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) override;
  void DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour, bool outline,
                   bool fill) override;
  void DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness, const CColor& colour) override;
  void FillDeviceRect(const CRect& r, const CColor& colour) override;
  void FillDevicePolygon(const CPoint* points, int count, const CColor& colour) override;

  /// The PostScript string-literal form of one byte: "(", ")" and "\" behind a backslash,
  /// printable ASCII as it is, anything else as a backslash and three octal digits.
  static void AppendEscapedChar(std::string& out, uint8_t c);
  /// A name token: "/" and the name when it holds only regular characters, else the escaped
  /// string turned into a name ("(...) cvn"), so that no name can break the program's syntax.
  static std::string NameToken(const char* name);

 private:
  void EmitProcedure(int n);
  void EmitProcedureTo(int n, std::string& out);
  void SetLineWidth(int32_t width);
  /// Makes the colour current, writing it when it changes; false (nothing written) for a colour
  /// that draws nothing: not a solid colour, or no colour.
  bool SetColor(const CColor& colour);
  void WritePath(const CPoint* points, int count, bool fill);
  void SelectFont(const CFontSpec& spec);
  void WriteTextRun(CPoint start, const CEncodedString& text, const CFontSpec& spec, const CSolidColor& colour);
  void WriteBar(int32_t a1, int32_t b1, int32_t a2, int32_t b2, const CColor& colour, int32_t thickness, bool horizontal);
  std::string CustomColorName(const CSolidColor& colour) const;
  std::string BuildHeader() const;
  std::string BuildColorHeader() const;
  std::string BuildPrologue();
  bool WriteText(const std::string& text);

  CStream& m_output;
  int32_t m_resolution;
  CRect m_bounds;
  int32_t m_baseline;
  CString m_title;
  SOptions m_options;
  std::string m_body;
  uint32_t m_emitted = 0;
  CColorPtrList m_documentColors;
  int32_t m_lineWidth = -1;
  std::unique_ptr<CSolidColor> m_color;
  std::set<std::string> m_fontNames;

  struct STextRun {
    std::unique_ptr<CSolidColor> colour;
    CPoint start;
    CEncodedString text;
  };
  /// Fonts by face name, size, style, stretch and flags, never by where their records lie, so
  /// that the same drawing writes the same document in every run; runs of one font in drawing
  /// order.
  struct SFontOrder {
    bool operator()(const CFontSpec& a, const CFontSpec& b) const;
  };
  std::multimap<CFontSpec, STextRun, SFontOrder> m_textRuns;
  std::unique_ptr<CFontSpec> m_font;
  bool m_syntheticBold = false;
  int32_t m_languageLevel = 1;
  bool m_closed = false;
  bool m_closeResult = false;
};

}  // namespace Ulvo
