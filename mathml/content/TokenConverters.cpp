// mathml/content/TokenConverters.cpp: content tokens (ci, csymbol and the fallback of every
// element without a converter), numbers with their types and bases, constants, and the
// string, bytes, error and share elements.

#include "mathml/content/ElementConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/Validation.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include <string_view>

namespace {

using Ulvo::CWString;

// Pairs a content tag with the text shown for it. The tag is held by address, as FindConstantText
// compares pointers and not names.
struct SConstant {
  const CTagKeyword* tag;
  const char16_t* text;
};

// U+ED11 and U+ED12 are private use characters. MakeSplitNumber writes the same two for complex
// numbers, so a change here has to be made there and in the symbol form converters too.
const SConstant kConstants[] = {
    {&TagKw::Integers, u"\u2124"},
    {&TagKw::Reals, u"\u211D"},
    {&TagKw::Rationals, u"\u211A"},
    {&TagKw::Naturalnumbers, u"\u2115"},
    {&TagKw::Complexes, u"\u2102"},
    {&TagKw::Primes, u"\u2119"},
    {&TagKw::Exponentiale, u"\uED11"},
    {&TagKw::Imaginaryi, u"\uED12"},
    {&TagKw::Notanumber, u"NaN"},
    {&TagKw::True, u"true"},
    {&TagKw::False, u"false"},
    {&TagKw::Eulergamma, u"\u03B3"},
    {&TagKw::Pi, u"\u03C0"},
    {&TagKw::Emptyset, u"\u2205"},
    {&TagKw::Infinity, u"\u221E"},
    {&TagKw::Ident, u"id"},
    {&TagKw::Domain, u"domain"},
    {&TagKw::Codomain, u"codomain"},
    {&TagKw::Image, u"image"},
};

// An mrow holding all the node's children.
CMathMLNode* RowOfChildren(CMathMLNode* node) {
  CMathMLNode* row = NewRow();
  MoveChildren(node, row, 0, -1);
  return row;
}

// The run of the text from `start` (blanks skipped) up to the next blank or `end`.
std::u16string_view Word(std::u16string_view text, size_t start, size_t end) {
  // The clamp keeps every index below inside the text. Only the space character counts as a blank,
  // and anything after the first word is dropped: "12 34" gives "12".
  if (end > text.size()) end = text.size();
  while (start < end && text[start] == u' ') ++start;
  size_t stop = start;
  while (stop < end && text[stop] != u' ') ++stop;
  // A range that is empty or all blanks gives an empty view, which MakeSplitNumber reads as a
  // missing part.
  return start < end ? text.substr(start, stop - start) : std::u16string_view();
}

// A view into a longer text has no terminator at its end, so the text is copied through a CWString
// and not handed to NewMn directly.
CMathMLNode* NewMnOf(std::u16string_view text) {
  CMathMLNode* mn = NewMn(u"");
  mn->SetText(CWString(text));
  return mn;
}

// The two parts of a number written with a separator: the first before the separator the tree
// builder recorded, the second after it; without a separator the second part is empty.
void SplitNumberText(const CContentNode* node, std::u16string_view& first, std::u16string_view& second) {
  // Both results are views into the node's text and hold only as long as that text is left
  // unchanged.
  const std::u16string_view text = node->GetText().View();
  const int32_t separator = node->GetSeparatorPosition();
  if (separator < 0) {
    first = Word(text, 0, text.size());
    second = {};
    return;
  }
  // The separator takes up no character of its own: the text "12" with position 1 splits into "1"
  // and "2". A position past the end is clamped, which leaves the second part empty.
  const size_t at = static_cast<size_t>(separator) < text.size() ? static_cast<size_t>(separator) : text.size();
  first = Word(text, 0, at);
  second = Word(text, at, text.size());
}

// Builds the display of a two-part number, where either part may be empty. Fractions and
// e-notation return early, so `fenced` takes effect only for the two complex forms.
CMathMLNode* MakeSplitNumber(uint32_t type, std::u16string_view a, std::u16string_view b, bool fenced) {
  if (type == Ulvo::CNumType::kRational) {
    // A missing numerator becomes 1, so "" and "4" give 1/4; a missing denominator leaves the
    // numerator alone in a row.
    CMathMLNode* numerator = a.empty() ? NewMn(u"1") : NewMnOf(a);
    if (b.empty()) return new CMrowNode({numerator});
    return new CMfracNode({numerator, NewMnOf(b)});
  }
  CMathMLNode* row = NewRow();
  // Parts 6 and 23 become three number tokens, 6, e and 23, in one row.
  if (type == Ulvo::CNumType::kENotation) {
    if (!a.empty()) AppendChild(row, NewMnOf(a));
    AppendChild(row, NewMn(u"e"));
    if (!b.empty()) AppendChild(row, NewMnOf(b));
    return row;
  }
  if (!a.empty()) AppendChild(row, NewMnOf(a));
  if (type == Ulvo::CNumType::kComplexCartesian) {
    // The plus needs both parts: 3 and 4 give 3+4i, while 4 as the second part alone gives 4i.
    if (!a.empty() && !b.empty()) AppendChild(row, NewMo(u"+"));
    if (!b.empty()) {
      AppendChild(row, NewMnOf(b));
      AppendChild(row, NewMo(u"\u2062"));
      AppendChild(row, NewMi(u"\uED12"));
    }
  } else {
    // The polar form, the last type ConvertNumber passes here: 2 and 3 give 2 times e to the power
    // 3i. The invisible times is written only between two present parts.
    if (!a.empty() && !b.empty()) AppendChild(row, NewMo(u"\u2062"));
    if (!b.empty()) {
      CMathMLNode* exponent = new CMrowNode({NewMi(u"\uED12"), NewMo(u"\u2062"), NewMnOf(b)});
      AppendChild(row, new CMsupNode({NewMi(u"\uED11"), exponent}));
    }
  }
  // The caller sets a base as a subscript on this row; the parentheses make it apply to the whole
  // number and not to its last term.
  if (fenced) FenceChildren(row, false, true, u"(", u")");
  return row;
}

}  // namespace

