// graphics/canvas/EPSCanvas.cpp: the EPS canvas's drawing commands, colours, procedure
// definitions, header comments and prologue.

#include "graphics/canvas/EPSCanvas.h"

#include "graphics/fonts/PostScriptFont.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/images/Color.h"
#include "graphics/internal/EPSProcedures.h"

#include "framework/app/ExecModule.h"
#include "framework/app/Global.h"
#include "framework/app/SystemUtils.h"
#include "framework/config/TextTemplate.h"
#include "framework/config/TimeStamp.h"
#include "framework/files/FSPath.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/text/Stream.h"

#include "platform/FileSystem.h"

#include <charconv>
#include <cstdio>

namespace Ulvo {

namespace {

// Numbers of the procedure groups passed to EmitProcedure. They index the table behind
// Internal::GetEPSProcedure and serve as bit positions in m_emitted, so the values must stay in
// step with that table and below 32.
enum : int {
  kRoundingProcedures = 0,
  kThicknessProcedures = 1,
  kBarProcedures = 2,
  kEllipseProcedure = 3,
  kLongDivisionProcedure = 4,
  kRadicalProcedures = 5,
  kFontProcedures = 6,
  kGlyphShowProcedure = 7,
  kSlantedFontProcedure = 8,
  kBoldShowProcedures = 9,
  kStretchedFontProcedure = 10,
  kCustomColorProcedures = 11,
};

std::string Int(int64_t v) {
  return std::to_string(v);
}

// "x y" of a point.
std::string Coordinates(CPoint p) {
  return Int(p.x) + " " + Int(p.y);
}

// printf's "%g" (six significant digits), independent of the locale.
std::string Num(double v) {
  // Six significant digits with sign, point and exponent take far fewer than 32 characters: 0.75
  // gives "0.75" and 1234567 gives "1.23457e+06". to_chars writes no terminating zero, hence the
  // string is cut at result.ptr.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

// "0" for 0, "1" for 1000, else a point and three digits of thousandths.
std::string FormatFraction(int32_t v) {
  // Values outside 0 to 1000 are clamped here, so the three-digit format below sees 1 to 999. The
  // zero padding carries the place value: 5 becomes ".005" and 250 becomes ".250".
  if (v <= 0) return "0";
  if (v >= 1000) return "1";
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, ".%03d", static_cast<int>(v));
  return buffer;
}

// The operands of the ellipse procedure: the radii and the centre of the box.
std::string EllipseOperands(const CRect& d) {
  // Halving in floating point keeps odd sizes exact: a box from 10 to 15 has radius 2.5 and centre
  // 12.5.
  return Num((d.right - d.left) * 0.5) + " " + Num((d.bottom - d.top) * 0.5) + " " + Num((d.left + d.right) * 0.5) +
         " " + Num((d.top + d.bottom) * 0.5);
}

// Cyan, magenta, yellow and black as fractions, in the operand order of setcmykcolor and
// findcmykcustomcolor. The header's custom colour comments use the same text.
std::string ColorValues(const CSolidColor& c) {
  return FormatFraction(c.GetCyan(0, 1000)) + " " + FormatFraction(c.GetMagenta(0, 1000)) + " " +
         FormatFraction(c.GetYellow(0, 1000)) + " " + FormatFraction(c.GetBlack(0, 1000));
}

// Whether drawing in the colour puts anything on the page: only solid colours are written, and
// "no colour" draws nothing, as on the other canvases, rather than painting in white.
bool Draws(const CColor& colour) {
  const auto* solid = dynamic_cast<const CSolidColor*>(&colour);
  return solid != nullptr && solid->IsValid();
}

// The bold and italic bits of a font description, which choose the font's face.
int FaceStyle(const CFontSpec& spec) {
  return static_cast<int>(spec.style & (CFontSpec::kBold | CFontSpec::kItalic));
}

// Characters that may stand in a PostScript name written with a slash. Space, control characters,
// bytes from 127 up and the PostScript delimiters would end or break the name.
bool IsRegularNameChar(uint8_t c) {
  return c > 32 && c < 127 && std::string_view("()<>[]{}/%").find(static_cast<char>(c)) == std::string_view::npos;
}

// The program's name and version, for the header when no "PostScriptCreator" variable names
// the creator.
std::string DefaultCreator() {
  // The module's name comes first, then the executable's file name, then "Ulvo". A version is
  // appended when the executable's path is known and its version can be read.
  std::string creator = GetExecModule() != nullptr ? GetExecModule()->GetName().GetText() : "";
  std::string executable;
  if (Platform::GetExecutablePath(executable) == 0) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    if (creator.empty()) creator = executable.substr(executable.rfind('/') + 1);
    CString version;
    if (GetLocalFileSystem().ReadVersionString(CFSPath(executable.c_str()), false, version))
      creator += std::string(" ") + version.GetText();
  }
  return creator.empty() ? "Ulvo" : creator;
}

}  // namespace

