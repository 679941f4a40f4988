// layout/base/SpaceEqnNode.cpp: the layout of spaces and alignment groups.

#include "layout/base/SpaceEqnNode.h"

#include <algorithm>

#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"

namespace RA = RenderAttr;

// Gives blanks their box and advance. The shared layout asks the subclass for a pixel width, taken
// from a stored distance or from a render attribute times a factor. Alignment groups replace that
// layout and use the width last set on them, so SetWidth has to come first.
CSpaceEqnNode::CSpaceEqnNode() { SetSpaceLike(true); }

bool CSpaceEqnNode::Layout(int32_t) {
  const int32_t w = GetSpaceWidth();
  const int32_t ascent = GetRenderAttrPixels(RA::SpaceAscent);
  const int32_t descent = GetRenderAttrPixels(RA::SpaceDescent);
  // A width of -4 gives a box of zero width, while the advance stays -4.
  SetBox({originX, originY - ascent, originX + std::max(w, 0), originY + descent});
  advance = w;
  return GetRenderAttr(RA::LineBreak).GetInt() == 0;
}

int32_t CSpaceEqnNode::GetSpacingClass(int32_t) const {
  return Has(RA::InvisibleTimes) || Has(RA::FunctionApplication) ? 5 : 13;
}

int32_t CDistSpaceEqnNode::GetSpaceWidth() const { return DistanceToPixels(m_width); }

int32_t CAttrSpaceEqnNode::GetSpaceWidth() const { return RoundLength(GetRenderAttrPixels(m_key) * m_factor); }

bool CAlignGroupEqnNode::Layout(int32_t) {
  SetBox({0, 0, m_width, 0});
  SetOrigin(0, 0);
  advance = m_width;
  return false;
}
