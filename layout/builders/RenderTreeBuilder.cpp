// layout/builders/RenderTreeBuilder.cpp: the build protocol of the builder base (with the
// wrappers built in their content's place), its row rules (stretch groups, Mrow), the places of
// the bars its tokens ask for and BuildRenderTree.
#include "layout/builders/RenderTreeBuilder.h"

#include <memory>

#include "layout/base/MainEqnNode.h"
#include "layout/base/PadEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/BarCharacters.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/tree/RowBars.h"

namespace {

// Per-thread state, so builds on different threads do not disturb each other. BuildRenderTree
// writes this switch and does not reset it, so GetBuildCollectFlag keeps answering the last
// build's value on the thread.
thread_local bool t_collectMessages = false;
thread_local SMathStyle t_building;

// Restores the style of the element being built when its part is done, however it ends.
class CBuildingStyle {
 public:
  CBuildingStyle() : m_saved(t_building) {}
  ~CBuildingStyle() { t_building = m_saved; }
  CBuildingStyle(const CBuildingStyle&) = delete;
  CBuildingStyle& operator=(const CBuildingStyle&) = delete;

 private:
  SMathStyle m_saved;
};

// Tags are compared by address. This asks for the element's own tag, so an element that merely
// counts as an mrow through its effective tag is not a dropped row.
bool IsOwnTag(const CMathMLNode& node, const CTagKeyword& tag) { return node.GetTag() == &tag; }

bool IsEffectiveTag(const CMathMLNode& node, const CTagKeyword& tag) { return node.GetEffectiveTag(true) == &tag; }

// A one-child mrow gives way to its child.
bool IsDroppedRow(const CMathMLNode& node) {
  return IsOwnTag(node, TagKw::Mrow) && IsNeutralWrapper(node, EWrapperReader::kLayout);
}

// The bar places of the tree BuildRenderTree builds; null outside it.
thread_local CRowBarPlaces* t_barPlaces = nullptr;

// Points t_barPlaces at one tree's places while it is built, and back when it is done.
class CBarPlacesOfBuild {
 public:
  // The outer pointer is saved before it is replaced, so a tree built during another tree's build
  // gets its own places and the outer build then finds its own again.
  CBarPlacesOfBuild() : m_outer(t_barPlaces) { t_barPlaces = &m_places; }
  ~CBarPlacesOfBuild() { t_barPlaces = m_outer; }
  CBarPlacesOfBuild(const CBarPlacesOfBuild&) = delete;
  CBarPlacesOfBuild& operator=(const CBarPlacesOfBuild&) = delete;

 private:
  CRowBarPlaces m_places;
  CRowBarPlaces* m_outer;
};

}  // namespace

EBarPlace CRenderTreeBuilder::GetBarPlace(const CMathMLNode& token) {
  if (t_barPlaces != nullptr) return t_barPlaces->Find(token);
  // Built outside a whole tree's build: its rows are read for this token alone.
  CRowBarPlaces places;
  return places.Find(token);
}

void CRenderTreeBuilder::SetBarSpacing(CEqnNode* node, EBarPlace place) {
  const int32_t spacingClass = CMathMLOpDictionary::GetBarSpacingClass(place);
  if (spacingClass == SpacingClass::kNone) return;
  // The cast gives null for a null node and for one that is not a character node, so both are left
  // as they are.
  if (auto* bar = dynamic_cast<CCharEqnNode*>(node)) bar->SetSpacingOverride(spacingClass);
}

