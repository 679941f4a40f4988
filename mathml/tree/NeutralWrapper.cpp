// mathml/tree/NeutralWrapper.cpp: wrappers that change nothing of what they hold.

#include "mathml/tree/NeutralWrapper.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/values/AttributeCollection.h"

using namespace Ulvo;

namespace {

// Comparing the two ends tells one child from several without a count; an empty node holds none
// and fails.
bool HoldsOneElement(const CMathMLNode& node) {
  const CMathMLNode* child = node.GetFirstChild();
  return child != nullptr && child == node.GetLastChild();
}

// Whether every attribute of an mstyle or mpadded leaves the size and place of what it holds as
// they are: names, classes, cross-references and colours.
bool OnlyNamesOrColours(const CMathMLNode& node) {
  static const CAttrKeyword* const kKept[] = {&AttrKw::Id, &AttrKw::Class, &AttrKw::Xref, &AttrKw::Mathcolor,
                                              &AttrKw::Mathbackground};
  // Only the node's own attributes count: with none the answer is true, and a single one outside
  // the list makes it false.
  for (const CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    bool kept = false;
    for (const CAttrKeyword* keyword : kKept) kept = kept || entry.keyword == keyword;
    if (!kept) return false;
  }
  return true;
}

}  // namespace

bool IsEmptySpace(const CMathMLNode& node) {
  return node.GetTag() == &TagKw::Mspace && node.GetFirstChild() == nullptr && node.GetOwnAttributes().GetEntries().empty();
}

// A row around one mspace counts as space, but a row of two empty ones does not, since
// WrappedElement finds no single element in it.
bool IsSpaceElement(const CMathMLNode& node) {
  const CTagKeyword* tag = ThroughWrappers(&node, EWrapperReader::kSpeech)->GetTag();
  return tag == &TagKw::Mspace || tag == &TagKw::Maligngroup || tag == &TagKw::Malignmark;
}

bool IsGroup(const CMathMLNode& node) {
  const CTagKeyword* tag = node.GetTag();
  return tag == &TagKw::Mrow || tag == &TagKw::Mstyle || tag == &TagKw::Mpadded;
}

bool IsHiddenContent(const CMathMLNode& node) { return node.GetTag() == &TagKw::Placeholder; }

// Siblings are tried first, then those of the enclosing group. In a row of a, an mrow of b and c,
// and d, the element after b is c, and the one after c is d. `spaced` is set but not cleared, so
// the caller starts it at false; it may be set even when the result is null.
const CMathMLNode* RowNeighbour(const CMathMLNode* at, bool after, bool* spaced) {
  for (;;) {
    const CMathMLNode* parent = at->GetParent();
    if (parent == nullptr) return nullptr;
    // Only in a row, written or inferred, are the siblings neighbours.
    if (parent->GetEffectiveTag(true) == &TagKw::Mrow) {
      const CMathMLNode* beside = after ? at->GetNext() : at->GetPrevious();
      for (; beside != nullptr && (IsSpaceElement(*beside) || IsHiddenContent(*beside));
           beside = after ? beside->GetNext() : beside->GetPrevious()) {
        if (spaced != nullptr && IsSpaceElement(*beside) && !IsEmptySpace(*beside)) *spaced = true;
      }
      if (beside != nullptr) return beside;
    }
    // A parent that is a row by inference alone has its children read above, but the search does
    // not climb out of it.
    if (!IsGroup(*parent)) return nullptr;
    at = parent;
  }
}

const CMathMLNode* WrappedElement(const CMathMLNode& node, EWrapperReader reader) {
  const CTagKeyword* tag = node.GetTag();
  const bool look = tag == &TagKw::Mstyle || tag == &TagKw::Mpadded;
  if (tag != &TagKw::Mrow && !look && !(tag == &TagKw::Merror && reader == EWrapperReader::kSpeech)) return nullptr;
  if (look && reader == EWrapperReader::kLayout && !OnlyNamesOrColours(node)) return nullptr;
  // A lone child is returned even when it is an empty mspace, which lets IsSpaceElement see
  // through the wrapper.
  if (HoldsOneElement(node)) return node.GetFirstChild();
  // Empty spaces are passed over for speech in an mrow alone; an mstyle of x and an empty mspace
  // is no wrapper.
  if (tag != &TagKw::Mrow || reader != EWrapperReader::kSpeech) return nullptr;
  const CMathMLNode* element = nullptr;
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (IsEmptySpace(*child)) continue;
    // A second element that is not an empty space ends it: x and an empty mspace give x, x and y
    // give null.
    if (element != nullptr) return nullptr;
    element = child;
  }
  return element;
}

bool IsNeutralWrapper(const CMathMLNode& node, EWrapperReader reader) { return WrappedElement(node, reader) != nullptr; }

const CMathMLNode* ThroughWrappers(const CMathMLNode* node, EWrapperReader reader) {
  while (node != nullptr) {
    const CMathMLNode* inner = WrappedElement(*node, reader);
    if (inner == nullptr) break;
    node = inner;
  }
  return node;
}

const CMathMLNode& OutermostWrapper(const CMathMLNode& node, EWrapperReader reader) {
  const CMathMLNode* outer = &node;
  while (outer->GetParent() != nullptr && WrappedElement(*outer->GetParent(), reader) == outer) outer = outer->GetParent();
  return *outer;
}
