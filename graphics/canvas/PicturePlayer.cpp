// graphics/canvas/PicturePlayer.cpp: the picture canvas's records turned back into canvas calls,
// and the colour records read out of a picture.

#include "graphics/canvas/PicturePlayer.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/canvas/DC.h"
#include "graphics/canvas/DashPattern.h"
#include "graphics/canvas/PictureCanvas.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/internal/PictureRecords.h"

namespace Ulvo {
namespace {

using Internal::CRecordReader;

// Joins two 16-bit words into one COLORREF, low word first: words 0x2211 and 0x0033 give
// 0x00332211. The index counts from the start of the record, so its three header words (two for
// the size, one for the function) take indices 0 to 2 and parameters begin at 3.
COLORREF ColorAt(const METARECORD& record, size_t index) {
  return static_cast<COLORREF>(Platform::GetMetaRecordWord(record, index)) |
         static_cast<COLORREF>(Platform::GetMetaRecordWord(record, index + 1)) << 16;
}

/// The colour a colour record sets; false for other records, and for brushes that paint no
/// colour (the null and pattern styles).
bool ColorOfRecord(const METARECORD& record, COLORREF& colour) {
  // Each size test asks for the words up to and including the colour's high word, since rdSize
  // counts words with the header. The colour may be written even when the result is false, so
  // callers must test the result before using it.
  switch (record.rdFunction) {
    case META_SETTEXTCOLOR:
      colour = ColorAt(record, 3);
      return record.rdSize >= 5;
    case META_CREATEPENINDIRECT:
      // The pen's style and its two width words fill indices 3 to 5, which puts the colour at 6
      // and 7 and the least size at 8.
      colour = ColorAt(record, 6);
      return record.rdSize >= 8;
    case META_CREATEBRUSHINDIRECT: {
      WORD style = Platform::GetMetaRecordWord(record, 3);
      colour = ColorAt(record, 4);
      return record.rdSize >= 6 && style != 1 && style != 3;
    }
    default:
      return false;
  }
}

// The enumeration passes its callback a single pointer, so this carries both objects. It owns
// neither and has to stay alive until the enumeration returns.
struct SEnumeration {
  CPicturePlayer* player;
  CMetaFileVisitor* visitor;
};

bool VisitOne(const METARECORD& record, void* data) {
  auto& enumeration = *static_cast<SEnumeration*>(data);
  return enumeration.visitor->VisitRecord(*enumeration.player, record);
}

// Plays straight into the player without a visitor; `data` must be the CPicturePlayer itself, not
// an SEnumeration as in VisitOne.
bool PlayOne(const METARECORD& record, void* data) {
  static_cast<CPicturePlayer*>(data)->PlayRecord(record);
  return true;
}

}  // namespace

// Keeps only the picture's metafile handle, so the picture must outlive the player. A null canvas
// is allowed: colour records are still followed, but nothing is drawn.
CPicturePlayer::CPicturePlayer(CCanvas* canvas, const CPicture& picture, const CRect& rect)
    : m_canvas(canvas),
      m_metafile(picture.GetMetaFile()),
      m_rect(rect),
      m_width(picture.GetBounds().Width()),
      m_height(picture.GetBounds().Height()) {
  if (!m_canvas) return;
  CCoordSys& coordinates = *m_canvas;
  // The reference to the base part makes both assignments touch only the canvas's coordinate
  // system. It is replaced by a default one while playing, so that the caller's own mapping is not
  // applied on top of the scaling into the rectangle.
  m_saved = coordinates;
  coordinates = CCoordSys();
}

// Gives the canvas its own coordinates back, so the canvas must still exist here, and changes made
// to its coordinate system during playing are lost.
CPicturePlayer::~CPicturePlayer() {
  if (m_canvas) static_cast<CCoordSys&>(*m_canvas) = m_saved;
}

// An empty picture extent maps one to one.
int32_t CPicturePlayer::X(int32_t x) const { return m_rect.left + LengthX(x); }
int32_t CPicturePlayer::Y(int32_t y) const { return m_rect.top + LengthY(y); }
// Lengths are scaled but not shifted, unlike positions. With a picture 200 wide and a rectangle
// 300 wide starting at 10, a length of 50 becomes 75, while the position 50 becomes 85.
int32_t CPicturePlayer::LengthX(int32_t d) const { return m_width ? MulDivRound(d, m_rect.Width(), m_width) : d; }
int32_t CPicturePlayer::LengthY(int32_t d) const { return m_height ? MulDivRound(d, m_rect.Height(), m_height) : d; }

// Colour records only change the player's state, and a drawing record takes whichever colour was
// set last, so records have to arrive in file order. A colour record that ColorOfRecord refuses
// leaves the earlier colour in force.
void CPicturePlayer::PlayRecord(const METARECORD& record) {
  COLORREF colour = 0;
  switch (record.rdFunction) {
    case META_SETTEXTCOLOR:
      if (ColorOfRecord(record, colour)) m_text = CRGBColor(colour);
      return;
    case META_CREATEPENINDIRECT:
      if (ColorOfRecord(record, colour)) m_pen = CRGBColor(colour);
      return;
    case META_CREATEBRUSHINDIRECT:
      if (ColorOfRecord(record, colour)) m_brush = CRGBColor(colour);
      return;
    default:
      if (m_canvas) PlayDrawing(record);
      return;
  }
}

// Operands are read one after another in the order they were recorded, so the reads must not be
// reordered. They go into locals first because C++ does not fix the order in which call arguments
// are evaluated. Ok() is asked after the last read, so a record that comes up short draws nothing.
void CPicturePlayer::PlayDrawing(const METARECORD& record) {
  CRecordReader in(record);
  CCanvas& canvas = *m_canvas;
  switch (record.rdFunction) {
    case Internal::kPictureFrameRect: {
      CRect r = Map(in.Rect());
      int32_t thickness = LengthX(in.Long());
      if (in.Ok()) canvas.FrameRect(r, m_pen, thickness);
      return;
    }
    case Internal::kPictureFillRect: {
      CRect r = Map(in.Rect());
      if (in.Ok()) canvas.FillRect(r, m_brush);
      return;
    }
    case Internal::kPictureFrameOval: {
      CRect r = Map(in.Rect());
      int32_t thickness = LengthX(in.Long());
      if (in.Ok()) canvas.FrameOval(r, m_pen, thickness);
      return;
    }
    case Internal::kPictureFillOval: {
      CRect r = Map(in.Rect());
      if (in.Ok()) canvas.FillOval(r, m_brush);
      return;
    }
    case Internal::kPictureFrameQuarterArc: {
      CRect r = Map(in.Rect());
      // The quadrant is a selector, not a length, and is passed on unscaled.
      int quadrant = in.Long();
      int32_t thickness = LengthX(in.Long());
      if (in.Ok()) canvas.FrameQuarterArc(r, quadrant, thickness, m_pen);
      return;
    }
    case Internal::kPictureFrameRoundRect: {
      CRect r = Map(in.Rect());
      int32_t radius = LengthX(in.Long());
      int32_t thickness = LengthX(in.Long());
      if (in.Ok()) canvas.FrameRoundRect(r, m_pen, radius, thickness);
      return;
    }
    case Internal::kPictureFillPolygon: return PlayPolygon(record, false);
    case Internal::kPictureFillDevicePolygon: return PlayPolygon(record, true);
    case Internal::kPictureDrawText: return PlayText(record);
    case Internal::kPictureDrawLine: return PlayLine(record);
    case Internal::kPictureFillHorizBar:
    case Internal::kPictureFillVertBar: {
      CPoint a = Map(in.Point());
      CPoint b = Map(in.Point());
      // Kept unscaled here because the axis to scale it along depends on which bar this is.
      int32_t thickness = in.Long();
      if (!in.Ok()) return;
      // A level bar's thickness runs along y, an upright one's along x.
      if (record.rdFunction == Internal::kPictureFillHorizBar) {
        canvas.FillHorizBar(a.x, a.y, b.x, b.y, m_brush, LengthY(thickness));
      } else {
        canvas.FillVertBar(a.x, a.y, b.x, b.y, m_brush, LengthX(thickness));
      }
      return;
    }
    case Internal::kPictureDashedHorizLine: {
      // Declarators in one declaration are initialised from left to right, so the three reads keep
      // the record's order.
      int32_t x1 = X(in.Long()), x2 = X(in.Long()), y = Y(in.Long());
      int32_t thickness = LengthY(in.Long());
      int style = in.Long();
      if (in.Ok()) canvas.DashedHorizLine(x1, x2, y, thickness, m_pen, style);
      return;
    }
    case Internal::kPictureDashedVertLine: {
      int32_t x = X(in.Long()), y1 = Y(in.Long()), y2 = Y(in.Long());
      int32_t thickness = LengthX(in.Long());
      int style = in.Long();
      if (in.Ok()) canvas.DashedVertLine(x, y1, y2, thickness, m_pen, style);
      return;
    }
    case Internal::kPictureDrawRadical: {
      CRect r = Map(in.Rect());
      int32_t check = LengthX(in.Long());
      int32_t thickness = LengthX(in.Long());
      bool outline = in.Long() != 0;
      bool fill = in.Long() != 0;
      if (in.Ok()) canvas.DrawRadical(r, check, thickness, m_pen, outline, fill);
      return;
    }
    case Internal::kPictureDrawLongDivision: {
      // The bracket width comes before the rectangle in this record, whereas the radical has its
      // rectangle first.
      int32_t bracket = LengthX(in.Long());
      CRect r = Map(in.Rect());
      int32_t thickness = LengthX(in.Long());
      if (in.Ok()) canvas.DrawLongDivision(bracket, r, thickness, m_pen);
      return;
    }
    case Internal::kPictureFrameRegion:
    case Internal::kPictureFillRegion: return PlayRegion(record);
    case Internal::kPictureFillDeviceRect: {
      CRect r = Map(in.Rect());
      if (in.Ok()) canvas.FillDeviceRect(r, m_brush);
      return;
    }
    default:
      return;
  }
}

// Starts a reader of its own at the beginning of the record. Points are mapped the same way for
// both kinds; `device` only chooses the canvas call.
void CPicturePlayer::PlayPolygon(const METARECORD& record, bool device) {
  CRecordReader in(record);
  int32_t count = in.Long();
  // Testing the plain count first means the doubling is done only for a count the record can hold,
  // and the memory reserved below stays in proportion to the record.
  if (count <= 0 || !in.HasLongs(count) || !in.HasLongs(2 * count)) return;
  std::vector<CPoint> points;
  points.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) points.push_back(Map(in.Point()));
  if (!in.Ok()) return;
  if (device) {
    m_canvas->FillDevicePolygon(points.data(), count, m_brush);
  } else {
    m_canvas->FillPolygon(points.data(), count, m_brush);
  }
}