CEqnNode* CRenderTreeBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  // The unique_ptr owns the node until one of the releases below, so an exception in the children
  // or the attributes frees it with what it holds.
  std::unique_ptr<CEqnNode> eqn(CreateNode(node, parent, level));
  if (eqn == nullptr) return nullptr;
  node.SetEqnNode(eqn.get());
  try {
    BuildChildren(*eqn, node, level, flags);
    ApplyAttributes(*eqn, node, parent, level);
  } catch (...) {
    // Unwinding frees the layout node, so the link to it must go first. Links of descendants
    // already built are cleared by BuildRenderTree when the exception reaches it.
    node.SetEqnNode(nullptr);
    throw;
  }
  if (IsDroppedRow(node)) {
    // The child is taken out before the row is freed, or it would go with it. The id and colours
    // were applied to the row's node, so they are applied again to the child. A row whose child
    // built nothing answers null.
    std::unique_ptr<CEqnNode> child(eqn->RemoveFirstChild());
    node.SetEqnNode(nullptr);
    eqn.reset();
    if (child) TakeWrapperAttributes(node, *child);
    return child.release();
  }
  return eqn.release();
}

CEqnNode* CRenderTreeBuilder::BuildInPlaceOfWrapper(CMathMLNode& wrapper, CMathMLNode& content, CEqnNode* parent,
                                                    int32_t level, uint32_t& flags) const {
  // The wrapper ends with no layout node of its own; the link to the built node belongs to the
  // content, whose own build sets it.
  wrapper.SetEqnNode(nullptr);
  CEqnNode* built = BuildElement(content, parent, level, flags);
  if (built == nullptr) return nullptr;
  TakeWrapperAttributes(wrapper, *built);
  return built;
}

void CRenderTreeBuilder::TakeWrapperAttributes(const CMathMLNode& wrapper, CEqnNode& built, bool id) const {
  // All three are read before the loop, so only what the content brought counts as its own, not
  // what the loop applies. Passing false for id makes the id count as taken, and it is skipped.
  const bool ownId = !id || built.CRenderAttrList::Has(RenderAttr::RAttrID);
  const bool ownColor = built.CRenderAttrList::Has(RenderAttr::TextColor);
  const bool ownBackground = built.CRenderAttrList::Has(RenderAttr::BkgndFill);
  for (const Ulvo::CAttributeEntry& entry : wrapper.GetOwnAttributes().GetEntries()) {
    if ((entry.keyword == &Ulvo::AttrKw::Id && !ownId) || (entry.keyword == &Ulvo::AttrKw::Mathcolor && !ownColor) ||
        (entry.keyword == &Ulvo::AttrKw::Mathbackground && !ownBackground)) {
      ApplyAttribute(*entry.keyword, *entry.value, built);
    }
  }
}

void CRenderTreeBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const {
  (void)parent;
  (void)level;
  for (const Ulvo::CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    ApplyAttribute(*entry.keyword, *entry.value, eqn);
  }
  const bool isRow = IsEffectiveTag(node, TagKw::Mrow);
  // A dropped row is deleted after this step: its child must not keep it as a group.
  if ((isRow || IsEffectiveTag(node, TagKw::Merror) || IsEffectiveTag(node, TagKw::Mphantom)) && !IsDroppedRow(node)) {
    // This needs the children's layout nodes, so it must come after BuildChildren, as Build orders
    // it.
    JoinVerticalStretchGroups(eqn, node);
  }
  if (!isRow) return;
  const CMathMLNode* parentElement = node.GetParent();
  // A row whose parent counts as an mstyle is left unmarked; a row with no parent is marked.
  if (parentElement == nullptr || parentElement->GetEffectiveTag(true) != &TagKw::Mstyle) {
    eqn.SetBool(RenderAttr::Mrow, true);
  }
}

CEqnNode* CRenderTreeBuilder::CreateNode(CMathMLNode& node, CEqnNode*, int32_t) const {
  const CTagKeyword* tag = node.GetEffectiveTag(true);
  if (tag != nullptr && tag->IsEmpty()) return nullptr;
  return new CHRowEqnNode(true);
}

