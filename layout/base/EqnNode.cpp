// layout/base/EqnNode.cpp: the layout node base: its default operations, tree editing, the
// layout entry with the wrapping of overflowing rows into line-broken rows, script heights and
// stretch groups. Render attribute reading is in EqnNodeAttrs.cpp, drawing and events in
// EqnNodeDraw.cpp.

#include "layout/base/EqnNode.h"

#include <algorithm>

#include "layout/base/LayoutContext.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/BandProfile.h"
#include "layout/linebreak/LayoutEqnNode.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/FractEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/RootEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "framework/text/String.h"

namespace {

// A null node answers false, as dynamic_cast of a null pointer gives null. Callers can therefore
// pass the result of GetAncestor without testing it.
template <class T>
bool Is(const CEqnNode* node) {
  return dynamic_cast<const T*>(node) != nullptr;
}

bool IsRootOrTable(const CEqnNode* node) { return Is<CMainEqnNode>(node) || Is<CTableEqnNode>(node); }

/// The topmost node above `node`, starting at its parent; null when it has none.
CEqnNode* TopAncestor(const CEqnNode* node) {
  // The walk starts at the parent, so a node at the top of its tree gets null instead of itself.
  // That keeps the base ReportMessage and SetMessageCollection from calling themselves without
  // end.
  CEqnNode* top = node->GetParent();
  if (top == nullptr) return nullptr;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return top;
}

}  // namespace

CEqnNode::CEqnNode() = default;

CEqnNode::~CEqnNode() = default;

// Each text has its own allocation, so pointers handed out earlier stay valid when the vector
// grows. The vector is made on first use, and a node that keeps no text carries only a null
// pointer.
const Ulvo::CWString* CEqnNode::KeepText(const Ulvo::CWString& text) {
  if (m_keptTexts == nullptr) m_keptTexts = std::make_unique<std::vector<std::unique_ptr<Ulvo::CWString>>>();
  m_keptTexts->push_back(std::make_unique<Ulvo::CWString>(text));
  return m_keptTexts->back().get();
}

void CEqnNode::Offset(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  CGlyph::Offset(dx, dy);
  // The call is virtual, so a child that holds further positions can move them in its own
  // override.
  for (CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) child->Offset(dx, dy);
}

bool CEqnNode::Layout(int32_t) { return false; }

void CEqnNode::Draw(Ulvo::CCanvas&, uint32_t) {}

int32_t CEqnNode::GetStoredCount() const { return 0; }

int32_t CEqnNode::GetAlignOffset(int32_t kind, int32_t shift, int32_t drop) const {
  return ScriptBaselineBeside(kind, shift, drop, GetBaseline(), GetAscent(), GetDescent());
}

int32_t CEqnNode::GetEdge(int32_t side, int32_t, const Ulvo::BandProfile*) const {
  return side == kLeftSide ? left : right;
}

CEqnNode* CEqnNode::GetCoreNode(int32_t) { return this; }

void CEqnNode::GetBounds(int32_t, Ulvo::BandProfile& outline) const { outline.SetSingle(GetBox()); }

int32_t CEqnNode::GetHorizAnchor(int32_t kind, int32_t) const {
  return kind == 5 || kind == 6 ? Ulvo::RoundedMidpoint(left, right) : 0;
}

bool CEqnNode::FindAnchorPart(int32_t) const { return false; }

bool CEqnNode::IsIntegral() const { return false; }

bool CEqnNode::IsLineContainer() const { return false; }

bool CEqnNode::GetLargeOpCenter(int32_t& y) const {
  if (!Has(RenderAttr::LargeOp)) return false;
  // The sum is taken in 64 bits so that two large coordinates cannot overflow. The division
  // truncates toward zero: top -5 and bottom 2 give -1.
  y = static_cast<int32_t>((int64_t{top} + bottom) / 2);
  return true;
}

bool CEqnNode::IsOperator(int32_t) const { return Has(RenderAttr::Operator); }

// One fifth of the distance: 50 gives 10.
int32_t CEqnNode::ScaleSpacing(int32_t v) const { return Ulvo::MulDivRound(v, 20, 100); }

bool CEqnNode::IsStretchable() const { return false; }

const CAdornEqnNode* CEqnNode::AsAdorn() const { return nullptr; }

bool CEqnNode::IsRowNode() const { return false; }

bool CEqnNode::WidenToContent(int64_t& top, int64_t& bottom) const {
  WidenToBox(top, bottom);
  return true;
}

