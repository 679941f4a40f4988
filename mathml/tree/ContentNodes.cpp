// mathml/tree/ContentNodes.cpp: content elements, their proxies and the content placeholder.

#include "mathml/tree/ContentNodes.h"

#include "mathml/dictionaries/TagKeywords.h"

// Ties proxies to the nodes they stand for, and gives the content classes their copies. A proxy's
// constructor replaces the link its node had with one to itself, and whichever of the two dies
// first clears the other's pointer.
CMathMLNode* CContentNode::Clone() const { return new CContentNode(*this); }

CContentProxyNode::CContentProxyNode(CMathMLNode* node)
    : CMathMLNode(node != nullptr ? node->GetEffectiveTag(true) : nullptr, kFromConversion), m_represented(node) {
  if (node == nullptr) return;
  // Lets an old target go properly; plain assignment would leave it pointing back at the node.
  node->SetContentLink(nullptr);
  node->m_contentLink = this;
}

CContentProxyNode::CContentProxyNode(CMathMLNode* node, std::initializer_list<CMathMLNode*> children)
    : CContentProxyNode(node) {
  for (CMathMLNode* child : children) {
    if (child != nullptr) InsertBefore(child, nullptr);
  }
}

CContentProxyNode::~CContentProxyNode() {
  // Without this the node's destructor would follow a link to a deleted proxy.
  if (m_represented != nullptr && m_represented->m_contentLink == this) m_represented->m_contentLink = nullptr;
  m_represented = nullptr;
}

CMathMLNode* CContentProxyNode::Clone() const { return new CContentProxyNode(*this); }

CContentPlaceholder::CContentPlaceholder(int32_t origin) : CMathMLNode(&TagKw::Placeholder, origin) {}

CMathMLNode* CContentPlaceholder::Clone() const { return new CContentPlaceholder(*this); }
