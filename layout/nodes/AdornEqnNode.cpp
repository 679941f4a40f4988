// layout/nodes/AdornEqnNode.cpp: attachments of an adornment node, its layout with the stretch
// of its parts, and the answers it gives for its base. The placement itself is in AdornDir.cpp.

#include "layout/nodes/AdornEqnNode.h"

#include "layout/base/SizingInfo.h"
#include "layout/internal/InlineBuffer.h"
#include "layout/nodes/AdornDir.h"
#include "layout/nodes/MathStyle.h"

namespace {

bool FitsPosition(int32_t position, const CEqnNode* node, uint32_t flags, int32_t kind) {
  const bool nodeless = (flags & CAdornEqnNode::kNodelessMark) != 0;
  const bool empty = (flags & CAdornEqnNode::kEmptySlot) != 0;
  switch (position) {
    case CAdornEqnNode::kOver:
    case CAdornEqnNode::kUnder:
    case CAdornEqnNode::kCentred: return node != nullptr && !nodeless && !empty;
    case CAdornEqnNode::kLeftSuperscript:
    case CAdornEqnNode::kLeftSubscript:
    case CAdornEqnNode::kRightSubscript:
    case CAdornEqnNode::kRightSuperscript:
      if (empty) return node == nullptr && !nodeless && (kind & CAdornEqnNode::kMultiscript) != 0;
      return node != nullptr && !nodeless;
    default:
      return position >= CAdornEqnNode::kFirstMark && position <= CAdornEqnNode::kLastMark && node == nullptr &&
             nodeless && !empty;
  }
}

/// What a child's stretch can change: its box, origin and advance.
struct SChildShape {
  Ulvo::CRect box;
  int32_t originX = 0, originY = 0, advance = 0;
  friend bool operator==(const SChildShape&, const SChildShape&) = default;
};

SChildShape ShapeOf(const CEqnNode& node) { return {node.GetBox(), node.originX, node.originY, node.advance}; }

/// The children's shapes before the stretch, to see afterwards which ones it changed: a stretchy
/// child marks itself laid out again once it has taken its request.
class CChildShapes {
 public:
  explicit CChildShapes(const CEqnNode& node) : m_shapes(node.GetChildCount()), m_nodes(node.GetChildCount()) {
    for (CEqnNode* child = node.GetFirstChild(); child != nullptr && m_count < m_shapes.GetCapacity();
         child = child->GetNext()) {
      m_nodes[m_count] = child;
      m_shapes[m_count++] = ShapeOf(*child);
    }
  }
  /// Keeps the children the stretch changed or left not laid out, in order; answers how many.
  size_t CollectChanged() {
    size_t changed = 0;
    for (size_t i = 0; i < m_count; ++i) {
      CEqnNode* child = m_nodes[i];
      if (!child->IsLaidOut() || !(m_shapes[i] == ShapeOf(*child))) m_nodes[changed++] = child;
    }
    return changed;
  }
  CEqnNode* GetChanged(size_t i) const { return m_nodes[i]; }

 private:
  Ulvo::TInlineBuffer<SChildShape, 8> m_shapes;
  Ulvo::TInlineBuffer<CEqnNode*, 8> m_nodes;
  size_t m_count = 0;
};

}  // namespace

CAdornEqnNode::CAdornEqnNode(CEqnNode* base, int32_t kind) : m_kind(kind) {
  if (base != nullptr) AppendChild(base);
}

bool CAdornEqnNode::IsScript(const CEqnNode& node) {
  const CEqnNode* parent = node.GetParent();
  return parent != nullptr && parent->AsAdorn() != nullptr && parent->GetFirstChild() != &node;
}

CEqnNode* CAdornEqnNode::GetBase() const { return GetChildCount() > m_attachedNodes ? GetFirstChild() : nullptr; }

void CAdornEqnNode::Attach(int32_t position, CEqnNode* node, uint32_t flags) {
  SAdornAttachment record{position, flags};
  if (!FitsPosition(position, node, flags, m_kind)) {
    record = node != nullptr ? SAdornAttachment{kRightSuperscript, 0} : SAdornAttachment{kFirstMark, kNodelessMark};
  }
  m_records.push_back(record);
  if (node == nullptr) return;
  AppendChild(node);
  ++m_attachedNodes;
}

bool CAdornEqnNode::HasAttachmentAt(int32_t position) const {
  for (const SAdornAttachment& record : m_records) {
    if (record.position == position) return true;
  }
  return false;
}

