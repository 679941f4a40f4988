// layout/base/LayoutDriver.cpp: the layout run.

#include "layout/base/LayoutDriver.h"

#include <algorithm>

#include "layout/base/LayoutContext.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "mathml/values/Distance.h"

int32_t GetLayoutWidth(const CMainEqnNode& root, const Ulvo::CDistance& breakWidth) {
  constexpr int32_t kMinimumWidth = 20;
  const int32_t own = root.GetRenderAttrPixels(RenderAttr::LineBreakingWidth);
  if (own >= 1) return std::max(own, kMinimumWidth);
  // A break width given as a bare number is in pixels.
  const int32_t b = breakWidth.GetUnit() ? root.DistanceToPixels(breakWidth) : RoundLength(breakWidth.GetValue());
  return b >= 1 ? std::max(b, kMinimumWidth) : kUnlimitedWidth;
}

namespace {

// The most characters a token may have; 0 for no limit.
thread_local int64_t t_tokenCharacterLimit = 0;

}  // namespace

CTokenSizeLimit::CTokenSizeLimit(int64_t inkAreaLimit, uint32_t dpi) : m_previous(t_tokenCharacterLimit) {
  // A character's box at 8 pt and 96 dpi is some 12 pixels tall and at least 2 wide.
  constexpr int64_t kLeastCharacterArea96 = 24;
  const int64_t scale = std::max<int64_t>(dpi, 1);
  const int64_t area = std::max<int64_t>(kLeastCharacterArea96 * scale * scale / (96 * 96), 1);
  t_tokenCharacterLimit = inkAreaLimit > 0 ? inkAreaLimit / area : 0;
}

CTokenSizeLimit::~CTokenSizeLimit() { t_tokenCharacterLimit = m_previous; }

bool CTokenSizeLimit::IsBounding() { return t_tokenCharacterLimit > 0; }

void CTokenSizeLimit::Check(int64_t characters) {
  if (t_tokenCharacterLimit > 0 && characters > t_tokenCharacterLimit)
    throw SLayoutTooLarge{SLayoutTooLarge::kTokenCharacters, characters, t_tokenCharacterLimit};
}

void LayoutRenderTree(CMainEqnNode& root, const Ulvo::CDistance& breakWidth, uint32_t dpi, int64_t inkAreaLimit,
                      int64_t sideLimit) {
  CLayoutContext context(dpi, root.GetRenderAttr(RenderAttr::MainFont).GetFont(),
                         root.GetRenderAttr(RenderAttr::MathFont).GetFont());
  context.SetImageLimits(inkAreaLimit, sideLimit);
  root.SetDpi(context.GetDpi());
  // The image holds the box's right edge as a column of its own: a box as wide as the line would
  // make an image a pixel wider than it.
  const int32_t line = GetLayoutWidth(root, breakWidth);
  const int32_t width = line == kUnlimitedWidth ? line : line - 1;
  root.LayoutNode(width);
  if (root.right > width) root.ReportMessage(CMainEqnNode::kTooWide, nullptr);
  root.SetSmallestFontSize(context.GetSmallestFontSize());
}
