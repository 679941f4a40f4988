// layout/base/MainEqnNode.cpp: the root layout node and its message collection.

#include "layout/base/MainEqnNode.h"

#include <algorithm>

#include "layout/base/RenderAttrDefaults.h"
#include "layout/base/RenderAttrKeys.h"

// Places the single content child of a layout tree and stores the messages its nodes post.
// Constructing a root also builds the global attribute defaults, before any lookup in the tree can
// need them. Codes and texts sit in two parallel vectors that grow and are cleared together, so
// one index serves both.
CMainEqnNode::CMainEqnNode(CEqnNode* child, bool collectMessages) : m_collect(collectMessages) {
  InitGlobalRenderAttrDefaults();
  if (child != nullptr) AppendChild(child);
}

CMainEqnNode::~CMainEqnNode() = default;

bool CMainEqnNode::Layout(int32_t) {
  CEqnNode* child = GetFirstChild();
  if (child == nullptr) return false;
  const int32_t gap = GetRenderAttrPixels(RenderAttr::MinGap);
  // With an ascent of 10 and a gap of 2 the child's baseline goes to y 12, which leaves 2 pixels
  // above it.
  child->MoveTo(kLeftEdge, kBaseline, 0, child->GetAscent() + gap);
  SetOrigin(child->originX, child->originY);
  advance = child->advance;
  SetBox({child->left, child->top - gap, child->right, child->bottom + gap});
  return false;
}

void CMainEqnNode::ReportMessage(int32_t code, std::unique_ptr<Ulvo::CWString> text) {
  // The text is owned by the parameter, so it is freed here when nothing is collected.
  if (!m_collect) return;
  m_codes.push_back(code);
  m_texts.push_back(std::move(text));
}

bool CMainEqnNode::SetMessageCollection(bool on) {
  const bool previous = m_collect;
  m_collect = on;
  return previous;
}

bool CMainEqnNode::GetMessages(int32_t* codes, BSTR* texts, size_t capacity, size_t* count) const {
  if (count) *count = m_codes.size();
  if (codes == nullptr) return true;
  const size_t n = std::min(capacity, m_codes.size());
  for (size_t i = 0; i < n; ++i) {
    codes[i] = m_codes[i];
    // Texts are optional even when codes are copied; each string made here belongs to the caller.
    if (texts != nullptr) texts[i] = m_texts[i] ? SysAllocString(m_texts[i]->c_str()) : nullptr;
  }
  // Whether the copy is complete: a caller that asked for the count first passes exactly it.
  return m_codes.size() <= capacity;
}

void CMainEqnNode::ClearMessages() {
  m_codes.clear();
  m_texts.clear();
}
