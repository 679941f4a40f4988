// speech/functions/SpeechFunctionFamilies.h: what the function files share: each file, named
// after the kind of decision its functions make, registers its process-wide objects, and the
// helpers and tests more than one file reads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/text/String.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

using Ulvo::CAttrTreeNode;
using Ulvo::CRuleValue;
using Ulvo::CWString;

// Each appends the addresses of its file's objects, made when first asked for, on the thread
// that compiles the rules, not before main; the table is made of them by their names.
using FRegisterFunctions = void(std::vector<Ulvo::IRuleEngineFunction*>& functions);
FRegisterFunctions RegisterNavigationFunctions, RegisterNumberFunctions, RegisterTextFunctions,
    RegisterCharacterFunctions, RegisterTokenFunctions, RegisterScriptFunctions, RegisterAccentFunctions,
    RegisterOperatorFunctions, RegisterFenceFunctions, RegisterEnclosureFunctions, RegisterNestingFunctions,
    RegisterTableFunctions, RegisterProsodyFunctions;

/// Empties the pitch, rate and volume stacks.
void ResetProsodyStacks();

/// Rounds half away from zero; -2147483648 for a value that is no number or falls outside
/// the signed 32-bit range (the cast would be undefined there).
int32_t RoundToInt32(double value);

/// False with the error item for a node reference that refers to no node.
bool RequireNode(const Ulvo::CAttrTreeNode* node, const char16_t* function, Ulvo::CWString& error);

/// The node's name equals `name` (null: false); inline, as walks ask it of every node.
inline bool IsNamed(const Ulvo::CAttrTreeNode* node, std::u16string_view name) {
  return node && node->GetName().View() == name;
}

/// The "unicode" number of a node, false when absent.
bool GetUnicode(const Ulvo::CAttrTreeNode* node, int32_t& code);

/// msub, msup or msubsup.
bool IsScript(const Ulvo::CAttrTreeNode* node);
/// A script that is no script: none, or a row without children.
bool IsBlank(const Ulvo::CAttrTreeNode* node);
/// The base of a script that is no part: a blank or an identifier without characters, as
/// converters write a script that stands before a part or after a closing fence.
bool IsEmptyBase(const Ulvo::CAttrTreeNode* node);

/// The one child named "char", or null.
Ulvo::CAttrTreeNode* OnlyChar(const Ulvo::CAttrTreeNode* node);
/// The character of an mo of one character, or 0.
int32_t OperatorChar(const Ulvo::CAttrTreeNode* node);

/// The characters of a token of `min` to `max` characters, or "" when it has others or one
/// outside the basic plane.
std::u16string TokenText(const Ulvo::CAttrTreeNode* node, int min, int max);

/// The simple upper-case mapping of one UTF-16 unit (the unit itself when it has none).
char16_t ToSimpleUpper(char16_t c);

/// Marks every child with `mark` = true.
void MarkChildren(Ulvo::CAttrTreeNode& node, const char16_t* mark);

/// The operator dictionary's record of one character in a form.
const COpKeyword& DictionaryRecord(EOpForm form, int32_t code);
/// The text of an mo of characters of the basic plane, or "".
std::u16string OperatorText(const Ulvo::CAttrTreeNode* node);

/// The argument kinds of a function of one node.
inline constexpr uint32_t kNode[] = {Ulvo::CRuleValue::kNodeRef};

/// A function of one node that answers whether the node passes `test` (no node: it does not).
class CNodeTest : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CNodeTest(const char16_t* name, bool (*test)(const Ulvo::CAttrTreeNode*));
  bool Compute(int, Ulvo::CRuleValue* values, Ulvo::CRuleValue& result, Ulvo::CWString&) override;

 private:
  bool (*m_test)(const Ulvo::CAttrTreeNode*);
};

