// mathml/tree/MoNode.cpp: an mo's form, its operator record and the operator attributes that come
// from that record. The answers of the operator dictionary file are in MoNodeFileEntries.cpp.

#include "mathml/tree/MoNode.h"

#include <string_view>
#include <typeinfo>
#include <utility>

#include "graphics/fonts/CharClass.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

namespace {

using Ulvo::CAttrKeyword;
using Ulvo::CAttrValue;
namespace AttrKw = Ulvo::AttrKw;

constexpr char16_t kNegation = CMathMLOpDictionary::kNegatingOverlay;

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

EOpForm CMoNode::GetForm() const {
  const Ulvo::TEnumAttrVal<Ulvo::CForm>* form = nullptr;
  if (FindOwnAttributeAs(&AttrKw::Form, form)) {
    switch (form->GetValue()) {
      case Ulvo::CForm::kPrefix:
        return EOpForm::kPrefix;
      case Ulvo::CForm::kPostfix:
        return EOpForm::kPostfix;
      default:
        return EOpForm::kInfix;
    }
  }

  // Only a parent whose core is this very mo is part of the embellished operator; the core of
  // a script's base is another operator.
  const CMathMLNode* embellished = this;
  while (embellished->GetParent() != nullptr && embellished->GetParent()->GetCoreOperator() == this) {
    embellished = embellished->GetParent();
  }
  const CMathMLNode* container = embellished->GetParent();
  if (container == nullptr || container->GetParent() == nullptr) return EOpForm::kInfix;
  if (container->GetFirstChild() == container->GetLastChild()) return EOpForm::kInfix;

  const CMathMLNode* first = container->GetFirstChild();
  while (first != nullptr && first->IsSpaceLike()) first = first->GetNext();
  const CMathMLNode* last = container->GetLastChild();
  while (last != nullptr && last->IsSpaceLike()) last = last->GetPrevious();
  if (first == nullptr || first == last) return EOpForm::kInfix;
  if (embellished == first) return EOpForm::kPrefix;
  if (embellished != last) return EOpForm::kInfix;
  return EOpForm::kPostfix;
}

namespace {

bool IsNegationAlone(const CMathMLNode* node) {
  if (node == nullptr || typeid(*node) != typeid(CMoNode)) return false;
  const Ulvo::CWString& text = node->GetText();
  return text.GetLength() == 1 && text[0] == kNegation;
}

}  // namespace

bool CMoNode::NegatesPrevious() const {
  const CMathMLNode* previous = GetPrevious();
  return IsNegationAlone(this) && previous != nullptr && typeid(*previous) == typeid(CMoNode) &&
         !IsNegationAlone(previous);
}

namespace {

// The character an operator spelled with two ASCII characters stands for, or 0.
char16_t SpelledOperator(const Ulvo::CWString& text) {
  static constexpr std::pair<std::u16string_view, char16_t> kSpellings[] = {
      {u"!=", 0x2260}, {u"<=", 0x2264}, {u">=", 0x2265}, {u"->", 0x2192},
      {u"<-", 0x2190}, {u"=>", 0x21D2}, {u"+-", 0x00B1}, {u"-+", 0x2213}};
  if (text.GetLength() != 2) return 0;
  for (const auto& [spelling, character] : kSpellings) {
    if (text.View() == spelling) return character;
  }
  return 0;
}

}  // namespace

bool CMoNode::IsTextTheOperator() const {
  const Ulvo::CWString& text = GetText();
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c == kNegation || c == 0x02C9 || IsInCharacterSet(c, ECharacterSet::kInvisible)) return false;
  }
  if (SpelledOperator(text) != 0) return false;
  const CMathMLNode* next = GetNext();
  return next == nullptr || !IsNegationAlone(next);
}

