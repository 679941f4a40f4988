// layout/nodes/StretchyCharEqnNode.h: the stretchy characters: fences, bars, arrows, braces,
// wide accents and integrals that grow to what they enclose or span.
//
//   CStretchyCharEqnNode        obeys the requests of the row, table or adornment `level` up
//   CBaseStretchyCharEqnNode    the sizing protocol: target, request kinds, overhang, min/max size
//   CSegStretchyCharEqnNode     a glyph of the first size that reaches, scaled, or assembled from
//                               font pieces
//   CStrokedStretchyCharEqnNode and its kinds: bars, double bars, angle brackets, arrows, slashes
//   CMultiStretchyCharEqnNode   the best of four wide-accent glyphs, scaled to the exact width
//
// The factory that picks a kind and piece record for a code is StretchyCharFactory.h; the tables
// are StretchyTables.h and the stroke geometry StrokeTemplates.h.
#pragma once

#include <cstdint>

#include "layout/nodes/CharEqnNode.h"

class CSizingInfo;
struct StretchyPieceRecord;
struct WideAccentVariants;

/// An extent along one axis relative to the node's origin; vertical spans grow downwards.
struct SStretchSpan {
  int32_t start = 0;
  int32_t end = 0;

  int64_t Length() const { return int64_t{end} - start; }
  friend bool operator==(const SStretchSpan&, const SStretchSpan&) = default;
};

class CStretchyCharEqnNode : public CFontCharEqnNode {
 public:
  /// `level`: how many levels up the node sits whose requests this node obeys (1: its parent).
  CStretchyCharEqnNode(CharFontInfo info, int32_t level) : CFontCharEqnNode(std::move(info)), m_level(level) {}

  /// The plain box edge and outline: stretched glyphs do not kern by ink.
  int32_t GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const override;
  void GetBounds(int32_t side, Ulvo::BandProfile& outline) const override;
  bool FindAnchorPart(int32_t kind) const override;
  /// Centred on the axis only while FenceIsSymmetric holds.
  bool GetLargeOpCenter(int32_t& y) const override;
  /// An operator until it has stretched vertically.
  bool IsOperator(int32_t kind) const override;
  bool IsStretchable() const override { return true; }
  /// Requests from exactly `level` levels up go to Stretch.
  void ApplyStretch(int32_t depth, const CSizingInfo& request) override;
  void SetStretchGroup(CEqnNode* group) override;

  virtual void Stretch(const CSizingInfo& request) = 0;

  int32_t GetStretchLevel() const { return m_level; }
  bool IsStretchedVertically() const { return m_stretchedVertically; }

 protected:
  bool m_stretchedVertically = false;
  int32_t m_level;
};

class CBaseStretchyCharEqnNode : public CStretchyCharEqnNode {
 public:
  using CStretchyCharEqnNode::CStretchyCharEqnNode;

  /// By the layout state of the node `level` up: 0 lay out as a glyph and take the own box as
  /// request; 1 (a row being built) the same without height and without the request; 2 (a row
  /// laying its children out again) keep the stretched box.
  bool Layout(int32_t width) override;
  /// Narrows the flags by the request's kind, then grows to the request where it is longer than
  /// the target in an allowed direction, else goes back to the target box.
  void Stretch(const CSizingInfo& request) override;
  /// Takes the spans (relative to the origin) as the new size.
  virtual void Assemble(SStretchSpan horizontal, SStretchSpan vertical) = 0;
  /// Back to the unassembled form; nothing here.
  virtual void ResetAssembly(bool horizontal, uint16_t flags);
  /// The stretch flags the node starts every layout with.
  virtual uint16_t GetInitialFlags() const = 0;

