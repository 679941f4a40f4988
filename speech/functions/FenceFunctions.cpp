// speech/functions/FenceFunctions.cpp: what fences stand for: compute_fence_roles, is_fenced
// and convert_mfenced_to_mrow.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/dictionaries/BarCharacters.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

constexpr uint32_t kNodeString[] = {CRuleValue::kNodeRef, CRuleValue::kString};

/// The node stands alone in an mfenced, or between an operator that closes nothing and one that
/// closes a pair.
bool IsFenced(const CAttrTreeNode* node) {
  CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
  if (!at) return false;
  const CAttrTreeNode* row = at->GetParent();
  if (IsNamed(row, u"mrow_node") && row->GetChildCount() == 3 && IsNamed(row->GetParent(), u"mfenced_node")) return true;
  const CAttrTreeNode* before = at->GetSibling(-1);
  return IsNamed(before, u"mo") && !IsClosingFence(before) && IsClosingFence(at->GetSibling(1));
}

}  // namespace

bool IsClosingFence(const CAttrTreeNode* node) {
  CWString role;
  if (node && node->GetStringAttribute(u"fence_role", role)) return role == u"close";
  const std::u16string text = OperatorText(node);
  if (text.empty()) return false;
  const COpKeyword& record = kMathMLOpDictionary.Find(EOpForm::kPostfix, text);
  return (record.flags & COpKeyword::kClosingFence) && !(record.flags & COpKeyword::kOpeningFence);
}

/// What the fences below the node stand for, in words. The bars come with their places from the
/// input tree ("fence_role" "open", "close", "separator" or "ordinary", and "pair" on an mfenced
/// whose fences pair: mathml/tree/RowBars.h); a pair's bars get "bar_kind" by their record
/// ("AbsoluteValue", "Norm") and "bar_words": "Start", "End", "None" for the end of an absolute
/// value around one token that nothing scripts and no other absolute value holds, "Bar" for
/// single bars around a table and for an ordinary bar whose character is a relation (∣); a set's
/// separator gets "Set" and "SuchThat", and a pairing mfenced its "bar_kind",
/// "open_words" and "close_words". Parentheses around a fraction without a line make a binomial
/// coefficient: they get "fence_role" "binomial", and every fraction without a line "line_role":
/// "choose" (a binomial of two tokens), "binomial", or "stack" for its parts without parentheses.
class CFunction_compute_fence_roles : public CTreePass {
 public:
  CFunction_compute_fence_roles() : CTreePass(u"compute_fence_roles") {}

 protected:
  void Walk(CAttrTreeNode& root) override {
    // Top down, each node with whether an absolute value holds it; tokens are not entered.
    std::vector<CAttrTreeNode*> lineless;
    std::vector<bool> held;  // per child of the node at hand: an absolute value of its row holds it
    WalkTree(root, false, [&](CAttrTreeNode& at, bool inAbsoluteValue, auto enter) {
      if (IsLineless(&at)) lineless.push_back(&at);
      held.assign(static_cast<size_t>(at.GetChildCount()), inAbsoluteValue);
      // Pairs, a pairing mfenced (its content between two markers) and binomials all take
      // more than one child.
      if (at.GetChildCount() > 1) {
        if (IsNamed(&at, u"mfenced_node")) {
          MarkFencedPair(at, inAbsoluteValue, held);
        } else {
          MarkRowBars(at, inAbsoluteValue, held);
        }
        MarkBinomials(at);
      }
      for (int i = 0; i < at.GetChildCount(); ++i) {
        CAttrTreeNode* child = at.GetChild(i);
        if (child->GetChildCount() > 0 && !IsToken(child)) enter(child, static_cast<bool>(held[static_cast<size_t>(i)]));
      }
    });
    for (CAttrTreeNode* fraction : lineless) {
      if (!fraction->FindAttribute(u"line_role")) fraction->SetStringAttribute(u"line_role", u"stack");
    }
  }

