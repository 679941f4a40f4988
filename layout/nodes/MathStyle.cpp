// layout/nodes/MathStyle.cpp: the parameters' lengths and the style's render attribute.

#include "layout/nodes/MathStyle.h"

#include <algorithm>

#include "layout/base/EqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"

int32_t TexLength(int32_t fontSize, int32_t thousandths) { return RoundLength(fontSize * (thousandths / 1000.0)); }

SMathStyle SMathStyle::AtLevel(int32_t level, bool display, bool cramped) {
  const int32_t depth = level <= 0 ? kText : level == 1 ? kScript : kScriptScript;
  return SMathStyle{display, depth, cramped};
}

// Bit 0 holds display, bit 1 cramped and the bits from 2 up the depth, so a cramped script in
// display style gives 1 + 2 + 4 = 7; FromCode must unpack the same layout.
int32_t SMathStyle::Code() const { return (display ? 1 : 0) | (cramped ? 2 : 0) | depth << 2; }

// The depth is clamped because a stored integer can hold more than the enum does: 13 unpacks to
// display, not cramped, depth 3 cut to 2.
SMathStyle SMathStyle::FromCode(int32_t code) {
  return SMathStyle{(code & 1) != 0, std::clamp(code >> 2, int32_t{kText}, int32_t{kScriptScript}), (code & 2) != 0};
}

SMathStyle GetMathStyle(const CEqnNode& node) {
  return SMathStyle::FromCode(node.GetRenderAttr(RenderAttr::MathStyle).GetInt());
}

void SetMathStyle(CEqnNode& node, SMathStyle style) { node.SetInt(RenderAttr::MathStyle, style.Code()); }
