// layout/linebreak/LineBreakEqnNode.cpp: the line-broken row on one line.

#include "layout/linebreak/LineBreakEqnNode.h"

bool CLineBreakEqnNode::Layout(int32_t width) {
  m_layoutWidth = width;
  m_lineCount = 1;
  if (const CEqnNode* row = GetFirstChild()) {
    SetBox(row->GetBox());
  } else {
    SetBox({});
  }
  advance = right - left;
  SetOrigin(left, 0);
  SetLaidOut(true);
  return false;
}

int32_t CLineBreakEqnNode::GetLineBaseline(int32_t) const { return originY; }
