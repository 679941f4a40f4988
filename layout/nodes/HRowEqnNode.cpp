// layout/nodes/HRowEqnNode.cpp: the row's spacing classes, its placement pass and its layout with
// the stretch request of a too-tall row.

#include "layout/nodes/HRowEqnNode.h"

#include <algorithm>
#include <cstdint>

#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/BandProfile.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/MathStyle.h"
#include "layout/nodes/StretchyCharEqnNode.h"

namespace {

namespace RA = RenderAttr;

bool IsRow(const CEqnNode* node) { return node != nullptr && node->IsRowNode(); }

/// Through script nodes to their base; a script node without one stands for itself.
template <class Node>
Node* ScriptBase(Node* node) {
  while (const CAdornEqnNode* adorn = node != nullptr ? node->AsAdorn() : nullptr) {
    Node* base = adorn->GetBase();
    if (base == nullptr) break;
    node = base;
  }
  return node;
}

/// Through rows to their first (last) child; an empty row is its own leaf.
CEqnNode* FirstLeaf(CEqnNode* node) {
  while (IsRow(node) && node->GetFirstChild() != nullptr) node = node->GetFirstChild();
  return node;
}
CEqnNode* LastLeaf(CEqnNode* node) {
  while (IsRow(node) && node->GetLastChild() != nullptr) node = node->GetLastChild();
  return node;
}

/// Classes after which a binary operator is not one: the start, operators, relations, openings,
/// punctuation.
bool DemotesBinaryAfter(int32_t rightClass) {
  switch (rightClass) {
    case SpacingClass::kNone:
    case SpacingClass::kLargeOperator:
    case SpacingClass::kBinary:
    case SpacingClass::kRelation:
    case SpacingClass::kUnary:
    case SpacingClass::kOpening:
    case SpacingClass::kPunctuation: return true;
    default: return false;
  }
}

bool DemotesBinaryBefore(int32_t leftClass) {
  return leftClass == SpacingClass::kRelation || leftClass == SpacingClass::kClosing ||
         leftClass == SpacingClass::kPunctuation;
}

/// The leaf that ends the node on the right, through rows and the accents and limits over and
/// under a base; null when scripts stand on its right.
const CEqnNode* EndingLetter(CEqnNode* node) {
  for (;;) {
    node = LastLeaf(node);
    const CAdornEqnNode* adorn = node->AsAdorn();
    if (adorn == nullptr) return node->GetFirstChild() == nullptr ? node : nullptr;
    if (adorn->HasAttachmentAt(CAdornEqnNode::kRightSubscript) ||
        adorn->HasAttachmentAt(CAdornEqnNode::kRightSuperscript) || adorn->GetBase() == nullptr) {
      return nullptr;
    }
    node = adorn->GetBase();
  }
}

/// The blank columns that slanted letters side by side keep between their inks.
constexpr int32_t kLetterClearance = 1;

/// How far `next`, moved right by `dx`, must move further to stand kLetterClearance clear of the
/// ink of `before`; 0 when it is clear already.
int32_t InkShortfall(const CEqnNode& before, const CEqnNode& next, int32_t dx) {
  Ulvo::BandProfile own, other;
  before.GetBounds(CEqnNode::kRightSide, own);
  next.GetBounds(CEqnNode::kLeftSide, other);
  other.Offset(dx, 0);
  int32_t gap = 0;
  if (!own.InkGap(other, Ulvo::BandProfile::kRightSide, kLetterClearance, 1, gap)) return 0;
  return std::max(gap, 0);
}

/// Whether the node's right edge is its ink's, not a space's.
bool EndsInInk(CEqnNode* node) { return !node->IsSpaceLike() && !LastLeaf(node)->IsSpaceLike(); }

/// The slanted letter that begins the node on the left, through rows and to a script's base; null
/// for anything else, a padded box among them, whose own width the row keeps.
const CEqnNode* StartingLetter(CEqnNode* node) {
  const CEqnNode* leaf = ScriptBase(FirstLeaf(node));
  return leaf->GetFirstChild() == nullptr && leaf->FindAnchorPart(0) ? leaf : nullptr;
}

/// A space of no width: an invisible operator, an empty mspace, an alignment mark.
bool IsBlank(const CEqnNode* node) {
  return node->IsSpaceLike() && node->advance == 0 && node->right <= node->left;
}

/// The side spaces written on an invisible operator: it stands in the row as a space that wide.
int32_t OwnSideSpaces(const CEqnNode& node) {
  int64_t sum = 0;
  for (const CRenderAttrKey* key : {&RA::LeftSideSpace, &RA::RightSideSpace}) {
    if (node.Has(*key)) sum += node.GetRenderAttrPixels(*key);
  }
  return ClampLength(sum);
}

CEqnNode* NextNotSpaceLike(CEqnNode* node) {
  for (node = node->GetNext(); node != nullptr; node = node->GetNext()) {
    if (!node->IsSpaceLike()) return node;
  }
  return nullptr;
}

/// A function name whose application is a space of its own after it, which spaces it there.
inline bool IsAppliedBySpace(const CEqnNode* node) {
  for (const CEqnNode* next = node->GetNext(); next != nullptr && next->IsSpaceLike(); next = next->GetNext()) {
    if (next->Has(RA::FunctionApplication)) return true;
  }
  return false;
}

/// Rows that begin with a function name, however deeply nested: converters wrap every
/// application in a row of its own.
bool StartsWithFunctionName(const CEqnNode* node) {
  // Only rows hold lines: leaves, scripts and fractions cost no type test.
  while (node->IsLineContainer()) {
    const auto* row = dynamic_cast<const CHRowEqnNode*>(node);
    if (row == nullptr || !row->HasSpacing()) return false;
    node = row->GetFirstChild();
    while (node != nullptr && node->IsSpaceLike()) node = node->GetNext();
    if (node == nullptr) return false;
    if (node->Has(RA::FunctionName)) return true;
  }
  return false;
}

/// The side space of `r` that the row `kern` ending in it holds in its advance already: a
/// spacing row puts its last child's right space after it (a mirrored row, its left space), and
/// a row around it must not again.
int32_t HeldRightSpace(const CEqnNode& kern, const CEqnNode& r, int32_t rightSpace) {
  // A row with the space of its own (a word operator) is a leaf to the rows around it.
  if (IsRow(&r)) return 0;
  bool held = false;
  for (const CEqnNode* node = &kern; IsRow(node); node = node->GetLastChild()) {
    const CEqnNode* last = node->GetLastChild();
    if (last == nullptr || last->IsSpaceLike()) return 0;
    held = held || static_cast<const CHRowEqnNode*>(node)->HasSpacing();
  }
  return held ? rightSpace : 0;
}

/// The space after the child `u`, between the `endKey` space of `end` that ends it and the
/// `nextKey` space of `next` after it (either may be null): the larger of the two, or the one
/// given, counted once. The keys are the right and the left side space, or in a mirrored row the
/// left and the right. Kept out of the placement loop: inlined there it costs every child some
/// instructions, though few children have side spaces.
[[gnu::noinline]] int32_t SideSpaceBetween(const CEqnNode& u, const CEqnNode* next, const CEqnNode* end,
                                           const CRenderAttrKey& nextKey, const CRenderAttrKey& endKey) {
  const int32_t nextSpace = next != nullptr ? next->GetRenderAttrPixels(nextKey) : 0;
  if (end == nullptr) return nextSpace;
  const int32_t endSpace = end->GetRenderAttrPixels(endKey);
  const int32_t space = next != nullptr ? std::max(nextSpace, endSpace) : endSpace;
  // A row that ends in the operator holds its space already.
  return space - HeldRightSpace(*ScriptBase(&u), *end, endSpace);
}

/// Letters, numbers and operators, alone, in rows or with scripts: nothing that a fence must
/// enclose whole, as a fraction, a root or a table. Widens `top` and `bottom` to the boxes of
/// the leaves, which are their glyphs' ink.
bool IsTokensAndScripts(const CEqnNode* node, bool& scripts, int64_t& top, int64_t& bottom) {
  if (node->GetFirstChild() == nullptr) {
    node->WidenToBox(top, bottom);
    return !node->Has(RA::LargeOp);
  }
  const bool adorn = node->AsAdorn() != nullptr;
  if (!adorn && !IsRow(node)) return false;
  scripts = scripts || adorn;
  for (const CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    // A fenced group inside is a fence's content of its own.
    if (child->IsStretchable() || !IsTokensAndScripts(child, scripts, top, bottom)) return false;
  }
  return true;
}

}  // namespace

