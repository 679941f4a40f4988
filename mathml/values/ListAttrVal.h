// mathml/values/ListAttrVal.h: attribute values that hold several items: Ulvo::TListAttrVal, a
// list of values of one class split at white space and commas; the separator characters of a
// fenced expression; the groups of group alignments ("{left right} {center}"); and a table's
// alignment with an optional row number ("axis 2").
#pragma once

#include "mathml/values/AttrValue.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include "framework/text/String.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ulvo {

/// Skips white space and commas, then takes the characters up to the next one of them. False at
/// the end of the text. The cursor stays on the character that ended the token.
bool NextListToken(const char16_t*& cursor, CWString& token);
/// Skips white space and commas, then takes the text between "{" and the next "}". False, with
/// the cursor on it, when the next character is not "{"; false, with the cursor at the end, when
/// the "}" is missing.
bool NextGroupToken(const char16_t*& cursor, CWString& token);

/// The list owns its elements by value, in the order of the text.
template <class T>
class TListAttrVal : public CAttrValue {
 public:
  using TElement = T;

  /// Empty, not set.
  TListAttrVal() = default;
  /// A list of one element; set.
  explicit TListAttrVal(const T& element) { Append(element); }

  /// The elements' texts joined by one blank.
  void ToText(CWString& out) const override;
  /// Each token must parse as a T; a list without elements is invalid.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override { return std::make_unique<TListAttrVal>(*this); }

  /// Adds a copy at the end; set.
  void Append(const T& element) {
    m_elements.push_back(element);
    MarkSet();
  }
  size_t GetCount() const { return m_elements.size(); }
  const T& GetElement(size_t index) const { return m_elements[index]; }
  const std::vector<T>& GetElements() const { return m_elements; }

 protected:
  /// Empties the list and clears the set flag, before a new text is read.
  void Clear() {
    m_elements.clear();
    Reset();
  }

  std::vector<T> m_elements;
};

template <class T>
void TListAttrVal<T>::ToText(CWString& out) const {
  out.Clear();
  CWString item;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    if (i > 0) out.AppendChar(u' ');
    item.Clear();
    m_elements[i].ToText(item);
    out.Append(item);
  }
}

template <class T>
EAttrParse TListAttrVal<T>::Parse(const char16_t* text) {
  Clear();
  const char16_t* cursor = text;
  CWString token;
  while (NextListToken(cursor, token)) {
    T element;
    if (element.Parse(token.GetText()) != kAttrValid) return kAttrInvalid;
    Append(element);
  }
  return m_elements.empty() ? kAttrInvalid : kAttrValid;
}

/// A group of group alignments, the element of CGroupAlignListListAttrVal.
using TGroupAlignList = TListAttrVal<TEnumAttrVal<CGroupAlign>>;

/// Every code unit of the text is one separator character, blanks and commas included.
class CMultiCharAttrVal : public TListAttrVal<CCharAttrVal> {
 public:
  CMultiCharAttrVal() = default;
  /// One character; set.
  explicit CMultiCharAttrVal(const CCharAttrVal& element);

  /// The characters one after another; nothing when not set.
  void ToText(CWString& out) const override;
  /// Never fails; the empty text is an empty list that is set.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;
};

/// The notations of an enclosure, each as it is drawn and said once. A word that names no
/// notation the engine knows is passed over, as MathML asks, and kept for the text: a list of
/// some words, known or not, is valid. A notation named again, and either of updiagonalarrow and
/// northeastarrow after the other (one arrow), is passed over too; the second diagonal strike
/// stands right after the first, as the two draw one cross.
class CNotationListAttrVal : public TListAttrVal<TEnumAttrVal<CNotation>> {
 public:
  CNotationListAttrVal() = default;
  /// One notation; set.
  explicit CNotationListAttrVal(const TEnumAttrVal<CNotation>& element) : TListAttrVal(element) {}

  /// Every word read, the unknown ones too, one blank between them.
  void ToText(CWString& out) const override;
  /// The known notations only, one blank between them.
  void KnownToText(CWString& out) const { TListAttrVal::ToText(out); }
  /// A text without a word is invalid.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

 private:
  /// Adds a notation read after the others.
  void Add(const TEnumAttrVal<CNotation>& notation);

  /// The words read; empty for a value made from its notations.
  CWString m_words;
};

/// Groups in braces, each a list of group alignments.
class CGroupAlignListListAttrVal : public TListAttrVal<TGroupAlignList> {
 public:
  CGroupAlignListListAttrVal() = default;
  /// One group; set.
  explicit CGroupAlignListListAttrVal(const TGroupAlignList& group) : TListAttrVal(group) {}

  /// Each group in braces, one blank between groups.
  void ToText(CWString& out) const override;
  /// A group without its closing brace at the end is dropped; text of white space only is valid
  /// and leaves the value not set; an empty group or other text is invalid.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;
};

/// A vertical alignment keyword and the row it applies to (0: none written).
class CTableAlignAttrVal : public TEnumAttrVal<CVAlign> {
 public:
  /// Row 0, not set.
  CTableAlignAttrVal() = default;
  /// Set.
  CTableAlignAttrVal(uint32_t value, int32_t row) : TEnumAttrVal(value), m_row(row) {}

  /// The keyword, then " " and the row when it is not 0.
  void ToText(CWString& out) const override;
  /// The keyword, then an optional signed 32-bit row (kAttrOutOfRange beyond it); a third token
  /// is not read.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  int32_t GetRow() const { return m_row; }

 private:
  int32_t m_row = 0;
};

extern template class TListAttrVal<CBoolAttrVal>;
extern template class TListAttrVal<CCharAttrVal>;
extern template class TListAttrVal<CReqNamedspaceAttrVal>;
extern template class TListAttrVal<TDistanceAndEnumAttrVal<CColWidth, 0>>;
extern template class TListAttrVal<TEnumAttrVal<CCrossout>>;
extern template class TListAttrVal<TEnumAttrVal<CGroupAlign>>;
extern template class TListAttrVal<TEnumAttrVal<CHAlign>>;
extern template class TListAttrVal<TEnumAttrVal<CLineStyle>>;
extern template class TListAttrVal<TEnumAttrVal<CNotation>>;
extern template class TListAttrVal<TEnumAttrVal<CVAlign>>;
extern template class TListAttrVal<TGroupAlignList>;

}  // namespace Ulvo