void CEqnNode::WidenToBox(int64_t& top, int64_t& bottom) const {
  // The parameters hide the box members of the same names, so the members need this-> here.
  if (this->top < this->bottom) {
    top = std::min<int64_t>(top, this->top);
    bottom = std::max<int64_t>(bottom, this->bottom);
  }
}

void CEqnNode::ReportMessage(int32_t code, std::unique_ptr<Ulvo::CWString> text) {
  // Without a tree there is no root to keep the message: the text goes with `text`.
  if (CEqnNode* top = TopAncestor(this)) top->ReportMessage(code, std::move(text));
}

bool CEqnNode::SetMessageCollection(bool on) {
  CEqnNode* top = TopAncestor(this);
  return top != nullptr && top->SetMessageCollection(on);
}

void CEqnNode::ApplyStretch(int32_t, const CSizingInfo&) {}

int32_t CEqnNode::GetSpacingClass(int32_t) const { return SpacingClass::kOrdinary; }

void CEqnNode::SetStretchGroup(CEqnNode*) {}

CEqnNode* CEqnNode::AppendPendingChild() { return nullptr; }

void CEqnNode::SetOwner(CMathMLNode* node, CSdEventTarget* eventTarget) {
  m_mathNode = node;
  m_owner = eventTarget;
}

// Lays out the existing children and then the pending ones in a single loop. One overflowing child
// does not end it, so all children are laid out before the answer is given.
bool CEqnNode::LayoutChildren(int32_t width) {
  bool overflow = false;
  // Characters side by side cover their boxes in any picture: a long row is refused as soon
  // as they cover more than the largest image, not after all of it is laid out.
  const CLayoutContext* context = CLayoutContext::GetCurrent();
  CLayoutContext::CInkCount ink(context, *this);
  for (CEqnNode* child = GetFirstChild();;) {
    // Pending children are made one at a time, each counted before the next is made.
    if (child == nullptr && (child = AppendPendingChild()) == nullptr) break;
    // Laying the child out may put a new line-broken row holding it in its place; that row
    // must not be visited again.
    CEqnNode* next = child->GetNext();
    if (!child->IsLaidOut() || child->IsStretchable()) {
      // Passing this node as the stop clears the child's flag but leaves this node's own flag
      // alone. A stretchable child may arrive here still marked as laid out.
      child->InvalidateAncestors(this);
      if (child->LayoutNode(width)) overflow = true;
    }
    if (child->IsAlwaysDraw()) m_alwaysDraw = true;
    ink.Add(*child);
    child = next;
  }
  return overflow;
}

// The order is fixed: the font size cache and resolution are renewed, the children are laid out,
// then Layout places them, and only then can the width be judged and the row broken.
bool CEqnNode::LayoutNode(int32_t width) {
  // The cached size may come from an earlier run with another resolution or other inherited
  // attributes, so it must go before anything asks for a font size.
  m_fontSize = 0;
  if (const CLayoutContext* context = CLayoutContext::GetCurrent()) m_dpi = context->GetDpi();
  bool overflow = LayoutChildren(width);
  // A line-broken row laid out again is laid out once, at the width its place gives it, as when
  // it was made: a first layout at the full width would post its line messages twice.
  // Only a line container can be broken: most nodes are not, and the cast is the dearer test.
  if (GetParent() != nullptr && IsLineContainer() && Is<CLineBreakEqnNode>(this) && InsertLineBreakNode(width)) {
    m_laidOut = true;
    return Is<CAdornEqnNode>(GetAncestor(2));
  }
  const bool own = Layout(width);
  // Overflow has three sources: a child, the node's own Layout, or a box wider than the line. The
  // width is computed in 64 bits, so edges far apart cannot wrap round and look narrow.
  overflow = overflow || own || int64_t{right} - left > width;
  if (overflow && !Is<CMainEqnNode>(this)) {
    if (const CLayoutContext* context = CLayoutContext::GetCurrent()) context->CheckRowInkArea(*this);
  }
  // Wrapping puts the new line-broken row between this node and its former parent, so a script
  // whose base was just wrapped is found two levels up.
  if (overflow && !Is<CMainEqnNode>(this) && InsertLineBreakNode(width)) {
    // A broken script base still makes the script overflow.
    overflow = Is<CAdornEqnNode>(GetAncestor(2));
  }
  m_laidOut = true;
  return overflow;
}

void CEqnNode::EnsureLaidOut(int32_t width) {
  if (m_laidOut) return;
  InvalidateAncestors(nullptr);
  LayoutNode(width);
}

