// graphics/canvas/PictureCanvas.cpp: recording drawing operations and equation comments into a
// memory metafile; pictures, their comments and their METAFILEPICT blocks.

#include "graphics/canvas/PictureCanvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/canvas/DC.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/images/Color.h"
#include "graphics/internal/ByteWriter.h"
#include "graphics/internal/PictureRecords.h"

namespace Ulvo {
namespace {

using Internal::CByteWriter;
using Internal::CRecordWriter;

constexpr char kSignature[8] = {'C', 'a', 'l', 'v', 'a', 'n', 'e', 0};
// 8 bytes of signature, 2 of kind and 2 of value; ReadComment finds the data behind these 12
// bytes.
constexpr size_t kCommentHeader = 12;
// The byte count of an escape record is a 16-bit word that includes the header, which leaves 65535
// - 12 = 65523 bytes for data.
constexpr size_t kMaxCommentData = 0xFFFF - kCommentHeader;
// Baselines are stored in this unit whatever the units of the picture, so a reader can convert
// them knowing just its own resolution.
constexpr int32_t kBaselineUnitsPerInch = 1152;

void DWordLE(CByteWriter& out, uint32_t v) {
  out.WordLE(v & 0xFFFF);
  out.WordLE(v >> 16);
}

// The comment becomes an escape record in the metafile, at the place reached so far. A return
// value above 0 from Escape means success.
bool WriteComment(HDC dc, const std::vector<uint8_t>& bytes) {
  return Escape(dc, MFCOMMENT, static_cast<int>(bytes.size()), reinterpret_cast<const char*>(bytes.data()), nullptr) > 0;
}

// An equation comment: the signature, the kind, a 16-bit value (the data's length, or the
// baseline) and the data.
bool WriteSignedComment(HDC dc, uint16_t kind, uint16_t value, const void* data, size_t length) {
  CByteWriter out;
  out.Bytes(kSignature, sizeof kSignature);
  out.WordLE(kind);
  out.WordLE(value);
  // A comment without data, such as the baseline, passes a null pointer, which must not reach
  // Bytes.
  if (length > 0) out.Bytes(data, length);
  return WriteComment(dc, out.Data());
}

/// Group begin and end: the marker 0xFFFFFFFF, the kind (0 begin, 1 end), the length of what
/// follows and, for a begin, the bounds as 16-bit values.
void WriteGroupComment(HDC dc, bool begin, const CRect& bounds) {
  CByteWriter out;
  DWordLE(out, 0xFFFFFFFFu);
  out.WordLE(begin ? 0 : 1);
  // The length counts the bytes after this field: four 16-bit bounds make 8, and an end marker has
  // none.
  DWordLE(out, begin ? 8 : 0);
  if (begin) {
    // The casts keep the two's complement bits of a negative coordinate: -5 is stored as 0xFFFB.
    out.WordLE(static_cast<uint16_t>(bounds.left));
    out.WordLE(static_cast<uint16_t>(bounds.top));
    out.WordLE(static_cast<uint16_t>(bounds.right));
    out.WordLE(static_cast<uint16_t>(bounds.bottom));
  }
  WriteComment(dc, out.Data());
}

// Truncates towards zero, unlike MulDivRound, and gives 0 for a divisor of 0. The 64-bit operands
// leave room for the product of two 32-bit values.
int64_t MulDivTruncate(int64_t v, int64_t multiplier, int64_t divisor) { return divisor ? v * multiplier / divisor : 0; }

int32_t ClampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The state handed through the untyped `data` pointer of the enumeration: the resolution for the
// baseline and the place for the results.
struct SCommentReader {
  int32_t resolution;
  CPictureInfo* info;
};

// Called for each record of a metafile; picks out the equation comments and fills CPictureInfo
// from them. It returns true for records it passes over as well, so a foreign or malformed record
// does not end the search. When a kind occurs more than once, the later comment replaces the
// earlier one.
bool ReadComment(const METARECORD& record, void* data) {
  auto& reader = *static_cast<SCommentReader*>(data);
  // Words 0 and 1 of a record hold its size and word 2 its function. For an escape, word 3 is the
  // escape number, word 4 the byte count, and the bytes start at word 5.
  if (record.rdFunction != META_ESCAPE || Platform::GetMetaRecordWord(record, 3) != MFCOMMENT) return true;
  size_t count = Platform::GetMetaRecordWord(record, 4);
  // The bytes must lie inside the record.
  if (count < kCommentHeader || (count + 1) / 2 > (record.rdSize > 5 ? record.rdSize - 5 : 0)) return true;
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) {
    WORD word = Platform::GetMetaRecordWord(record, 5 + i / 2);
    // Each word holds two bytes, the low one first.
    bytes[i] = static_cast<uint8_t>(i % 2 ? word >> 8 : word & 0xFF);
  }
  if (std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return true;
  uint16_t kind = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
  uint16_t value = static_cast<uint16_t>(bytes[10] | bytes[11] << 8);
  CPictureInfo& info = *reader.info;
  if (kind == kPictureCommentBaseline) {
    info.hasBaseline = true;
    // A stored value of 576 is half an inch, so at a resolution of 600 it gives 576 * 600 / 1152 =
    // 300.
    info.baseline = ClampToInt32(MulDivTruncate(value, reader.resolution, kBaselineUnitsPerInch));
  } else if (kind == kPictureCommentEquationData || kind == kPictureCommentFurtherData) {
    // The value field states the length of the data, but the record may hold fewer bytes; the
    // smaller number wins, so the copy stays inside `bytes`. It can also be less than the record
    // holds, and then the rest is ignored.
    size_t n = std::min<size_t>(value, count - kCommentHeader);
    auto& target = kind == kPictureCommentEquationData ? info.equationData : info.furtherData;
    target.assign(bytes.begin() + kCommentHeader, bytes.begin() + static_cast<std::ptrdiff_t>(kCommentHeader + n));
  }
  return true;
}

// Edges are scaled one by one, not as origin and size, so two rectangles that share an edge still
// share it afterwards.
CRect ScaleRect(const CRect& r, int32_t resolution, int32_t units) {
  return {MulDivRound(r.left, resolution, units), MulDivRound(r.top, resolution, units),
          MulDivRound(r.right, resolution, units), MulDivRound(r.bottom, resolution, units)};
}

/// Units per inch of a mapping mode; 0 for a mode without fixed units.
int32_t UnitsOfMappingMode(LONG mode) {
  // The metric modes count 0.1 or 0.01 mm, the English ones 0.01 or 0.001 inch. For the isotropic
  // and anisotropic modes a METAFILEPICT gives its extents in 0.01 mm, hence 2540. MM_TEXT counts
  // pixels and so ends in the default.
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: return 2540;
    default: return 0;
  }
}

}  // namespace