// Writes nothing to the output; drawing gathers text in m_body and Close writes the document. A
// resolution of 0 or less becomes 96, which keeps the divisions by m_resolution in the header and
// prologue defined.
CEPSCanvas::CEPSCanvas(CStream& output, int32_t resolution, const CRect& bounds, const char* title, int32_t baseline,
                       const SOptions& options)
    : m_output(output),
      m_resolution(resolution > 0 ? resolution : 96),
      m_bounds(bounds),
      m_baseline(baseline),
      m_title(title),
      m_options(options) {}

// The result of Close is lost here, so a caller that must know whether the document was written
// calls Close itself first.
CEPSCanvas::~CEPSCanvas() {
  Close();
}

// Escaping

void CEPSCanvas::AppendEscapedChar(std::string& out, uint8_t c) {
  // These three characters would end, nest or escape a PostScript string literal, so they get a
  // backslash.
  if (c == '(' || c == ')' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c >= 32 && c <= 126) {
    out += static_cast<char>(c);
  } else {
    char buffer[8];
    // All three octal digits are written so that a following digit is not read as part of the
    // escape: byte 10 followed by "1" gives "\0121".
    std::snprintf(buffer, sizeof buffer, "\\%03o", c);
    out += buffer;
  }
}

// Turns a name into a token that pushes it as a literal name. "Times-Roman" becomes
// "/Times-Roman", while "A B" has a space and becomes "(A B) cvn", which converts a string to a
// name. A null or empty name gives "() cvn".
std::string CEPSCanvas::NameToken(const char* name) {
  const std::string_view text(name != nullptr ? name : "");
  bool regular = !text.empty();
  for (char c : text) regular = regular && IsRegularNameChar(static_cast<uint8_t>(c));
  if (regular) return "/" + std::string(text);
  std::string token = "(";
  for (char c : text) AppendEscapedChar(token, static_cast<uint8_t>(c));
  return token + ") cvn";
}

// Procedures, line width and colour

void CEPSCanvas::EmitProcedureTo(int n, std::string& out) {
  // A number outside the table or a procedure already emitted adds nothing. The bits in m_emitted
  // cover prologue and body together, so a definition goes into the document once.
  if (n < 0 || n >= Internal::kEPSProcedureCount || (m_emitted & (1u << n))) return;
  // The bit is set before the needs are followed, so procedures that need each other cannot
  // recurse without end.
  m_emitted |= 1u << n;
  // The list of needs ends with a negative number. Needs are written first, so their definitions
  // precede the procedure that uses them.
  for (const int* need = Internal::GetEPSProcedureNeeds(n); *need >= 0; ++need) EmitProcedureTo(*need, out);
  out += Internal::GetEPSProcedure(n);
  // Glyph shows need level 2.
  if (n == kGlyphShowProcedure && m_languageLevel < 2) m_languageLevel = 2;
}

void CEPSCanvas::EmitProcedure(int n) {
  EmitProcedureTo(n, m_body);
}

// Takes device units. m_lineWidth mirrors the width in force at the end of m_body, so an unchanged
// width writes nothing; code that changes the PostScript width by other means must update the
// member too.
void CEPSCanvas::SetLineWidth(int32_t width) {
  if (width == m_lineWidth) return;
  EmitProcedure(kThicknessProcedures);
  m_body += Int(width) + " th ";
  m_lineWidth = width;
}