bool CHRowEqnNode::WidenToContent(int64_t& top, int64_t& bottom) const {
  const CEqnNode* only = GetFirstChild();
  if (only != nullptr && only->GetNext() == nullptr) return only->WidenToContent(top, bottom);
  return CEqnNode::WidenToContent(top, bottom);
}

bool CHRowEqnNode::GetFenceStretchTarget(bool floor, CGlyph& target, int32_t& axis) const {
  // Most rows hold no fence: they are told apart before any subtree is walked.
  const CEqnNode* fence = GetFirstChild();
  while (fence != nullptr && !fence->IsStretchable()) fence = fence->GetNext();
  if (fence == nullptr) return false;
  bool scripts = false;
  int64_t top = originY, bottom = originY;
  for (const CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (child->IsStretchable() || IsTokensAndScripts(child, scripts, top, bottom)) continue;
    if (!floor) return false;
    child->WidenToContent(top, bottom);
  }
  if (!floor && !scripts) return false;
  // Scripts' boxes stand far out of their ink: the leaves' ink is what a fence around them
  // covers.
  axis = GetSizeMetrics(GetFontSize()).GetAxis(0);
  target = *this;
  target.top = ClampLength(top);
  target.bottom = ClampLength(bottom);
  return true;
}

namespace {

/// Widens `top` and `bottom` to the ink of the row's children other than tokens, scripts, spaces,
/// tables and stretchy ones, through rows; false when there is none. A table's rows stand apart
/// by their struts, as TeX's do, and the rule over its cells is TeX's.
bool WidenToFencedInk(const CEqnNode& row, int64_t& top, int64_t& bottom) {
  bool any = false, scripts = false;
  for (const CEqnNode* child = row.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (child->IsStretchable() || child->IsSpaceLike()) continue;
    int64_t leavesTop = row.originY, leavesBottom = row.originY;
    if (IsTokensAndScripts(child, scripts, leavesTop, leavesBottom)) continue;
    // A fenced group inside: its fences are not what the outer ones cover.
    if (IsRow(child) && child->GetFirstChild() != nullptr) {
      any = WidenToFencedInk(*child, top, bottom) || any;
      continue;
    }
    int64_t contentTop = top, contentBottom = bottom;
    if (!child->WidenToContent(contentTop, contentBottom)) continue;
    top = contentTop;
    bottom = contentBottom;
    any = true;
  }
  return any;
}

}  // namespace