 private:
  /// The pairs of bars among the row's children: each closing bar closes the innermost opening
  /// one before it. Marks the children that an absolute value holds in `held`.
  static void MarkRowBars(CAttrTreeNode& row, bool inAbsoluteValue, std::vector<bool>& held) {
    struct SOpening {
      int index;
      CAttrTreeNode* token;
      bool absolute;
    };
    std::vector<SOpening> open;  // the opening bars not yet closed
    int absoluteValues = 0;      // how many of them open absolute values
    for (int i = 0; i < row.GetChildCount(); ++i) {
      bool scripted = false;
      CWString role;
      CAttrTreeNode* token = PlacedBar(row.GetChild(i), scripted, role);
      const SBarCharacter* bar = token ? BarOf(token) : nullptr;
      const bool closes = bar != nullptr && role == u"close" && !open.empty();
      // A closing bar's scripts stand outside its own pair.
      if (closes && open.back().absolute) --absoluteValues;
      held[static_cast<size_t>(i)] = held[static_cast<size_t>(i)] || absoluteValues > 0;
      if (bar == nullptr) continue;
      if (role == u"separator") {
        if (bar->separatesSets) SetWords(*token, u"Set", u"SuchThat");
      } else if (role == u"ordinary") {
        // An ordinary symbol is the bar it looks like, not the relation its character names.
        if (bar->alone == SBarCharacter::kRelation && bar->pair == SBarCharacter::kAbsoluteValue) {
          SetWords(*token, u"AbsoluteValue", u"Bar");
        }
      } else if (role == u"open") {
        open.push_back({i, token, bar->pair == SBarCharacter::kAbsoluteValue});
        absoluteValues += open.back().absolute ? 1 : 0;
      } else if (closes) {
        const SOpening opening = open.back();
        open.pop_back();
        MarkPair(row, opening.index, i, scripted, inAbsoluteValue || absoluteValues > 0, *bar, *opening.token, *token);
      }
    }
  }
  /// The bars at `opening` and `closing` of the row, a pair.
  static void MarkPair(const CAttrTreeNode& row, int opening, int closing, bool scripted, bool held,
                       const SBarCharacter& bar, CAttrTreeNode& first, CAttrTreeNode& last) {
    const CAttrTreeNode* operand = OnlyPartBetween(row, opening, closing);
    const bool whole = opening == 0 && closing + 1 == row.GetChildCount();
    const SPairWords words =
        PairWords(bar, operand, scripted || held || (whole && IsScriptBase(row)), row.GetChild(closing + 1));
    SetWords(first, words.kind, words.open);
    SetWords(last, words.kind, words.close);
  }
  /// The one part between the children `opening` and `closing` of the row, through the invisible
  /// operators that some converters write between every two tokens (MathLive's ∣⁢A⁢∣); null for
  /// none or several.
  static const CAttrTreeNode* OnlyPartBetween(const CAttrTreeNode& row, int opening, int closing) {
    const CAttrTreeNode* part = nullptr;
    for (int i = opening + 1; i < closing; ++i) {
      const CAttrTreeNode* child = row.GetChild(i);
      if (IsInCharacterSet(static_cast<char32_t>(OperatorChar(child)), ECharacterSet::kInvisibleOperator)) continue;
      if (part != nullptr) return nullptr;
      part = child;
    }
    return part;
  }
  /// An mfenced whose fences pair says them as the same bars written as operators would be.
  static void MarkFencedPair(CAttrTreeNode& fenced, bool held, std::vector<bool>& heldChildren) {
    CWString role, open;
    if (!fenced.GetStringAttribute(u"fence_role", role) || !(role == u"pair") ||
        !fenced.GetStringAttribute(u"open", open) || open.IsEmpty())
      return;
    const SBarCharacter* bar = FindBarCharacter(open[0]);
    if (!bar) return;
    // Its markers stand around the content, for the function that makes a row of it.
    const CAttrTreeNode* operand = fenced.GetChildCount() == 3 ? fenced.GetChild(1) : nullptr;
    const SPairWords words = PairWords(*bar, operand, held || IsScriptBase(fenced), fenced.GetSibling(1));
    fenced.SetStringAttribute(u"bar_kind", words.kind);
    fenced.SetStringAttribute(u"open_words", words.open);
    fenced.SetStringAttribute(u"close_words", words.close);
    if (bar->pair == SBarCharacter::kAbsoluteValue) heldChildren.assign(heldChildren.size(), true);
  }
  struct SPairWords {
    const char16_t* kind;
    const char16_t* open;
    const char16_t* close;
  };
  /// The words of a pair of bars around `operand` (null: around more than one part), followed by
  /// `next`. An absolute value says its end unless it holds one token and is not `framed` (by a
  /// script on it, or by another absolute value around it); around a table, single bars stay bars.
  static SPairWords PairWords(const SBarCharacter& bar, const CAttrTreeNode* operand, bool framed,
                              const CAttrTreeNode* next) {
    if (bar.pair == SBarCharacter::kNorm) return {u"Norm", u"Start", u"End"};
    if (IsNamed(operand, u"mtable")) return {u"AbsoluteValue", u"Bar", u"Bar"};
    const bool silentEnd = !framed && !IsScriptOnEmptyBase(next) && (IsNamed(operand, u"mi") || IsNamed(operand, u"mn"));
    return {u"AbsoluteValue", u"Start", silentEnd ? u"None" : u"End"};
  }
  static void SetWords(CAttrTreeNode& token, const char16_t* kind, const char16_t* words) {
    token.SetStringAttribute(u"bar_kind", kind);
    token.SetStringAttribute(u"bar_words", words);
  }
  /// Parentheses around a fraction without a line.
  static void MarkBinomials(CAttrTreeNode& row) {
    for (int i = 1; i + 1 < row.GetChildCount(); ++i) {
      CAttrTreeNode* fraction = row.GetChild(i);
      if (!IsLineless(fraction) || OperatorChar(Operator(row.GetChild(i - 1))) != u'(' ||
          OperatorChar(Operator(row.GetChild(i + 1))) != u')')
        continue;
      Operator(row.GetChild(i - 1))->SetStringAttribute(u"fence_role", u"binomial");
      Operator(row.GetChild(i + 1))->SetStringAttribute(u"fence_role", u"binomial");
      const bool tokens = IsSimplePart(fraction->GetChild(0)) && IsSimplePart(fraction->GetChild(1));
      fraction->SetStringAttribute(u"line_role", tokens ? u"choose" : u"binomial");
    }
  }
  /// The node is the base of a script.
  static bool IsScriptBase(const CAttrTreeNode& node) {
    const CAttrTreeNode* parent = node.GetParent();
    return IsScript(parent) && parent->GetChild(0) == &node;
  }
  /// A script on an empty base, which converters write for a script after a closing fence.
  static bool IsScriptOnEmptyBase(const CAttrTreeNode* node) {
    return IsScript(node) && node->GetChildCount() >= 2 && IsEmptyBase(node->GetChild(0));
  }
  static bool IsToken(const CAttrTreeNode* node) {
    return IsNamed(node, u"mo") || IsNamed(node, u"mi") || IsNamed(node, u"mn") || IsNamed(node, u"mtext");
  }
  /// The operator a child of a row is, alone or as the one child of a row of its own; else the
  /// child itself.
  static CAttrTreeNode* Operator(CAttrTreeNode* node) {
    if (IsNamed(node, u"mrow") && node->GetChildCount() == 1 && IsNamed(node->GetChild(0), u"mo")) return node->GetChild(0);
    return node;
  }
  /// The token of a bar with its place (`role`) that a row's child is, alone or as a script's
  /// base; the input tree leaves no wrappers around it. The cheap tests first: most children are
  /// tokens of no bar.
  static CAttrTreeNode* PlacedBar(CAttrTreeNode* node, bool& scripted, CWString& role) {
    scripted = node->GetChildCount() >= 2 && IsScript(node);
    if (scripted) node = node->GetChild(0);
    if (node->GetChildCount() != 1 || !node->GetStringAttribute(u"fence_role", role)) return nullptr;
    return IsToken(node) ? node : nullptr;
  }
  /// The record of a token's one character, when it is a bar.
  static const SBarCharacter* BarOf(const CAttrTreeNode* token) {
    int32_t code = 0;
    if (!GetUnicode(token->GetChild(0), code) || code <= 0 || code >= 0x10000) return nullptr;
    return FindBarCharacter(static_cast<char16_t>(code));
  }
  /// A fraction of two parts whose line is 0 thick in any unit (the lengths come normalised:
  /// "0", "0pt", "0em").
  static bool IsLineless(const CAttrTreeNode* node) {
    CWString thickness;
    if (!IsNamed(node, u"mfrac") || node->GetChildCount() != 2 || !node->GetStringAttribute(u"linethickness", thickness))
      return false;
    return thickness.GetLength() > 0 && thickness[0] == u'0' && (thickness.GetLength() == 1 || thickness[1] != u'.');
  }
  /// One token, alone or in a row of its own.
  static bool IsSimplePart(const CAttrTreeNode* node) {
    if (IsNamed(node, u"mrow") && node->GetChildCount() == 1) node = node->GetChild(0);
    return IsNamed(node, u"mi") || IsNamed(node, u"mn");
  }
};