// Makes the colour current in the body and records it for the header. Returns false, with nothing
// written, for a colour that does not draw; a colour equal to the current one returns true without
// output.
bool CEPSCanvas::SetColor(const CColor& colour) {
  if (!Draws(colour)) return false;
  const auto* solid = static_cast<const CSolidColor*>(&colour);
  if (m_color && IsSameColor(*m_color, *solid)) return true;
  // Must come before CustomColorName, which names an unnamed custom colour by its position in this
  // list.
  m_documentColors.AddColorIfNew(*solid, false);
  m_color = solid->Clone();
  if (!solid->IsProcessColor()) {
    EmitProcedure(kCustomColorProcedures);
    m_body += ColorValues(*solid) + " " + CustomColorName(*solid) + " findcmykcustomcolor 1 setcustomcolor\n";
  } else if (solid->GetCyan(0, 1000) == 0 && solid->GetMagenta(0, 1000) == 0 && solid->GetYellow(0, 1000) == 0) {
    // Without cyan, magenta or yellow the colour is a grey, and setgray counts the other way from
    // black: black 250 gives ".750 setgray", black 1000 gives "0 setgray".
    m_body += FormatFraction(1000 - solid->GetBlack(0, 1000)) + " setgray\n";
  } else {
    m_body += ColorValues(*solid) + " setcmykcolor\n";
  }
  return true;
}

// The colour's name as an escaped PostScript string. An unnamed colour is called "ZRColor" plus
// its index in m_documentColors, so body and header agree on the name as long as the list keeps
// its order.
std::string CEPSCanvas::CustomColorName(const CSolidColor& colour) const {
  const CString& name = colour.GetName();
  std::string text = "(";
  if (name.IsEmpty()) {
    text += "ZRColor" + Int(m_documentColors.FindColor(colour, false));
  } else {
    for (int i = 0; i < name.GetLength(); ++i) AppendEscapedChar(text, static_cast<uint8_t>(name[i]));
  }
  return text + ")";
}

// Shapes

void CEPSCanvas::WritePath(const CPoint* points, int count, bool fill) {
  // Points are in device units. The closing edge comes from closepath, so the first point need not
  // be repeated at the end; a null array or a count below 1 writes nothing.
  if (points == nullptr || count < 1) return;
  m_body += "newpath " + Coordinates(points[0]) + " rndmvto\n";
  for (int i = 1; i < count; ++i) m_body += Coordinates(points[i]) + " rndlnto\n";
  m_body += fill ? "closepath fill\n" : "closepath stroke\n";
}

void CEPSCanvas::FrameRect(const CRect& r, const CColor& colour, int32_t thickness) {
  if (!Draws(colour)) return;
  SetColor(colour);
  CRect d = LogicalToDeviceRect(r);
  // The path runs half a thickness inside the box so that the stroke stays within it: for edges 0
  // and 100 and thickness 4 the path lies at 2 and 98, and the stroke reaches 0 and 100.
  const int32_t t = LogicalToDeviceLength(thickness), h = t / 2;
  SetLineWidth(t);
  const CPoint corners[4] = {{d.left + h, d.top + h}, {d.right - h, d.top + h}, {d.right - h, d.bottom - h}, {d.left + h, d.bottom - h}};
  WritePath(corners, 4, false);
}

// Regions put nothing into the document, neither framed nor filled.
void CEPSCanvas::FrameRegion(HRGN, const CColor&, int32_t) {}

void CEPSCanvas::FillRegion(HRGN, const CColor&) {}

void CEPSCanvas::FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) {
  if (!Draws(colour)) return;
  CRect d = LogicalToDeviceRect(bounds);
  const int32_t t = LogicalToDeviceLength(thickness), h = t / 2;
  // The ellipse shrinks by half the thickness on each side, which keeps the stroke's outer edge on
  // the box.
  InsetRect(d, h, h);
  SetLineWidth(t);
  EmitProcedure(kEllipseProcedure);
  SetColor(colour);
  m_body += EllipseOperands(d) + " ellipse closepath stroke\n";
}

// No inset is needed, unlike in FrameOval, because a fill does not spread beyond its path.
void CEPSCanvas::FillOval(const CRect& bounds, const CColor& colour) {
  if (!Draws(colour)) return;
  CRect d = LogicalToDeviceRect(bounds);
  EmitProcedure(kEllipseProcedure);
  SetColor(colour);
  m_body += EllipseOperands(d) + " ellipse closepath fill\n";
}