namespace {

/// Widens `top` and `bottom` to the ink of what the node holds: its leaves through rows and
/// scripts, whose boxes stand out of their ink; through a table to the ink of its cells, not their
/// struts; else the node's content, which is its ink.
void WidenToEnclosedInk(const CEqnNode& node, int64_t& top, int64_t& bottom) {
  if (node.IsSpaceLike()) return;
  if (node.GetFirstChild() == nullptr) {
    node.WidenToBox(top, bottom);
    return;
  }
  if (!IsRow(&node) && node.AsAdorn() == nullptr) {
    int64_t contentTop = top, contentBottom = bottom;
    if (node.WidenToContent(contentTop, contentBottom)) {
      top = contentTop;
      bottom = contentBottom;
      return;
    }
  }
  for (const CEqnNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    WidenToEnclosedInk(*child, top, bottom);
  }
}

}  // namespace

bool CHRowEqnNode::GetEnclosedInk(int32_t& top, int32_t& bottom) const {
  int64_t inkTop = INT64_MAX, inkBottom = INT64_MIN;
  for (const CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (!child->IsStretchable()) WidenToEnclosedInk(*child, inkTop, inkBottom);
  }
  if (inkTop >= inkBottom) return false;
  top = ClampLength(inkTop);
  bottom = ClampLength(inkBottom);
  return true;
}

