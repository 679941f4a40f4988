// mathml/tree/MathMLNode.cpp: what every MathML node shares: construction and the destruction
// order with its content links, attributes from text, look-ups with inheritance, effective tags
// and row unwrapping, and the numbering of source nodes. Events and the element mirror are in
// MathMLNodeEvents.cpp.

#include "mathml/tree/MathMLNode.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/IEqnNodeLink.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include <new>
#include <string_view>

namespace {

using Ulvo::CAttrKeyword;
using Ulvo::CAttrValue;

// Gives tree nodes their life cycle, content links, attribute look-up, tag resolution and source
// numbering. A parent deletes its children when it dies, while a content link ties a node to one
// that may stand in no tree, so both ends of a link have to change together. Attribute queries
// climb from the node to the root and fall back on the keyword's default. Tag resolution feeds
// into that climb, since a node that resolves to mstyle or math passes on every attribute.
struct SSymbolTag {
  std::u16string_view text;
  const CTagKeyword* tag;
};

// MathML 3 symbol names whose content tag has another name.
const SSymbolTag kSymbolTags[] = {
    {u"unary_minus", &TagKw::Minus},
    {u"left_compose", &TagKw::Compose},
    {u"defint", &TagKw::Int},
    {u"Laplacian", &TagKw::Laplacian},
    {u"cartesian_product", &TagKw::Cartesianproduct},
    {u"integer_interval", &TagKw::Interval},
    {u"oriented_interval", &TagKw::Interval},
    {u"interval_oo", &TagKw::Interval},
    {u"interval_cc", &TagKw::Interval},
    {u"interval_oc", &TagKw::Interval},
    {u"interval_co", &TagKw::Interval},
    {u"gamma", &TagKw::Eulergamma},
};

// The dictionary is asked first, then the table of other names by exact comparison. On null,
// ResolveTag leaves the csymbol as it is.
const CTagKeyword* SymbolTag(const Ulvo::CWString& text) {
  if (const CTagKeyword* tag = kMathMLTagDictionary.Find(text.GetText())) return tag;
  for (const SSymbolTag& entry : kSymbolTags) {
    if (entry.text == text.View()) return entry.tag;
  }
  return nullptr;
}

// Pre-order search for the counter-th source node.
CMathMLNode* FindSourceNode(CMathMLNode* node, int32_t& counter) {
  // The counter is shared by the whole recursion and drops at source nodes only. A node of another
  // origin is passed over, but its children are still searched.
  if (node->GetOrigin() == CMathMLNode::kFromSource && --counter == 0) return node;
  for (CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (CMathMLNode* found = FindSourceNode(child, counter)) return found;
  }
  return nullptr;
}

}  // namespace

// The flag is settled once from the tag, so that PassesOnEveryAttribute can skip resolving for
// other tags.
CMathMLNode::CMathMLNode(const CTagKeyword* tag, int32_t origin)
    : m_tag(tag), m_origin(origin), m_mayResolve(tag == &TagKw::Csymbol || tag == &TagKw::Bind) {}

// The layout node and both ends of the content links are not copied: a link has one owner, and a
// second node holding it would delete the target again.
CMathMLNode::CMathMLNode(const CMathMLNode& other)
    : TTreeNode(other), CSdEventTarget(), m_tag(other.m_tag), m_text(other.m_text), m_attributes(other.m_attributes),
      m_origin(other.m_origin), m_mayResolve(other.m_mayResolve) {}

CMathMLNode::~CMathMLNode() {
  // Set before anything is deleted, because a child's destructor may reach this node through its
  // content link and must not delete it a second time. The parent test there is not enough, as
  // Detach has already cleared the parent.
  m_dying = true;
  Detach();
  while (CMathMLNode* child = GetFirstChild()) delete child;
  m_eqnNode = nullptr;

  // The link is emptied and released before the target is deleted, so the target's destructor
  // finds no way back into this half-destroyed node.
  if (CMathMLNode* target = std::exchange(m_contentLink, nullptr)) {
    ReleaseContentLink(target);
    // A node that stands in no tree lives by this link; one being destroyed already (an
    // ancestor deleting this subtree) is left to its own destructor.
    if (target->GetParent() == nullptr && !target->m_dying) delete target;
  }
  // The node that links here survives, so its pointer to this one has to go.
  if (m_linkedFrom != nullptr && m_linkedFrom->m_contentLink == this) m_linkedFrom->m_contentLink = nullptr;
  m_linkedFrom = nullptr;
}

// Clears the target's pointers back to this node and leaves m_contentLink to the caller. The
// target may be an ordinary node or a proxy that represents some other node; then m_represented is
// not touched.
void CMathMLNode::ReleaseContentLink(CMathMLNode* target) {
  if (auto* proxy = dynamic_cast<CContentProxyNode*>(target); proxy != nullptr && proxy->m_represented == this) {
    proxy->m_represented = nullptr;
  }
  if (target->m_linkedFrom == this) target->m_linkedFrom = nullptr;
}