void CEPSCanvas::FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) {
  if (!Draws(colour)) return;
  CRect d = LogicalToDeviceRect(bounds);
  // The radius is half the box's width before the inset, and the height plays no part in it, so
  // the arc is circular even when the box is not square.
  const int32_t t = LogicalToDeviceLength(thickness), h = t / 2, r = (d.right - d.left) / 2;
  const int32_t L = d.left + h, T = d.top + h, R = d.right - h, B = d.bottom - h;
  CPoint p[3];
  // Quadrants run 0 top right, 1 top left, 2 bottom left, 3 bottom right, with y growing
  // downwards; the mask wraps other numbers, so 4 is 0 and -1 is 3. The points are the arc's
  // start, the corner and the arc's end. For a box from 0 to 100 and thickness 4, quadrant 0 has r
  // 50 and R 98, giving (48, 2), (98, 2) and (98, 52).
  switch (quadrant & 3) {
    case 0: p[0] = {R - r, T}, p[1] = {R, T}, p[2] = {R, T + r}; break;
    case 1: p[0] = {L + r, T}, p[1] = {L, T}, p[2] = {L, T + r}; break;
    case 2: p[0] = {L + r, B}, p[1] = {L, B}, p[2] = {L, B - r}; break;
    default: p[0] = {R - r, B}, p[1] = {R, B}, p[2] = {R, B - r}; break;
  }
  SetLineWidth(t);
  SetColor(colour);
  // arct rounds the corner p[1] between the directions to p[0] and p[2]. Both lie exactly r from
  // the corner, so the arc begins at the current point and no straight piece is added.
  m_body += Coordinates(p[0]) + " rndmvto " + Coordinates(p[1]) + " " + Coordinates(p[2]) + " " + Int(r) + " arct stroke\n";
}

void CEPSCanvas::FrameRoundRect(const CRect& rect, const CColor& colour, int32_t cornerRadius, int32_t thickness) {
  if (!Draws(colour)) return;
  CRect d = LogicalToDeviceRect(rect);
  const int32_t t = LogicalToDeviceLength(thickness), h = t / 2;
  // The sides are inset by half the thickness, but the radius is not reduced, so it applies to the
  // middle of the stroke rather than its outer edge.
  const double L = d.left + h, T = d.top + h, R = d.right - h, B = d.bottom - h, r = LogicalToDeviceLength(cornerRadius);
  SetLineWidth(t);
  SetColor(colour);
  auto point = [](double x, double y) { return Num(x) + " " + Num(y); };
  m_body += point(L + r, T) + " moveto\n" + point(R - r, T) + " lineto\n" + point(R, T) + " " + point(R, T + r) + " " +
            Num(r) + " arcto\n" + point(R, B - r) + " lineto\n" + point(R, B) + " " + point(R - r, B) + " " + Num(r) +
            " arcto\n" + point(L + r, B) + " lineto\n" + point(L, B) + " " + point(L, B - r) + " " + Num(r) +
            " arcto\n" + point(L, T + r) + " lineto\n" + point(L, T) + " " + point(L + r, T) + " " + Num(r) +
            " arcto\nclosepath stroke\n";
}

// Queues the run instead of writing it. Close writes the queue after the shapes already in m_body,
// so text lies on top of them whatever the order of the calls. The start is converted with the
// mapping in force now, and the colour is cloned because the caller's object may be gone by then.
void CEPSCanvas::DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) {
  if (!Draws(colour)) return;
  m_textRuns.emplace(font, STextRun{static_cast<const CSolidColor&>(colour).Clone(), LogicalToDevice(start), text});
}