void CRenderTreeBuilder::BuildChildren(CEqnNode& eqn, CMathMLNode& node, int32_t level, uint32_t& flags) const {
  const CTagKeyword* tag = node.GetEffectiveTag(true);
  // Rows and tokens can be reversed, but the content of an mn keeps its order.
  const bool reversible = tag == &TagKw::Mrow || (tag != nullptr && tag->IsPresentationToken() && tag != &TagKw::Mn);
  const bool reverse = reversible && node.IsRightToLeft();
  if (reverse) {
    if (auto* row = dynamic_cast<CHRowEqnNode*>(&eqn)) row->SetRightToLeft(true);
  }
  for (CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    // Each child starts from a fresh word, so one child's bits do not reach the next. Cramping
    // needs no bit here, since it passes down through t_building.
    uint32_t childFlags = BuildFlag::kCarried;
    CEqnNode* built = BuildElement(*child, &eqn, level, childFlags);
    // Merged before the null test, so a child that builds no node still has its say in the flags.
    CombineFlags(flags, childFlags);
    if (built == nullptr) continue;
    if (reverse) {
      // Putting each child first reverses them: a, b, c end as c, b, a.
      eqn.PrependChild(built);
    } else {
      eqn.AppendChild(built);
    }
  }
}

CEqnNode* CRenderTreeBuilder::BuildChild(CEqnNode& eqn, CMathMLNode& child, int32_t level, bool appendOnly,
                                         uint32_t& flags) const {
  uint32_t childFlags = BuildFlag::kCarried;
  CEqnNode* built = BuildElement(child, &eqn, level, childFlags);
  CombineFlags(flags, childFlags);
  if (built == nullptr) return nullptr;
  const CMathMLNode* parent = child.GetParent();
  // The direction is read from the child's MathML parent, which need not be the element that eqn
  // was built for.
  if (!appendOnly && parent != nullptr && parent->IsRightToLeft()) {
    eqn.PrependChild(built);
  } else {
    eqn.AppendChild(built);
  }
  return built;
}

uint32_t CRenderTreeBuilder::CombineFlags(uint32_t& flags, uint32_t childFlags) const {
  // With flags 1 and a child's 3 the result is 3; a next child's 0 makes it 2, as the group bit
  // stays and the carried bit is lost. Bits other than these two are dropped.
  flags = ((flags | childFlags) & BuildFlag::kHasAlignGroup) | (flags & childFlags & BuildFlag::kCarried);
  return flags;
}

void CRenderTreeBuilder::JoinStretchGroup(CEqnNode& group, const CMathMLNode& coreOperator) {
  CEqnNode* opNode = coreOperator.GetEqnNode();
  if (opNode == nullptr) return;
  const int32_t distance = opNode->GetAncestorDistance(&group);
  // Only a node inside the group's subtree can stretch with it.
  if (distance <= 0) return;
  // A leaf joins the group itself; otherwise each child's subtree joins and the operator's own
  // node is not set.
  if (opNode->GetFirstChild() == nullptr) {
    opNode->SetStretchGroupOfSubtree(&group);
  } else {
    for (CEqnNode* child = opNode->GetFirstChild(); child != nullptr; child = child->GetNext()) {
      child->SetStretchGroupOfSubtree(&group);
    }
  }
  // Counts down on the way up: at distance 3 the operator's node would record 3, its parent 2 and
  // the node just below the group 1. Only hidden-to-stretch nodes store it.
  int32_t levels = distance;
  for (CEqnNode* up = opNode; up != nullptr && up != &group; up = up->GetParent(), --levels) {
    if (auto* hidden = dynamic_cast<CHiddenToStretchEqnNode*>(up)) hidden->SetStretchLevels(levels);
  }
}

void CRenderTreeBuilder::JoinVerticalStretchGroups(CEqnNode& group, const CMathMLNode& node) {
  // An embellished operator makes no group here; its core can still join the group of a row around
  // it, which finds it through GetCoreOperator.
  if (node.GetCoreOperator() != nullptr) return;
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    const CMoNode* core = child->GetCoreOperator();
    if (core == nullptr) continue;
    if ((core->GetOperatorEntry().flags & COpKeyword::kStretchyVertical) == 0) continue;
    JoinStretchGroup(group, *core);
  }
}

