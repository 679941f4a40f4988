// layout/base/LayoutContext.cpp: the current layout run and its size table.

#include "layout/base/LayoutContext.h"

#include <algorithm>

#include "layout/base/EqnNode.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"

namespace {

CLayoutContext* g_current = nullptr;
SizeMetricsFunction g_sizeMetrics = &Ulvo::FillSizeMetrics;

}  // namespace

SizeMetricsFunction GetSizeMetricsFunction() { return g_sizeMetrics; }

SizeMetricsFunction SetSizeMetricsFunction(SizeMetricsFunction function) {
  const SizeMetricsFunction previous = g_sizeMetrics;
  g_sizeMetrics = function ? function : &Ulvo::FillSizeMetrics;
  return previous;
}

uint32_t EffectiveDpi(uint32_t dpi) { return dpi == 0 ? 96 : dpi; }

Ulvo::SizeMetrics ComputeSizeMetrics(int32_t size, uint32_t dpi, Ulvo::CSystemFont* mainFont,
                                     Ulvo::CSystemFont* mathFont) {
  Ulvo::SizeMetrics record;
  record.size = size;
  g_sizeMetrics(record, size, static_cast<int32_t>(EffectiveDpi(dpi)), mainFont, mathFont);
  return record;
}

CLayoutContext::CLayoutContext(uint32_t dpi, Ulvo::CSystemFont* mainFont, Ulvo::CSystemFont* mathFont)
    : m_dpi(EffectiveDpi(dpi)), m_mainFont(mainFont), m_mathFont(mathFont), m_previous(g_current) {
  g_current = this;
}

CLayoutContext::~CLayoutContext() {
  if (g_current == this) g_current = m_previous;
}

CLayoutContext* CLayoutContext::GetCurrent() { return g_current; }

void CLayoutContext::NoteFontSize(int32_t size) {
  if (m_smallestFontSize < 0 || m_smallestFontSize > size) m_smallestFontSize = size;
}

void CLayoutContext::CheckRowInkArea(const CEqnNode& row) const {
  // Characters side by side, broken into lines, still cover their boxes each: the sum of those
  // is the least a picture of the row takes. Any other child may overlap, and ends the count.
  CInkCount ink(this, row);
  for (const CEqnNode* child = row.GetFirstChild(); child != nullptr && ink.Counting(); child = child->GetNext()) {
    ink.Add(*child);
  }
}

void CLayoutContext::CInkCount::Add(const CEqnNode& child) {
  if (m_limit <= 0) return;
  if (dynamic_cast<const CCharEqnNode*>(&child) == nullptr) {
    m_limit = 0;
    return;
  }
  const int64_t width = std::max(child.right - child.left, 0);
  m_area += width * std::max(child.bottom - child.top, 0);
  if (m_area > m_limit) throw SLayoutTooLarge{SLayoutTooLarge::kPixels, m_area, m_limit};
  // A large operator is centred on the axis, not set on the baseline.
  int32_t centre = 0;
  if (child.GetLargeOpCenter(centre)) return;
  m_width += width;
  m_raisedArea += width * std::min<int64_t>(int64_t{child.bottom} - child.originY, 0);
  if (m_side > 0 && m_width > m_side) {
    const int64_t lines = LinesArea();
    if (lines > m_limit) throw SLayoutTooLarge{SLayoutTooLarge::kPixels, lines, m_limit};
  }
}

bool GetLeastLineSpacing(const CEqnNode& node, int64_t& font, int64_t& leading) {
  // Only a row breaks lines: the node itself or a row it stands in, each with its own font
  // and leading. A leading below 0 lets lines overlap, and gives no bound.
  if (dynamic_cast<const CHRowEqnNode*>(&node) == nullptr) return false;
  font = INT64_MAX;
  leading = INT64_MAX;
  for (const CEqnNode* row = &node; row != nullptr; row = row->GetParent()) {
    if (dynamic_cast<const CHRowEqnNode*>(row) == nullptr) continue;
    // The leading may be a share of the line width: its least is at a width of 0 or of no limit.
    const int32_t atNone = row->GetRenderAttrPixels(RenderAttr::LineLeading, nullptr, 0);
    const int32_t atAny = row->GetRenderAttrPixels(RenderAttr::LineLeading, nullptr, kUnlimitedWidth);
    font = std::min<int64_t>(font, row->GetFontSize());
    leading = std::min<int64_t>({leading, atNone, atAny});
  }
  return leading >= 0;
}

int64_t CLayoutContext::CInkCount::LinesArea() {
  if (m_linePitch < 0) {
    m_linePitch = 0;
    int64_t font = 0;
    int64_t leading = 0;
    if (!GetLeastLineSpacing(m_node, font, leading)) return 0;
    m_leading = leading;
    m_linePitch = font + leading;
  }
  if (m_linePitch == 0) return 0;
  // Every line but the last has the leading below it.
  return m_raisedArea + m_linePitch * m_width - m_leading * m_side;
}

const Ulvo::SizeMetrics& CLayoutContext::GetSizeMetrics(int32_t size) {
  for (const Ulvo::SizeMetrics& record : m_sizes) {
    if (record.size == size) return record;
  }
  return m_sizes.emplace_back(ComputeSizeMetrics(size, m_dpi, m_mainFont, m_mathFont));
}