void CEPSCanvas::SelectFont(const CFontSpec& spec) {
  // The member m_syntheticBold still belongs to this spec when it is already selected, so
  // WriteTextRun may rely on it after an early return.
  if (m_font && *m_font == spec) return;
  m_font.reset();
  EmitProcedure(kFontProcedures);
  const int style = FaceStyle(spec);
  CString name;
  bool syntheticBold = false, syntheticItalic = false;
  // Without a usable PostScript name the font is written under "No_PS_" and its face name, which
  // shows up in the header's font list. The synthetic flags are cleared because no real face backs
  // them.
  if (spec.font == nullptr || !spec.font->GetPostScriptName(style, name, syntheticBold, syntheticItalic) || name.IsEmpty()) {
    name = CString("No_PS_") + (spec.font != nullptr ? spec.font->GetFaceName() : CString());
    syntheticBold = syntheticItalic = false;
  }
  m_syntheticBold = syntheticBold;
  m_fontNames.insert(name.GetText());
  const std::string size = Int(LogicalToDeviceLength(spec.size)), token = NameToken(name.GetText());
  // A synthetic slant is chosen before stretching, so a spec with both is written with f2 and its
  // stretch is not applied.
  if ((spec.style & CFontSpec::kItalic) && syntheticItalic) {
    EmitProcedure(kSlantedFontProcedure);
    m_body += size + " " + token + " f2\n";
  } else if (spec.stretch != 0) {
    EmitProcedure(kStretchedFontProcedure);
    // The sign of the stretch picks the axis and the other axis stays at 100 percent: -80 gives 80
    // across and 100 up, 150 gives 100 across and 150 up.
    const int32_t across = spec.stretch < 0 ? -spec.stretch : 100, up = spec.stretch < 0 ? 100 : spec.stretch;
    m_body += size + " " + Int(across) + " " + Int(up) + " " + token + " f3\n";
  } else {
    m_body += size + " " + token + " f1\n";
  }
  m_font = std::make_unique<CFontSpec>(spec);
}

// Orders the queued runs by face name, with a null font first, so runs of one face come together
// and fonts need selecting less often.
bool CEPSCanvas::SFontOrder::operator()(const CFontSpec& a, const CFontSpec& b) const {
  if (a.font != b.font) {
    if (a.font == nullptr || b.font == nullptr) return a.font == nullptr;
    const std::strong_ordering names = a.font->GetFaceName() <=> b.font->GetFaceName();
    if (names != 0) return names < 0;
  }
  // Past the face, in the specs' own order.
  CFontSpec first = a, second = b;
  // The pointers are cleared so that addresses do not decide the order; two font objects with the
  // same face name and otherwise equal specs count as equivalent.
  first.font = second.font = nullptr;
  return first < second;
}

// Writes one run as a mix of strings for codes and arrays for named or indexed glyphs. Two codes
// followed by a named glyph come out as "(ab) show" and then "[/alpha] gs". SelectFont must run
// first because it sets m_syntheticBold, which picks the bold variants bshow and bgs.
void CEPSCanvas::WriteTextRun(CPoint start, const CEncodedString& text, const CFontSpec& spec, const CSolidColor& colour) {
  SelectFont(spec);
  SetColor(colour);
  CEncodedString codes = text;
  if (spec.font != nullptr && spec.font->GetEncoding() != nullptr) codes.ConvertTo(spec.font->GetEncoding());
  if (m_syntheticBold) EmitProcedure(kBoldShowProcedures);
  m_body += Coordinates(start) + " rndmvto\n";
  const int style = FaceStyle(spec);
  enum class ESegment { kNone, kString, kGlyphs } segment = ESegment::kNone;
  // Ends the open string or array with its show command. It does nothing when no segment is open,
  // so an empty text leaves just the move.
  auto close = [&]() {
    if (segment == ESegment::kString) m_body += m_syntheticBold ? ") bshow\n" : ") show\n";
    if (segment == ESegment::kGlyphs) m_body += m_syntheticBold ? "] bgs\n" : "] gs\n";
    segment = ESegment::kNone;
  };
  for (const char16_t* p = codes.GetText().GetText(); *p != 0; ++p) {
    int32_t kind = 0, value = 0;
    CString glyph;
    if (spec.font == nullptr || !spec.font->GetGlyphDesignation(style, *p, kind, glyph, value)) {
      // A glyph the font cannot show is a question mark.
      kind = kDesignateByCode;
      value = '?';
    }
    if (kind == kDesignateByName || kind == kDesignateByIndex) {
      // A string and an array cannot be open together, so a change of kind closes the other
      // segment first.
      if (segment == ESegment::kString) close();
      EmitProcedure(kGlyphShowProcedure);
      if (kind == kDesignateByIndex && m_languageLevel < 3) m_languageLevel = 3;
      if (segment == ESegment::kNone) m_body += "[";
      segment = ESegment::kGlyphs;
      if (kind == kDesignateByName) {
        const std::string token = NameToken(glyph.GetText());
        // A slash starts a new token by itself, so names can follow one another directly, as in
        // "[/alpha/beta".
        m_body += (token[0] == '/' ? "" : " ") + token;
      } else {
        // Numbers need the space, or indices 12 and 13 would read as 1213.
        m_body += " " + Int(value);
      }
    } else if (kind == kDesignateByCode || kind == kDesignateByWinANSICode) {
      if (segment == ESegment::kGlyphs) close();
      if (segment == ESegment::kNone) m_body += "(";
      segment = ESegment::kString;
      AppendEscapedChar(m_body, static_cast<uint8_t>(value));
    }
  }
  close();
}

