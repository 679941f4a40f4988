// layout/tests/RecordingCanvas.cpp: the recording canvas of the layout tests.

#include "layout/tests/RecordingCanvas.h"

#include <cstdio>

#include "graphics/fonts/EncodedString.h"
#include "graphics/images/Color.h"

namespace Ulvo::Testing {

namespace {

// Turns the canvas arguments into text: the overloads of Of write rectangles, points and colours,
// and Number writes integers. Each canvas method joins these pieces behind its own name and
// appends one string to calls, and DrawText also fills texts. Tests compare these strings, so a
// change of format here shows in every expectation that spells out a call. Four 32-bit integers
// with their punctuation take at most 49 characters, so the 80-byte buffer never cuts one short.
std::string Of(const CRect& r) {
  char text[80];
  std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom);
  return text;
}

std::string Of(CPoint p) {
  char text[40];
  std::snprintf(text, sizeof text, "(%d,%d)", p.x, p.y);
  return text;
}

std::string Of(const CColor& c) {
  const uint32_t v = c.GetColorRef();
  char text[16];
  // The low byte of the colour value is red, so 0x0000FF is written as #ff0000.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
  return text;
}

// The leading space keeps a number apart from what precedes it; without it a thickness of 2 after
// #000000 would read as a seventh digit.
std::string Number(int32_t n) { return " " + std::to_string(n); }

}  // namespace

std::string CRecordingCanvas::Joined() const {
  std::string out;
  // The last call ends in a newline too, and an empty list gives an empty string.
  for (const std::string& call : calls) out += call + "\n";
  return out;
}

int CRecordingCanvas::CountCalls(const std::string& prefix) const {
  int n = 0;
  // Searching backwards from position 0 can match only at the start, so "FillPolygon" does not
  // count a FillDevicePolygon. An empty prefix counts every call.
  for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

void CRecordingCanvas::FrameRect(const CRect& r, const CColor& colour, int32_t thickness) {
  calls.push_back("FrameRect" + Of(r) + Of(colour) + Number(thickness));
}

void CRecordingCanvas::FillRect(const CRect& r, const CColor& colour) { calls.push_back("FillRect" + Of(r) + Of(colour)); }

// The region handle is left out of the text, so frames of two different regions with the same
// colour and thickness read alike.
void CRecordingCanvas::FrameRegion(HRGN, const CColor& colour, int32_t thickness) {
  calls.push_back("FrameRegion" + Of(colour) + Number(thickness));
}

void CRecordingCanvas::FillRegion(HRGN, const CColor& colour) { calls.push_back("FillRegion" + Of(colour)); }

void CRecordingCanvas::FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) {
  calls.push_back("FrameOval" + Of(bounds) + Of(colour) + Number(thickness));
}

void CRecordingCanvas::FillOval(const CRect& bounds, const CColor& colour) {
  calls.push_back("FillOval" + Of(bounds) + Of(colour));
}

void CRecordingCanvas::FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) {
  calls.push_back("FrameQuarterArc" + Of(bounds) + Number(quadrant) + Number(thickness) + Of(colour));
}

void CRecordingCanvas::FrameRoundRect(const CRect& r, const CColor& colour, int32_t cornerRadius, int32_t thickness) {
  calls.push_back("FrameRoundRect" + Of(r) + Of(colour) + Number(cornerRadius) + Number(thickness));
}

void CRecordingCanvas::FillPolygon(const CPoint* points, int count, const CColor& colour) {
  std::string call = "FillPolygon";
  // With a count of 0 no point is read and the entry is just the name and the colour.
  for (int i = 0; i < count; ++i) call += Of(points[i]);
  calls.push_back(call + Of(colour));
}

void CRecordingCanvas::DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) {
  // Only the length of the text goes into calls; the characters, encoding and font are in texts.
  // Both lists grow here together, so the nth entry of texts belongs to the nth DrawText call.
  calls.push_back("DrawText" + Of(start) + Number(text.GetText().GetLength()) + Of(colour));
  texts.push_back({start, text.GetText(), text.GetEncoding(), font, colour.GetColorRef()});
}

void CRecordingCanvas::DrawLine(CPoint from, CPoint to, const CColor& colour, int32_t thickness,
                                const CDashPattern* pattern) {
  std::string call = "DrawLine" + Of(from) + "-" + Of(to) + Number(thickness) + " " + Of(colour);
  // A null pattern adds nothing; one with the lengths 3 and 1 adds " pattern 3 1".
  if (pattern != nullptr) {
    call += " pattern";
    for (int i = 0; i < pattern->GetCount(); ++i) call += Number(pattern->GetLength(i));
  }
  calls.push_back(call);
}

void CRecordingCanvas::FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour,
                                    int32_t thickness) {
  // The rectangle serves only to write the four coordinates in the usual form.
  calls.push_back("FillHorizBar" + Of(CRect{x1, y1, x2, y2}) + Of(colour) + Number(thickness));
}

void CRecordingCanvas::FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour,
                                   int32_t thickness) {
  calls.push_back("FillVertBar" + Of(CRect{x1, y1, x2, y2}) + Of(colour) + Number(thickness));
}

void CRecordingCanvas::DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour,
                                   bool outline, bool fill) {
  // The two flags are written as numbers, so an outline without a fill ends in " 1 0".
  calls.push_back("DrawRadical" + Of(bounds) + Number(checkWidth) + Number(thickness) + Of(colour) +
                  Number(outline) + Number(fill));
}

void CRecordingCanvas::DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness,
                                        const CColor& colour) {
  calls.push_back("DrawLongDivision" + Number(bracketWidth) + Of(r) + Number(thickness) + Of(colour));
}

void CRecordingCanvas::FillDeviceRect(const CRect& r, const CColor& colour) {
  calls.push_back("FillDeviceRect" + Of(r) + Of(colour));
}

void CRecordingCanvas::FillDevicePolygon(const CPoint* points, int count, const CColor& colour) {
  std::string call = "FillDevicePolygon";
  for (int i = 0; i < count; ++i) call += Of(points[i]);
  calls.push_back(call + Of(colour));
}

}  // namespace Ulvo::Testing
