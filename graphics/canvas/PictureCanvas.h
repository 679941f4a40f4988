// graphics/canvas/PictureCanvas.h: Ulvo::CPictureCanvas, a canvas that records what is drawn on
// it as a memory metafile (platform/Metafile.h), and Ulvo::CPicture, the metafile it yields with
// its bounds and their units. Pictures carry the equation's own data in metafile comments and
// travel as METAFILEPICT blocks; canvas/PicturePlayer.h plays them onto another canvas.
//
// The canvas keeps each drawing operation as one record (graphics/internal/PictureRecords.h),
// in device units counted from the bounds' top-left corner, preceded by the colour records of
// the metafile format, so that playing the picture makes the same calls on the other canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/canvas/Canvas.h"
#include "platform/GlobalMemory.h"
#include "platform/Metafile.h"

namespace Ulvo {

/// A metafile with its bounds and the units per inch of the bounds; owns the metafile.
class CPicture {
 public:
  CPicture() = default;
  /// Deletes the metafile.
  ~CPicture();
  CPicture(CPicture&& other) noexcept;
  CPicture& operator=(CPicture&& other) noexcept;
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  /// Takes the metafile over (deleting the one held before).
  void Set(HMETAFILE metafile, const CRect& bounds, int32_t unitsPerInch);
  /// Hands the metafile over and forgets it.
  HMETAFILE Detach();

  HMETAFILE GetMetaFile() const { return m_metafile; }
  const CRect& GetBounds() const { return m_bounds; }
  int32_t GetUnitsPerInch() const { return m_unitsPerInch; }
  void SetUnitsPerInch(int32_t units) { m_unitsPerInch = units; }

 private:
  HMETAFILE m_metafile = nullptr;
  CRect m_bounds{0, 0, 0, 0};
  int32_t m_unitsPerInch = 0;
};

/// What ReadPictureComments finds in a picture's comments.
struct CPictureInfo {
  std::vector<uint8_t> equationData;
  std::vector<uint8_t> furtherData;
  bool hasBaseline = false;
  /// In device pixels of the resolution asked for.
  int32_t baseline = 0;
};

/// Equation comment kinds.
enum : uint16_t {
  kPictureCommentBaseline = 0,
  kPictureCommentEquationData = 0x5555,
  kPictureCommentFurtherData = 0x6666,
};

class CPictureCanvas : public CCanvas {
 public:
  /// Opens a memory metafile whose logical origin is the bounds' top-left corner (device
  /// origin 0, 0; one device unit per logical unit) and writes the group-begin comment.
  CPictureCanvas(const CRect& bounds, int32_t unitsPerInch);
  /// When still open, closes the picture and deletes it.
  ~CPictureCanvas() override;

  /// Writes the group-end comment, closes the metafile and hands it to `picture` with the
  /// bounds and units; the canvas is no longer open. False when it was closed already.
  bool ClosePicture(CPicture& picture);
  bool IsOpen() const { return m_dc != nullptr; }
  const CRect& GetBounds() const { return m_bounds; }
  int32_t GetUnitsPerInch() const { return m_unitsPerInch; }

  /// The signature "Calvane", the kind, the length and the bytes; false (nothing written)
  /// when the canvas is closed or the data do not fit one comment (65,523 bytes).
  bool WriteEquationComment(uint16_t kind, size_t length, const void* data);
  bool WriteEquationData(size_t length, const void* data);
  bool WriteEquationData2(size_t length, const void* data);
  /// Kind 0 with the baseline in 1/1152 inch (baseline * 1152 / units per inch).
  bool WriteBaselineComment(int32_t baseline);

  void FrameRect(const CRect& r, const CColor& colour, int32_t thickness) override;
  void FillRect(const CRect& r, const CColor& colour) override;
  void FrameRegion(HRGN region, const CColor& colour, int32_t thickness) override;
  void FillRegion(HRGN region, const CColor& colour) override;
  void FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) override;
  void FillOval(const CRect& bounds, const CColor& colour) override;
  void FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) override;
  void FrameRoundRect(const CRect& r, const CColor& colour, int32_t cornerRadius, int32_t thickness) override;
  void FillPolygon(const CPoint* points, int count, const CColor& colour) override;
  /// Keeps the font by its face name and the text by its encoding's name and codes.
  void DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) override;
  void DrawLine(CPoint from, CPoint to, const CColor& colour, int32_t thickness, const CDashPattern* pattern) override;
  void FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) override;
  void FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) override;
  void DashedHorizLine(int32_t x1, int32_t x2, int32_t y, int32_t thickness, const CColor& colour, int style) override;
  void DashedVertLine(int32_t x, int32_t y1, int32_t y2, int32_t thickness, const CColor& colour, int style) override;
  void DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour, bool outline,
                   bool fill) override;
  void DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness, const CColor& colour) override;
  /// Does nothing: the records are complete as they are written.
  void Flush() override;
  void FillDeviceRect(const CRect& r, const CColor& colour) override;
  void FillDevicePolygon(const CPoint* points, int count, const CColor& colour) override;

 private:
  void Record(WORD function, const std::vector<WORD>& parameters);
  void RecordBar(WORD function, const CRect& corners, const CColor& colour, int32_t thickness);
  void UsePen(const CColor& colour);
  void UseBrush(const CColor& colour);
  void UseTextColor(const CColor& colour);
  int32_t Length(int32_t d) const { return LogicalToDeviceLength(d); }

  HDC m_dc = nullptr;
  CRect m_bounds;
  int32_t m_unitsPerInch;
  // The colours the last colour records set; empty until the first.
  std::optional<COLORREF> m_pen, m_brush, m_text;
};

/// Reads the equation comments: kind 0 gives the baseline (value * resolution / 1152), 0x5555
/// the equation data, 0x6666 the further data; other comments are passed over.
void ReadPictureComments(const CPicture& picture, int32_t resolution, CPictureInfo& info);
/// The bounds in pixels of `resolution` per inch (each coordinate rounded).
void ScaleToResolution(const CPicture& picture, int32_t resolution, CRect& out);
void ScaleToResolution(const CPictureCanvas& canvas, int32_t resolution, CRect& out);
/// The metafile's bytes (a memory metafile of the Windows format) and their count; null for a
/// picture without metafile.
std::unique_ptr<uint8_t[]> GetMetaFileBits(const CPicture& picture, size_t& size);
/// Reads a METAFILEPICT block: a copy of its metafile, bounds (0, 0, xExt, yExt) and the units
/// per inch of its mapping mode (others keep the picture's); false when the block is too small,
/// cannot be locked or names no metafile.
bool MetafilePictFromGlobal(CPicture& picture, HGLOBAL block);
/// A new block holding a METAFILEPICT (MM_ANISOTROPIC, the extents in 1/100 mm, a copy of the
/// metafile); null when the picture has no metafile or units, or the block cannot be made.
HGLOBAL MetafilePictToGlobal(const CPicture& picture);

/// Between the layout engine's 2304 units per inch and hundredths of a millimetre (truncating).
int32_t ToHundredthsOfMillimetre(int32_t v);
int32_t FromHundredthsOfMillimetre(int32_t v);

}  // namespace Ulvo
