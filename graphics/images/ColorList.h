// graphics/images/ColorList.h: the two colour lists of the graphics code: CColorList, an ordered
// list of RGB colour values (the colour tables of bitmaps and image writers), and CColorPtrList,
// an ordered list of owned colour objects of any class (the EPS canvas's document colours).
#pragma once

#include <memory>
#include <vector>

#include "graphics/images/Color.h"

namespace Ulvo {

using CColorList = std::vector<CRGBColor>;

/// Index of the first element IsSameColor matches, or -1.
int FindColor(const CColorList& list, const CColor& colour);
/// Appends a copy unless the list holds the colour; true when it appended.
bool AddColorIfNew(CColorList& list, const CColor& colour);
/// Adds the lightest grey (from white down to black) that the list does not hold: at the front,
/// answering 0, when `where` is 0 or more; at the end, answering its index, when negative. When
/// all 256 greys are present nothing is added and the answer is 0.
int AddUnusedGrey(CColorList& list, int where);

/// Owns its elements (clones of the colours given); copying clones every element. An index at or
/// past the end of a non-empty list throws std::out_of_range.
class CColorPtrList {
 public:
  CColorPtrList() = default;
  CColorPtrList(const CColorPtrList& other);
  CColorPtrList& operator=(const CColorPtrList& other);
  CColorPtrList(CColorPtrList&&) noexcept = default;
  CColorPtrList& operator=(CColorPtrList&&) noexcept = default;

  int GetCount() const { return static_cast<int>(m_items.size()); }
  const CSolidColor& operator[](int index) const { return *m_items.at(static_cast<size_t>(index)); }

  /// Index of the first element that matches by IsNearColor (`near`) or IsSameColor, or -1.
  int FindColor(const CColor& colour, bool near) const;
  /// Appends a clone unless FindColor finds the colour; true when it appended.
  bool AddColorIfNew(const CSolidColor& colour, bool near);
  /// Appends a clone; returns its index.
  int AddColor(const CSolidColor& colour);
  /// Inserts a clone before `index`; appends to an empty list.
  void InsertColor(int index, const CSolidColor& colour);
  void RemoveColor(int index);
  void Clear() { m_items.clear(); }
  /// For each element of `other`, deletes the first element here that IsSameColor matches.
  void RemoveColors(const CColorPtrList& other);
  /// Each element as an RGB value of its current GetColorRef.
  CColorList ToValueList() const;

 private:
  void CheckIndex(int index) const;

  std::vector<std::unique_ptr<CSolidColor>> m_items;
};

}  // namespace Ulvo
