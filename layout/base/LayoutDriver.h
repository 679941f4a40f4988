// layout/base/LayoutDriver.h: LayoutRenderTree, which lays a whole layout tree out for one
// resolution and break width: the renderer calls it once after building the tree.
#pragma once

#include <cstdint>

namespace Ulvo {
class CDistance;
}

class CMainEqnNode;

/// "No limit" as a line width.
inline constexpr int32_t kUnlimitedWidth = 2147483647;

/// The line width a root lays out at: its LineBreakingWidth when that is at least 1 pixel, else
/// the break width (a number without a unit counts as pixels); at least 20 pixels, and no limit
/// when neither is positive. Must run inside a layout run (it reads ex lengths).
int32_t GetLayoutWidth(const CMainEqnNode& root, const Ulvo::CDistance& breakWidth);

/// Thrown out of LayoutRenderTree when a row of characters covers more than its ink area limit:
/// broken into lines it could not cover less, so no bitmap of that many pixels could hold it.
/// The tree is then partly laid out and is to be dropped. It says what was measured: the least
/// that the refused part needs and the most the image holds, so that the refusal can say both.
struct SLayoutTooLarge {
  enum EMeasure { kPixels, kTokenCharacters };
  EMeasure measure = kPixels;
  int64_t size = 0;
  int64_t limit = 0;
};

/// While it lives, the render tree builders refuse (SLayoutTooLarge) a token of more characters
/// than an image of `inkAreaLimit` pixels at `dpi` could hold: each character's box covers at
/// least a few pixels at the smallest size script text is set in, so such a token is refused
/// before a node is made for each of its characters. Without one, tokens are not bounded.
class CTokenSizeLimit {
 public:
  CTokenSizeLimit(int64_t inkAreaLimit, uint32_t dpi);
  ~CTokenSizeLimit();
  CTokenSizeLimit(const CTokenSizeLimit&) = delete;
  CTokenSizeLimit& operator=(const CTokenSizeLimit&) = delete;
  /// Throws SLayoutTooLarge when a token of `characters` is beyond the current limit.
  static void Check(int64_t characters);
  /// Whether a limit is in force: the layout that follows is bounded too.
  static bool IsBounding();

 private:
  int64_t m_previous;
};

/// Lays the tree out inside a layout run of its own, so that its image, which holds the box's
/// right edge, fits the line width; posts -4608 once when the image is still wider afterwards,
/// and leaves the run's smallest font size on the root.
/// With the area and longest side of the largest image (pixels, 0 for none) a row of
/// characters that no such image could hold is refused (SLayoutTooLarge) as soon as that is
/// known, before the rest of it is laid out or broken into lines.
void LayoutRenderTree(CMainEqnNode& root, const Ulvo::CDistance& breakWidth, uint32_t dpi,
                      int64_t inkAreaLimit = 0, int64_t sideLimit = 0);
