// mathml/values/EnumAttrVal.h: Ulvo::TEnumAttrVal, a keyword-valued attribute: the number of
// one keyword of an enumeration (Enumerations.h). The forty value classes are instantiated once,
// beside their tables.
#pragma once

#include "mathml/values/AttrValue.h"
#include "mathml/values/Enumerations.h"

#include "framework/text/String.h"

#include <cstdint>

namespace Ulvo {

/// The number of the first record whose keyword equals the whole text (exactly, case and white
/// space included); false when none does.
bool FindEnumValue(TEnumRecords records, const char16_t* text, uint32_t& value);
/// The keyword of the first record with the number; null when the number has none.
const char16_t* FindEnumKeyword(TEnumRecords records, uint32_t value);

template <class E>
class TEnumAttrVal : public CAttrValue {
 public:
  /// Number 0, not set.
  TEnumAttrVal() = default;
  /// Set.
  explicit TEnumAttrVal(uint32_t value) : m_value(value) { MarkSet(); }

  /// The keyword of the number; `out` is left as it was when the number has none.
  void ToText(CWString& out) const override;
  /// No Reset first: an unknown keyword answers kAttrInvalid and changes nothing.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override { return std::make_unique<TEnumAttrVal>(*this); }

  /// The number, set or not.
  uint32_t GetValue() const { return m_value; }

 private:
  uint32_t m_value = 0;
};

template <class E>
void TEnumAttrVal<E>::ToText(CWString& out) const {
  if (const char16_t* keyword = FindEnumKeyword(E::GetRecords(), m_value)) out.Assign(keyword);
}

template <class E>
EAttrParse TEnumAttrVal<E>::Parse(const char16_t* text) {
  if (!FindEnumValue(E::GetRecords(), text, m_value)) return kAttrInvalid;
  MarkSet();
  return kAttrValid;
}

extern template class TEnumAttrVal<CActionType>;
extern template class TEnumAttrVal<CCharSpacing>;
extern template class TEnumAttrVal<CClosure>;
extern template class TEnumAttrVal<CColWidth>;
extern template class TEnumAttrVal<CCrossout>;
extern template class TEnumAttrVal<CDir>;
extern template class TEnumAttrVal<CDisplay>;
extern template class TEnumAttrVal<CEdge>;
extern template class TEnumAttrVal<CFontStyle>;
extern template class TEnumAttrVal<CFontVariant>;
extern template class TEnumAttrVal<CFontWeight>;
extern template class TEnumAttrVal<CForm>;
extern template class TEnumAttrVal<CGroupAlign>;
extern template class TEnumAttrVal<CHAlign>;
extern template class TEnumAttrVal<CHighlight>;
extern template class TEnumAttrVal<CIndentAlign>;
extern template class TEnumAttrVal<CIndentShift>;
extern template class TEnumAttrVal<CInfinity>;
extern template class TEnumAttrVal<CInfixLineBreakStyle>;
extern template class TEnumAttrVal<CLineBreak>;
extern template class TEnumAttrVal<CLineBreakStyle>;
extern template class TEnumAttrVal<CLineStyle>;
extern template class TEnumAttrVal<CLineThick>;
extern template class TEnumAttrVal<CListOrder>;
extern template class TEnumAttrVal<CLocation>;
extern template class TEnumAttrVal<CLongDivStyle>;
extern template class TEnumAttrVal<CMathSize>;
extern template class TEnumAttrVal<CMode>;
extern template class TEnumAttrVal<CNamedspace>;
extern template class TEnumAttrVal<CNotation>;
extern template class TEnumAttrVal<CNumType>;
extern template class TEnumAttrVal<COverflow>;
extern template class TEnumAttrVal<CSetType>;
extern template class TEnumAttrVal<CSide>;
extern template class TEnumAttrVal<CStretchBy>;
extern template class TEnumAttrVal<CStretchSizing>;
extern template class TEnumAttrVal<CTableWidth>;
extern template class TEnumAttrVal<CTendsType>;
extern template class TEnumAttrVal<CVAlign>;
extern template class TEnumAttrVal<CVAlignment>;

}  // namespace Ulvo
