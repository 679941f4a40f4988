// speech/functions/TokenFunctions.cpp: prepare_tokens, which writes on the tokens what no rule
// sees from one token: the mathvariant a style hands down to a token and the name upright
// letters spell; and holds_glyph, which tells a token that holds glyphs.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/SharedNames.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

/// The names the walk reads on every node, found by where their shared copies lie; by their
/// text when the table keeps no copy.
struct SWalkNames {
  const CWString* unicode = Ulvo::FindSharedName(u"unicode");
  const CWString* innerVariant = Ulvo::FindSharedName(u"inner_variant");

  Ulvo::CAttrTreeAttribute* Find(const CAttrTreeNode& node, const CWString* shared, const char16_t* name) const {
    return shared ? node.FindSharedAttribute(*shared) : node.FindAttribute(name);
  }
};

const SWalkNames& WalkNames() {
  static const SWalkNames names;
  return names;
}

/// The character of a char node, or 0.
int32_t CodeOf(const CAttrTreeNode* node) {
  const Ulvo::CAttrTreeAttribute* unicode = node ? WalkNames().Find(*node, WalkNames().unicode, u"unicode") : nullptr;
  int32_t code = 0;
  return unicode && unicode->InferKind(code) == CRuleValue::kNumber ? code : 0;
}

/// The ASCII letter of an identifier of one letter in the upright style, its own mathvariant
/// or the one that reaches it; else 0.
char16_t UprightLetter(const CAttrTreeNode& node, const CWString* variant) {
  if (!IsNamed(&node, u"mi") || node.GetChildCount() != 1) return 0;
  const Ulvo::CAttrTreeAttribute* own = node.FindAttribute(u"mathvariant");
  const CWString* style = own != nullptr ? &own->GetText() : variant;
  if (style == nullptr || style->View() != u"normal") return 0;
  const int32_t code = CodeOf(node.GetChild(0));
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ? static_cast<char16_t>(code) : 0;
}

/// Each run of upright single letters among the children that spells a known name exactly
/// (KaTeX writes \bmod so) becomes one identifier of that name; italic letters stay variables.
void JoinUprightNames(CAttrTreeNode& parent, const CWString* variant) {
  for (int start = 0; start + 1 < parent.GetChildCount(); ++start) {
    std::u16string letters;
    int end = start;
    while (end < parent.GetChildCount()) {
      const char16_t letter = UprightLetter(*parent.GetChild(end), variant);
      if (letter == 0) break;
      letters += letter;
      ++end;
    }
    if (end - start < 2 || KnownFunctionName(letters).empty()) {
      start = std::max(start, end);
      continue;
    }
    CAttrTreeNode* name = parent.GetChild(start);
    for (int i = start + 1; i < end; ++i) {
      CAttrTreeNode* letter = parent.GetChild(start + 1);
      name->InsertChild(letter->GetChild(0)->Detach());
      delete letter->Detach();
    }
    if (!name->FindAttribute(u"mathvariant")) name->SetStringAttribute(u"mathvariant", u"normal");
  }
}

}  // namespace

/// prepare_tokens(node): below the node, an identifier, a number or a text without a mathvariant
/// of its own takes the one of the nearest mstyle around it, as the drawing styles it (a style that
/// canonicalisation took away with its wrapper left its mathvariant on the element in its place
/// as "inner_variant"); upright letters in a row that spell a known name are that name. One walk,
/// which enters no token.
class CFunction_prepare_tokens : public CTreePass {
 public:
  CFunction_prepare_tokens() : CTreePass(u"prepare_tokens") {}

 protected:
  void Walk(CAttrTreeNode& root) override {
    // Each node with the variant that reaches it; the texts stay where they are, on nodes whose
    // attributes the walk does not change.
    const SWalkNames& names = WalkNames();
    WalkTree(root, static_cast<const CWString*>(nullptr), [&](CAttrTreeNode& at, const CWString* variant, auto enter) {
      if (const Ulvo::CAttrTreeAttribute* left = names.Find(at, names.innerVariant, u"inner_variant")) {
        variant = &left->GetText();
      }
      if (IsNamed(&at, u"mi") || IsNamed(&at, u"mn") || IsNamed(&at, u"mtext")) {
        if (variant && !variant->IsEmpty() && !at.FindAttribute(u"mathvariant"))
          at.SetStringAttribute(u"mathvariant", variant->GetText());
        return;
      }
      if (IsNamed(&at, u"mo")) return;
      if (IsNamed(&at, u"mstyle")) {
        if (const Ulvo::CAttrTreeAttribute* own = at.FindAttribute(u"mathvariant")) variant = &own->GetText();
      }
      if (at.GetChildCount() > 1) JoinUprightNames(at, variant);
      for (int i = 0; i < at.GetChildCount(); ++i) {
        CAttrTreeNode* child = at.GetChild(i);
        if (child->GetChildCount() > 0 || IsNamed(child, u"mi")) enter(child, variant);
      }
    });
  }
};

/// holds_glyph(node): an mglyph among the node's children, which a token may hold where it holds
/// characters; a rule that reads a token's characters must not be asked of such a token.
class CFunction_holds_glyph : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_holds_glyph() : CSimpleRuleEngineFunction(u"holds_glyph", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    bool found = false;
    for (int i = 0; node && !found && i < node->GetChildCount(); ++i) found = IsNamed(node->GetChild(i), u"mglyph");
    result.SetBoolean(found);
    return true;
  }
};

void RegisterTokenFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  static CFunction_prepare_tokens prepareTokens;
  static CFunction_holds_glyph holdsGlyph;
  functions.insert(functions.end(), {&prepareTokens, &holdsGlyph});
}

}  // namespace SpeechFunctions