// The picture owns its metafile handle; there must be no second owner, or the handle would be
// deleted twice.
CPicture::~CPicture() {
  if (m_metafile) DeleteMetaFile(m_metafile);
}

// Emptying the source leaves its destructor nothing to delete. Its bounds and units stay as they
// were.
CPicture::CPicture(CPicture&& other) noexcept
    : m_metafile(std::exchange(other.m_metafile, nullptr)), m_bounds(other.m_bounds), m_unitsPerInch(other.m_unitsPerInch) {}

CPicture& CPicture::operator=(CPicture&& other) noexcept {
  if (this != &other) {
    // Detach gives up the handle of `other` but leaves its bounds and units alone, so the order in
    // which the arguments are evaluated does not matter. Set deletes the metafile held so far.
    Set(other.Detach(), other.m_bounds, other.m_unitsPerInch);
  }
  return *this;
}

// Takes over the handle. The comparison allows the bounds or units of the metafile already held to
// be changed by passing its own handle again, without deleting it first.
void CPicture::Set(HMETAFILE metafile, const CRect& bounds, int32_t unitsPerInch) {
  if (m_metafile && m_metafile != metafile) DeleteMetaFile(m_metafile);
  m_metafile = metafile;
  m_bounds = bounds;
  m_unitsPerInch = unitsPerInch;
}

// After this the caller owns the handle and has to delete it.
HMETAFILE CPicture::Detach() { return std::exchange(m_metafile, nullptr); }

// A null file name makes a metafile in memory. The group begin is written here, ahead of any
// drawing, and ClosePicture writes the matching end, so the drawing records lie between the two.
CPictureCanvas::CPictureCanvas(const CRect& bounds, int32_t unitsPerInch)
    : m_dc(CreateMetaFileA(nullptr)), m_bounds(bounds), m_unitsPerInch(unitsPerInch) {
  SetLogicalOrigin(bounds.left, bounds.top);
  WriteGroupComment(m_dc, true, m_bounds);
}

