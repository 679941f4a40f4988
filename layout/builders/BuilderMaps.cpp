// layout/builders/BuilderMaps.cpp: the enumeration translations of the builders.
#include "layout/builders/BuilderMaps.h"

#include "layout/base/RenderAttr.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/Enumerations.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/PadAttrVal.h"

using namespace Ulvo;

// Translates MathML enumeration values into the integer codes that render attributes carry. The
// mappers keep no state and answer unknown values with a fallback code. Where the numbering
// already agrees the value passes through after a range test, otherwise it is matched case by
// case. A line break code of 0 is what the space layout reports as a forced break.
int32_t MapLineBreak(uint32_t linebreak) {
  switch (linebreak) {
    case CLineBreak::kNewline:
    case CLineBreak::kIndentingNewline: return 0;
    case CLineBreak::kNoBreak: return 1;
    case CLineBreak::kGoodBreak: return 2;
    case CLineBreak::kBadBreak: return 3;
    case CLineBreak::kLineBreakOp: return 4;
    default: return 5;
  }
}

// Codes 0 to 2 are the element's own choice and 4 to 6 the same choices taken from the infix
// style, so "before" gives 0 directly but 4 when deferred. A deferral that resolves to nothing
// gives 3.
int32_t MapLineBreakStyle(uint32_t linebreakstyle, const CAttrValue* infix) {
  switch (linebreakstyle) {
    case CLineBreakStyle::kBefore: return 0;
    case CLineBreakStyle::kAfter: return 1;
    case CLineBreakStyle::kDuplicate: return 2;
    case CLineBreakStyle::kInfixLineBreakStyle: {
      const auto* value = dynamic_cast<const TEnumAttrVal<CInfixLineBreakStyle>*>(infix);
      if (value == nullptr) return 3;
      switch (value->GetValue()) {
        case CInfixLineBreakStyle::kBefore: return 4;
        case CInfixLineBreakStyle::kAfter: return 5;
        case CInfixLineBreakStyle::kDuplicate: return 6;
        default: return 3;
      }
    }
    default: return 7;
  }
}

int32_t MapIndentAlign(uint32_t indentalign) {
  return indentalign <= CIndentAlign::kIndentStyle ? static_cast<int32_t>(indentalign) : 7;
}

// The fallback 3 is also a regular code, so an unknown row alignment cannot be told from value 3;
// for columns and groups the fallback 4 lies outside the range passed through.
int32_t MapRowAlign(uint32_t align) { return align <= 4 ? static_cast<int32_t>(align) : 3; }

int32_t MapColumnAlign(uint32_t align) { return align <= 2 ? static_cast<int32_t>(align) : 4; }

int32_t MapGroupAlign(uint32_t align) { return align <= 3 ? static_cast<int32_t>(align) : 4; }

int32_t MapEdge(uint32_t edge) {
  if (edge == CEdge::kLeft) return 0;
  if (edge == CEdge::kRight) return 2;
  return 4;
}

int32_t MapLineStyle(uint32_t style) { return style <= 3 ? static_cast<int32_t>(style) : 0; }

int32_t MapColumnWidth(const CAttrValue& value) {
  const auto* width = dynamic_cast<const TDistanceAndEnumAttrVal<CColWidth>*>(&value);
  if (width == nullptr) return kNoKeyword;
  if (width->IsKeyword()) {
    if (width->GetKeyword() == CColWidth::kAuto) return kAutoKeyword;
    if (width->GetKeyword() == CColWidth::kFit) return kFitKeyword;
    return kNoKeyword;
  }
  uint32_t named = 0;
  if (width->GetNamedspace(named) && named >= 1 && named <= 7) return static_cast<int32_t>(named) + 2;
  // A plain length has no keyword code and ends here too.
  return kNoKeyword;
}

int32_t GetPadUnit(const CAttrValue& value) {
  const auto* pad = dynamic_cast<const CPadNamedspaceAttrVal*>(&value);
  return pad != nullptr ? pad->GetReferenceDimension() : -1;
}

// Null means the value is not a group alignment list; an empty list gives an empty vector. The
// order of the elements is kept.
std::unique_ptr<std::vector<int32_t>> MakeGroupAlignList(const CAttrValue& list) {
  const auto* groups = dynamic_cast<const TGroupAlignList*>(&list);
  if (groups == nullptr) return nullptr;
  auto result = std::make_unique<std::vector<int32_t>>();
  result->reserve(groups->GetCount());
  for (const TEnumAttrVal<CGroupAlign>& element : groups->GetElements()) {
    result->push_back(MapGroupAlign(element.GetValue()));
  }
  return result;
}