namespace {

/// Widens `top` and `bottom` to the boxes of the fences at their own size and at `size` that the
/// node holds.
void WidenToOwnSizeFences(const CEqnNode& node, int32_t size, int64_t& top, int64_t& bottom) {
  if (node.GetFirstChild() == nullptr) {
    if (node.GetFontSize() == size && IsOwnSizeFenceGlyph(node)) node.WidenToBox(top, bottom);
    return;
  }
  for (const CEqnNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    WidenToOwnSizeFences(*child, size, top, bottom);
  }
}

}  // namespace

int32_t CHRowEqnNode::GetOwnSizeFenceAround(const CGlyph& content) const {
  const int32_t size = GetFontSize();
  int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (const CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (!child->IsStretchable()) WidenToOwnSizeFences(*child, size, top, bottom);
  }
  // Within the glyph's ink but for a pixel at either end, the content is as tall as the fence.
  return top < bottom && content.top >= top - 1 && content.bottom <= bottom + 1 ? size : 0;
}

bool CHRowEqnNode::GetFencedInk(int32_t& top, int32_t& bottom) const {
  int64_t inkTop = originY, inkBottom = originY;
  const bool any = WidenToFencedInk(*this, inkTop, inkBottom);
  top = ClampLength(inkTop);
  bottom = ClampLength(inkBottom);
  return any;
}

namespace {

CHRowEqnNode::SPlacement Place(const CEqnNode& node, const CEqnNode& kern, const CAdornEqnNode* adorn) {
  // A script node sits so that its base lies where the base alone would; what its accents add
  // beyond the base (their overhang, the base's bearing) takes no room.
  CHRowEqnNode::SPlacement placement;
  placement.lead = (int64_t{kern.originX} - kern.left) - (int64_t{node.originX} - node.left);
  int64_t a = int64_t{kern.originX} - kern.left;
  int64_t b = int64_t{kern.right} - (int64_t{kern.originX} + kern.advance);
  if (adorn != nullptr) {
    const CAdornEqnNode::SAccentInsets& insets = adorn->GetAccentInsets();
    placement.lead += insets.overhangLeft;
    a = std::min<int64_t>(a, 0) + insets.overhangLeft + insets.bearingLeft;
    b = std::min<int64_t>(b, 0) + insets.overhangRight + insets.bearingRight;
  }
  placement.width = int64_t{node.right} - node.left - a - b;
  return placement;
}

}  // namespace

CHRowEqnNode::SPlacement CHRowEqnNode::PlacementOf(const CEqnNode& node) {
  const CEqnNode* kern = ScriptBase(&node);
  return Place(node, *kern, &node != kern ? node.AsAdorn() : nullptr);
}

CHRowEqnNode::CHRowEqnNode(bool spacing, std::initializer_list<CEqnNode*> children) : m_spacing(spacing) {
  for (CEqnNode* child : children) {
    if (child != nullptr) AppendChild(child);
  }
}

bool CHRowEqnNode::IsScriptStyle() const { return GetMathStyle(*this).IsScript(); }

void CHRowEqnNode::CollectSpacingClasses(CSpacingClassList& pairs) const {
  const int32_t start = m_rightToLeft ? kRightSide : kLeftSide;
  const int32_t end = m_rightToLeft ? kLeftSide : kRightSide;
  for (const CEqnNode* child = m_rightToLeft ? GetLastChild() : GetFirstChild(); child != nullptr;
       child = m_rightToLeft ? child->GetPrevious() : child->GetNext()) {
    if (child->IsSpaceLike()) continue;
    SSpacingPair pair{child->GetEffectiveSpacingClass(start), child->GetEffectiveSpacingClass(end)};
    // A function name is spaced from an ordinary before it, and from an argument that is not
    // fenced unless its application's own space follows it. The tests that fail for most
    // children come first, where they cost least.
    if (child->Has(RA::FunctionName)) {
      pair.left = SpacingClass::kFunction;
      if (!IsAppliedBySpace(child)) pair.right = SpacingClass::kFunction;
    } else if (child->GetFirstChild() != nullptr && StartsWithFunctionName(child)) {
      pair.left = SpacingClass::kFunction;
    }
    pairs.Append(pair);
  }
  const size_t count = pairs.GetCount();
  // The zero pairs before the first and after the last take changes that are thrown away.
  for (size_t i = 0; i <= count; ++i) {
    SSpacingPair before, after;
    SSpacingPair& prev = i > 0 ? pairs[i - 1] : before;
    SSpacingPair& cur = i < count ? pairs[i] : after;
    if (cur.left == SpacingClass::kBinary && DemotesBinaryAfter(prev.right)) {
      cur = {SpacingClass::kSign, SpacingClass::kSign};
    } else if (DemotesBinaryBefore(cur.left) && prev.right == SpacingClass::kBinary) {
      prev = {SpacingClass::kSign, SpacingClass::kSign};
    }
  }
}

