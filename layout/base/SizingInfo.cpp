// layout/base/SizingInfo.cpp: the axis of a stretch request.

#include "layout/base/SizingInfo.h"

#include "layout/base/EqnNode.h"
#include "layout/ink/FontMathMetrics.h"

int32_t CSizingInfo::GetAxisPos(int32_t) const { return 0; }

int32_t COutsideSizingInfo::GetAxisPos(int32_t extra) const {
  return m_node.GetSizeMetrics(m_node.GetFontSize()).GetAxis(extra);
}