// The record names its region by an index into the metafile, not by its shape. The region is
// shifted to the rectangle's corner but not scaled; only the frame's thickness is.
void CPicturePlayer::PlayRegion(const METARECORD& record) {
  CRecordReader in(record);
  HRGN kept = Platform::GetMetaFileRegion(m_metafile, in.Long());
  int32_t thickness = record.rdFunction == Internal::kPictureFrameRegion ? LengthX(in.Long()) : 0;
  if (!in.Ok() || !kept) return;
  // The metafile keeps its region for later records and playings, so the shift is made on a copy,
  // which is deleted after the call.
  HRGN region = CopyRegion(kept);
  OffsetRegion(region, {m_rect.left, m_rect.top});
  if (record.rdFunction == Internal::kPictureFrameRegion) {
    m_canvas->FrameRegion(region, m_pen, thickness);
  } else {
    m_canvas->FillRegion(region, m_brush);
  }
  DeleteRegion(region);
}

// The font size follows the vertical scale, while style, stretch and flags pass unchanged. Face
// and encoding are stored by name and looked up on the playing system; an empty name gives a null
// pointer without a lookup.
void CPicturePlayer::PlayText(const METARECORD& record) {
  CRecordReader in(record);
  CPoint start = Map(in.Point());
  int32_t size = LengthY(in.Long());
  auto style = static_cast<uint32_t>(in.Long());
  int32_t stretch = in.Long();
  auto flags = static_cast<uint32_t>(in.Long());
  std::string face = in.Text();
  std::string encodingName = in.Text();
  std::u16string codes = in.Units();
  if (!in.Ok()) return;
  CSystemFont* font = face.empty() ? nullptr : GetSystemFontList().FindByName(face.c_str());
  const CEncoding* encoding = encodingName.empty() ? nullptr : GetEncodingList().FindByName(encodingName.c_str());
  CEncodedString text(codes.c_str(), encoding);
  m_canvas->DrawText(start, text, CFontSpec(font, size, style, stretch, flags), m_text);
}

