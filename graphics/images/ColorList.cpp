// graphics/images/ColorList.cpp: searching and editing the two colour lists.

#include "graphics/images/ColorList.h"

#include <stdexcept>

namespace Ulvo {

int FindColor(const CColorList& list, const CColor& colour) {
  for (size_t i = 0; i < list.size(); ++i)
    if (IsSameColor(list[i], colour)) return static_cast<int>(i);
  return -1;
}

bool AddColorIfNew(CColorList& list, const CColor& colour) {
  if (FindColor(list, colour) >= 0) return false;
  // An RGB colour is copied whole, with its name and process-colour flag. Any other class is
  // reduced to its current GetColorRef, so a system colour is frozen at this moment.
  if (const auto* rgb = dynamic_cast<const CRGBColor*>(&colour)) list.push_back(*rgb);
  else list.emplace_back(colour);
  return true;
}

int AddUnusedGrey(CColorList& list, int where) {
  // `v` is signed so that the loop can pass 0 and end. With white and 254 in the list, the grey
  // added is 253.
  for (int v = 255; v >= 0; --v) {
    const CRGBColor grey(RGB(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)));
    if (FindColor(list, grey) >= 0) continue;
    if (where >= 0) {
      // Only the sign of `where` counts. Inserting at the front moves every existing colour up by
      // one, so indices the caller already holds must be adjusted.
      list.insert(list.begin(), grey);
      return 0;
    }
    list.push_back(grey);
    return static_cast<int>(list.size()) - 1;
  }
  return 0;
}

CColorPtrList::CColorPtrList(const CColorPtrList& other) {
  m_items.reserve(other.m_items.size());
  for (const auto& c : other.m_items) m_items.push_back(c->Clone());
}

CColorPtrList& CColorPtrList::operator=(const CColorPtrList& other) {
  if (this != &other) {
    // Cloning into a local first leaves this list intact if a clone throws; after the swap, the
    // old elements are destroyed with `copy`.
    CColorPtrList copy(other);
    m_items.swap(copy.m_items);
  }
  return *this;
}

int CColorPtrList::FindColor(const CColor& colour, bool near) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (near ? IsNearColor(*m_items[i], colour) : IsSameColor(*m_items[i], colour)) return static_cast<int>(i);
  return -1;
}

// IsNearColor rejects invalid colours, so with `near` set "no colour" is appended each time;
// without it, only once.
bool CColorPtrList::AddColorIfNew(const CSolidColor& colour, bool near) {
  if (FindColor(colour, near) >= 0) return false;
  m_items.push_back(colour.Clone());
  return true;
}

int CColorPtrList::AddColor(const CSolidColor& colour) {
  m_items.push_back(colour.Clone());
  return GetCount() - 1;
}

void CColorPtrList::InsertColor(int index, const CSolidColor& colour) {
  if (m_items.empty()) {
    m_items.push_back(colour.Clone());
    return;
  }
  // In a non-empty list the index must name an existing element: with three entries, 3 throws.
  // AddColor is the way to append.
  CheckIndex(index);
  m_items.insert(m_items.begin() + index, colour.Clone());
}

void CColorPtrList::RemoveColor(int index) {
  CheckIndex(index);
  m_items.erase(m_items.begin() + index);
}

// One match goes per element of `other`: taking {red} from {red, red, blue} leaves {red, blue}.
void CColorPtrList::RemoveColors(const CColorPtrList& other) {
  for (const auto& c : other.m_items) {
    const int i = FindColor(*c, false);
    if (i >= 0) m_items.erase(m_items.begin() + i);
  }
}

CColorList CColorPtrList::ToValueList() const {
  CColorList list;
  list.reserve(m_items.size());
  // Order and duplicates are kept, so indices agree with this list. Names are dropped and "no
  // colour" turns into black.
  for (const auto& c : m_items) list.emplace_back(c->GetColorRef());
  return list;
}

void CColorPtrList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount()) throw std::out_of_range("invalid vector<T> subscript");
}

}  // namespace Ulvo