int32_t CHRowEqnNode::SpaceAfter(CEqnNode& u, CEqnNode& kern, const CSpacingClassList& pairs, size_t& k,
                                 bool inScript) const {
  // In a mirrored row the child on the line after u reads before it: between them stand the
  // right space of that child's last leaf in reading order (its first on the line) and the left
  // space of u's first (its last on the line).
  const CRenderAttrKey& nextKey = m_rightToLeft ? RA::RightSideSpace : RA::LeftSideSpace;
  const CRenderAttrKey& endKey = m_rightToLeft ? RA::LeftSideSpace : RA::RightSideSpace;
  CEqnNode* next = NextNotSpaceLike(&u);
  const CEqnNode* l = next ? ScriptBase(FirstLeaf(next)) : nullptr;
  const CEqnNode* r = ScriptBase(LastLeaf(&kern));
  const bool hasNext = l != nullptr && l->Has(nextKey);
  const bool hasEnd = r->Has(endKey);
  // TeX's script space after the scripts of the child that reads first, whichever spaces follow.
  const CEqnNode* reader = m_rightToLeft ? next : &u;
  const CAdornEqnNode* scripted = next != nullptr ? reader->AsAdorn() : nullptr;
  const int32_t scriptSpace = scripted != nullptr ? scripted->GetScriptSpaceAfter(m_rightToLeft) : 0;
  if (hasNext || hasEnd) {
    ++k;
    return SideSpaceBetween(u, hasNext ? l : nullptr, hasEnd ? r : nullptr, nextKey, endKey) + scriptSpace;
  }
  if (u.GetNext() == nullptr || k + 1 >= pairs.GetCount()) return 0;
  // The pairs are in reading order: in a mirrored row place k on the line holds the child that
  // reads at count - 1 - k.
  const size_t i = m_rightToLeft ? pairs.GetCount() - 2 - k : k;
  ++k;
  return GetSpaceBetween(pairs[i].right, pairs[i + 1].left, inScript) + scriptSpace;
}

