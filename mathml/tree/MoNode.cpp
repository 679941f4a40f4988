// mathml/tree/MoNode.cpp: an mo's form, its operator record and the operator attributes that come
// from that record. The answers of the operator dictionary file are in MoNodeFileEntries.cpp.

#include "mathml/tree/MoNode.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

namespace {

using Ulvo::CAttrKeyword;
using Ulvo::CAttrValue;
namespace AttrKw = Ulvo::AttrKw;

constexpr const char16_t* kPrefixKey = u"_pre_";
constexpr const char16_t* kInfixKey = u"";
constexpr const char16_t* kPostfixKey = u"_post_";

// The values every mo shares; made at the first request and never changed.
struct SBuiltInValues {
  Ulvo::CBoolAttrVal yes{true};
  Ulvo::CBoolAttrVal no{false};
  Ulvo::COptNamedspaceAttrVal minSize{1.0, &Ulvo::CDistanceUnit::kTimesNorm};
  Ulvo::TDistanceAndNumberEnumAttrVal<Ulvo::CInfinity, 1> maxSize{Ulvo::CInfinity::kInfinity};
  Ulvo::CReqNamedspaceAttrVal space{3.0, &Ulvo::CDistanceUnit::kPx};
  Ulvo::TEnumAttrVal<Ulvo::CStretchBy> bySegments{Ulvo::CStretchBy::kSegments};
  Ulvo::TEnumAttrVal<Ulvo::CStretchBy> byScaling{Ulvo::CStretchBy::kScaling};
  Ulvo::TEnumAttrVal<Ulvo::CStretchSizing> exact{Ulvo::CStretchSizing::kExact};
  Ulvo::TEnumAttrVal<Ulvo::CStretchSizing> inLevels{Ulvo::CStretchSizing::kLevels};

  const CAttrValue* Bool(bool value) const { return value ? &yes : &no; }
};

const SBuiltInValues& BuiltIn() {
  static const SBuiltInValues values;
  return values;
}

bool IsSpacing(const CAttrKeyword* keyword) { return keyword == &AttrKw::LspaceMo || keyword == &AttrKw::Rspace; }

}  // namespace

const CAttrValue* CMoNode::GetSharedBool(bool value) { return BuiltIn().Bool(value); }

CMoNode::CMoNode(const CMoNode& other) : TElementNode(other), m_record(other.m_record) {}

CMoNode::~CMoNode() = default;

const CMoNode* CMoNode::GetCoreOperator() const { return this; }

bool CMoNode::IsOperator() const { return true; }

int32_t CMoNode::GetHighlightGroup() const { return kHighlightToken; }

const char16_t* CMoNode::GetFormKey() const {
  const Ulvo::TEnumAttrVal<Ulvo::CForm>* form = nullptr;
  if (FindOwnAttributeAs(&AttrKw::Form, form)) {
    switch (form->GetValue()) {
      case Ulvo::CForm::kPrefix:
        return kPrefixKey;
      case Ulvo::CForm::kPostfix:
        return kPostfixKey;
      default:
        return kInfixKey;
    }
  }

  // Only a parent whose core is this very mo is part of the embellished operator; the core of
  // a script's base is another operator.
  const CMathMLNode* embellished = this;
  while (embellished->GetParent() != nullptr && embellished->GetParent()->GetCoreOperator() == this) {
    embellished = embellished->GetParent();
  }
  const CMathMLNode* container = embellished->GetParent();
  if (container == nullptr || container->GetParent() == nullptr) return kInfixKey;
  if (container->GetFirstChild() == container->GetLastChild()) return kInfixKey;

  const CMathMLNode* first = container->GetFirstChild();
  while (first != nullptr && first->IsSpaceLike()) first = first->GetNext();
  const CMathMLNode* last = container->GetLastChild();
  while (last != nullptr && last->IsSpaceLike()) last = last->GetPrevious();
  if (first == nullptr || first == last) return kInfixKey;
  if (embellished == first) return kPrefixKey;
  if (embellished != last) return kInfixKey;
  return kPostfixKey;
}