  /// The target from a request: its horizontal extent and VerticalTargetFor against no target.
  void SetTarget(const CSizingInfo& request);
  /// The request's vertical extent grown by what the target has more, about the math axis when
  /// FenceIsSymmetric holds (else flag 16 is cleared).
  SStretchSpan VerticalTargetFor(const CSizingInfo& request);
  /// The least height, in thousandths of a pixel, that a size of the glyph must reach for a
  /// request, by a typesetter's delimiter rule: 901/1000 of the request's extent as
  /// VerticalTargetFor makes it (not grown to the target), or all but 5 pt of it, within the
  /// size limits and without the overhang. Whole pixels would tip a size that fits by a hair.
  int64_t SizeTargetFor(const CSizingInfo& request);
  /// Overhang (flag 4), then FenceMinSize and FenceMaxSize relative to the target's extent;
  /// direction 1 horizontal, 2 vertical.
  void AdjustSpan(int32_t direction, SStretchSpan& span) const;
  /// FenceMinSize and FenceMaxSize alone.
  void LimitSpan(int32_t direction, SStretchSpan& span) const;
  /// What a larger size of the glyph must reach down the line: the SizeTargetFor of the last
  /// stretch.
  int64_t GetSizeTarget() const { return m_sizeTarget; }
  /// The ink of what the last stretch encloses, relative to the origin, that a size must cover
  /// but for a pixel at either end; empty when the request carried none.
  SStretchSpan GetFencedInk() const { return m_fencedInk; }
  /// The ink of all the last stretch encloses, relative to the origin; empty when the request
  /// carried none.
  SStretchSpan GetEnclosedInk() const { return m_enclosedInk; }
  /// Whether the node grows down the line for a request, `taller` when the request is taller
  /// than its target: here where its target falls short of the request's SizeTargetFor, as a
  /// glyph of sizes keeps its own.
  virtual bool GrowsFor(const CSizingInfo& request, bool taller);
  /// Whether the span, the target's extent in an allowed direction, grows to the minimum size:
  /// a minimum holds when no request stretches the node.
  bool GrowsToMinSize(const CSizingInfo& request, bool allowed, int32_t direction, SStretchSpan& span) const;
  /// The span made `length` long about its middle, or about 0 when anchored.
  static void ResizeSpan(SStretchSpan& span, int32_t length, bool anchored);

  uint16_t GetStretchFlags() const { return m_flags; }
  /// For operators that only stretch along the line, such as horizontal arrows: the node never
  /// grows with a tall row.
  void SetHorizontalOnly();
  void SetStretchFlags(uint16_t flags) { m_flags = flags; }
  /// Relative to the origin.
  const Ulvo::CRect& GetTarget() const { return m_target; }

 protected:
  /// The state of the node `level` up (0 without one) and the request kind it stands for.
  int32_t GetAncestorState(int32_t& kind) const;
  /// Whether the node issued the request from its own box.
  bool IsOwnRequest(const CSizingInfo& request) const;
  /// The request's vertical extent grown to at least `least`, about the math axis when
  /// FenceIsSymmetric holds.
  SStretchSpan VerticalSpanFor(const CSizingInfo& request, int64_t least);

  uint16_t m_flags = 0;
  bool m_horizontalOnly = false;
  int64_t m_sizeTarget = 0;
  SStretchSpan m_fencedInk;
  SStretchSpan m_enclosedInk;
  Ulvo::CRect m_target;
  /// The glyph's own extent down the line, relative to the origin, from the last layout.
  SStretchSpan m_glyphSpan;
};

class CSegStretchyCharEqnNode : public CBaseStretchyCharEqnNode {
 public:
  /// With a piece record (may be null), the factory flags (kAssemble allows pieces) and the
  /// cross-axis percent of the scaled glyph.
  CSegStretchyCharEqnNode(CharFontInfo info, int32_t level, const StretchyPieceRecord* record, uint32_t factoryFlags,
                          int32_t sizePercent);

  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  int32_t ScaleSpacing(int32_t dy) const override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  void ResetAssembly(bool horizontal, uint16_t flags) override;
  /// The record's flags; 23 without one.
  uint16_t GetInitialFlags() const override;