// Thickness and dashes are read raw, because their scale depends on the direction of the line
// after mapping. Equal spans count as level, and the differences are taken in 64 bits so that
// far-apart ends cannot overflow.
void CPicturePlayer::PlayLine(const METARECORD& record) {
  CRecordReader in(record);
  CPoint from = Map(in.Point());
  CPoint to = Map(in.Point());
  int32_t thickness = in.Long();
  int32_t count = in.Long();
  // A count of zero is valid and means a solid line, so only negative counts are refused.
  if (!in.Ok() || count < 0 || !in.HasLongs(count)) return;
  // The thickness lies across the line: along y for a line that runs mostly along x.
  bool level = std::abs(int64_t{to.x} - from.x) >= std::abs(int64_t{to.y} - from.y);
  // With a picture of 100 by 100 played into 200 by 300, a level line's thickness of 2 becomes 6
  // and its dash of 5 becomes 10; for an upright line they become 4 and 15.
  auto across = [&](int32_t d) { return level ? LengthY(d) : LengthX(d); };
  auto along = [&](int32_t d) { return level ? LengthX(d) : LengthY(d); };
  std::vector<int32_t> dashes;
  dashes.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) dashes.push_back(along(in.Long()));
  if (!in.Ok()) return;
  if (dashes.empty()) {
    m_canvas->DrawLine(from, to, m_pen, across(thickness), nullptr);
    return;
  }
  CDashPattern pattern(dashes.data(), count, 1);
  m_canvas->DrawLine(from, to, m_pen, across(thickness), &pattern);
}