void CHRowEqnNode::PlaceChildren(const CSpacingClassList& pairs, bool inScript) {
  int64_t pen = originX;
  const int32_t base = GetBaseline();
  const int32_t minGap = GetRenderAttrPixels(RA::MinGap);
  size_t k = 0;
  int32_t axis = 0;
  bool axisRead = false;
  for (CEqnNode* u = GetFirstChild(); u != nullptr; u = u->GetNext()) {
    CEqnNode* v = u->GetNext();
    CEqnNode* kern = ScriptBase(u);
    const CAdornEqnNode* adorn = u != kern ? u->AsAdorn() : nullptr;
    const SPlacement placement = Place(*u, *kern, adorn);
    const int32_t x = ClampLength(pen - placement.lead);
    int32_t centre = 0;
    if (u->GetLargeOpCenter(centre)) {
      if (!axisRead) {
        axis = GetSizeMetrics(GetFontSize()).GetAxis(0);
        axisRead = true;
      }
      const int32_t middle = static_cast<int32_t>((int64_t{u->top} + u->bottom) / 2);
      u->MoveTo(kOriginX, kBoxMiddle, x, ClampLength(int64_t{base} - axis - (int64_t{centre} - middle)));
    } else {
      u->MoveTo(kOriginX, kBaseline, x, base);
    }

    pen += placement.width;

    if (m_spacing) pen += u->IsSpaceLike() ? OwnSideSpaces(*u) : SpaceAfter(*u, *kern, pairs, k, inScript);

    // An invisible operator between two letters keeps them as close as juxtaposed ones.
    CEqnNode* w = v;
    while (w != nullptr && IsBlank(w)) w = w->GetNext();
    if (w != nullptr && u->FindAnchorPart(5)) {
      const CEqnNode* letter = EndingLetter(u);
      if (letter != nullptr && w->FindAnchorPart(0)) {
        // Slanted letters stand side by side as their bearings set them, but the ink of one that
        // leans past its advance is its italic correction, which the next leaves clear, and the
        // two inks never touch.
        pen = std::max<int64_t>(pen, letter->right);
        if (pen + w->left - w->originX < int64_t{letter->right} + kLetterClearance) {
          pen += InkShortfall(*letter, *w, ClampLength(pen - w->originX));
        }
      } else {
        const int64_t reach = int64_t{u->right} - (adorn != nullptr ? adorn->GetAccentInsets().overhangRight : 0);
        const int64_t gap = pen + w->left - w->originX - reach;
        if (gap < minGap) pen += minGap - gap;
      }
    } else if (const CEqnNode* letter = w != nullptr && EndsInInk(u) ? StartingLetter(w) : nullptr) {
      // A text face's slanted letter leans its ink left of its place, where a mathematical
      // face's bearing keeps it clear of a fence, an upright letter or a number before it: the
      // two inks never touch. A space that ends what stands before keeps them apart already.
      const int64_t dx = pen - PlacementOf(*w).lead - w->originX;
      if (dx + letter->left < int64_t{u->right} + kLetterClearance) pen += InkShortfall(*u, *letter, ClampLength(dx));
    }
  }
  advance = ClampLength(pen - originX);
  SetBoxToChildren();
}

bool CHRowEqnNode::RelayoutChildren(int32_t width) {
  bool overflow = false;
  for (CEqnNode* child = GetFirstChild(); child != nullptr;) {
    CEqnNode* next = child->GetNext();
    // A stretchable container that its stretchy parts left laid out has not changed; laying it
    // out again would repeat its subtree twice over at every level of nested rows.
    if (!child->IsLaidOut() || (child->IsStretchable() && child->GetFirstChild() == nullptr)) {
      child->InvalidateAncestors(this);
      if (child->LayoutNode(width)) overflow = true;
    }
    if (child->IsAlwaysDraw()) SetAlwaysDraw(true);
    child = next;
  }
  return overflow;
}

bool CHRowEqnNode::Layout(int32_t width) {
  CSpacingClassList pairs(GetChildCount());
  if (m_spacing) CollectSpacingClasses(pairs);
  SetOrigin(0, 0);
  const bool inScript = m_spacing && IsScriptStyle();
  PlaceChildren(pairs, inScript);

  const bool collecting = SetMessageCollection(false);
  const Ulvo::SizeMetrics metrics = GetSizeMetrics(GetFontSize());
  const auto taller = [&](int64_t above, int64_t below) {
    return above > int64_t{metrics.ascent} * 110 / 100 || below > int64_t{metrics.descent} * 110 / 100;
  };
  int64_t contentTop = originY, contentBottom = originY;
  for (const CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    child->WidenToContent(contentTop, contentBottom);
  }
  const bool tooTall = taller(originY - contentTop, contentBottom - originY);
  // While the request goes out, a stretchy descendant sees state 0 for a row of ordinary height
  // and the previous state for a too-tall one.
  if (!tooTall) m_stretchState = kStretchIdle;
  CGlyph fenceTarget;
  int32_t axis = 0;
  // A fence in a row of ordinary height still takes the size the delimiter rule asks of it.
  const bool ruled = GetFenceStretchTarget(!tooTall, fenceTarget, axis);
  CInsideSizingInfo ruledRequest(fenceTarget, 2, axis);
  if (ruled) ruledRequest.SetOwnSizeFence(GetOwnSizeFenceAround(fenceTarget));
  COutsideSizingInfo ownRequest(*this, 2, *this);
  CSizingInfo& request = ruled ? static_cast<CSizingInfo&>(ruledRequest) : ownRequest;
  int32_t inkTop = 0, inkBottom = 0;
  if ((ruled || tooTall) && GetFencedInk(inkTop, inkBottom)) request.SetInk(inkTop, inkBottom);
  if ((ruled || tooTall) && GetEnclosedInk(inkTop, inkBottom)) request.SetEnclosedInk(inkTop, inkBottom);
  ApplyStretchToSubtree(0, request);
  // Laid out again, the stretchy children keep what the request made of them.
  if (tooTall || ruled) m_stretchState = kStretchAgain;
  const bool overflow = RelayoutChildren(width);
  PlaceChildren(pairs, inScript);
  m_stretchState = kStretchIdle;
  SetMessageCollection(collecting);

  SetSpaceLike(GetSpacingClass(kLeftSide) == SpacingClass::kSpace);
  return overflow || GetRenderAttr(RA::LineBreak).GetInt() == 0;
}