int32_t CAdornEqnNode::GetScriptSpaceAfter(bool rightToLeft) const {
  const bool after = HasAttachmentAt(rightToLeft ? kLeftSubscript : kRightSubscript) ||
                     HasAttachmentAt(rightToLeft ? kLeftSuperscript : kRightSuperscript);
  return after ? TexLength(GetFontSize(), TexParam::kScriptSpace) : 0;
}

const SAdornAttachment* CAdornEqnNode::GetAttachmentOf(const CEqnNode& child) const {
  const CEqnNode* base = GetBase();
  const CEqnNode* node = base != nullptr ? base->GetNext() : GetFirstChild();
  for (const SAdornAttachment& record : m_records) {
    if ((record.flags & (kNodelessMark | kEmptySlot)) != 0) continue;
    if (node == nullptr) break;
    if (node == &child) return &record;
    node = node->GetNext();
  }
  return nullptr;
}

bool CAdornEqnNode::HasAccentOver() const {
  for (const SAdornAttachment& record : m_records) {
    if (record.position == kOver && (record.flags & kAccent) != 0) return true;
  }
  return false;
}

bool CAdornEqnNode::Layout(int32_t width) {
  CEqnNode* base = GetBase();
  if (base == nullptr) {
    SetBox({});
    SetOrigin(0, 0);
    advance = 0;
    return false;
  }
  CAdornLayout(*this, *base).Place();

  CChildShapes shapes(*this);
  const COutsideSizingInfo baseRequest(*this, 3, *this);
  const COutsideSizingInfo partRequest(*this, 1, *this);
  // The parts are one level below the node that issues the requests.
  base->ApplyStretchToSubtree(1, baseRequest);
  for (CEqnNode* child = base->GetNext(); child != nullptr; child = child->GetNext()) {
    child->ApplyStretchToSubtree(1, partRequest);
  }
  // The parts that took the request are laid out at their new size and everything is placed
  // again. Only those: laying out a stretchable base that kept its shape again would repeat
  // its whole subtree at every level of nested adornments.
  if (const size_t changed = shapes.CollectChanged(); changed > 0) {
    const bool collecting = SetMessageCollection(false);
    m_state = kStateAgain;
    for (size_t i = 0; i < changed; ++i) {
      CEqnNode* child = shapes.GetChanged(i);
      child->LayoutNode(width);
      if (child->IsAlwaysDraw()) SetAlwaysDraw(true);
    }
    // Laying the base out again may have wrapped it into a line-broken row.
    if (CEqnNode* again = GetBase()) CAdornLayout(*this, *again).Place();
    m_state = kStateIdle;
    SetMessageCollection(collecting);
  }
  return false;
}

CEqnNode* CAdornEqnNode::GetCoreNode(int32_t code) {
  CEqnNode* base = GetBase();
  if (base == nullptr) return this;
  const bool over = HasAttachmentAt(kOver);
  const bool under = HasAttachmentAt(kUnder);
  if ((code == kDirRightSub || code == kDirLeftSub) && over && !under) return base->GetCoreNode(code);
  if ((code == kDirRightSup || code == kDirLeftSup) && under && !over) return base->GetCoreNode(code);
  return this;
}

int32_t CAdornEqnNode::GetHorizAnchor(int32_t kind, int32_t y) const {
  // TeX skews an accent by its base's slant only over a character: over an accented or scripted
  // base the accent is centred on the box, as an outer accent of two is (a character with marks
  // drawn on it is still the character).
  const CEqnNode* base = GetBase();
  return base != nullptr && m_attachedNodes == 0 ? base->GetHorizAnchor(kind, y) : Ulvo::RoundedMidpoint(left, right);
}

bool CAdornEqnNode::FindAnchorPart(int32_t kind) const {
  const CEqnNode* base = GetBase();
  return base != nullptr && base->FindAnchorPart(kind);
}

bool CAdornEqnNode::GetLargeOpCenter(int32_t& y) const {
  const CEqnNode* base = GetBase();
  return base ? base->GetLargeOpCenter(y) : CEqnNode::GetLargeOpCenter(y);
}

int32_t CAdornEqnNode::GetSpacingClass(int32_t side) const {
  const CEqnNode* base = GetBase();
  return base ? base->GetEffectiveSpacingClass(side) : 0;
}
