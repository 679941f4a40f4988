// graphics/canvas/DashPattern.cpp: building, scaling and laying out dash patterns.

#include "graphics/canvas/DashPattern.h"

#include <stdexcept>

#include "graphics/canvas/CoordSys.h"

namespace Ulvo {

namespace {

constexpr int32_t kBuiltInPatterns[2][2] = {{6, 3}, {2, 1}};

}  // namespace

CDashPattern::CDashPattern(int index, int32_t scale) {
  SetPattern(kBuiltInPatterns[index == kDot ? kDot : kDash], 2, scale);
}

CDashPattern::CDashPattern(const int32_t* values, int count, int32_t scale) {
  SetPattern(values, count, scale);
}

void CDashPattern::SetPattern(const int32_t* values, int count, int32_t scale) {
  m_lengths.assign(values, values + (count > 0 ? count : 0));
  if (scale > 1)
    for (int32_t& v : m_lengths) v *= scale;
  UpdateTotal();
}

void CDashPattern::ScaleToDevice(const CCoordSys& coords) {
  for (int32_t& v : m_lengths) {
    v = coords.LogicalToDeviceLength(v);
    if (v < 1) v = 1;
  }
  UpdateTotal();
}

void CDashPattern::UpdateTotal() {
  m_total = 0;
  for (int32_t v : m_lengths) m_total += v;
}

void CDashPattern::VisitPattern(int32_t length, CVisitor& visitor) const {
  if (m_lengths.size() < 2) throw std::out_of_range("invalid vector<T> subscript");
  const int32_t a = m_lengths[0], b = m_lengths[1], total = m_total, n = GetCount();
  const int32_t m = 2 * (a < b ? a : b);
  // A pattern without extent (all lengths 0) cannot be laid out: the line is drawn solid.
  if (length < m + b || total <= 0) {
    visitor.VisitDash(0, length);
    return;
  }
  if (length < total - a + m) {
    const int32_t e = (length - b) / 2;
    visitor.VisitDash(0, e);
    visitor.VisitDash(length - e, e);
    return;
  }
  // The first dash takes what is left over after whole periods, so that the pattern is centred.
  const int32_t s = (a + length + 1 - ((length + a - m) / total) * total) / 2;
  visitor.VisitDash(0, s);
  int32_t pos = s;
  for (int k = 1; pos < length - s; ++k) {
    const int32_t f = m_lengths[static_cast<size_t>(k % n)];
    if (k % 2 == 0) visitor.VisitDash(pos, f);
    pos += f;
  }
  visitor.VisitDash(pos, length - pos);
}

}  // namespace Ulvo
