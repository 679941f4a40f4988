// graphics/canvas/PicturePlayer.h: playing a picture (canvas/PictureCanvas.h) onto another
// canvas, record by record, optionally through a visitor that sees every record first; and the
// colours a picture uses.
#pragma once

#include <cstdint>

#include "graphics/canvas/Canvas.h"
#include "graphics/images/Color.h"
#include "graphics/images/ColorList.h"
#include "platform/Metafile.h"

namespace Ulvo {

class CPicture;

/// Plays records onto a canvas with the picture's bounds mapped onto a rectangle in the
/// canvas's device units (each axis scaled on its own). While the player lives the canvas's
/// coordinate system is the identity; the player puts the earlier one back.
class CPicturePlayer {
 public:
  /// A null canvas plays nothing (a player for visitors that only look at records).
  CPicturePlayer(CCanvas* canvas, const CPicture& picture, const CRect& rect);
  ~CPicturePlayer();
  CPicturePlayer(const CPicturePlayer&) = delete;
  CPicturePlayer& operator=(const CPicturePlayer&) = delete;

  /// Colour records set the colours the drawing records after them use; drawing records make
  /// their call on the canvas; comments and unknown or damaged records draw nothing.
  void PlayRecord(const METARECORD& record);

 private:
  int32_t X(int32_t x) const;
  int32_t Y(int32_t y) const;
  int32_t LengthX(int32_t d) const;
  int32_t LengthY(int32_t d) const;
  CPoint Map(CPoint p) const { return {X(p.x), Y(p.y)}; }
  CRect Map(const CRect& r) const { return {X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
  void PlayDrawing(const METARECORD& record);
  void PlayText(const METARECORD& record);
  void PlayLine(const METARECORD& record);
  void PlayPolygon(const METARECORD& record, bool device);
  void PlayRegion(const METARECORD& record);

  CCanvas* m_canvas;
  HMETAFILE m_metafile;
  CCoordSys m_saved;
  CRect m_rect;
  int32_t m_width;
  int32_t m_height;
  CRGBColor m_pen;
  CRGBColor m_brush;
  CRGBColor m_text;
};

class CMetaFileVisitor {
 public:
  virtual ~CMetaFileVisitor() = default;
  /// One record, in order; `player` plays it when asked. False ends the enumeration.
  virtual bool VisitRecord(CPicturePlayer& player, const METARECORD& record) = 0;
};

/// Plays every record unchanged; the colour does not change the drawing.
class CPlayMetaFileWithColor : public CMetaFileVisitor {
 public:
  explicit CPlayMetaFileWithColor(const CColor& colour) : m_colour(colour) {}
  bool VisitRecord(CPicturePlayer& player, const METARECORD& record) override;
  const CColor& GetColor() const { return m_colour; }

 private:
  const CColor& m_colour;
};

/// Adds the colour of every text-colour, pen and brush record (not null or pattern brushes) to
/// a list, each colour once.
class CGetMetaFileColors : public CMetaFileVisitor {
 public:
  explicit CGetMetaFileColors(CColorList& list) : m_list(list) {}
  bool VisitRecord(CPicturePlayer& player, const METARECORD& record) override;

 private:
  CColorList& m_list;
};

/// Plays the picture into `rect` (device units of the canvas).
void PlayPicture(CCanvas& canvas, const CPicture& picture, const CRect& rect);
void PlayPictureWithVisitor(CCanvas& canvas, const CPicture& picture, const CRect& rect, CMetaFileVisitor& visitor);
void PlayPictureWithColor(CCanvas& canvas, const CPicture& picture, const CRect& rect, const CColor& colour);
/// The picture's colours, added to `list` unless it holds them.
void GetPictureColors(const CPicture& picture, CColorList& list);

}  // namespace Ulvo