// Shared by both bar directions: a runs along the bar and b across it, so horizontal bars pass x
// as a and vertical ones pass y.
void CEPSCanvas::WriteBar(int32_t a1, int32_t b1, int32_t a2, int32_t b2, const CColor& colour, int32_t thickness,
                          bool horizontal) {
  if (b1 == b2) {
    // Level: a line along the bar's edge, the thickness on the far side of the box's edge.
    const int32_t mid = b1 + thickness / 2;
    if (horizontal) DrawLine({a1, mid}, {a2, mid}, colour, thickness, nullptr);
    else DrawLine({mid, a1}, {mid, a2}, colour, thickness, nullptr);
    return;
  }
  if (!Draws(colour)) return;
  int32_t A1 = horizontal ? LogicalToDeviceX(a1) : LogicalToDeviceY(a1);
  int32_t A2 = horizontal ? LogicalToDeviceX(a2) : LogicalToDeviceY(a2);
  int32_t B1 = horizontal ? LogicalToDeviceY(b1) : LogicalToDeviceX(b1);
  int32_t B2 = horizontal ? LogicalToDeviceY(b2) : LogicalToDeviceX(b2);
  const int32_t t = LogicalToDeviceLength(thickness);
  // The thickness is taken off the end with the larger coordinate, so that the bar fits between b1
  // and b2. With B1 100, B2 40 and t 6, B1 becomes 94: the bar covers 94 to 100 at one end and 40
  // to 46 at the other.
  if (B1 >= B2) B1 -= t;
  else B2 -= t;
  // The thickness is not among the operands of hb and vb; they get it through the line width, so
  // this must come before them.
  SetLineWidth(t);
  SetColor(colour);
  EmitProcedure(kBarProcedures);
  if (horizontal)
    m_body += Int(A2 - A1) + " " + Int(B2 - B1) + " " + Int(A1) + " " + Int(B1) + " hb\n";
  else
    m_body += Int(B2 - B1) + " " + Int(A2 - A1) + " " + Int(B1) + " " + Int(A1) + " vb\n";
  // The bar procedures leave the PostScript line width at 0.
  m_lineWidth = 0;
}

void CEPSCanvas::FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) {
  WriteBar(x1, y1, x2, y2, colour, thickness, true);
}

// Swaps x and y, since WriteBar takes the coordinate along the bar first.
void CEPSCanvas::FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) {
  WriteBar(y1, x1, y2, x2, colour, thickness, false);
}

void CEPSCanvas::DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour, bool, bool) {
  if (!Draws(colour)) return;
  CRect d = LogicalToDeviceRect(bounds);
  // Like the bar procedures, sqr is not given the thickness as an operand, so the line width has
  // to be set before it. The two unnamed flags have no effect here.
  SetLineWidth(LogicalToDeviceLength(thickness));
  SetColor(colour);
  EmitProcedure(kRadicalProcedures);
  m_body += Int(d.left) + " " + Int(d.top) + " " + Int(d.right) + " " + Int(d.bottom) + " " +
            Int(LogicalToDeviceLength(checkWidth)) + " sqr\n";
}

// The thickness goes to ldiv as its last operand instead of through SetLineWidth. The position
// given is the box's bottom left corner.
void CEPSCanvas::DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness, const CColor& colour) {
  if (!Draws(colour)) return;
  SetColor(colour);
  CRect d = LogicalToDeviceRect(r);
  EmitProcedure(kLongDivisionProcedure);
  m_body += Int(d.right - d.left) + " " + Int(d.bottom - d.top) + " " + Int(d.left) + " " + Int(d.bottom) + " " +
            Int(LogicalToDeviceLength(bracketWidth)) + " " + Int(LogicalToDeviceLength(thickness)) + " ldiv\n";
  // The procedure selects a font of its own.
  m_font.reset();
}