  /// The record in use (a fallback after a piece search), or null.
  const StretchyPieceRecord* GetPieceRecord() const { return m_record; }
  bool IsAssembled() const { return m_assembled; }
  /// A horizontal parenthesis, bracket or brace that no font completes, drawn with strokes.
  bool IsDrawnFence() const { return m_drawnFence; }
  /// One piece: the code drawn (a face may hold it under its Unicode original) and its font.
  struct SPiece {
    char16_t code = 0;
    Ulvo::CFontSpec spec;
  };
  enum : int32_t { kFirstPiece = 0, kExtenderPiece = 1, kMiddlePiece = 2, kLastPiece = 3 };
  const SPiece& GetPiece(int32_t i) const { return m_pieces[i]; }
  /// The overlap step of extenders: 1 px, resolution / 144 above 150 dpi.
  int32_t GetOverlapStep() const;
  /// Whether the glyph drawn is one of a larger size of its character from a face of sizes.
  bool IsSizeVariant() const { return m_sizeVariant; }
  /// Whether it draws its own glyph: no larger size, no scale, no pieces.
  bool IsOwnGlyph() const { return !m_changed && !m_assembled && !m_drawnFence; }
  /// Where it takes sizes, when its own glyph falls short of the request's SizeTargetFor: a
  /// fence that its own glyph holds keeps it, however tall the request's box.
  bool GrowsFor(const CSizingInfo& request, bool taller) override;

  /// The font that draws a piece code, `font` when it has it, else one of the STIX faces (asked
  /// also for the code's Unicode original); `drawn` gets the code to draw. Null when none.
  static Ulvo::CSystemFont* PieceFontFor(char16_t code, Ulvo::CSystemFont* font, char16_t& drawn);
  static bool FontHasAllPieces(Ulvo::CSystemFont* font, const StretchyPieceRecord& record);
  /// An installed font that holds every piece of the record, or null.
  static Ulvo::CSystemFont* FindPieceFontForRecord(const StretchyPieceRecord& record);
  /// The preferred font when a record of the chain is complete in it, else a font found for the
  /// first record that has one; the record found becomes the node's. Null without one.
  Ulvo::CSystemFont* FindPieceFont(Ulvo::CSystemFont* preferred);

 private:
  void ScaleGlyph(bool horizontal, int64_t length, SStretchSpan vertical);
  /// A record and the factory's leave to assemble it.
  bool HasPieces() const;
  /// Whether a vertical stretch takes the first of the glyph's sizes that reaches: with pieces
  /// allowed, not yet assembled.
  bool TakesSizes() const;
  /// The glyph itself or that of the first face of sizes whose outline is at least `length`
  /// thousandths of a pixel tall and that covers the fenced ink, about the span's middle; false
  /// when none is.
  bool TakeSize(int64_t length, SStretchSpan vertical);
  /// Keeps the glyph's own code and spec before they change, and brings them back.
  void KeepGlyph();
  void RestoreGlyph();
  /// The ink centred on the middle of the vertical span.
  void CentreOn(SStretchSpan vertical);
  /// Moves the centred size toward the end where the enclosed ink stands out of it, while the
  /// other end has room.
  void KeepInkInside();
  bool AssemblePieces(bool horizontal, SStretchSpan span);
  void SetStretchedBoxFromInk();
  /// The span along, the glyph's ink across; false for records of other shapes.
  bool SetDrawnFenceBox(SStretchSpan span);
  void DrawFence(Ulvo::CCanvas& canvas);

  const StretchyPieceRecord* m_record;
  SPiece m_pieces[4];
  bool m_assembled = false;
  bool m_drawnFence = false;
  uint32_t m_factoryFlags;
  int32_t m_sizePercent;
  int32_t m_offset = 0;
  /// The glyph's own code and spec while m_drawnCode and m_spec hold another size or a scale.
  bool m_changed = false;
  bool m_sizeVariant = false;
  char16_t m_glyphCode = 0;
  Ulvo::CFontSpec m_glyphSpec;
};

class CStrokedStretchyCharEqnNode : public CBaseStretchyCharEqnNode {
 public:
  using CBaseStretchyCharEqnNode::CBaseStretchyCharEqnNode;

  bool DrawsWithStrokes() const override { return true; }
  int32_t GetBarThickness() const { return m_thickness; }

 protected:
  /// The drawing of the node's box in canvas coordinates, in the text colour.
  void DrawStrokes(Ulvo::CCanvas& canvas, const class CStrokeDrawing& drawing);

