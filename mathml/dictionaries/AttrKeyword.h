// mathml/dictionaries/AttrKeyword.h: the attribute keyword classes. A keyword is the static
// object of one MathML attribute: its name, the class of its values, whether any ancestor passes
// it on, and its default value. Nodes, lists and code compare keywords by address; names are
// compared only when markup is read. The keyword objects themselves are in AttrKeywords.h.
#pragma once

#include "mathml/values/AttrValue.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

namespace Ulvo {

/// The base of the keyword classes.
class CKeyword {
 protected:
  CKeyword() = default;
  ~CKeyword() = default;
};

class CAttrKeyword : public CKeyword {
 public:
  /// Flag bits.
  enum : uint32_t { kInherited = 0x1 };

  CAttrKeyword(const CAttrKeyword&) = delete;
  CAttrKeyword& operator=(const CAttrKeyword&) = delete;
  virtual ~CAttrKeyword();

  /// A new, empty value of the keyword's class, owned by the caller; null when no memory can be
  /// had.
  virtual std::unique_ptr<CAttrValue> CreateValue() const = 0;

  /// The attribute's name as written in MathML ("mathcolor", "qxi:stretchby").
  const char16_t* GetName() const { return m_name; }
  /// A second spelling that reading accepts too (never written); null for most keywords.
  const char16_t* GetAlternateName() const { return m_alternateName; }
  /// The name or the second spelling, exactly.
  bool IsNamed(std::u16string_view name) const;
  uint32_t GetFlags() const { return m_flags; }
  /// Taken from any ancestor, not only from mstyle and math.
  bool IsInherited() const { return (m_flags & kInherited) != 0; }
  /// Null before CreateAttributeDefaults, and for good for a keyword without a default. A
  /// default may exist and hold nothing: look at its set flag too.
  const CAttrValue* GetDefault() const { return m_default.get(); }

 protected:
  constexpr CAttrKeyword(const char16_t* name, uint32_t flags, const char16_t* alternateName)
      : m_name(name), m_alternateName(alternateName), m_flags(flags) {}

 private:
  friend class CAttrKeywordDefaults;

  const char16_t* m_name;
  const char16_t* m_alternateName;
  uint32_t m_flags;
  std::unique_ptr<CAttrValue> m_default;
};

/// The keyword of an attribute whose values are V.
template <class V>
class TAttrKeyword final : public CAttrKeyword {
 public:
  using TValue = V;

  constexpr TAttrKeyword(const char16_t* name, uint32_t flags, const char16_t* alternateName = nullptr)
      : CAttrKeyword(name, flags, alternateName) {}

  std::unique_ptr<CAttrValue> CreateValue() const override;
  /// The default as its own class (see GetDefault).
  const V* GetTypedDefault() const { return static_cast<const V*>(GetDefault()); }
};

template <class V>
std::unique_ptr<CAttrValue> TAttrKeyword<V>::CreateValue() const {
  try {
    return std::unique_ptr<CAttrValue>(new (std::nothrow) V());
  } catch (const std::bad_alloc&) {
    // A value whose constructor allocates may still throw.
    return nullptr;
  }
}

/// Makes every keyword's default value at the first call; later calls do nothing. A default that
/// cannot be allocated stays null; the others are still made.
void CreateAttributeDefaults();

}  // namespace Ulvo