void CRenderTreeBuilder::ClearLayoutLinks(CMathMLNode& top) {
  // Iterative: trees may be nested deeply.
  CMathMLNode* node = &top;
  while (node != nullptr) {
    // The old link is overwritten without being followed, so it may already dangle.
    node->SetEqnNode(nullptr);
    if (node->GetFirstChild() != nullptr) {
      node = node->GetFirstChild();
      continue;
    }
    while (node != &top && node->GetNext() == nullptr) node = node->GetParent();
    // The climb stops at top, whose siblings are therefore not visited. A top without children
    // ends the walk at once.
    node = node == &top ? nullptr : node->GetNext();
  }
}

bool GetBuildCollectFlag() { return t_collectMessages; }

SMathStyle StyleOfElement(const CMathMLNode& node, int32_t level) {
  // Level and displaystyle come from the arguments, but cramping comes from the build in progress,
  // so the answer depends on when this is called.
  return SMathStyle::AtLevel(level, BuilderLookup::LookupBool(node, Ulvo::AttrKw::Displaystyle), t_building.cramped);
}

SMathStyle StyleBeingBuilt() { return t_building; }

CEqnNode* BuildElement(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) {
  // What the element holds is built in its style: the cramping passes down the parts.
  const CBuildingStyle building;
  // The flags must change t_building before StyleOfElement reads it. If both are set, uncramped
  // wins.
  if ((flags & BuildFlag::kCramped) != 0) t_building.cramped = true;
  if ((flags & BuildFlag::kUncramped) != 0) t_building.cramped = false;
  // The bits are used up here: a word of 5 reaches the builder as 1, and the caller's variable
  // changes too.
  flags &= ~(BuildFlag::kCramped | BuildFlag::kUncramped);
  const SMathStyle style = StyleOfElement(node, level);
  t_building = style;
  CEqnNode* built = GetRenderTreeBuilder(node).Build(node, parent, level, flags);
  // A node built in a wrapper's place already got its style from the content's own BuildElement
  // call, and this outer call leaves it alone.
  if (built != nullptr && !built->Has(RenderAttr::MathStyle)) SetMathStyle(*built, style);
  return built;
}

CMainEqnNode* BuildRenderTree(CMathMLNode& root, bool collectMessages) {
  t_collectMessages = collectMessages;
  // Links left from an earlier layout tree point at freed nodes.
  CRenderTreeBuilder::ClearLayoutLinks(root);
  // Must outlive the Build call below, as GetBarPlace reads it through t_barPlaces for each token
  // asked about.
  const CBarPlacesOfBuild barPlaces;
  uint32_t flags = 0;
  std::unique_ptr<CEqnNode> built;
  const CBuildingStyle building;
  // The root goes straight to its builder, not through BuildElement, so its style is set up here:
  // level 0 and uncramped.
  t_building = SMathStyle::AtLevel(0, BuilderLookup::LookupBool(root, Ulvo::AttrKw::Displaystyle), false);
  try {
    built.reset(GetRenderTreeBuilder(root).Build(root, nullptr, 0, flags));
  } catch (...) {
    // The layout nodes are freed by now, but MathML nodes whose builds had finished still point at
    // them.
    CRenderTreeBuilder::ClearLayoutLinks(root);
    throw;
  }
  auto* main = dynamic_cast<CMainEqnNode*>(built.get());
  if (main == nullptr) {
    // Reached for a null result as well as for a node of another type; the latter is freed by
    // built on return, so no link to it may stay.
    CRenderTreeBuilder::ClearLayoutLinks(root);
    return nullptr;
  }
  // t_building is the root's style again here, since each BuildElement call restores it.
  if (!main->Has(RenderAttr::MathStyle)) SetMathStyle(*main, t_building);
  // Ownership passes to the caller, while the MathML nodes keep their links into the tree.
  built.release();
  return main;
}