Ulvo::CWString CMoNode::GetGlyphText() const {
  if (NegatesPrevious()) return Ulvo::CWString();
  // An overlay in an mo of its own right after this one negates it as one in its text would.
  if (const CMathMLNode* next = GetNext(); next != nullptr && typeid(*next) == typeid(CMoNode) &&
                                           static_cast<const CMoNode*>(next)->NegatesPrevious()) {
    Ulvo::CWString negated = GetText();
    negated += kNegation;
    return GlyphTextOf(negated);
  }
  return GlyphTextOf(GetText());
}

Ulvo::CWString CMoNode::GetOperatorText() const {
  Ulvo::CWString text = GetGlyphText();
  if (const char16_t character = SpelledOperator(text)) return Ulvo::CWString(&character, 1);
  return text;
}

char16_t CMoNode::GetOperatorChar() const {
  const Ulvo::CWString text = GetOperatorText();
  if (text.GetLength() == 1 || (text.GetLength() == 2 && text[1] == kNegation)) return text[0];
  return 0;
}

Ulvo::CWString CMoNode::GlyphTextOf(const Ulvo::CWString& text) {
  const int length = static_cast<int>(ShownLength(text.View()));
  // The modifier letter macron converters set over a base is the macron.
  if (length == 1 && text[0] == 0x02C9) return Ulvo::CWString(u"\u00AF");
  bool negated = false;
  for (int i = 1; i < length && !negated; ++i) negated = text[i] == kNegation;
  if (!negated) return length == text.GetLength() ? text : Ulvo::CWString(text.GetText(), length);
  // An operator and the overlay that negates it are the negated operator, which Unicode's
  // composition names where it has one (= with it is ≠); the fonts' private characters are
  // no operator's name.
  Ulvo::CWString composed;
  for (int i = 0; i < length; ++i) {
    const bool mark = i + 1 < length && text[i + 1] == kNegation;
    const char16_t negation = mark ? Ulvo::ComposeCharWithMark(text[i], kNegation) : 0;
    if (negation != 0 && (negation < 0xE000 || negation > 0xF8FF)) {
      composed += negation;
      ++i;
    } else {
      composed += text[i];
    }
  }
  return composed;
}

const COpKeyword& CMoNode::FindOperatorEntry() const {
  m_record = &kMathMLOpDictionary.Find(GetForm(), GetOperatorText().View());
  return *m_record;
}

const CAttrValue* CMoNode::MakeScaleRatio(int32_t percent) const {
  // One value per node, changed in place, so that an answer handed out earlier stays valid.
  m_scaleRatio = Ulvo::CIntAttrVal(percent);
  return &m_scaleRatio;
}

namespace {

using TRecordProperty = bool (COpKeyword::*)() const;

// The record's property that answers for the keyword; null for a keyword the record has none of.
TRecordProperty RecordProperty(const CAttrKeyword* keyword) {
  if (keyword == &AttrKw::Fence) return &COpKeyword::IsFence;
  if (keyword == &AttrKw::Stretchy) return &COpKeyword::IsStretchy;
  if (keyword == &AttrKw::Symmetric) return &COpKeyword::IsSymmetric;
  if (keyword == &AttrKw::Largeop) return &COpKeyword::IsLargeOp;
  if (keyword == &AttrKw::Accent) return &COpKeyword::IsAccent;
  if (keyword == &AttrKw::Movablelimits || keyword == &AttrKw::Moveablelimits) return &COpKeyword::HasMovableLimits;
  return nullptr;
}

}  // namespace

const CAttrValue* CMoNode::GetBuiltInValue(const CAttrKeyword* keyword) const {
  if (keyword == &AttrKw::Minsize) return &BuiltIn().minSize;
  if (keyword == &AttrKw::Maxsize) return &BuiltIn().maxSize;
  if (IsSpacing(keyword)) return &BuiltIn().space;
  // Only a property of the record looks it up: the record kept is of the form the mo has where
  // it stands, and a look-up while its row is still being read would keep that of a last child.
  const TRecordProperty property = RecordProperty(keyword);
  return property != nullptr ? GetSharedBool((GetOperatorEntry().*property)()) : nullptr;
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
