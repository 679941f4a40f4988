// speech/input/SpeechInputTree.cpp: the speech input tree and its extension data.

#include "speech/input/SpeechInputTree.h"

#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

using Ulvo::CAttrTreeNode;

bool ApplyExtensionData(Ulvo::CRuleEngineTree& tree) {
  CAttrTreeNode* top = tree.GetTopNode();
  if (!top) return false;
  bool taken = false;
  for (int i = 0; CAttrTreeNode* child = top->GetChild(i); ++i) {
    if (child->GetName() != u"b_placeholder") continue;
    if (const Ulvo::CAttrTreeAttribute* text = child->FindAttribute(u"ext_data")) {
      taken = tree.SetExtensionData(text->GetText().GetText()) || taken;
    }
  }
  tree.ResolveExtensionReferences();
  return taken;
}
