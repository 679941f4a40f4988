// layout/base/LayoutContext.cpp: the current layout run and its size table.

#include "layout/base/LayoutContext.h"

#include <algorithm>

#include "layout/base/EqnNode.h"
#include "layout/base/LayoutDriver.h"
#include "layout/nodes/CharEqnNode.h"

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
  CInkCount ink(this);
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
  m_area += int64_t{std::max(child.right - child.left, 0)} * std::max(child.bottom - child.top, 0);
  if (m_area > m_limit) throw SLayoutTooLarge{};
}

const Ulvo::SizeMetrics& CLayoutContext::GetSizeMetrics(int32_t size) {
  for (const Ulvo::SizeMetrics& record : m_sizes) {
    if (record.size == size) return record;
  }
  return m_sizes.emplace_back(ComputeSizeMetrics(size, m_dpi, m_mainFont, m_mathFont));
}
