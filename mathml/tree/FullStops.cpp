// mathml/tree/FullStops.cpp: the role of a full stop by the points, digits and letters around it.

#include "mathml/tree/FullStops.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/ScriptElements.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/Enumerations.h"

namespace {

bool IsTag(const CMathMLNode* node, const CTagKeyword& tag) { return node != nullptr && node->GetTag() == &tag; }

/// A token whose points have roles of their own: an operator, an identifier of one character.
bool HoldsPoints(const CMathMLNode* node) {
  return IsTag(node, TagKw::Mo) || (IsTag(node, TagKw::Mi) && node->GetText().GetLength() == 1);
}

/// Whether the element, in groups that hold only it or not, is a part of a script element.
bool IsScriptPart(const CMathMLNode* at) {
  const CMathMLNode* parent = at->GetParent();
  while (parent != nullptr && IsGroup(*parent) && parent->GetFirstChild() == parent->GetLastChild()) {
    at = parent;
    parent = at->GetParent();
  }
  return parent != nullptr && IsScriptElement(parent->GetTag());
}

/// The token at the edge of `node` that faces a point beside it: its first when `after` (the point
/// stands before it), through groups and into the base of an accent or a script or into an
/// enclosure (Temml's overlined digits); its last,
/// through groups, otherwise; null for any other structure.
const CMathMLNode* EdgeToken(const CMathMLNode* node, bool after) {
  while (node != nullptr && node->GetFirstChild() != nullptr) {
    if (IsGroup(*node)) {
      node = after ? node->GetFirstChild() : node->GetLastChild();
      while (node != nullptr && IsSpaceElement(*node)) node = after ? node->GetNext() : node->GetPrevious();
    } else if (after && (IsScriptElement(node->GetTag()) || IsTag(node, TagKw::Menclose))) {
      node = node->GetFirstChild();
    } else {
      return nullptr;
    }
  }
  return node;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool BeginsWithDigit(const CMathMLNode* token) {
  return IsTag(token, TagKw::Mn) && token->GetText().GetLength() > 0 && IsDigit(token->GetText()[0]);
}

bool IsSign(char16_t c) { return IsMinusSign(c) || c == u'+' || c == u'\u00B1'; }

/// A point that begins a number written in the token, before its digits: first in a number or
/// an identifier (".30"), or after a number's sign (".5", "−.77"), or first in a text or after a
/// blank there ("rate .5").
bool BeginsNumber(const CMathMLNode& token, int32_t index) {
  const Ulvo::CWString& text = token.GetText();
  if (index + 1 >= text.GetLength() || !IsDigit(text[index + 1])) return false;
  if (IsTag(&token, TagKw::Mn)) return index == 0 || (index == 1 && IsSign(text[0]));
  if (IsTag(&token, TagKw::Mi)) return index == 0;
  return IsTag(&token, TagKw::Mtext) && (index == 0 || text[index - 1] == u' ' || text[index - 1] == u'\u00A0');
}

/// A letter written upright as an identifier: the "s" of "s.t.".
bool IsUprightLetter(const CMathMLNode* token) {
  if (!IsTag(token, TagKw::Mi) || token->GetText().GetLength() != 1) return false;
  if (!IsAsciiLetter(token->GetText()[0])) return false;
  const Ulvo::TEnumAttrVal<Ulvo::CFontVariant>* variant = nullptr;
  const int32_t found = token->LookupAttributeAs(&Ulvo::AttrKw::Mathvariant, variant);
  return found != CMathMLNode::kDefaultValue && variant != nullptr &&
         variant->GetValue() == Ulvo::CFontVariant::kNormal;
}

/// A name of several letters right after a point, as a member is written after its object
/// ("r(j).key", "p.next").
bool IsName(const CMathMLNode* token) {
  return (IsTag(token, TagKw::Mi) || IsTag(token, TagKw::Mtext)) && token->GetText().GetLength() > 1 &&
         IsAsciiLetter(token->GetText()[0]) && IsAsciiLetter(token->GetText()[1]);
}

/// What a member's dot follows: an identifier, or the closing fence of an application ("r(j)"),
/// not a word of text ("sq. in").
bool IsObject(const CMathMLNode* token) {
  if (IsTag(token, TagKw::Mi)) return true;
  if (!IsTag(token, TagKw::Mo) || token->GetText().GetLength() != 1) return false;
  const char16_t c = token->GetText()[0];
  return c == u')' || c == u']';
}

/// A text that goes on with a sentence of its own ("Then ..."): the point before it ends one. A
/// token's blanks at its ends are not its text, so the capital tells it.
bool BeginsSentence(const CMathMLNode* token) {
  if (!IsTag(token, TagKw::Mtext)) return false;
  const Ulvo::CWString& text = token->GetText();
  int32_t i = 0;
  while (i < text.GetLength() && (text[i] == u' ' || text[i] == u'\u00A0')) ++i;
  if (i >= text.GetLength() || text[i] < u'A' || text[i] > u'Z') return false;
  return i + 1 == text.GetLength() || text[i + 1] == u' ' || (text[i + 1] >= u'a' && text[i + 1] <= u'z');
}

/// How many points stand right before `index` of the token's text, in it and in the tokens
/// before it, and a number's own at their start.
int32_t PointsBefore(const CMathMLNode& token, int32_t index) {
  int32_t count = 0;
  const CMathMLNode* at = &token;
  for (;;) {
    const Ulvo::CWString& text = at->GetText();
    int32_t i = index - 1;
    while (i >= 0 && text[i] == u'.') --i;
    count += index - 1 - i;
    if (i >= 0 || !HoldsPoints(at)) return count;
    at = EdgeToken(RowNeighbour(at, false), false);
    if (at == nullptr || (!HoldsPoints(at) && !IsTag(at, TagKw::Mn))) return count;
    index = at->GetText().GetLength();
  }
}

}  // namespace

EPointRole FindPointRole(const CMathMLNode& token, int32_t index) {
  const Ulvo::CWString& text = token.GetText();
  if (index < 0 || index >= text.GetLength() || text[index] != u'.') return EPointRole::kNone;
  const bool last = index == text.GetLength() - 1;
  const bool number = IsTag(&token, TagKw::Mn);
  if (BeginsNumber(token, index)) return EPointRole::kDecimal;
  if ((!HoldsPoints(&token) && !(number && index > 0 && last)) || IsScriptPart(&token)) return EPointRole::kNone;
  bool spaced = false;
  const CMathMLNode* next = last ? EdgeToken(RowNeighbour(&token, true, &spaced), true) : nullptr;
  const char16_t after = !last ? text[index + 1] : HoldsPoints(next) ? next->GetText()[0] : 0;
  if (after == u'.') return EPointRole::kDot;
  const bool digit = last ? !spaced && BeginsWithDigit(next) : IsDigit(after);
  if (number) return digit ? EPointRole::kDecimal : EPointRole::kNone;
  if (const int32_t before = PointsBefore(token, index); before > 0) {
    return before >= 3 ? EPointRole::kStop : EPointRole::kDot;
  }
  if (digit) return EPointRole::kDecimal;
  const CMathMLNode* before = RowNeighbour(&token, false);
  const bool more = !last || RowNeighbour(&token, true) != nullptr;
  if (IsUprightLetter(EdgeToken(before, false))) {
    return index == 0 && more && !(last && BeginsSentence(next)) ? EPointRole::kPeriod : EPointRole::kStop;
  }
  if (last && !spaced && IsObject(EdgeToken(before, false)) && IsName(next) && !BeginsSentence(next)) {
    return EPointRole::kDot;
  }
  return EPointRole::kStop;
}
