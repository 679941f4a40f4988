// layout/base/EqnNodeDraw.cpp: the two drawing passes over a layout tree and mouse hit testing.

#include "layout/base/EqnNode.h"

#include "layout/base/RenderAttrKeys.h"
#include "graphics/canvas/Canvas.h"
#include "graphics/images/Color.h"

namespace {

namespace RA = RenderAttr;

/// Strict overlap on both axes.
bool Meets(const Ulvo::CRect& a, const Ulvo::CRect& b) {
  // Right and bottom are exclusive, so boxes that only touch, such as 0 to 10 and 10 to 20, do not
  // meet.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void CEqnNode::DrawBackgrounds(Ulvo::CCanvas& canvas, const Ulvo::CRect& clip) {
  // Fill and frame reach one pixel beyond the box, so the clip test has to use the grown rectangle
  // as well.
  const Ulvo::CRect grown{left - 1, top - 1, right + 1, bottom + 1};
  if (!Meets(grown, clip) && !m_alwaysDraw) return;
  if (GetRenderAttr(RA::BkgndFill).GetBool()) {
    Ulvo::CRect fill;
    Ulvo::RectIntersection(clip, grown, fill);
    canvas.FillRect(fill, Ulvo::CRGBColor(GetRenderAttr(RA::BkgndFillColor).GetColor()));
  }
  // Tested after the fill: a node with Draw off still paints its own background, but neither its
  // children's backgrounds nor its frame.
  if (!GetRenderAttr(RA::Draw).GetBool()) return;
  for (CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    child->DrawBackgrounds(canvas, clip);
  }
  // The frame comes after the children so that their fills cannot cover it.
  if (GetRenderAttr(RA::BkgndFrame).GetBool()) {
    canvas.FrameRect(grown, Ulvo::CRGBColor(GetRenderAttr(RA::BkgndFrameColor).GetColor()),
                     GetRenderAttrPixels(RA::BkgndFrameThick));
  }
}

void CEqnNode::DrawSubtree(Ulvo::CCanvas& canvas, const Ulvo::CRect& clip, uint32_t flags) {
  // A box outside the clip drops the whole subtree, including children that reach beyond it,
  // unless m_alwaysDraw is set.
  if (!Meets(GetBox(), clip) && !m_alwaysDraw) return;
  if (!GetRenderAttr(RA::Draw).GetBool()) return;
  for (CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    child->DrawSubtree(canvas, clip, flags);
  }
  // Children are drawn first, so the node's own ink lies over theirs.
  Draw(canvas, flags);
}

void CEqnNode::HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t keys) {
  auto* mouse = dynamic_cast<CMouseSdEvent*>(&event);
  if (mouse == nullptr || (mouse->kind != CSdEvent::kButtonDown && mouse->kind != CSdEvent::kButtonUp)) return;
  // Children get the event wherever the pointer is, and before this node, so inner owners hear of
  // it ahead of outer ones.
  for (CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    child->HandleEvent(event, host, keys);
  }
  if (m_owner == nullptr) return;
  const Ulvo::CPoint p = mouse->point;
  const bool inside = left <= p.x && p.x < right && top <= p.y && p.y < bottom;
  // A press reaches the owner only when it hits the box. A release is passed on even from outside,
  // with inside false, so an owner can end what a press began. The flag is set just before the
  // owner is called because other nodes share the same event.
  if (mouse->kind == CSdEvent::kButtonDown) {
    if (!inside) return;
    mouse->inside = true;
  } else {
    mouse->inside = inside;
  }
  m_owner->HandleEvent(event, host, keys);
}
