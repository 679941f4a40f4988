// mathml/values/AttributeCollection.h: Ulvo::CAttributeCollection, the attributes of one MathML
// node: (keyword, owned value) entries in the order they were first set, with the flags that an
// unknown attribute or an illegal value was met. Errors are entries of the "error" keyword and
// accumulate; every other keyword has at most one entry. The renderer's ambient environment
// derives from it.
#pragma once

#include "mathml/values/AttrValue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ulvo {

class CAttrKeyword;
class CWString;

struct CAttributeEntry {
  /// A static keyword object; not owned, compared by address.
  const CAttrKeyword* keyword;
  /// Owned; never null.
  std::unique_ptr<CAttrValue> value;
};

class CAttributeCollection {
 public:
  CAttributeCollection() = default;
  /// The same keywords in the same order with clones of the values, and the same flags.
  CAttributeCollection(const CAttributeCollection& other);
  CAttributeCollection& operator=(const CAttributeCollection& other);
  CAttributeCollection(CAttributeCollection&&) noexcept = default;
  CAttributeCollection& operator=(CAttributeCollection&&) noexcept = default;
  virtual ~CAttributeCollection();

  /// The keyword's value (its first entry for "error"), still owned here; null when absent.
  const CAttrValue* Find(const CAttrKeyword* keyword) const {
    // Inline: attribute look-ups climb the tree and ask every ancestor, most of which have none;
    // the keyword bits answer most misses without a scan (the root holds many entries).
    if ((m_keywordBits & KeywordBit(keyword)) == 0) return nullptr;
    for (const CAttributeEntry& entry : m_entries) {
      if (entry.keyword == keyword) return entry.value.get();
    }
    return nullptr;
  }
  CAttrValue* Find(const CAttrKeyword* keyword) {
    return const_cast<CAttrValue*>(static_cast<const CAttributeCollection&>(*this).Find(keyword));
  }
  /// True and the value when the keyword has an entry.
  bool Find(const CAttrKeyword* keyword, const CAttrValue*& value) const {
    const CAttrValue* found = Find(keyword);
    if (found == nullptr) return false;
    value = found;
    return true;
  }

  /// Takes the value. An "error" value (a CErrorAttrVal) is always appended, raising the flag of
  /// its code; another keyword's value replaces the old one in its place (deleting it), or is
  /// appended. Handing back the very value an entry holds changes nothing. A null value is
  /// ignored.
  void Set(const CAttrKeyword* keyword, std::unique_ptr<CAttrValue> value);
  /// Deletes the keyword's first entry; the later ones keep their order. False when absent.
  bool Remove(const CAttrKeyword* keyword);
  /// Sets a clone of every entry of the other collection, in its order.
  void SetAll(const CAttributeCollection& other);
  /// The keyword's first entry, or null.
  const CAttributeEntry* FindEntry(const CAttrKeyword* keyword) const;
  /// The value's text; false when the keyword has no entry.
  bool GetText(const CAttrKeyword* keyword, CWString& out) const;
  /// Deletes every value and entry; the flags stay.
  void DeleteAll();

  const std::vector<CAttributeEntry>& GetEntries() const { return m_entries; }
  /// An "error" entry with code 0 (unknown attribute) was set; never cleared.
  bool HasUnknownAttribute() const { return m_unknownAttrSeen; }
  /// An "error" entry with code 1 (illegal value) was set; never cleared.
  bool HasBadValue() const { return m_badValueSeen; }

 private:
  CAttributeEntry* FindMutableEntry(const CAttrKeyword* keyword);
  static uint64_t KeywordBit(const CAttrKeyword* keyword) {
    const auto address = reinterpret_cast<std::uintptr_t>(keyword);
    return uint64_t{1} << (((address >> 4) ^ (address >> 10)) & 63);
  }

  std::vector<CAttributeEntry> m_entries;
  // A bit for every keyword with an entry (and maybe some without): a clear bit means absent.
  uint64_t m_keywordBits = 0;
  bool m_unknownAttrSeen = false;
  bool m_badValueSeen = false;
};

}  // namespace Ulvo
