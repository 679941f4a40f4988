// layout/base/LayoutContext.h: CLayoutContext, the state of one layout run: its resolution, the
// root's main and math fonts, the smallest font size met, and the size table (one metrics
// record per font size in pixels). The layout driver makes one for each run; while it lives it
// is the current context, which ex lengths and the smallest-size bookkeeping read.
#pragma once

#include <cstdint>
#include <deque>

#include "layout/ink/FontMathMetrics.h"

namespace Ulvo {
class CSystemFont;
}
class CEqnNode;

/// Fills a size table record from the two fonts at a size and resolution; `out.size` is left alone.
using SizeMetricsFunction = void (*)(Ulvo::SizeMetrics& out, int32_t size, int32_t resolution,
                                     Ulvo::CSystemFont* mainFont, Ulvo::CSystemFont* mathFont);

/// The function every size table record comes from: the fonts' measured metrics unless replaced.
SizeMetricsFunction GetSizeMetricsFunction();
/// Replaces it (tests give fixed metrics); null restores the measured metrics. Answers the
/// previous function.
SizeMetricsFunction SetSizeMetricsFunction(SizeMetricsFunction function);

/// A resolution of 0 counts as 96 dots per inch.
uint32_t EffectiveDpi(uint32_t dpi);

class CLayoutContext {
 public:
  /// Becomes the current context until it is destroyed, when the one before it is current again.
  CLayoutContext(uint32_t dpi, Ulvo::CSystemFont* mainFont, Ulvo::CSystemFont* mathFont);
  ~CLayoutContext();
  CLayoutContext(const CLayoutContext&) = delete;
  CLayoutContext& operator=(const CLayoutContext&) = delete;

  /// Null outside a layout run.
  static CLayoutContext* GetCurrent();

  uint32_t GetDpi() const { return m_dpi; }
  Ulvo::CSystemFont* GetMainFont() const { return m_mainFont; }
  Ulvo::CSystemFont* GetMathFont() const { return m_mathFont; }

  /// -1 until a font size has been noted.
  int32_t GetSmallestFontSize() const { return m_smallestFontSize; }
  void NoteFontSize(int32_t size);

  /// The largest image a run may make (0: no limit): its area in pixels, the ink that the
  /// characters of one row may cover at most, and its longest side. CheckRowInkArea counts a
  /// row about to be broken into lines and throws SLayoutTooLarge when no such image could hold it.
  void SetImageLimits(int64_t areaPixels, int64_t sidePixels) {
    m_inkAreaLimit = areaPixels;
    m_sideLimit = sidePixels;
  }
  int64_t GetInkAreaLimit() const { return m_inkAreaLimit; }
  void CheckRowInkArea(const CEqnNode& row) const;
  /// The same count for a node's children as they are laid out, one at a time: throws
  /// SLayoutTooLarge as soon as the characters so far cover more than an image may hold; a
  /// child that is no character ends the count. Side by side, characters cover their boxes at
  /// least; the characters of a row wider than any image take two lines or more, and a line
  /// takes the height of its row's font above its baseline, and the row's leading below the
  /// lowest character, so that each covers its width times that much.
  class CInkCount {
   public:
    CInkCount(const CLayoutContext* context, const CEqnNode& node)
        : m_node(node),
          m_limit(context != nullptr ? context->m_inkAreaLimit : 0),
          m_side(context != nullptr ? context->m_sideLimit : 0) {}
    void Add(const CEqnNode& child);
    /// False once the count has ended, or without a limit.
    bool Counting() const { return m_limit > 0; }

   private:
    /// The least area the lines of the row cover; 0 while they may be one line or when no
    /// bound is known for their heights.
    int64_t LinesArea();

    const CEqnNode& m_node;
    int64_t m_limit;
    int64_t m_side;
    int64_t m_area = 0;
    /// Of the characters that stand on the baseline: their widths, and their widths times how
    /// far below it their ink ends, where it ends above it (one set by its bottom has none below).
    int64_t m_width = 0;
    int64_t m_raisedArea = 0;
    /// The least font size plus leading of the rows that may break the node's lines; -1
    /// until needed, 0 for no bound.
    int64_t m_linePitch = -1;
    int64_t m_leading = 0;
  };

  /// The record of a size, made on first use; it stays valid while the context lives.
  const Ulvo::SizeMetrics& GetSizeMetrics(int32_t size);
  size_t GetSizeMetricsCount() const { return m_sizes.size(); }

 private:
  uint32_t m_dpi;
  int32_t m_smallestFontSize = -1;
  int64_t m_inkAreaLimit = 0;
  int64_t m_sideLimit = 0;
  Ulvo::CSystemFont* m_mainFont;
  Ulvo::CSystemFont* m_mathFont;
  /// A deque keeps the records in place while others are appended.
  std::deque<Ulvo::SizeMetrics> m_sizes;
  CLayoutContext* m_previous;
};

/// The least font size and leading (pixels) of the rows that may break the node's lines into
/// more: the node itself when it is a row, and the rows it stands in. False when it is no row,
/// or when lines may overlap (a leading below 0).
bool GetLeastLineSpacing(const CEqnNode& node, int64_t& font, int64_t& leading);

/// The record of a size for the given fonts at a resolution, outside any size table.
Ulvo::SizeMetrics ComputeSizeMetrics(int32_t size, uint32_t dpi, Ulvo::CSystemFont* mainFont,
                                     Ulvo::CSystemFont* mathFont);