// The walk ends at the first node whose flag is already clear and does not look above it, so
// repeated edits under the same ancestors cost little. The stop node keeps its flag.
void CEqnNode::InvalidateAncestors(const CEqnNode* stop) {
  for (CEqnNode* node = this; node != nullptr && node->m_laidOut && node != stop; node = node->GetParent()) {
    node->m_laidOut = false;
  }
}

// Works downward from the children; the loop does not clear this node's own flag. A temporary node
// is first exchanged for the nodes it stood for, and the recursion goes on from what was restored.
void CEqnNode::ResetSubtreeLayout() {
  for (CEqnNode* child = GetFirstChild(); child != nullptr;) {
    // The next sibling is read first because the child may be taken out of the tree and deleted
    // below.
    CEqnNode* next = child->GetNext();
    CEqnNode* restored = child;
    if (auto* temporary = dynamic_cast<CLayoutEqnNode*>(child)) {
      restored = CLayoutEqnNode::RestoreOriginalChain(temporary);
      delete temporary;
    }
    if (restored != nullptr) {
      restored->m_laidOut = false;
      restored->ResetSubtreeLayout();
    }
    child = next;
  }
}

bool CEqnNode::SetBoxToChildren() {
  CEqnNode* child = GetFirstChild();
  if (child == nullptr) {
    SetBox({});
    return false;
  }
  // The union starts from the first child's box, not from a zero box, so the point (0, 0) is not
  // brought in. Boxes (10, 0, 20, 5) and (30, 2, 40, 9) give (10, 0, 40, 9).
  Ulvo::CRect box = child->GetBox();
  for (child = child->GetNext(); child != nullptr; child = child->GetNext()) box = Ulvo::RectUnion(box, child->GetBox());
  SetBox(box);
  return true;
}

// Checks whether the place allows a break, wraps the row if it is not yet a line-broken row, and
// lets the line-broken row lay itself out. True means that it really broke.
bool CEqnNode::InsertLineBreakNode(int32_t width) {
  CEqnNode* parent = GetParent();
  if (parent == nullptr || !IsLineContainer()) return false;
  // A row directly inside another row, a line-broken row or a layout node is not broken on its
  // own.
  if (Is<CHRowEqnNode>(parent) || Is<CLineBreakEqnNode>(parent) || Is<CLayoutEqnNode>(parent)) return false;
  // Of a script node's children only the first, the base, may be broken; the scripts stay on one
  // line.
  if (Is<CAdornEqnNode>(parent) && parent->GetFirstChild() != this) return false;

  auto* lineBreak = dynamic_cast<CLineBreakEqnNode*>(this);
  if (lineBreak == nullptr) {
    lineBreak = new CLineBreakEqnNode();
    // The new row first takes this node's place under the parent and then receives this node as
    // its child. The other way round, the parent would no longer hold this node to replace.
    parent->ReplaceChild(this, lineBreak);
    lineBreak->AppendChild(this);
    InvalidateAncestors(nullptr);
  }
  // Layout is called directly on the line-broken row below, not through LayoutNode, so its
  // resolution and font size cache are renewed here.
  if (const CLayoutContext* context = CLayoutContext::GetCurrent()) lineBreak->SetDpi(context->GetDpi());
  lineBreak->ClearFontSizeCache();
  int32_t lineWidth = width;
  const CEqnNode* grandparent = parent->GetParent();
  // The full width is kept when the parent or grandparent is the root or a table. Deeper rows get
  // 85 percent of it: 1000 becomes 850.
  if (!IsRootOrTable(parent) && (grandparent == nullptr || !IsRootOrTable(grandparent))) {
    lineWidth = RoundHalfAway(width * 0.85);
  }
  // On false, a line-broken row inserted above stays in the tree with this node inside it, and no
  // message is reported.
  if (!lineBreak->Layout(lineWidth)) return false;
  if (Is<CFractEqnNode>(parent)) {
    parent->ReportMessage(4099, nullptr);
  } else if (Is<CAdornEqnNode>(parent)) {
    parent->ReportMessage(4100, nullptr);
  } else if (Is<CRootEqnNode>(parent)) {
    parent->ReportMessage(4101, nullptr);
  }
  return true;
}

void CEqnNode::PrependChild(CEqnNode* child) { InsertChildBefore(child, GetFirstChild()); }

void CEqnNode::AppendChild(CEqnNode* child) { InsertChildBefore(child, nullptr); }