class CFunction_convert_mfenced_to_mrow : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_convert_mfenced_to_mrow() : CSimpleRuleEngineFunction(u"convert_mfenced_to_mrow", 2, kNodeString) {}

  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* node = values[0].GetNode();
    if (!IsNamed(node, u"mfenced_node") || node->GetChildCount() < 2) {
      result.SetNumber(3);
      return true;
    }
    const CWString& given = values[1].GetText();
    // MathML's default separator where the text names none.
    const CWString separators = given.IsEmpty() ? CWString(u",") : given;
    const int32_t dfs = node->GetNumberAttributeOr(u"dfs", -1);
    auto* row = new CAttrTreeNode(u"mrow_node");
    row->SetNumberAttribute(u"dfs", dfs);
    node->InsertChild(row, 1);
    const int n = node->GetChildCount() - 3;
    row->InsertChild(new CAttrTreeNode(u"b_mrow"));
    for (int k = 0; k < n; ++k) {
      row->InsertChild(node->GetChild(2)->Detach());
      if (k == n - 1) continue;
      const char16_t unit = separators[k < separators.GetLength() ? k : separators.GetLength() - 1];
      row->InsertChild(MakeSeparatorNode(unit, dfs, 3 + 2 * k));
    }
    row->InsertChild(new CAttrTreeNode(u"e_mrow"));
    result.SetNumber(row->GetChildCount());
    return true;
  }

 private:
  static CAttrTreeNode* MakeSeparatorNode(char16_t unit, int32_t dfs, int32_t offset) {
    auto* op = new CAttrTreeNode(u"mo_node");
    op->SetNumberAttribute(u"dfs", dfs);
    op->SetNumberAttribute(u"offset", offset);
    op->InsertChild(new CAttrTreeNode(u"b_mo"));
    auto* character = new CAttrTreeNode(u"char");
    character->SetNumberAttribute(u"dfs", dfs);
    CRuleValue flag;
    flag.SetBoolean(true);
    character->SetAttributeValue(u"mathMode", flag);
    character->SetNumberAttribute(u"unicode", unit);
    op->InsertChild(character);
    op->InsertChild(new CAttrTreeNode(u"e_mo"));
    return op;
  }
};

void RegisterFenceFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  static CFunction_compute_fence_roles computeFenceRoles;
  static CNodeTest isFenced(u"is_fenced", IsFenced);
  static CFunction_convert_mfenced_to_mrow convertMfencedToMrow;
  functions.insert(functions.end(), {&computeFenceRoles, &isFenced, &convertMfencedToMrow});
}

}  // namespace SpeechFunctions