/// A function of one node that walks the tree under it once and leaves what it finds there as
/// attributes; it answers true, and without a node has nothing to walk.
class CTreePass : public Ulvo::CSimpleRuleEngineFunction {
 public:
  explicit CTreePass(const char16_t* name) : CSimpleRuleEngineFunction(name, 1, kNode) {}
  bool Compute(int, Ulvo::CRuleValue* values, Ulvo::CRuleValue& result, Ulvo::CWString&) final {
    result.SetBoolean(true);
    if (Ulvo::CAttrTreeNode* node = values[0].GetNode()) Walk(*node);
    return true;
  }

 protected:
  virtual void Walk(Ulvo::CAttrTreeNode& root) = 0;
};

/// Visits `root` and the nodes under it in pre-order, without recursion, each with the state its
/// parent handed it: `visit(node, state, enter)` calls `enter(child, childState)` for each child
/// to be visited, in document order; the others, and what is under them, are left out.
template <class State, class Visit>
void WalkTree(Ulvo::CAttrTreeNode& root, State state, Visit visit) {
  std::vector<std::pair<Ulvo::CAttrTreeNode*, State>> pending{{&root, state}};
  while (!pending.empty()) {
    auto [at, handed] = pending.back();
    pending.pop_back();
    const size_t entered = pending.size();
    visit(*at, handed, [&pending](Ulvo::CAttrTreeNode* child, State childState) {
      pending.emplace_back(child, childState);
    });
    // Taken from the back: the first child entered is visited first.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(entered), pending.end());
  }
}

// The tests that functions of more than one file ask, each defined in the file of its kind.

/// The function or operator name with a word of its own that the text spells exactly (sin, det,
/// arccosh, and the limit operators of two words), or "" (OperatorFunctions.cpp).
std::u16string_view KnownFunctionName(std::u16string_view text);
/// An operator that begins no operand after it: a relation or a separator, which bind more
/// loosely than a sum (OperatorFunctions.cpp).
bool IsRelation(const Ulvo::CAttrTreeNode* node);
/// One n-ary character, or one the operator dictionary makes a large operator
/// (OperatorFunctions.cpp).
bool IsLargeOperator(const Ulvo::CAttrTreeNode* node);
/// Whether the script at `index` of an munder, mover or munderover is an accent: the element's
/// own accent or accentunder says so when it is given, then the script operator's own accent,
/// then the operator dictionary, as the drawing decides (AccentFunctions.cpp).
bool IsAccentScript(const Ulvo::CAttrTreeNode* element, int32_t index);
/// Primes and stars, which mark their base rather than raise it to a power: a token that starts
/// with a prime or is one star, or a row of up to three tokens whose first holds the mark and
/// whose characters are primes or one star, as converters write them (ScriptFunctions.cpp).
bool IsMarkScript(const Ulvo::CAttrTreeNode* node);
/// The superscript's element of the slanted fraction written by hand that the node is a part
/// of: a superscript on an empty base, a slash, and a subscript on an empty base ("{}^1/{}_5",
/// "{}^N/{}_m"), spaces between them passed over; else null (ScriptFunctions.cpp).
const Ulvo::CAttrTreeNode* SlantedFractionStart(const Ulvo::CAttrTreeNode* node);
/// The subscript of the slanted fraction that `start` (as above) begins (ScriptFunctions.cpp).
const Ulvo::CAttrTreeNode* SlantedFractionDenominator(const Ulvo::CAttrTreeNode* start);
/// The sibling before the node, spaces passed over, or null (ScriptFunctions.cpp).
const Ulvo::CAttrTreeNode* PartBefore(const Ulvo::CAttrTreeNode* node);
/// A number of digits alone; with `sign`, also one that a minus sign begins ("−1"), as
/// converters write a negative number in one token (NumberFunctions.cpp).
bool IsWholeNumber(const Ulvo::CAttrTreeNode* node, bool sign);
/// An operator that closes a pair of fences: marked so among bars and braces, or one that the
/// operator dictionary makes a closing fence and no opening one (FenceFunctions.cpp).
bool IsClosingFence(const Ulvo::CAttrTreeNode* node);

}  // namespace SpeechFunctions