// The rectangle is already in device units, so it is written without conversion.
void CEPSCanvas::FillDeviceRect(const CRect& r, const CColor& colour) {
  if (!Draws(colour)) return;
  SetColor(colour);
  const CPoint corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  WritePath(corners, 4, true);
}

void CEPSCanvas::FillDevicePolygon(const CPoint* points, int count, const CColor& colour) {
  if (!Draws(colour)) return;
  SetColor(colour);
  WritePath(points, count, true);
}

// The document

std::string CEPSCanvas::BuildColorHeader() const {
  // Depends on the colours SetColor has recorded, so it must run after the whole body is built.
  // Custom colours are gathered in two lists side by side, their values and their names.
  std::string custom, names, inks;
  bool process = false, cyan = false, magenta = false, yellow = false, black = false;
  for (int i = 0; i < m_documentColors.GetCount(); ++i) {
    const CSolidColor& c = m_documentColors[i];
    if (c.IsProcessColor()) {
      process = true;
      // An ink is listed when at least one process colour uses some of it; a grey thus counts
      // towards black.
      cyan = cyan || c.GetCyan(0, 1000) > 0;
      magenta = magenta || c.GetMagenta(0, 1000) > 0;
      yellow = yellow || c.GetYellow(0, 1000) > 0;
      black = black || c.GetBlack(0, 1000) > 0;
      continue;
    }
    // The first custom colour opens both comments with their keywords, and later ones continue
    // them with "%%+".
    if (custom.empty()) {
      custom = "%%CMYKCustomColor: ";
      names = "%%DocumentCustomColors: ";
    } else {
      custom += "%%+ ";
      names += "%%+ ";
    }
    custom += ColorValues(c) + " " + CustomColorName(c) + "\n";
    names += CustomColorName(c) + "\n";
  }
  if (process) {
    custom += "%%DocumentProcessColors:";
    if (cyan) custom += " Cyan";
    if (magenta) custom += " Magenta";
    if (yellow) custom += " Yellow";
    if (black) custom += " Black";
    custom += "\n";
  }
  return custom + names;
}

std::string CEPSCanvas::BuildHeader() const {
  CTextTemplate header(
      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: <llx> <lly> <urx> <ury>\n"
      "%%HiResBoundingBox: <hi_llx> <hi_lly> <hi_urx> <hi_ury>\n%%Creator: <PostScriptCreator>\n%%Title: <Title>\n"
      "%%CreationDate: <Date>\n%%DocumentFonts: <Fonts>\n%%DocumentNeededFonts: <Fonts>\n<ColorHeader>"
      "%%Baseline: <Baseline>\n%%Dimensions: H=<DimHeight>, W=<DimWidth>\n<LanguageLevel>%%EndComments\n");
  // Kept as doubles so that the divisions below are not cut to whole numbers. A width of 101 at
  // resolution 96 is 75.75 points: hi_urx gets 75.75, and urx gets 76 because adding 0.999 before
  // the cast rounds up.
  const double w = m_bounds.right - m_bounds.left, h = m_bounds.bottom - m_bounds.top, d = m_resolution;
  std::string fonts;
  for (const std::string& name : m_fontNames) fonts += (fonts.empty() ? "" : "\n%%+ ") + name;
  CString date;
  if (!FormatDate(CTimeStamp::Now().GetTime(), date, false)) date.Clear();
  const std::string level = m_languageLevel > 1 ? "%%LanguageLevel: " + Int(m_languageLevel) + "\n" : "";
  const std::pair<const char*, std::string> values[] = {
      {"hi_llx", "0"}, {"hi_lly", "0"}, {"hi_urx", Num(w * 72 / d)}, {"hi_ury", Num(h * 72 / d)}, {"llx", "0"},
      {"lly", "0"}, {"urx", Int(static_cast<int64_t>(w * 72 / d + 0.999))}, {"ury", Int(static_cast<int64_t>(h * 72 / d + 0.999))},
      {"Baseline", Num(m_baseline * 72.0 / d)}, {"Fonts", fonts}, {"Title", m_title.GetText()}, {"DimHeight", Num(h / d)},
      {"DimWidth", Num(w / d)}, {"Date", date.GetText()}, {"ColorHeader", BuildColorHeader()}, {"LanguageLevel", level},
  };
  for (const auto& [name, value] : values) header.ReplaceText(name, value.c_str());
  // The global variable, when there is one, has filled the placeholder already: the program's
  // own name and version are looked up only when it is still there.
  if (header.GetString().Find("<PostScriptCreator") >= 0) header.ReplaceText("PostScriptCreator", DefaultCreator().c_str());
  // Every line of the header is a comment: a value that brought a line break of its own (a title,
  // a configured creator) continues the comment instead of becoming PostScript.
  std::string text, line;
  // Copies the text line by line, the last one even without a line break. A title of "A", a break
  // and "B" gives "%%Title: A" followed by "%%+ B"; a line that already starts with a percent sign
  // stays as it is.
  for (const char* p = header.GetText(); *p; ++p) {
    line += *p;
    if (*p != '\n' && p[1] != 0) continue;
    text += (line[0] == '%' ? "" : "%%+ ") + line;
    line.clear();
  }
  return text;
}

