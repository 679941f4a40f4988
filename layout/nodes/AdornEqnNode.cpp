// layout/nodes/AdornEqnNode.cpp: attachments of an adornment node, its layout with the stretch
// of its parts, and the answers it gives for its base. The placement itself is in AdornDir.cpp.

#include "layout/nodes/AdornEqnNode.h"

#include "layout/base/SizingInfo.h"
#include "layout/nodes/AdornDir.h"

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

bool AnyChildNeedsLayout(const CEqnNode& node) {
  for (const CEqnNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (!child->IsLaidOut()) return true;
  }
  return false;
}

}  // namespace

CAdornEqnNode::CAdornEqnNode(CEqnNode* base, int32_t kind) : m_kind(kind) {
  if (base != nullptr) AppendChild(base);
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

bool CAdornEqnNode::Layout(int32_t width) {
  CEqnNode* base = GetBase();
  if (base == nullptr) {
    SetBox({});
    SetOrigin(0, 0);
    advance = 0;
    return false;
  }
  CAdornLayout(*this, *base).Place();

  const COutsideSizingInfo baseRequest(*this, 3, *this);
  const COutsideSizingInfo partRequest(*this, 1, *this);
  base->ApplyStretchToSubtree(0, baseRequest);
  for (CEqnNode* child = base->GetNext(); child != nullptr; child = child->GetNext()) {
    child->ApplyStretchToSubtree(0, partRequest);
  }
  // A part that took the request is no longer laid out: lay it out at its new size and place
  // everything again.
  if (AnyChildNeedsLayout(*this)) {
    const bool collecting = SetMessageCollection(false);
    m_state = kStateAgain;
    LayoutChildren(width);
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
  const CEqnNode* base = GetBase();
  return base ? base->GetHorizAnchor(kind, y) : Ulvo::RoundedMidpoint(left, right);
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