CPictureCanvas::~CPictureCanvas() {
  // A canvas that was not closed still holds an open metafile. Closing it into a temporary picture
  // ends the recording, and the destructor of that picture deletes the result.
  if (IsOpen()) {
    CPicture discarded;
    ClosePicture(discarded);
  }
}

bool CPictureCanvas::ClosePicture(CPicture& picture) {
  if (!IsOpen()) return false;
  // The group end has to be recorded while the device context is still open, since CloseMetaFile
  // ends it and turns it into the metafile handle. Clearing m_dc then makes a second call return
  // false and leave its picture untouched.
  WriteGroupComment(m_dc, false, m_bounds);
  picture.Set(CloseMetaFile(m_dc), m_bounds, m_unitsPerInch);
  m_dc = nullptr;
  return true;
}

bool CPictureCanvas::WriteEquationComment(uint16_t kind, size_t length, const void* data) {
  // Refuses data that would not fit the 16-bit fields instead of cutting it short. A length of 0
  // is accepted, with or without a pointer.
  if (!IsOpen() || length > kMaxCommentData || (length > 0 && !data)) return false;
  return WriteSignedComment(m_dc, kind, static_cast<uint16_t>(length), data, length);
}

bool CPictureCanvas::WriteEquationData(size_t length, const void* data) {
  return WriteEquationComment(kPictureCommentEquationData, length, data);
}

bool CPictureCanvas::WriteEquationData2(size_t length, const void* data) {
  return WriteEquationComment(kPictureCommentFurtherData, length, data);
}

bool CPictureCanvas::WriteBaselineComment(int32_t baseline) {
  if (!IsOpen() || m_unitsPerInch <= 0) return false;
  // The value field is 16 bits: a baseline beyond it is kept at its largest value.
  int64_t value = std::clamp<int64_t>(MulDivTruncate(baseline, kBaselineUnitsPerInch, m_unitsPerInch), 0, 0xFFFF);
  return WriteSignedComment(m_dc, kPictureCommentBaseline, static_cast<uint16_t>(value), nullptr, 0);
}

void CPictureCanvas::Record(WORD function, const std::vector<WORD>& parameters) {
  // Drawing on a closed canvas records nothing.
  if (IsOpen()) Platform::RecordMetaFile(m_dc, function, parameters.data(), parameters.size());
}

// Drawing records carry no colour; they rely on the last pen, brush or text colour record before
// them. So the Use... call has to come before the Record call in each drawing method. A run of
// shapes in one colour writes one pen record, because m_pen remembers the last value.
void CPictureCanvas::UsePen(const CColor& colour) {
  COLORREF value = colour.GetColorRef();
  if (m_pen == value) return;
  m_pen = value;
  // LOGPEN of the metafile format: style, width (x, y), colour.
  const WORD pen[] = {static_cast<WORD>(PS_SOLID), 0, 0, static_cast<WORD>(value), static_cast<WORD>(value >> 16)};
  Record(META_CREATEPENINDIRECT, {std::begin(pen), std::end(pen)});
}

// Works like UsePen with a value of its own, so changing the pen colour does not force a new brush
// record.
void CPictureCanvas::UseBrush(const CColor& colour) {
  COLORREF value = colour.GetColorRef();
  if (m_brush == value) return;
  m_brush = value;
  // LOGBRUSH of the metafile format: style, colour, hatch.
  const WORD brush[] = {static_cast<WORD>(BS_SOLID), static_cast<WORD>(value), static_cast<WORD>(value >> 16), 0};
  Record(META_CREATEBRUSHINDIRECT, {std::begin(brush), std::end(brush)});
}

void CPictureCanvas::UseTextColor(const CColor& colour) {
  COLORREF value = colour.GetColorRef();
  if (m_text == value) return;
  m_text = value;
  Record(META_SETTEXTCOLOR, {static_cast<WORD>(value), static_cast<WORD>(value >> 16)});
}

void CPictureCanvas::FrameRect(const CRect& r, const CColor& colour, int32_t thickness) {
  UsePen(colour);
  // Positions are translated to device units and lengths go through Length, so the record can be
  // read without knowing the origin of this canvas.
  Record(Internal::kPictureFrameRect, CRecordWriter().Rect(LogicalToDeviceRect(r)).Long(Length(thickness)).Words());
}