// A null `before` appends. A child that is already laid out leaves the flags of this node and its
// ancestors set, so the insertion alone does not cause a new layout.
void CEqnNode::InsertChildBefore(CEqnNode* child, CEqnNode* before) {
  if (!child->IsLaidOut()) InvalidateAncestors(nullptr);
  InsertBefore(child, before);
}

CEqnNode* CEqnNode::RemoveFirstChild() {
  // The flags are cleared even when there turns out to be no child to remove.
  InvalidateAncestors(nullptr);
  CEqnNode* child = GetFirstChild();
  return child ? RemoveChild(child) : nullptr;
}

CEqnNode* CEqnNode::RemoveLastChild() {
  InvalidateAncestors(nullptr);
  CEqnNode* child = GetLastChild();
  return child ? RemoveChild(child) : nullptr;
}

size_t CEqnNode::GetChildCount() const {
  size_t count = 0;
  for (const CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) ++count;
  return count;
}

// With n = 3 the loop climbs twice from the parent, reaching the great-grandparent.
CEqnNode* CEqnNode::GetAncestor(int32_t n) const {
  if (n < 1) return nullptr;
  CEqnNode* node = GetParent();
  while (node != nullptr && --n > 0) node = node->GetParent();
  return node;
}

// The search starts at the parent, so asking a node about itself gives 0, as for an unrelated
// node.
int32_t CEqnNode::GetAncestorDistance(const CEqnNode* ancestor) const {
  int32_t levels = 1;
  for (const CEqnNode* node = GetParent(); node != nullptr; node = node->GetParent(), ++levels) {
    if (node == ancestor) return levels;
  }
  return 0;
}

// A node that is not a row answers itself; a row within a row leads to the inner row's first
// child.
CEqnNode* CEqnNode::DescendFirstRows() {
  CEqnNode* node = this;
  while (node != nullptr && Is<CHRowEqnNode>(node)) node = node->GetFirstChild();
  return node;
}

CEqnNode* CEqnNode::DescendLastRows() {
  CEqnNode* node = this;
  while (node != nullptr && Is<CHRowEqnNode>(node)) node = node->GetLastChild();
  return node;
}

CEqnNode* CEqnNode::DescendScriptBases() {
  CEqnNode* node = this;
  while (node != nullptr && Is<CAdornEqnNode>(node)) node = node->GetFirstChild();
  return node;
}

// With baseline 100, shift 10, drop 4 and descent 12, kind 0 reaches 16 below and gives 116. With
// shift 18, drop 15 and ascent 40, kind 1 reaches 25 above and gives 75. Sums are made in 64 bits
// and then clamped.
int32_t CEqnNode::ScriptBaselineBeside(int32_t kind, int32_t shift, int32_t drop, int32_t baseline, int64_t ascent,
                                       int64_t descent) const {
  switch (kind) {
    case 0:
    case 3: return ClampLength(int64_t{baseline} + AdjustScriptOffset(shift, descent + drop, kind));
    case 1:
    case 4: return ClampLength(int64_t{baseline} - AdjustScriptOffset(shift, ascent - drop, kind));
    default: return baseline;
  }
}

int32_t CEqnNode::AdjustScriptOffset(int32_t shift, int64_t reach, int32_t kind) const {
  // Both conditions are needed: the attribute has no effect on a node that is not an operator,
  // whose scripts still move out to the reach of its box.
  if (GetRenderAttr(RenderAttr::ScriptsAtSameHeight).GetBool() && IsOperator(kind)) return shift;
  return ClampLength(std::max<int64_t>(shift, reach));
}

int32_t CEqnNode::GetEffectiveSpacingClass(int32_t side) const {
  // A separate flag marks the override, so any class value, even 0, can be set as one.
  return m_spacingOverrideSet ? m_spacingOverride : GetSpacingClass(side);
}

void CEqnNode::SetSpacingOverride(int32_t spacingClass) {
  m_spacingOverrideSet = true;
  m_spacingOverride = spacingClass;
}

void CEqnNode::ClearSpacingOverride() {
  m_spacingOverrideSet = false;
  m_spacingOverride = 0;
}

// The node is asked before its children. Started with depth 0, it passes 1 to its children and 2
// to theirs.
void CEqnNode::ApplyStretchToSubtree(int32_t depth, const CSizingInfo& request) {
  ApplyStretch(depth, request);
  for (CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    child->ApplyStretchToSubtree(depth + 1, request);
  }
}

void CEqnNode::SetStretchGroupOfSubtree(CEqnNode* group) {
  SetStretchGroup(group);
  for (CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    child->SetStretchGroupOfSubtree(group);
  }
}
