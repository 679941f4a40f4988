// layout/nodes/BoxEqnNode.cpp: the enclosure's parts and layout.

#include "layout/nodes/BoxEqnNode.h"

#include <algorithm>

#include "layout/base/BarEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/nodes/CharEqnNode.h"
#include "graphics/fonts/CharClass.h"

namespace RA = RenderAttr;

namespace {

/// Not stretched: the long division's ")" is the character at the box's font size.
CEqnNode* NewLongDivisionSign() {
  return new CSimpleCharEqnNode(CharFontInfo::FromClass(Ulvo::LookupCharFontClass(u')', 0)));
}

CEqnNode* NewVertBar() { return new CVertBarEqnNode(0, 0, 0, 0, CStyledBarEqnNode::kSolid); }
CEqnNode* NewHorizBar() { return new CHorizBarEqnNode(0, 0, 0, 0, CStyledBarEqnNode::kSolid); }

/// Takes the parts one by one in the order they were appended.
class CPartWalk {
 public:
  explicit CPartWalk(CEqnNode* first) : m_next(first) {}
  /// The next part when it is of kind T, else null; the walk moves on either way.
  template <class T>
  T* Take() {
    CEqnNode* part = m_next;
    if (part == nullptr) return nullptr;
    m_next = part->GetNext();
    return dynamic_cast<T*>(part);
  }

 private:
  CEqnNode* m_next;
};

}  // namespace

CBoxEqnNode::CBoxEqnNode(CEqnNode* content, uint16_t flags, bool circle, bool rounded) {
  if (content != nullptr) AppendChild(content);
  SetNotation(flags, circle, rounded);
}

void CBoxEqnNode::SetNotation(uint16_t flags, bool circle, bool rounded) {
  m_flags = flags;
  m_circle = circle;
  m_rounded = rounded;
  // Without content the first part would be taken for it.
  CEqnNode* content = GetFirstChild();
  if (content == nullptr) return;
  if (content->GetNext() != nullptr) {
    InvalidateAncestors(nullptr);
    while (CEqnNode* part = content->GetNext()) delete part;
  }
  if (flags & kLeft) AppendChild((flags & kLongDivision) ? NewLongDivisionSign() : NewVertBar());
  if (flags & kTop) AppendChild(NewHorizBar());
  if (flags & kRight) AppendChild(NewVertBar());
  if (flags & kBottom) AppendChild(NewHorizBar());
  if (flags & kVerticalStrike) AppendChild(NewVertBar());
  if (flags & kHorizontalStrike) AppendChild(NewHorizBar());
  if (flags & kDownDiagonal) AppendChild(new CSlashBarEqnNode());
  if (flags & kUpDiagonal) AppendChild(new CSlashBarEqnNode());
  if (circle) AppendChild(new CEllipseEqnNode());
  if (rounded) AppendChild(new CRoundedRectEqnNode());
}

CEqnNode* CBoxEqnNode::GetLongDivisionSign() const {
  if ((m_flags & (kLeft | kLongDivision)) != (kLeft | kLongDivision)) return nullptr;
  CEqnNode* content = GetFirstChild();
  CEqnNode* part = content != nullptr ? content->GetNext() : nullptr;
  return dynamic_cast<CBarEqnNode*>(part) != nullptr ? nullptr : part;
}

bool CBoxEqnNode::Layout(int32_t) {
  const int32_t e = GetRenderAttrPixels(RA::BoxBarThick);
  const int32_t s = GetRenderAttrPixels(RA::StdSideBearing);
  const bool outline = m_circle || m_rounded;
  const bool strike = (m_flags & kHorizontalStrike) != 0;
  CEqnNode* content = GetContent();
  CEqnNode* sign = GetLongDivisionSign();

  int32_t g = s;
  if ((m_flags & kLeft) || outline) g += sign != nullptr ? sign->right - sign->left : e;
  g += GetRenderAttrPixels(RA::BoxLeftSpacing);
  Ulvo::CRect k(g, 0, g, 0);
  if (content != nullptr) {
    content->MoveTo(kLeftEdge, kBaseline, g, 0);
    k = content->GetBox();
  }
  const int32_t inner = (m_flags & kVerticalStrike) ? std::max(k.Width(), e) : k.Width();
  int32_t m = g + inner + GetRenderAttrPixels(RA::BoxRightSpacing);
  if ((m_flags & kRight) || outline) m += e;
  advance = m + s;

  int32_t t = std::min(k.top, strike ? -(e / 2) : 0) - GetRenderAttrPixels(RA::BoxTopSpacing);
  if ((m_flags & kTop) || outline) t -= e;
  if (sign != nullptr) {
    t = std::min(t, -sign->GetAscent());
    sign->MoveTo(kLeftEdge, kTopEdge, s, t);
  }
  int32_t b = std::max(k.bottom, strike ? e / 2 : 0) + GetRenderAttrPixels(RA::BoxBottomSpacing);
  if ((m_flags & kBottom) || outline) b += e;
  if (sign != nullptr) b = std::max(b, sign->bottom);
  SetBox({s, t, m, b});
  SetOrigin(0, 0);

  CPartWalk parts(content != nullptr ? content->GetNext() : nullptr);
  if (m_flags & kLeft) {
    // The ")" is placed already.
    if (auto* bar = parts.Take<CVertBarEqnNode>()) bar->SetGeometry(s, t, b, e);
  }
  if (m_flags & kTop) {
    if (auto* bar = parts.Take<CHorizBarEqnNode>()) bar->SetGeometry(s, m, t, e);
  }
  if (m_flags & kRight) {
    if (auto* bar = parts.Take<CVertBarEqnNode>()) bar->SetGeometry(m - e, t, b, e);
  }
  if (m_flags & kBottom) {
    if (auto* bar = parts.Take<CHorizBarEqnNode>()) bar->SetGeometry(s, m, b - e, e);
  }
  if (m_flags & kVerticalStrike) {
    if (auto* bar = parts.Take<CVertBarEqnNode>()) bar->SetGeometry(g + (k.Width() - e) / 2, t, b, e);
  }
  if (m_flags & kHorizontalStrike) {
    if (auto* bar = parts.Take<CHorizBarEqnNode>()) bar->SetGeometry(s, m, (k.bottom + k.top - e) / 2, e);
  }
  if (m_flags & kDownDiagonal) {
    if (auto* slash = parts.Take<CSlashBarEqnNode>()) slash->SetFromPoints({s, t}, {m, b}, e);
  }
  if (m_flags & kUpDiagonal) {
    if (auto* slash = parts.Take<CSlashBarEqnNode>()) slash->SetFromPoints({s, b}, {m, t}, e);
  }
  if (m_circle) {
    if (auto* ellipse = parts.Take<CEllipseEqnNode>()) ellipse->SetGeometry(GetBox(), e);
  }
  if (m_rounded) {
    if (auto* box = parts.Take<CRoundedRectEqnNode>()) box->SetGeometry(GetBox(), std::min((m - s) / 2, (b - t) / 2) / 2, e);
  }
  return false;
}