void CPictureCanvas::FillRect(const CRect& r, const CColor& colour) {
  UseBrush(colour);
  Record(Internal::kPictureFillRect, CRecordWriter().Rect(LogicalToDeviceRect(r)).Words());
}

// Regions are kept with the metafile in device units; like every canvas, translated, never scaled.
void CPictureCanvas::FrameRegion(HRGN region, const CColor& colour, int32_t thickness) {
  // Tested here because m_dc is handed to RecordMetaFileRegion directly, past the test in Record.
  if (!region || !IsOpen()) return;
  UsePen(colour);
  // RegionToDevice moves the region it is given, so it works on a copy and the caller's region
  // stays where it was.
  HRGN copy = CopyRegion(region);
  RegionToDevice(copy, *this);
  // A region does not fit into the words of a record; the record holds this index instead.
  int index = Platform::RecordMetaFileRegion(m_dc, copy);
  Record(Internal::kPictureFrameRegion, CRecordWriter().Long(index).Long(Length(thickness)).Words());
}

void CPictureCanvas::FillRegion(HRGN region, const CColor& colour) {
  if (!region || !IsOpen()) return;
  UseBrush(colour);
  HRGN copy = CopyRegion(region);
  RegionToDevice(copy, *this);
  int index = Platform::RecordMetaFileRegion(m_dc, copy);
  Record(Internal::kPictureFillRegion, CRecordWriter().Long(index).Words());
}

void CPictureCanvas::FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) {
  UsePen(colour);
  Record(Internal::kPictureFrameOval,
         CRecordWriter().Rect(LogicalToDeviceRect(bounds)).Long(Length(thickness)).Words());
}

void CPictureCanvas::FillOval(const CRect& bounds, const CColor& colour) {
  UseBrush(colour);
  Record(Internal::kPictureFillOval, CRecordWriter().Rect(LogicalToDeviceRect(bounds)).Words());
}

void CPictureCanvas::FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) {
  UsePen(colour);
  Record(Internal::kPictureFrameQuarterArc,
         CRecordWriter().Rect(LogicalToDeviceRect(bounds)).Long(quadrant).Long(Length(thickness)).Words());
}

void CPictureCanvas::FrameRoundRect(const CRect& r, const CColor& colour, int32_t cornerRadius, int32_t thickness) {
  UsePen(colour);
  Record(Internal::kPictureFrameRoundRect,
         CRecordWriter().Rect(LogicalToDeviceRect(r)).Long(Length(cornerRadius)).Long(Length(thickness)).Words());
}

void CPictureCanvas::FillPolygon(const CPoint* points, int count, const CColor& colour) {
  if (!points || count <= 0) return;
  UseBrush(colour);
  CRecordWriter out;
  // The count comes before the points, because the number of points varies and a reader has to
  // know where they end.
  out.Long(count);
  for (int i = 0; i < count; ++i) out.Point(LogicalToDevice(points[i]));
  Record(Internal::kPictureFillPolygon, out.Words());
}

// Font and encoding are stored by name, not by pointer, so the record keeps its meaning outside
// this process. A missing font or encoding becomes an empty name. The size is converted as a
// length; style, stretch and flags are stored as they are.
void CPictureCanvas::DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) {
  UseTextColor(colour);
  const CEncoding* encoding = text.GetEncoding();
  const CWString& codes = text.GetText();
  CRecordWriter out;
  out.Point(LogicalToDevice(start))
      .Long(Length(font.size))
      .Long(static_cast<int32_t>(font.style))
      .Long(font.stretch)
      .Long(static_cast<int32_t>(font.flags))
      .Text(font.font ? font.font->GetFaceName().GetText() : "")
      .Text(encoding ? encoding->GetName() : "")
      .Units(codes.GetText(), static_cast<size_t>(codes.GetLength()));
  Record(Internal::kPictureDrawText, out.Words());
}

void CPictureCanvas::DrawLine(CPoint from, CPoint to, const CColor& colour, int32_t thickness,
                              const CDashPattern* pattern) {
  UsePen(colour);
  CRecordWriter out;
  out.Point(LogicalToDevice(from)).Point(LogicalToDevice(to)).Long(Length(thickness));
  // No pattern is recorded as a count of 0. Dash lengths are converted just like the thickness, so
  // both stay in the same units.
  int count = pattern ? pattern->GetCount() : 0;
  out.Long(count);
  for (int i = 0; i < count; ++i) out.Long(Length(pattern->GetLength(i)));
  Record(Internal::kPictureDrawLine, out.Words());
}