CMathMLNode* ConvertToken(CMathMLNode* node) {
  if (node->GetFirstChild() != nullptr) {
    // With children present the node is shown through them alone, so its own text is cleared.
    node->SetText(nullptr);
    return RowOfChildren(node);
  }
  const CTagKeyword* tag = node->GetEffectiveTag(true);
  CMathMLNode* token = nullptr;
  if (tag == &TagKw::Fn) {
    token = NewMo(u"");
  } else if (tag == &TagKw::Cn) {
    token = NewMn(u"");
  } else {
    token = NewMi(u"");
  }
  const CWString& text = node->GetText();
  // The symbols named one and zero are shown as digits. Other csymbol text is kept as it is, even
  // when empty, without the fallback to the tag name used below.
  if (tag == &TagKw::Csymbol) {
    if (text.View() == u"one") {
      token->SetText(u"1");
    } else if (text.View() == u"zero") {
      token->SetText(u"0");
    } else {
      token->SetText(text);
    }
  } else if (text.IsEmpty()) {
    // An empty element shows its tag name, so that it still leaves something visible.
    token->SetText(node->GetTagName());
  } else {
    token->SetText(text);
  }
  return token;
}

CMathMLNode* ConvertNumber(CMathMLNode* node) {
  const Ulvo::TEnumAttrVal<Ulvo::CNumType>* typeValue = nullptr;
  node->LookupAttributeAs(&Ulvo::AttrKw::TypeCn, typeValue);
  const Ulvo::CPosIntAttrVal* baseValue = nullptr;
  node->LookupAttributeAs(&Ulvo::AttrKw::Base, baseValue);
  const bool typeValid = typeValue != nullptr && typeValue->IsSet();
  const uint32_t type = typeValid ? typeValue->GetValue() : Ulvo::CNumType::kReal;
  // No base attribute and an explicit base of 10 are treated alike: neither adds a subscript.
  const bool otherBase = baseValue != nullptr && baseValue->GetValue() != 10;

  CMathMLNode* result = nullptr;
  bool illegalType = false;
  auto* content = dynamic_cast<CContentNode*>(node);
  // The recorded separator position belongs to CContentNode, so a node of another class goes on to
  // be shown as a plain token.
  if (typeValid && content != nullptr &&
      (type == Ulvo::CNumType::kRational || type == Ulvo::CNumType::kComplexCartesian ||
       type == Ulvo::CNumType::kComplexPolar || type == Ulvo::CNumType::kENotation)) {
    std::u16string_view a;
    std::u16string_view b;
    SplitNumberText(content, a, b);
    result = MakeSplitNumber(type, a, b, otherBase);
  } else if (typeValid && (type == Ulvo::CNumType::kFloat || type == Ulvo::CNumType::kComplex)) {
    // These two types cannot be split. Without validation the answer is null, which the caller has
    // to handle; with it, the plain text is shown, marked as a repair and wrapped in an error.
    if (!GetMathMLValidation()) return nullptr;
    result = ConvertToken(node);
    result->SetOrigin(CMathMLNode::kFromRepair);
    illegalType = true;
  } else {
    result = ConvertToken(node);
  }

  if (otherBase) {
    CWString baseText;
    baseValue->ToText(baseText);
    result = new CMsubNode({result, NewMn(baseText.GetText())});
  }
  // The error is wrapped last, so that it encloses the number together with its base subscript.
  if (illegalType) result = WrapInError(result, CMathMLError::kIllegalAttributeValue, u"type");
  return result;
}

