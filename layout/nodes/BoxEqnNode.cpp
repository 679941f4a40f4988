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

// Content must be the first child before SetNotation runs, because the parts are appended behind
// it and an empty node gets none.
CBoxEqnNode::CBoxEqnNode(CEqnNode* content, uint16_t flags, bool circle, bool rounded) {
  if (content != nullptr) AppendChild(content);
  SetNotation(flags, circle, rounded);
}

// The three values are stored even without content, so Layout still reserves room for bars that
// have no part to draw them. The order of the appends below is a contract with Layout, which takes
// the parts back in that order. A new notation needs its append and its Take at the same place in
// both lists.
void CBoxEqnNode::SetNotation(uint16_t flags, bool circle, bool rounded) {
  m_flags = flags;
  m_circle = circle;
  m_rounded = rounded;
  // Without content the first part would be taken for it.
  CEqnNode* content = GetFirstChild();
  if (content == nullptr) return;
  if (content->GetNext() != nullptr) {
    // Runs before any part is deleted, and only when there are old parts. The loop after it reads
    // the content's next sibling afresh each time, so it counts on a deleted node leaving the
    // chain.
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
  if (flags & kUpDiagonalArrow) AppendChild(new CArrowBarEqnNode());
  // This notation owns two parts, the bottom line and then the rising line, and Layout takes both
  // under the same flag.
  if (flags & kPhasorAngle) {
    AppendChild(NewHorizBar());
    AppendChild(new CSlashBarEqnNode());
  }
  if (circle) AppendChild(new CEllipseEqnNode());
  if (rounded) AppendChild(new CRoundedRectEqnNode());
}

CEqnNode* CBoxEqnNode::GetLongDivisionSign() const {
  // Both bits are needed, since kLongDivision without kLeft adds no part and the next sibling
  // could then belong to another notation.
  if ((m_flags & (kLeft | kLongDivision)) != (kLeft | kLongDivision)) return nullptr;
  CEqnNode* content = GetFirstChild();
  CEqnNode* part = content != nullptr ? content->GetNext() : nullptr;
  return dynamic_cast<CBarEqnNode*>(part) != nullptr ? nullptr : part;
}

// Works in a frame whose y = 0 is the content's baseline, with y growing downward. It places the
// content, derives top, bottom and right edge from it, and only then hands the finished frame to
// the parts.
bool CBoxEqnNode::Layout(int32_t) {
  const int32_t e = GetRenderAttrPixels(RA::BoxBarThick);
  const int32_t s = GetRenderAttrPixels(RA::StdSideBearing);
  // A circle or rounded box reserves one bar thickness on each of the four sides, just as four
  // side bars would.
  const bool outline = m_circle || m_rounded;
  const bool strike = (m_flags & kHorizontalStrike) != 0;
  const bool angle = (m_flags & kPhasorAngle) != 0;
  CEqnNode* content = GetContent();
  CEqnNode* sign = GetLongDivisionSign();
  const auto placeContent = [content](int32_t x) {
    if (content == nullptr) return Ulvo::CRect(x, 0, x, 0);
    content->MoveTo(kLeftEdge, kBaseline, x, 0);
    return content->GetBox();
  };

  // The ")" takes its own width instead of a bar's. With s = 2, a bar of e = 1 and a left spacing
  // of 3, the content starts at g = 2 + 1 + 3 = 6.
  const int32_t side = ((m_flags & kLeft) || outline) ? (sign != nullptr ? sign->right - sign->left : e) : 0;
  int32_t g = s + side + GetRenderAttrPixels(RA::BoxLeftSpacing);
  Ulvo::CRect k = placeContent(g);

  // A horizontal strike keeps at least half its thickness above the baseline, so it has room even
  // when the content is empty or flat.
  int32_t t = std::min(k.top, strike ? -(e / 2) : 0) - GetRenderAttrPixels(RA::BoxTopSpacing);
  if ((m_flags & kTop) || outline) t -= e;
  if (sign != nullptr) {
    // A tall sign raises the top: content top -12, spacing 2 and a top bar of 1 give -15, but a
    // sign ascent of 20 makes it -20. The sign is moved here because its bottom, read below, is
    // valid only after the move.
    t = std::min(t, -sign->GetAscent());
    sign->MoveTo(kLeftEdge, kTopEdge, s, t);
  }
  int32_t b = std::max(k.bottom, strike ? e / 2 : 0) + GetRenderAttrPixels(RA::BoxBottomSpacing);
  // The angle's line and a bottom bar share one strip, so both together add e once.
  if ((m_flags & kBottom) || outline || angle) b += e;
  if (sign != nullptr) b = std::max(b, sign->bottom);
  // The angle's rising line leans right by half its height; the content starts past its top.
  const int32_t run = angle ? (b - t) / 2 : 0;
  // The content already stands past the left side's width, so only the excess is added: run 20 and
  // side 1 shift it by 19. The second placement changes x alone, which leaves t and b valid.
  if (run > side) {
    g += run - side;
    k = placeContent(g);
  }

  // A vertical strike keeps the inside at least as wide as the strike when the content is narrower
  // or empty.
  const int32_t inner = (m_flags & kVerticalStrike) ? std::max(k.Width(), e) : k.Width();
  int32_t m = g + inner + GetRenderAttrPixels(RA::BoxRightSpacing);
  if ((m_flags & kRight) || outline) m += e;
  const Ulvo::CRect frame(s, t, m, b);
  // Kept apart from the frame because an arrow may enlarge it, while the circle and rounded box
  // still follow the frame.
  Ulvo::CRect box = frame;

  // Every flag that is set must take its parts here even if one is not placed, or all later parts
  // would be read one position off.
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
    // Centred on the content itself, not on the frame, whose spacings and bars may differ left and
    // right.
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
  if (m_flags & kUpDiagonalArrow) {
    if (auto* arrow = parts.Take<CArrowBarEqnNode>()) {
      arrow->SetFromPoints({s, b}, {m, t}, GetFontSize(), e);
      box = Ulvo::RectUnion(box, arrow->GetBox());
    }
  }
  if (angle) {
    if (auto* bar = parts.Take<CHorizBarEqnNode>()) bar->SetGeometry(s, m, b - e, e);
    if (auto* slash = parts.Take<CSlashBarEqnNode>()) slash->SetFromPoints({s, b}, {s + run, t}, e);
  }
  if (m_circle) {
    if (auto* ellipse = parts.Take<CEllipseEqnNode>()) ellipse->SetGeometry(frame, e);
  }
  if (m_rounded) {
    if (auto* rounded = parts.Take<CRoundedRectEqnNode>()) {
      // The middle argument is a quarter of the frame's shorter side: 80 by 40 gives min(40, 20) /
      // 2 = 10.
      rounded->SetGeometry(frame, std::min((m - s) / 2, (b - t) / 2) / 2, e);
    }
  }
  SetBox(box);
  SetOrigin(0, 0);
  // The right bearing equals the left one already contained in s, and it is counted from the
  // enlarged box so that an arrow's head is cleared too.
  advance = box.right + s;
  return false;
}
