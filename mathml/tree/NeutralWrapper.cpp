// mathml/tree/NeutralWrapper.cpp: wrappers that change nothing of what they hold.

#include "mathml/tree/NeutralWrapper.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/values/AttributeCollection.h"

using namespace Ulvo;

namespace {

bool HoldsOneElement(const CMathMLNode& node) {
  const CMathMLNode* child = node.GetFirstChild();
  return child != nullptr && child == node.GetLastChild();
}

// Whether every attribute of an mstyle or mpadded leaves the size and place of what it holds as
// they are: names, classes, cross-references and colours.
bool OnlyNamesOrColours(const CMathMLNode& node) {
  static const CAttrKeyword* const kKept[] = {&AttrKw::Id, &AttrKw::Class, &AttrKw::Xref, &AttrKw::Mathcolor,
                                              &AttrKw::Mathbackground};
  for (const CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    bool kept = false;
    for (const CAttrKeyword* keyword : kKept) kept = kept || entry.keyword == keyword;
    if (!kept) return false;
  }
  return true;
}

}  // namespace

bool IsNeutralWrapper(const CMathMLNode& node, EWrapperReader reader) {
  if (!HoldsOneElement(node)) return false;
  const CTagKeyword* tag = node.GetTag();
  if (tag == &TagKw::Mrow) return true;
  if (tag == &TagKw::Mstyle || tag == &TagKw::Mpadded) return reader == EWrapperReader::kSpeech || OnlyNamesOrColours(node);
  return tag == &TagKw::Merror && reader == EWrapperReader::kSpeech;
}

const CMathMLNode* ThroughWrappers(const CMathMLNode* node, EWrapperReader reader) {
  while (node != nullptr && IsNeutralWrapper(*node, reader)) node = node->GetFirstChild();
  return node;
}

CMathMLNode* ThroughWrappers(CMathMLNode* node, EWrapperReader reader) {
  while (node != nullptr && IsNeutralWrapper(*node, reader)) node = node->GetFirstChild();
  return node;
}

const CMathMLNode& OutermostWrapper(const CMathMLNode& node, EWrapperReader reader) {
  const CMathMLNode* outer = &node;
  while (outer->GetParent() != nullptr && IsNeutralWrapper(*outer->GetParent(), reader)) outer = outer->GetParent();
  return *outer;
}