// Null means the tag is not in the table; ConvertConstant accepts that null and shows the node's
// own text instead.
const char16_t* FindConstantText(const CTagKeyword* tag) {
  for (const SConstant& entry : kConstants) {
    if (entry.tag == tag) return entry.text;
  }
  return nullptr;
}

CMathMLNode* ConvertConstant(CMathMLNode* node, const char16_t* text) {
  if (node->GetFirstChild() != nullptr) return RowOfChildren(node);
  return NewMi(text != nullptr ? text : node->GetText().GetText());
}

CMathMLNode* ConvertCs(CMathMLNode* node) {
  const EArgumentRepair repair = CheckArgumentCount(node, 0, 0);
  CMathMLNode* row = new CMrowNode({NewMo(u"\"")});
  // The text is used only when the node has no children. An empty string still shows its two
  // quotes.
  if (node->GetFirstChild() == nullptr) AppendChild(row, NewMi(node->GetText().GetText()));
  AppendChild(row, NewMo(u"\""));
  return ReportArgumentError(row, repair, u"cs");
}

CMathMLNode* ConvertCbytes(CMathMLNode* node) {
  const EArgumentRepair repair = CheckArgumentCount(node, 0, 0);
  // The bytes themselves are not displayed; the row stays empty and serves only to carry a count
  // error.
  return ReportArgumentError(NewRow(), repair, u"cbytes");
}

CMathMLNode* ConvertCerror(CMathMLNode* node) {
  auto* error = new CMerrorNode(CMathMLNode::kFromConversion);
  if (CMathMLNode* first = node->GetFirstChild()) {
    AppendChild(error, first);
    // The first child has already moved into the error, so this asks whether arguments follow it.
    // The colon is written only then.
    if (node->GetFirstChild() != nullptr) {
      AppendChild(error, NewMo(u":"));
      MoveChildren(node, error, 0, -1);
    }
  }
  return error;
}

CMathMLNode* ConvertShare(CMathMLNode* node) {
  const EArgumentRepair repair = CheckArgumentCount(node, 0, 0);
  const auto* href = dynamic_cast<const Ulvo::CStringAttrVal*>(node->GetOwnAttributes().Find(&Ulvo::AttrKw::Href));
  CWString text(u"share");
  // A reference starting with "#" follows the word directly, as in "share#a"; other text gets a
  // colon, as in "share:b", and a missing href gives "share:".
  if (href == nullptr || !href->GetText().View().starts_with(u"#")) text += u":";
  if (href != nullptr) text += href->GetText();
  CMathMLNode* row = new CMrowNode({NewMo(text.GetText())});
  // The value is cloned, so the row has its own copy and the source node keeps the one it holds.
  if (href != nullptr) row->GetOwnAttributes().Set(&Ulvo::AttrKw::Href, href->Clone());
  return ReportArgumentError(row, repair, u"share");
}