// A derived class that does not override this is copied as a plain CMathMLNode, without its own
// fields.
CMathMLNode* CMathMLNode::Clone() const { return new CMathMLNode(*this); }

const CMoNode* CMathMLNode::GetCoreOperator() const { return nullptr; }

bool CMathMLNode::IsSpaceLike() const { return false; }

bool CMathMLNode::IsFenced() const { return false; }

bool CMathMLNode::ReservedQuery1() const { return false; }

bool CMathMLNode::ReservedQuery2() const { return false; }

bool CMathMLNode::ReservedQuery3() const { return false; }

bool CMathMLNode::IsOperator() const { return false; }

bool CMathMLNode::IsLayoutSchema() const { return false; }

const char16_t* CMathMLNode::GetTagName() const {
  const CTagKeyword* tag = GetEffectiveTag(true);
  return tag != nullptr ? tag->name : u"";
}

void CMathMLNode::GetDigitExtents(int32_t& left, int32_t& right) const {
  left = 1;
  right = 0;
}

int32_t CMathMLNode::GetHighlightGroup() const { return kNoHighlight; }

const COpDictFileTable* CMathMLNode::GetFileEntries() const { return nullptr; }

// Looks at the node itself, then at its ancestors, then at the keyword's default. On a hit, top is
// the node that holds the value; without one, it is the root.
int32_t CMathMLNode::LookupInTree(const CAttrKeyword* keyword, const CAttrValue*& value,
                                  const CMathMLNode*& top) const {
  value = nullptr;
  top = this;
  if (keyword == nullptr) {
    while (top->GetParent() != nullptr) top = top->GetParent();
    return kDefaultValue;
  }
  if (m_attributes.Find(keyword, value)) return kOwnValue;
  const bool inherited = keyword->IsInherited();
  for (const CMathMLNode* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
    top = ancestor;
    // An attribute that is not inherited is still taken from an mstyle or math ancestor, while
    // other ancestors are skipped.
    if (!inherited && !ancestor->PassesOnEveryAttribute()) continue;
    if (ancestor->m_attributes.Find(keyword, value)) {
      // The node without a parent counts as the root: a value found on the top math gives
      // kRootValue, one on an mstyle inside it kAncestorValue.
      return ancestor->GetParent() != nullptr ? kAncestorValue : kRootValue;
    }
  }
  value = keyword->GetDefault();
  return kDefaultValue;
}

bool CMathMLNode::PassesOnEveryAttribute() const {
  // Only a csymbol can resolve to another tag that is mstyle or math.
  if (m_tag == &TagKw::Mstyle || m_tag == &TagKw::Math) return true;
  if (!m_mayResolve) return false;
  const CTagKeyword* tag = ResolveTag();
  return tag == &TagKw::Mstyle || tag == &TagKw::Math;
}

// The nearest node with either attribute wins, and on one node the first goes before the second.
// Every ancestor is asked, whether or not the keywords are inherited. If nothing is found, the
// first keyword's default is given and which is 1.
int32_t CMathMLNode::LookupEitherAttribute(const CAttrKeyword* first, const CAttrKeyword* second, int32_t& which,
                                           const CAttrValue*& value) const {
  which = 1;
  value = nullptr;
  for (const CMathMLNode* node = this; node != nullptr; node = node->GetParent()) {
    int32_t found = 0;
    if (first != nullptr && node->m_attributes.Find(first, value)) {
      found = 1;
    } else if (second != nullptr && node->m_attributes.Find(second, value)) {
      found = 2;
    }
    if (found != 0) {
      which = found;
      if (node == this) return kOwnValue;
      return node->GetParent() != nullptr ? kAncestorValue : kRootValue;
    }
  }
  which = 1;
  value = first != nullptr ? first->GetDefault() : nullptr;
  return kDefaultValue;
}

bool CMathMLNode::IsRightToLeft() const {
  const Ulvo::TEnumAttrVal<Ulvo::CDir>* dir = nullptr;
  // The result is not needed, since a default direction counts like a written one.
  LookupAttributeAs(&Ulvo::AttrKw::Dir, dir);
  return dir != nullptr && dir->IsSet() && dir->GetValue() == Ulvo::CDir::kRtl;
}

void CMathMLNode::SetText(const char16_t* text) {
  if (text == nullptr) {
    m_text.Clear();
  } else {
    m_text.Assign(text);
  }
}

