// graphics/canvas/DashPattern.h: Ulvo::CDashPattern, alternating dash and gap lengths laid out
// along a line so that both ends carry a dash of about the same length. The canvas base class
// draws dashed and dotted lines with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ulvo {

class CCoordSys;

class CDashPattern {
 public:
  /// Receives the dashes of VisitPattern in order along the line.
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    virtual void VisitDash(int32_t start, int32_t length) = 0;
  };

  /// Indices of the built-in patterns.
  enum : int { kDash = 0, kDot = 1 };

  /// Built-in pattern `index` (kDash 6, 3; kDot 2, 1; others are taken as kDash), scaled.
  CDashPattern(int index, int32_t scale);
  CDashPattern(const int32_t* values, int count, int32_t scale);

  /// Replaces the lengths by the first `count` values, each multiplied by `scale` when it is
  /// greater than 1 (callers pass the line thickness, so the pattern grows with the line).
  void SetPattern(const int32_t* values, int count, int32_t scale);
  /// Converts every length to device units, never below 1, so that a pattern always advances.
  void ScaleToDevice(const CCoordSys& coords);
  /// Calls the visitor for every dash of the pattern centred on a line of `length`. Throws
  /// std::out_of_range when the pattern has fewer than two lengths.
  void VisitPattern(int32_t length, CVisitor& visitor) const;

  int GetCount() const { return static_cast<int>(m_lengths.size()); }
  /// Checked access: std::out_of_range for a bad index.
  int32_t GetLength(int index) const { return m_lengths.at(static_cast<size_t>(index)); }
  int32_t GetTotal() const { return m_total; }

 private:
  void UpdateTotal();

  std::vector<int32_t> m_lengths;
  int32_t m_total = 0;
};

}  // namespace Ulvo