std::string CEPSCanvas::BuildPrologue() {
  // The save and the dictionary opened here are undone by the "end ZRsave restore" that Close
  // writes last; the two must stay paired.
  std::string prologue = "/ZRsave save def 50 dict begin\n";
  EmitProcedureTo(kRoundingProcedures, prologue);
  if (!m_options.embedded) {
    // scale takes the last two numbers and translate the first two. The negative y scale makes y
    // grow downwards as on the canvas, and the translation puts the bounds' left and bottom edges
    // at 0. The casts let the smallest 32-bit value be negated.
    prologue += Int(-static_cast<int64_t>(m_bounds.left)) + " " + Int(-static_cast<int64_t>(m_bounds.bottom)) + " " +
                Num(72.0 / m_resolution) + " " + Num(-72.0 / m_resolution) + " scale translate\n";
  } else {
    // The surrounding program leaves one corner's x and y on the stack and the current point at
    // the opposite corner, where the bounds' top left goes. With corner (300, 100), current point
    // (100, 200) and bounds 400 by 200 the scale is 0.5 and -0.5. Width and height are divisors
    // and must not be 0.
    prologue += "currentpoint 3 -1 roll sub neg 3 1 roll sub\n" + Int(m_bounds.right - m_bounds.left) + " div " +
                Int(m_bounds.bottom - m_bounds.top) + " 3 -1 roll exch div scale\ncurrentpoint translate " +
                Int(-static_cast<int64_t>(m_bounds.left)) + " " + Int(-static_cast<int64_t>(m_bounds.top)) + " translate\n";
  }
  if (m_options.overprint) {
    prologue += "true setoverprint\n";
    if (m_options.overprintMode) prologue += "true setoverprintmode\n";
  }
  return prologue;
}

bool CEPSCanvas::WriteText(const std::string& text) {
  return m_output.WriteString(text.c_str(), static_cast<int>(text.size())) && !m_output.IsFailed();
}

// Completes the body and writes header, prologue, body and trailer in that order, stopping at the
// first failure. Later calls return the first result without writing, and anything drawn
// afterwards stays in m_body unwritten.
bool CEPSCanvas::Close() {
  if (m_closed) return m_closeResult;
  m_closed = true;
  // The queued text goes first because writing it adds colours, font names and language level
  // needs that the header reports.
  for (const auto& [spec, run] : m_textRuns) WriteTextRun(run.start, run.text, spec, *run.colour);
  m_textRuns.clear();
  if (m_options.overprint && m_options.overprintMode && m_languageLevel < 3) m_languageLevel = 3;
  // Built before the header although written after it, since emitting procedures can still raise
  // m_languageLevel. An embedded document gets no header.
  const std::string prologue = BuildPrologue();
  bool ok = m_options.embedded || WriteText(BuildHeader());
  ok = ok && WriteText(prologue);
  uint32_t written = 0;
  ok = ok && m_output.WriteBytes(static_cast<uint32_t>(m_body.size()), m_body.data(), written) &&
       written == m_body.size() && !m_output.IsFailed();
  ok = ok && WriteText("end ZRsave restore\n");
  m_closeResult = ok;
  return ok;
}

}  // namespace Ulvo