void CPictureCanvas::FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour,
                                  int32_t thickness) {
  // The CRect merely carries the two end points, (x1, y1) as left and top, (x2, y2) as right and
  // bottom.
  RecordBar(Internal::kPictureFillHorizBar, CRect{x1, y1, x2, y2}, colour, thickness);
}

void CPictureCanvas::FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour,
                                 int32_t thickness) {
  RecordBar(Internal::kPictureFillVertBar, CRect{x1, y1, x2, y2}, colour, thickness);
}

void CPictureCanvas::RecordBar(WORD function, const CRect& corners, const CColor& colour, int32_t thickness) {
  // A bar is a filled shape, so it takes the brush although it is drawn like a line.
  UseBrush(colour);
  // The corners are kept as they are given, not normalised: their order says where the bar runs.
  Record(function, CRecordWriter()
                       .Point(LogicalToDevice(CPoint{corners.left, corners.top}))
                       .Point(LogicalToDevice(CPoint{corners.right, corners.bottom}))
                       .Long(Length(thickness))
                       .Words());
}

void CPictureCanvas::DashedHorizLine(int32_t x1, int32_t x2, int32_t y, int32_t thickness, const CColor& colour,
                                     int style) {
  UsePen(colour);
  Record(Internal::kPictureDashedHorizLine, CRecordWriter()
                                                .Long(LogicalToDeviceX(x1))
                                                .Long(LogicalToDeviceX(x2))
                                                .Long(LogicalToDeviceY(y))
                                                .Long(Length(thickness))
                                                .Long(style)
                                                .Words());
}

void CPictureCanvas::DashedVertLine(int32_t x, int32_t y1, int32_t y2, int32_t thickness, const CColor& colour,
                                    int style) {
  UsePen(colour);
  Record(Internal::kPictureDashedVertLine, CRecordWriter()
                                               .Long(LogicalToDeviceX(x))
                                               .Long(LogicalToDeviceY(y1))
                                               .Long(LogicalToDeviceY(y2))
                                               .Long(Length(thickness))
                                               .Long(style)
                                               .Words());
}

void CPictureCanvas::DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour,
                                 bool outline, bool fill) {
  // Both are set whatever the two flags say, since the record may ask for an outline, a filling or
  // both.
  UsePen(colour);
  UseBrush(colour);
  Record(Internal::kPictureDrawRadical, CRecordWriter()
                                            .Rect(LogicalToDeviceRect(bounds))
                                            .Long(Length(checkWidth))
                                            .Long(Length(thickness))
                                            .Long(outline ? 1 : 0)
                                            .Long(fill ? 1 : 0)
                                            .Words());
}

void CPictureCanvas::DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness, const CColor& colour) {
  UsePen(colour);
  // The bracket width comes before the rectangle here, while DrawRadical puts its rectangle first;
  // code that reads the records has to follow each order exactly.
  Record(Internal::kPictureDrawLongDivision,
         CRecordWriter().Long(Length(bracketWidth)).Rect(LogicalToDeviceRect(r)).Long(Length(thickness)).Words());
}

// Operations are recorded as they are called, so nothing is waiting to be written.
void CPictureCanvas::Flush() {}

void CPictureCanvas::FillDeviceRect(const CRect& r, const CColor& colour) {
  UseBrush(colour);
  // The rectangle is in device units already, so unlike in FillRect it is recorded without
  // translation.
  Record(Internal::kPictureFillDeviceRect, CRecordWriter().Rect(r).Words());
}

void CPictureCanvas::FillDevicePolygon(const CPoint* points, int count, const CColor& colour) {
  if (!points || count <= 0) return;
  UseBrush(colour);
  CRecordWriter out;
  out.Long(count);
  // These points are device units too and are not translated a second time.
  for (int i = 0; i < count; ++i) out.Point(points[i]);
  Record(Internal::kPictureFillDevicePolygon, out.Words());
}