bool CMathMLNode::SetAttributeFromText(const CAttrKeyword* keyword, const char16_t* text) {
  if (keyword == nullptr) return false;
  const char16_t* source = text != nullptr ? text : u"";
  std::unique_ptr<CAttrValue> value = keyword->CreateValue();
  // A missing value object is treated as memory running out, not as an illegal value.
  if (value == nullptr) throw std::bad_alloc();
  if (value->Parse(source) == Ulvo::kAttrValid) {
    m_attributes.Set(keyword, std::move(value));
    return true;
  }
  // The rejected text is kept under the Error keyword with the attribute's name; a value set
  // earlier for the keyword itself stays.
  m_attributes.Set(&Ulvo::AttrKw::Error, std::make_unique<Ulvo::CErrorAttrVal>(keyword->GetName(), source,
                                                                               Ulvo::CErrorAttrVal::kIllegalValue));
  return false;
}

void CMathMLNode::SetEqnNode(IEqnNodeLink* link) {
  m_eqnNode = link;
  // The node passes itself twice, as the owner and as the target of mouse events.
  if (link != nullptr) link->SetOwner(this, this);
}

CEqnNode* CMathMLNode::GetEqnNode() const { return m_eqnNode != nullptr ? m_eqnNode->GetEqnNode() : nullptr; }

void CMathMLNode::SetContentLink(CMathMLNode* node) {
  if (node == m_contentLink) return;
  // The old target is let go but not deleted.
  if (m_contentLink != nullptr) ReleaseContentLink(std::exchange(m_contentLink, nullptr));
  if (node == nullptr) return;
  // Two links to one node would both own it.
  if (node->m_linkedFrom != nullptr && node->m_linkedFrom->m_contentLink == node) {
    // If A links to X and B now takes X, A's link becomes null and B alone is left to delete X.
    node->m_linkedFrom->m_contentLink = nullptr;
  }
  m_contentLink = node;
  node->m_linkedFrom = this;
}

// A csymbol resolves only when it has a cd attribute and its text names a known tag; a bind
// becomes apply in any case.
const CTagKeyword* CMathMLNode::ResolveTag() const {
  if (m_tag == &TagKw::Csymbol && m_attributes.Find(&Ulvo::AttrKw::Cd) != nullptr) {
    if (const CTagKeyword* tag = SymbolTag(m_text)) return tag;
  }
  if (m_tag == &TagKw::Bind) return &TagKw::Apply;
  return m_tag;
}

namespace {

// Strips nested rows that hold a single child: an mrow in an mrow around an mi gives the mi. An
// empty mrow, or one with two children, is returned itself.
const CMathMLNode* Unwrap(const CMathMLNode* node) {
  while (node->GetTag() == &TagKw::Mrow && node->GetFirstChild() != nullptr &&
         node->GetFirstChild() == node->GetLastChild()) {
    node = node->GetFirstChild();
  }
  return node;
}

}  // namespace

const CTagKeyword* CMathMLNode::GetUnwrappedTag(bool resolve) const { return Unwrap(this)->GetEffectiveTag(resolve); }

const Ulvo::CWString& CMathMLNode::GetUnwrappedText() const { return Unwrap(this)->m_text; }

// A node made by conversion adds nothing itself, but source nodes below it are counted.
uint32_t CMathMLNode::CountSourceNodes() const {
  uint32_t count = m_origin == kFromSource ? 1 : 0;
  for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    count += child->CountSourceNodes();
  }
  return count;
}

CMathMLNode* CMathMLNode::FindNodeByIndex(int32_t counter) {
  // Counting starts at 1. From 0 the counter would turn negative and the search would walk the
  // whole tree in vain.
  if (counter <= 0) return nullptr;
  return FindSourceNode(this, counter);
}

// Adds up the source nodes that come before this one in pre-order: its ancestors and the subtrees
// of earlier siblings at each level. In a math with an mrow of mi and mo, all from source, mo
// counts itself, mi, mrow and math, so the index is 3, and FindNodeByIndex(4) on the root finds it
// again.
int32_t CMathMLNode::GetDocumentIndex() const {
  int64_t index = 0;
  for (const CMathMLNode* node = this; node != nullptr; node = node->GetParent()) {
    if (node->m_origin == kFromSource) ++index;
    for (const CMathMLNode* sibling = node->GetPrevious(); sibling != nullptr; sibling = sibling->GetPrevious()) {
      index += sibling->CountSourceNodes();
    }
  }
  return static_cast<int32_t>(index - 1);
}

// The message goes through the root's layout node, so the reporting node needs none of its own. If
// the root has none, the text is freed on return.
void CMathMLNode::ReportMessage(int32_t code, std::unique_ptr<Ulvo::CWString> text) {
  CMathMLNode* top = this;
  while (top->GetParent() != nullptr) top = top->GetParent();
  // A tree not laid out yet has nowhere to keep the message.
  if (top->m_eqnNode != nullptr) top->m_eqnNode->ReportMessage(code, std::move(text));
}
