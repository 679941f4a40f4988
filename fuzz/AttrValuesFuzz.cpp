// fuzz/AttrValuesFuzz.cpp: any text (UTF-8 turned into UTF-16) through the value class of every
// attribute keyword and every other value class, the number-and-unit reader and the text
// constructor of distances. A value that parses must print text that parses again into a value
// that prints the same, and its clone must print the same too.

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/Distance.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/LengthParser.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/PadAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include "framework/text/String.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace Ulvo;

[[noreturn]] void Fail(const char* what, const CWString& first, const CWString& second) {
  std::fprintf(stderr, "%s: \"%s\" then \"%s\"\n", what, ToCString(first.GetText()).GetText(),
               ToCString(second.GetText()).GetText());
  std::abort();
}

// `value` and `again` are fresh values of one class.
void RoundTrip(const char16_t* text, CAttrValue& value, CAttrValue& again) {
  if (value.Parse(text) != kAttrValid) return;
  CWString printed;
  value.ToText(printed);
  if (again.Parse(printed.GetText()) != kAttrValid) Fail("printed text does not parse", printed, printed);
  CWString reprinted;
  again.ToText(reprinted);
  if (!(reprinted == printed)) Fail("printed text prints differently", printed, reprinted);
  CWString cloned;
  value.Clone()->ToText(cloned);
  if (!(cloned == printed)) Fail("a clone prints differently", printed, cloned);
}

template <class... V>
void RoundTripAll(const char16_t* text) {
  (
      [text] {
        V value;
        V again;
        RoundTrip(text, value, again);
      }(),
      ...);
}

void ReadLength(const char16_t* text, int32_t length, bool strict) {
  double number = 0;
  const CDistanceUnit* unit = nullptr;
  CLengthParseResult result;
  if (!ParseNumberAndUnit(text, number, unit, result, strict)) return;
  if (!unit || !std::isfinite(number) || result.consumed < 0 || result.consumed > length) std::abort();
  if (result.bareNumber && (strict || unit != &CDistanceUnit::kTimesNorm)) std::abort();
  if (result.unitlessZero && (!strict || number != 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  CWString text;
  text.AssignMultiByte(bytes.c_str(), CWString::kUtf8);
  const char16_t* t = text.GetText();

  for (const CAttrKeyword* keyword : GetAllAttrKeywords()) {
    std::unique_ptr<CAttrValue> value = keyword->CreateValue();
    std::unique_ptr<CAttrValue> again = keyword->CreateValue();
    if (value && again) RoundTrip(t, *value, *again);
  }
  // The classes that no keyword holds directly.
  RoundTripAll<CReqDistanceAttrVal, TDistanceAndEnumAttrVal<CMathSize>, TDistanceAndEnumAttrVal<CInfinity>,
               TDistanceAndEnumAttrVal<CCharSpacing>, TDistanceAndEnumAttrVal<CLineThick>,
               TListAttrVal<CCharAttrVal>, TListAttrVal<TGroupAlignList>>(t);
  RoundTripAll<TEnumAttrVal<CActionType>, TEnumAttrVal<CCharSpacing>, TEnumAttrVal<CClosure>,
               TEnumAttrVal<CColWidth>, TEnumAttrVal<CCrossout>, TEnumAttrVal<CDir>, TEnumAttrVal<CDisplay>,
               TEnumAttrVal<CEdge>, TEnumAttrVal<CFontStyle>, TEnumAttrVal<CFontVariant>,
               TEnumAttrVal<CFontWeight>, TEnumAttrVal<CForm>, TEnumAttrVal<CGroupAlign>, TEnumAttrVal<CHAlign>,
               TEnumAttrVal<CHighlight>, TEnumAttrVal<CIndentAlign>, TEnumAttrVal<CIndentShift>,
               TEnumAttrVal<CInfinity>, TEnumAttrVal<CInfixLineBreakStyle>, TEnumAttrVal<CLineBreak>,
               TEnumAttrVal<CLineBreakStyle>, TEnumAttrVal<CLineStyle>, TEnumAttrVal<CLineThick>,
               TEnumAttrVal<CListOrder>, TEnumAttrVal<CLocation>, TEnumAttrVal<CLongDivStyle>,
               TEnumAttrVal<CMathSize>, TEnumAttrVal<CMode>, TEnumAttrVal<CNamedspace>, TEnumAttrVal<CNotation>,
               TEnumAttrVal<CNumType>, TEnumAttrVal<COverflow>, TEnumAttrVal<CSetType>, TEnumAttrVal<CSide>,
               TEnumAttrVal<CStretchBy>, TEnumAttrVal<CStretchSizing>, TEnumAttrVal<CTableWidth>,
               TEnumAttrVal<CTendsType>, TEnumAttrVal<CVAlign>, TEnumAttrVal<CVAlignment>>(t);

  ReadLength(t, text.GetLength(), true);
  ReadLength(t, text.GetLength(), false);
  CDistance distance(t);
  // A length near a double's limit may overflow when converted; it must never become NaN.
  if (!std::isfinite(distance.GetValue()) || std::isnan(distance.ValueIn(CDistanceUnit::kHpt))) std::abort();
  uint32_t namedSpace = 0;
  CWString name;
  if (FindNamedSpaceByPrefix(t, namedSpace) && !GetNamedSpaceName(namedSpace, name)) std::abort();
  return 0;
}
