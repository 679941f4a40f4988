// rules/expr/NumberRanges.h: the numbers for which a condition on one stored number holds.
// Conditions often compare one attribute with many constants ("unicode == 0x20 || unicode ==
// 0xA0 || (unicode >= 0xEF01 && unicode <= 0xEF0A)"); while the attribute holds a number, each
// comparison asks about that number alone, and the whole condition is one look into a list.
#pragma once

#include <cstdint>
#include <vector>

namespace Ulvo {

/// Sorted, disjoint closed ranges of 32-bit numbers.
class CNumberRanges {
 public:
  /// The numbers n for which "n op constant" holds; op is a comparison token.
  static CNumberRanges ForComparison(int op, int32_t constant);
  CNumberRanges Union(const CNumberRanges& other) const;
  CNumberRanges Intersection(const CNumberRanges& other) const;
  bool Contains(int32_t number) const;

 private:
  struct SRange {
    int64_t first;
    int64_t last;
  };
  /// Adds a range past every range so far; ranges that touch become one.
  void Append(int64_t first, int64_t last);

  std::vector<SRange> m_ranges;
};

}  // namespace Ulvo
