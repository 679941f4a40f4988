// mathml/tree/MathNode.cpp: the root of a MathML tree and the node of the math element.

#include "mathml/tree/MathNode.h"

#include "mathml/dictionaries/AttrKeyword.h"
#include "mathml/input/IHTMLElement.h"

int32_t CMathNode::GetHighlightGroup() const { return kHighlightMath; }

CMainMathMLNode::CMainMathMLNode(const CTagKeyword* tag, const Ulvo::CAttributeCollection& ambient,
                                 std::shared_ptr<const COpDictFileTable> fileEntries,
                                 Ulvo::IElementBehaviorSite* site)
    : CMathMLNode(tag, kFromSource), m_fileEntries(std::move(fileEntries)), m_site(site) {
  Ulvo::CreateAttributeDefaults();
  // An ambient value found here answers kRootValue, which makes CMoNode::LookupAttribute return
  // before it asks the dictionary file or the operator's record.
  GetOwnAttributes().SetAll(ambient);
  if (m_site != nullptr) m_site->AddRef();
}

// m_site keeps its null initializer: the copy takes no reference, so its destructor must have none
// to release.
CMainMathMLNode::CMainMathMLNode(const CMainMathMLNode& other) : CMathMLNode(other) {}

CMainMathMLNode::~CMainMathMLNode() { ReleaseBehaviorSite(); }

void CMainMathMLNode::ReleaseBehaviorSite() {
  if (m_site != nullptr) m_site->Release();
  // The destructor calls this again after an explicit release; the null keeps the one reference
  // from being released twice, and makes GetHTMLElement answer null.
  m_site = nullptr;
}

CMathMLNode* CMainMathMLNode::Clone() const { return new CMainMathMLNode(*this); }

bool CMainMathMLNode::IsLayoutSchema() const { return true; }

void CMainMathMLNode::HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t keys) {
  // The base handler is not called, so an href or id among the ambient attributes does not react.
  if (CMathMLNode* child = GetFirstChild()) child->HandleEvent(event, host, keys);
}