// Fields without a matching comment keep the value they had, so pass a fresh `info` to tell what
// this picture contains.
void ReadPictureComments(const CPicture& picture, int32_t resolution, CPictureInfo& info) {
  SCommentReader reader{resolution, &info};
  Platform::EnumMetaFileRecords(picture.GetMetaFile(), &ReadComment, &reader);
}

void ScaleToResolution(const CPicture& picture, int32_t resolution, CRect& out) {
  out = ScaleRect(picture.GetBounds(), resolution, picture.GetUnitsPerInch());
}

void ScaleToResolution(const CPictureCanvas& canvas, int32_t resolution, CRect& out) {
  out = ScaleRect(canvas.GetBounds(), resolution, canvas.GetUnitsPerInch());
}

std::unique_ptr<uint8_t[]> GetMetaFileBits(const CPicture& picture, size_t& size) {
  size = 0;
  // The first call, without a buffer, asks for the size; the second one copies.
  UINT needed = GetMetaFileBitsEx(picture.GetMetaFile(), 0, nullptr);
  if (needed == 0) return nullptr;
  auto bytes = std::make_unique<uint8_t[]>(needed);
  // `size` is set after a complete copy, so it is 0 whenever null is returned.
  if (GetMetaFileBitsEx(picture.GetMetaFile(), needed, bytes.get()) != needed) return nullptr;
  size = needed;
  return bytes;
}

// The picture gets its own copy of the metafile; the block and the handle inside it stay with the
// caller. On failure the picture is left as it was, because Set comes last.
bool MetafilePictFromGlobal(CPicture& picture, HGLOBAL block) {
  if (Platform::GlobalSize(block) < sizeof(METAFILEPICT)) return false;
  void* bytes = Platform::GlobalLock(block);
  if (!bytes) return false;
  METAFILEPICT pict;
  std::memcpy(&pict, bytes, sizeof pict);
  Platform::GlobalUnlock(block);
  HMETAFILE copy = CopyMetaFileA(pict.hMF, nullptr);
  if (!copy) return false;
  int32_t units = UnitsOfMappingMode(pict.mm);
  // A METAFILEPICT has extents but no origin, so the bounds start at (0, 0). For a mode without
  // fixed units the picture keeps the units per inch it had before.
  picture.Set(copy, CRect{0, 0, pict.xExt, pict.yExt}, units ? units : picture.GetUnitsPerInch());
  return true;
}

// On success the caller owns the block and also the metafile copy whose handle lies in it; freeing
// the block alone does not delete that copy.
HGLOBAL MetafilePictToGlobal(const CPicture& picture) {
  int32_t units = picture.GetUnitsPerInch();
  if (!picture.GetMetaFile() || units <= 0) return nullptr;
  const CRect& b = picture.GetBounds();
  METAFILEPICT pict{};
  pict.mm = MM_ANISOTROPIC;
  // Extents of this mode are in 0.01 mm: a width of 2304 at 2304 units per inch gives 2540.
  // Widening before the subtraction keeps the difference of two extreme edges from overflowing.
  pict.xExt = ClampToInt32(MulDivTruncate(int64_t{b.right} - b.left, 2540, units));
  pict.yExt = ClampToInt32(MulDivTruncate(int64_t{b.bottom} - b.top, 2540, units));
  HGLOBAL block = Platform::GlobalAlloc(GMEM_MOVEABLE, sizeof pict);
  if (!block) return nullptr;
  void* bytes = Platform::GlobalLock(block);
  pict.hMF = bytes ? CopyMetaFileA(picture.GetMetaFile(), nullptr) : nullptr;
  // Reached with a null handle both when the lock failed and when the copy failed; the block is
  // unlocked just in the second case and freed in both.
  if (!pict.hMF) {
    if (bytes) Platform::GlobalUnlock(block);
    Platform::GlobalFree(block);
    return nullptr;
  }
  std::memcpy(bytes, &pict, sizeof pict);
  Platform::GlobalUnlock(block);
  return block;
}

// Takes 2304 units to the inch and truncates, as the inverse below does, so a round trip can lose
// a unit: 100 becomes 110, and 110 becomes 99.
int32_t ToHundredthsOfMillimetre(int32_t v) { return ClampToInt32(int64_t{v} * 2540 / 2304); }

int32_t FromHundredthsOfMillimetre(int32_t v) { return ClampToInt32(int64_t{v} * 2304 / 2540); }

}  // namespace Ulvo
