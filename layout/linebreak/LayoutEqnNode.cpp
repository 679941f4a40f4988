// layout/linebreak/LayoutEqnNode.cpp: the temporary nodes of line breaking and their undoing.

#include "layout/linebreak/LayoutEqnNode.h"

#include "layout/base/RenderAttrKeys.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/CharFactory.h"

namespace RA = RenderAttr;

namespace {

/// Copies the geometry of the only child and takes its left class.
void TakeChildGeometry(CEqnNode& node) {
  const CEqnNode* child = node.GetFirstChild();
  // A temporary node has no child when its constructor was given no substitute or got no character
  // node; it then takes up no room.
  if (child == nullptr) {
    node.SetBox({});
    node.advance = 0;
    return;
  }
  node.CopyGeometry(*child);
  node.SetSpacingOverride(child->GetSpacingClass(CEqnNode::kLeftSide));
}

int32_t ChildSpacingClass(const CEqnNode& node, int32_t side) {
  const CEqnNode* child = node.GetFirstChild();
  // The qualified call goes straight to the base implementation. The GetSpacingClass methods below
  // call this function, so a call dispatched to them would recurse without end.
  return child != nullptr ? child->GetSpacingClass(side) : node.CEqnNode::GetSpacingClass(side);
}

/// The render attributes of `from`, without the character that asked for the temporary node.
void TakeAttributes(CEqnNode& node, const CEqnNode& from) {
  // Assign comes first, as it would otherwise bring the removed attribute back.
  node.Assign(from);
  node.Remove(RA::LineBreakMultChar);
}

}  // namespace

CEqnNode* CLayoutEqnNode::RestoreOriginalChain(CLayoutEqnNode* node) {
  CEqnNode* restored = node->RestoreOriginal();
  // A replaced node may itself be a temporary one. If S1 replaced A and S2 replaced S1, calling
  // this on S2 puts back S1, then A, and deletes S1. Each inner node is deleted only after it has
  // given up its original, which its destructor would otherwise delete too. `node` itself is left
  // to the caller.
  while (auto* inner = dynamic_cast<CLayoutEqnNode*>(restored)) {
    restored = inner->RestoreOriginal();
    delete inner;
  }
  return restored;
}

CSubstitutionLayoutEqnNode::CSubstitutionLayoutEqnNode(CEqnNode* replaced, CEqnNode* substitute, int32_t width)
    : m_replaced(replaced) {
  TakeAttributes(*this, *replaced);
  ResetSubtreeLayout();
  InvalidateAncestors(nullptr);
  // The row being broken keeps its laid-out state: the replacement is placed by the breaker.
  if (CEqnNode* parent = replaced->GetParent()) parent->ReplaceChild(replaced, this);
  if (substitute != nullptr) AppendChild(substitute);
  // Layout copies the child's geometry, so the substitute has to be attached by now.
  LayoutNode(width);
}

// Until RestoreOriginal hands it back and clears the pointer, the replaced node belongs to this
// one and dies with it.
CSubstitutionLayoutEqnNode::~CSubstitutionLayoutEqnNode() { delete m_replaced; }

bool CSubstitutionLayoutEqnNode::Layout(int32_t) {
  TakeChildGeometry(*this);
  return false;
}

int32_t CSubstitutionLayoutEqnNode::GetSpacingClass(int32_t side) const { return ChildSpacingClass(*this, side); }

CEqnNode* CSubstitutionLayoutEqnNode::RestoreOriginal() {
  CEqnNode* replaced = m_replaced;
  if (replaced == nullptr) return nullptr;
  if (CEqnNode* parent = GetParent()) parent->ReplaceChild(this, replaced);
  // The original takes over the position this node was given in the meantime, not the one it had
  // before the replacement.
  if (IsLaidOut()) replaced->MoveTo(kOriginX, kBaseline, originX, originY);
  m_replaced = nullptr;
  return replaced;
}

CTempCopyLayoutEqnNode::CTempCopyLayoutEqnNode(CEqnNode* copied, int32_t width) {
  // The search goes down the first children only, starting with `copied` itself, and stops at the
  // first character node. Without one, the invisible times U+2062 stands in.
  char16_t code = u'\u2062';
  for (const CEqnNode* n = copied; n != nullptr; n = n->GetFirstChild()) {
    if (const auto* c = dynamic_cast<const CCharEqnNode*>(n)) {
      code = c->GetCharInfo().code;
      break;
    }
  }
  CEqnNode* character = CreateCharNodeForCode(code, 0, 0, 1, 70);
  TakeAttributes(*this, *copied);
  ResetSubtreeLayout();
  InvalidateAncestors(nullptr);
  if (character != nullptr) AppendChild(character);
  // `copied` stays in the tree and is not owned here; the new node becomes its next sibling, so
  // there is no original to restore.
  if (CEqnNode* parent = copied->GetParent()) parent->InsertBefore(this, copied->GetNext());
  LayoutNode(width);
  MoveTo(kOriginX, kBaseline, copied->originX, copied->GetBaseline());
}

bool CTempCopyLayoutEqnNode::Layout(int32_t) {
  TakeChildGeometry(*this);
  return false;
}

int32_t CTempCopyLayoutEqnNode::GetSpacingClass(int32_t side) const { return ChildSpacingClass(*this, side); }