bool CPlayMetaFileWithColor::VisitRecord(CPicturePlayer& player, const METARECORD& record) {
  player.PlayRecord(record);
  return true;
}

// Looks at colour records alone and plays nothing, so a colour that is set but never drawn with is
// listed too.
bool CGetMetaFileColors::VisitRecord(CPicturePlayer& /*player*/, const METARECORD& record) {
  COLORREF colour = 0;
  if (ColorOfRecord(record, colour)) AddColorIfNew(m_list, CRGBColor(colour));
  return true;
}

// The player is a local, so the canvas's coordinates are restored when this returns.
void PlayPicture(CCanvas& canvas, const CPicture& picture, const CRect& rect) {
  CPicturePlayer player(&canvas, picture, rect);
  Platform::EnumMetaFileRecords(picture.GetMetaFile(), &PlayOne, &player);
}

// The visitor decides what happens to each record: one is drawn only if the visitor hands it to
// the player's PlayRecord.
void PlayPictureWithVisitor(CCanvas& canvas, const CPicture& picture, const CRect& rect, CMetaFileVisitor& visitor) {
  CPicturePlayer player(&canvas, picture, rect);
  SEnumeration enumeration{&player, &visitor};
  Platform::EnumMetaFileRecords(picture.GetMetaFile(), &VisitOne, &enumeration);
}

void PlayPictureWithColor(CCanvas& canvas, const CPicture& picture, const CRect& rect, const CColor& colour) {
  CPlayMetaFileWithColor visitor(colour);
  PlayPictureWithVisitor(canvas, picture, rect, visitor);
}

// The visitor interface asks for a player, so one is made without a canvas; passing the picture's
// own bounds keeps its scale at one to one.
void GetPictureColors(const CPicture& picture, CColorList& list) {
  CPicturePlayer player(nullptr, picture, picture.GetBounds());
  CGetMetaFileColors visitor(list);
  SEnumeration enumeration{&player, &visitor};
  Platform::EnumMetaFileRecords(picture.GetMetaFile(), &VisitOne, &enumeration);
}

}  // namespace Ulvo