const COpKeyword& CMoNode::LookupOperator(const char16_t* key) { return kMathMLOpDictionary.LookupOperator(key); }

Ulvo::CWString CMoNode::GetOperatorText() const {
  const Ulvo::CWString& text = GetText();
  int length = text.GetLength();
  while (length > 1 && text[length - 1] >= 0xFE00 && text[length - 1] <= 0xFE0F) --length;
  // The modifier letter macron converters set over a base is the macron.
  if (length == 1 && text[0] == 0x02C9) return Ulvo::CWString(u"\u00AF");
  return length == text.GetLength() ? text : Ulvo::CWString(text.GetText(), length);
}

const COpKeyword& CMoNode::FindOperatorEntry() const {
  Ulvo::CWString key(GetFormKey());
  key += GetOperatorText();
  m_record = &LookupOperator(key.GetText());
  return *m_record;
}

const CAttrValue* CMoNode::MakeScaleRatio(int32_t percent) const {
  // One value per node, changed in place, so that an answer handed out earlier stays valid.
  m_scaleRatio = Ulvo::CIntAttrVal(percent);
  return &m_scaleRatio;
}

const CAttrValue* CMoNode::GetBuiltInValue(const CAttrKeyword* keyword) const {
  const COpKeyword& record = GetOperatorEntry();
  if (keyword == &AttrKw::Fence) return GetSharedBool(record.IsFence());
  if (keyword == &AttrKw::Stretchy) return GetSharedBool(record.IsStretchy());
  if (keyword == &AttrKw::Symmetric) return GetSharedBool(record.IsSymmetric());
  if (keyword == &AttrKw::Largeop) return GetSharedBool(record.IsLargeOp());
  if (keyword == &AttrKw::Accent) return GetSharedBool(record.IsAccent());
  if (keyword == &AttrKw::Movablelimits || keyword == &AttrKw::Moveablelimits) {
    return GetSharedBool(record.HasMovableLimits());
  }
  if (keyword == &AttrKw::Minsize) return &BuiltIn().minSize;
  if (keyword == &AttrKw::Maxsize) return &BuiltIn().maxSize;
  if (IsSpacing(keyword)) return &BuiltIn().space;
  return nullptr;
}

int32_t CMoNode::LookupAttribute(const CAttrKeyword* keyword, const CAttrValue*& value) const {
  const CMathMLNode* top = nullptr;
  const int32_t result = LookupInTree(keyword, value, top);
  if (result != kDefaultValue) return result;
  if (const COpDictFileTable* table = top->GetFileEntries()) {
    if (GetFileValue(*table, keyword, false, value)) return kRootValue;
  }
  if (const CAttrValue* builtIn = GetBuiltInValue(keyword)) {
    value = builtIn;
    return kDefaultValue;
  }
  if (keyword == &AttrKw::QxiStretchby) {
    value = GetOperatorEntry().StretchesByScaling() ? &BuiltIn().byScaling : &BuiltIn().bySegments;
  } else if (keyword == &AttrKw::QxiStretchsizing) {
    value = GetOperatorEntry().StretchesInLevels() ? &BuiltIn().inLevels : &BuiltIn().exact;
  } else if (keyword == &AttrKw::QxiScaleratiopct) {
    value = MakeScaleRatio(static_cast<int32_t>(GetOperatorEntry().scaleRatioPct));
  } else {
    value = keyword != nullptr ? keyword->GetDefault() : nullptr;
  }
  return kDefaultValue;
}

int32_t CMoNode::LookupEitherAttribute(const CAttrKeyword* first, const CAttrKeyword* second, int32_t& which,
                                       const CAttrValue*& value) const {
  const int32_t result = CMathMLNode::LookupEitherAttribute(first, second, which, value);
  if (result != kDefaultValue) return result;
  which = 1;
  if (const COpDictFileTable* table = FindFileEntries()) {
    if (GetFileValue(*table, first, true, value)) return kRootValue;
  }
  if (const CAttrValue* builtIn = GetBuiltInValue(first)) value = builtIn;
  return kDefaultValue;
}