  int32_t m_thickness = 0;
};

/// Vertical bars, double bars and angle brackets: laid out once as a glyph of unbounded width,
/// their thickness FenceBarThick.
class CFenceStrokedStretchyCharEqnNode : public CStrokedStretchyCharEqnNode {
 public:
  using CStrokedStretchyCharEqnNode::CStrokedStretchyCharEqnNode;

  bool Layout(int32_t width) override;
};

/// A bar; the top (⎴) and bottom (⎵) square brackets are bars with a tick down (up) at each end.
class CHorizBarStretchyCharEqnNode : public CStrokedStretchyCharEqnNode {
 public:
  using CStrokedStretchyCharEqnNode::CStrokedStretchyCharEqnNode;

  /// 1 px wide, FenceBarThick high, until stretched.
  bool Layout(int32_t width) override;
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  uint16_t GetInitialFlags() const override { return 1; }
};

class CDblHorizBarStretchyCharEqnNode : public CHorizBarStretchyCharEqnNode {
 public:
  using CHorizBarStretchyCharEqnNode::CHorizBarStretchyCharEqnNode;

  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
};

class CVertBarStretchyCharEqnNode : public CFenceStrokedStretchyCharEqnNode {
 public:
  using CFenceStrokedStretchyCharEqnNode::CFenceStrokedStretchyCharEqnNode;

  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  uint16_t GetInitialFlags() const override { return 22; }
};

class CDblVertBarStretchyCharEqnNode : public CFenceStrokedStretchyCharEqnNode {
 public:
  using CFenceStrokedStretchyCharEqnNode::CFenceStrokedStretchyCharEqnNode;

  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  uint16_t GetInitialFlags() const override { return 6; }
};

class CAngleBracketStretchyCharEqnNode : public CFenceStrokedStretchyCharEqnNode {
 public:
  /// `opening`: the left-pointing brackets.
  CAngleBracketStretchyCharEqnNode(CharFontInfo info, int32_t level, bool opening)
      : CFenceStrokedStretchyCharEqnNode(std::move(info), level), m_opening(opening) {}

  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  uint16_t GetInitialFlags() const override { return 22; }
  bool IsOpening() const { return m_opening; }

 private:
  bool m_opening;
};

class CDblVertArrowStretchyCharEqnNode : public CStrokedStretchyCharEqnNode {
 public:
  using CStrokedStretchyCharEqnNode::CStrokedStretchyCharEqnNode;

  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  uint16_t GetInitialFlags() const override { return 2; }
};

/// The diagonal arrows.
class CArrowStretchyCharEqnNode : public CStrokedStretchyCharEqnNode {
 public:
  using CStrokedStretchyCharEqnNode::CStrokedStretchyCharEqnNode;

  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  uint16_t GetInitialFlags() const override { return 3; }
};

/// Slash and backslash.
class CDiagonalStretchyCharEqnNode : public CStrokedStretchyCharEqnNode {
 public:
  using CStrokedStretchyCharEqnNode::CStrokedStretchyCharEqnNode;

  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  uint16_t GetInitialFlags() const override { return 3; }
};

class CMultiStretchyCharEqnNode : public CBaseStretchyCharEqnNode {
 public:
  CMultiStretchyCharEqnNode(CharFontInfo info, int32_t level, const WideAccentVariants& variants)
      : CBaseStretchyCharEqnNode(std::move(info), level), m_variants(variants) {}

  /// The variant whose ink width is nearest the horizontal span, stretched to it exactly.
  void Assemble(SStretchSpan horizontal, SStretchSpan vertical) override;
  uint16_t GetInitialFlags() const override { return 1; }

 private:
  const WideAccentVariants& m_variants;
};

/// Whether the node is a fence that draws its own glyph, stretchy or not: a parenthesis, bracket,
/// brace, bar or angle bracket that no request enlarged. TeX's fonts give every fence of that
/// size the same box, so that a fence of it encloses another.
bool IsOwnSizeFenceGlyph(const CEqnNode& node);
