// layout/nodes/MathStyle.cpp: the parameters' lengths and the cramped styles.

#include "layout/nodes/MathStyle.h"

#include "layout/base/PixelRounding.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/FractEqnNode.h"
#include "layout/nodes/RootEqnNode.h"
#include "layout/tables/TableEqnNode.h"

int32_t TexLength(int32_t fontSize, int32_t thousandths) { return RoundLength(fontSize * (thousandths / 1000.0)); }

namespace {

/// Whether `child` of `parent` is set cramped, whatever the parent's own style.
bool CrampsChild(const CEqnNode& parent, const CEqnNode& child) {
  if (const auto* fraction = dynamic_cast<const CFractEqnNode*>(&parent)) return fraction->GetDenominator() == &child;
  if (const auto* root = dynamic_cast<const CRootEqnNode*>(&parent)) return root->GetBase() == &child;
  const CAdornEqnNode* adorn = parent.AsAdorn();
  if (adorn == nullptr) return false;
  if (const SAdornAttachment* record = adorn->GetAttachmentOf(child)) {
    return record->position == CAdornEqnNode::kRightSubscript || record->position == CAdornEqnNode::kLeftSubscript ||
           record->position == CAdornEqnNode::kUnder;
  }
  return adorn->GetBase() == &child && adorn->HasAccentOver();
}

}  // namespace

bool IsCramped(const CEqnNode& node) {
  for (const CEqnNode* child = &node; const CEqnNode* parent = child->GetParent(); child = parent) {
    // Most ancestors are rows, which neither cramp nor start afresh.
    if (parent->IsRowNode()) continue;
    if (dynamic_cast<const CTableEqnNode*>(parent) != nullptr) return false;
    if (CrampsChild(*parent, *child)) return true;
  }
  return false;
}