int32_t CHRowEqnNode::GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const {
  const CEqnNode* child = side == kLeftSide ? GetFirstChild() : GetLastChild();
  if (child == nullptr || child->GetEffectiveSpacingClass(side) == SpacingClass::kSpace) {
    return CEqnNode::GetEdge(side, limit, neighbour);
  }
  return child->GetEdge(side, limit, neighbour);
}

void CHRowEqnNode::GetBounds(int32_t side, Ulvo::BandProfile& outline) const {
  const CEqnNode* child = side == kLeftSide ? GetFirstChild() : GetLastChild();
  if (child == nullptr || child->GetEffectiveSpacingClass(side) == SpacingClass::kSpace) {
    CEqnNode::GetBounds(side, outline);
    return;
  }
  child->GetBounds(side, outline);
}

CEqnNode* CHRowEqnNode::GetCoreNode(int32_t code) {
  CEqnNode* child = GetFirstChild();
  if (child != nullptr && child->GetNext() == nullptr) return child->GetCoreNode(code);
  return CEqnNode::GetCoreNode(code);
}

int32_t CHRowEqnNode::GetHorizAnchor(int32_t kind, int32_t y) const {
  const CEqnNode* child = GetFirstChild();
  if (child != nullptr && child->GetNext() == nullptr) return child->GetHorizAnchor(kind, y);
  return CEqnNode::GetHorizAnchor(kind, y);
}

bool CHRowEqnNode::FindAnchorPart(int32_t kind) const {
  const CEqnNode* first = GetFirstChild();
  if (first == nullptr) return false;
  switch (kind) {
    case 0: return first->FindAnchorPart(0);
    case 2: return first->GetNext() == nullptr && first->FindAnchorPart(2);
    case 5: return GetLastChild()->FindAnchorPart(5);
    default: return false;
  }
}

bool CHRowEqnNode::IsOperator(int32_t kind) const {
  const CEqnNode* child = kind >= 0 && kind <= 2 ? GetLastChild() : GetFirstChild();
  return child != nullptr && child->IsOperator(kind);
}

bool CHRowEqnNode::IsStretchable() const {
  const CEqnNode* child = GetFirstChild();
  return child != nullptr && child->GetNext() == nullptr && child->IsStretchable();
}

int32_t CHRowEqnNode::GetSpacingClass(int32_t side) const {
  if (!m_spacing) return SpacingClass::kOrdinary;
  const CEqnNode* end = side == kLeftSide ? GetFirstChild() : GetLastChild();
  if (end == nullptr) return SpacingClass::kNone;
  for (const CEqnNode* child = end; child != nullptr;
       child = side == kLeftSide ? child->GetNext() : child->GetPrevious()) {
    if (!child->IsSpaceLike()) return child->GetEffectiveSpacingClass(side);
  }
  return end->GetEffectiveSpacingClass(side);
}

void CHRowEqnNode::UpdateBoxFromChildren() {
  SetBoxToChildren();
  if (const CEqnNode* first = GetFirstChild()) SetOrigin(first->originX, first->originY);
}
