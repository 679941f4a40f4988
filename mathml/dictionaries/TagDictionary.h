// mathml/dictionaries/TagDictionary.h: the tag dictionary, the static vocabulary of MathML
// element names. The tree builder turns an element name into its record here, every MathML node
// points at its record, and code tests a node's kind by comparing that pointer with one of the
// named records of TagKeywords.h. Content conversion reads the class bits and precedences.
#pragma once

#include <cstdint>

#include "mathml/dictionaries/Dictionary.h"

namespace Ulvo {
class CAttrKeyword;
}  // namespace Ulvo

/// The static record of one element name. There is exactly one record per name, so records are
/// compared by address; they live for the whole process.
struct CTagKeyword {
  /// Class bits of `flags`.
  enum EFlag : uint32_t {
    /// The element's content is text.
    kToken = 0x1,
    /// The element takes no child elements.
    kEmpty = 0x2,
    kContent = 0x4,
    kUnaryFunction = 0x8,
    kPostfixOperator = 0x10,
    kBinaryOperator = 0x20,
    kBinaryRelation = 0x40,
    kListFunction = 0x80,
    kNaryOperator = 0x100,
    kNaryRelation = 0x200,
    /// The argument goes between a fence pair ("abs", "floor").
    kEnclosingFunction = 0x400,
    kElementaryFunction = 0x800,
    kQualifiedOperator = 0x1000,
    /// The children are gathered into one inferred mrow instead of checking the maximum.
    kInferredRow = 0x4000,
    /// Written as its operands joined by the operator's sign.
    kJoinedBySign = 0x8000,
    /// Accepts every presentation attribute, so that it can pass them on ("math", "mstyle").
    kAllPresentationAttributes = 0x10000,
  };

  /// Offers the attribute keywords a tag accepts, one at a time.
  class CAttributeVisitor {
   public:
    virtual ~CAttributeVisitor() = default;
    /// True to go on, false to stop the visit.
    virtual bool Visit(const CTagKeyword& tag, const Ulvo::CAttrKeyword& keyword) = 0;
  };

  /// Stops at the first keyword that is the one sought (by address) or carries the name sought
  /// (its name or its second spelling, exactly).
  class CFindVisitor final : public CAttributeVisitor {
   public:
    explicit CFindVisitor(const Ulvo::CAttrKeyword* keyword) : m_keyword(keyword) {}
    explicit CFindVisitor(const char16_t* name) : m_name(name) {}

    bool Visit(const CTagKeyword& tag, const Ulvo::CAttrKeyword& keyword) override;
    /// Null until a keyword matched.
    const Ulvo::CAttrKeyword* GetFound() const { return m_found; }

   private:
    const Ulvo::CAttrKeyword* m_keyword = nullptr;
    const char16_t* m_name = nullptr;
    const Ulvo::CAttrKeyword* m_found = nullptr;
  };

  /// The local name ("mfrac"); the dictionary's search key, so it stays the first member.
  const char16_t* name;
  uint32_t flags;
  /// Fewest child elements; 0 = no minimum.
  uint32_t minChildren;
  /// Most child elements; -1 = no limit.
  int32_t maxChildren;
  /// Binding strength of a content operator, on the scale of the operator priorities; 0 = none.
  uint32_t precedence;
  /// The attributes of this element only, null-terminated; null when it has none.
  const Ulvo::CAttrKeyword* const* attributes;

  constexpr CTagKeyword(const char16_t* tagName, uint32_t fewest, int32_t most, uint32_t classBits,
                        uint32_t precedenceValue, const Ulvo::CAttrKeyword* const* ownAttributes)
      : name(tagName), flags(classBits), minChildren(fewest), maxChildren(most),
        precedence(precedenceValue), attributes(ownAttributes) {}
  CTagKeyword(const CTagKeyword&) = delete;
  CTagKeyword& operator=(const CTagKeyword&) = delete;

  constexpr bool IsToken() const { return (flags & kToken) != 0; }
  constexpr bool IsContent() const { return (flags & kContent) != 0; }
  constexpr bool IsEmpty() const { return (flags & kEmpty) != 0; }
  /// A token that is not a content token ("mi", not "ci").
  constexpr bool IsPresentationToken() const { return (flags & (kToken | kContent)) == kToken; }
  constexpr bool HasInferredRow() const { return (flags & kInferredRow) != 0; }
  constexpr bool AcceptsAllPresentationAttributes() const { return (flags & kAllPresentationAttributes) != 0; }

  /// Offers every keyword the tag accepts: the common list, the token list (presentation tokens),
  /// the content list (content elements), the presentation list ("math", "mstyle"), then the
  /// tag's own list. False when the visitor stopped the walk.
  bool VisitAttributes(CAttributeVisitor& visitor) const;
  /// Whether the tag accepts this keyword object.
  bool HasAttribute(const Ulvo::CAttrKeyword* keyword) const;
  /// The keyword the tag accepts under this name (exact; a keyword's second spelling counts), or
  /// null. The first in visiting order wins.
  const Ulvo::CAttrKeyword* FindAttribute(const char16_t* attributeName) const;
};

/// The tag dictionary: the 196 element records sorted by name in UTF-16 code-unit order, "abs"
/// first and "xor" last. The one instance is `kMathMLTagDictionary`; the "placeholder" record of
/// content conversion stands outside the table (TagKw::Placeholder).
class CMathMLTagDictionary final : public TDictionary<CTagKeyword> {
 public:
  static constexpr int kRecordCount = 196;

  constexpr CMathMLTagDictionary() = default;

  const CTagKeyword* const* GetTable() const override;
  int GetCount() const override { return kRecordCount; }
};

extern const CMathMLTagDictionary kMathMLTagDictionary;
