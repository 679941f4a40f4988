// layout/base/RenderAttrList.h: CRenderAttrList, a layout node's own render attributes: at most
// one entry per key, in insertion order, searched by key address. Lists are short (a handful of
// entries on a node, about a hundred in the global defaults).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/base/RenderAttr.h"

class CRenderAttrList {
 public:
  CRenderAttrList() = default;
  CRenderAttrList(const CRenderAttrList&) = default;
  CRenderAttrList& operator=(const CRenderAttrList&) = default;
  ~CRenderAttrList() = default;

  /// The entry of the key in this list itself; null when there is none.
  const CRenderAttrValue* Find(const CRenderAttrKey& key) const {
    return (m_keyBits & KeyBit(key)) != 0 ? Search(key) : nullptr;
  }
  CRenderAttrValue* Find(const CRenderAttrKey& key) {
    return const_cast<CRenderAttrValue*>(static_cast<const CRenderAttrList&>(*this).Find(key));
  }
  bool Has(const CRenderAttrKey& key) const { return Find(key) != nullptr; }

  /// Replaces the value of the key's entry, else appends one.
  void Set(const CRenderAttrKey& key, const CRenderAttrData& value);
  void SetBool(const CRenderAttrKey& key, bool value) { Set(key, CRenderAttrData::FromBool(value)); }
  void SetInt(const CRenderAttrKey& key, int32_t value) { Set(key, CRenderAttrData::FromInt(value)); }
  void SetColor(const CRenderAttrKey& key, uint32_t colorRef) { Set(key, CRenderAttrData::FromColor(colorRef)); }
  void SetChar(const CRenderAttrKey& key, char16_t value) { Set(key, CRenderAttrData::FromChar(value)); }
  void SetDouble(const CRenderAttrKey& key, double value) { Set(key, CRenderAttrData::FromDouble(value)); }
  /// The list does not own what the pointer points to.
  void SetPointer(const CRenderAttrKey& key, const void* value) { Set(key, CRenderAttrData::FromPointer(value)); }
  void SetKeyword(const CRenderAttrKey& key, int32_t index) { Set(key, CRenderAttrData::FromKeyword(index)); }
  void SetDistance(const CRenderAttrKey& key, const Ulvo::CDistance& value) {
    Set(key, CRenderAttrData::FromDistance(value));
  }
  void SetLength(const CRenderAttrKey& key, double number, const Ulvo::CDistanceUnit& unit) {
    Set(key, CRenderAttrData::FromLength(number, &unit));
  }

  /// Removes the key's entry, moving the later ones up; false when there was none.
  bool Remove(const CRenderAttrKey& key);
  /// Empties the list, then appends every entry of the other in order.
  void Assign(const CRenderAttrList& other);

  size_t GetCount() const { return m_entries.size(); }
  const CRenderAttrValue& GetAt(size_t index) const { return m_entries[index]; }
  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }

 private:
  /// One of 64 bits for a key, by its address.
  static uint64_t KeyBit(const CRenderAttrKey& key) {
    return uint64_t{1} << ((reinterpret_cast<uintptr_t>(&key) * 0x9E3779B97F4A7C15ull) >> 58);
  }

  const CRenderAttrValue* Search(const CRenderAttrKey& key) const;

  std::vector<CRenderAttrValue> m_entries;
  /// The bits of the keys present: most inherited lookups climb past nodes without the key,
  /// which this tells without a search.
  uint64_t m_keyBits = 0;
};
