// mathml/tree/RowBars.h: what each vertical bar of a row is there for: one of the two bars of a
// pair around a part (an absolute value or a norm, by the bar's record in BarCharacters.h), the
// bar that parts a set's members from their condition, or a bar alone, which fences the row's
// start or end, opens or closes a part, stands between two parts, or is what its character is
// (a relation, an ordinary symbol). Layout spaces a row's bars and speech names them by this one
// answer; a row fenced by bars takes the classes of its first and last bars from it.
//
// Two equal bars pair around what stands between them: a bar after a part (an operand, a
// closing fence, a postfix operator or a bar that closed a pair) closes the innermost open bar
// of its kind, unless a part stands outside on both sides (a chain of relations, a ∥ b ∥ c) or
// a fence between them is unmatched (bra-ket notation, |ψ⟩⟨ψ|). A bar that carries scripts
// closes a pair but opens none. In braces, the first colon or unpaired bar at their level parts
// the set, also when the braces hold a row of their own around it. A bar written as an
// identifier or text pairs and parts a set as an operator does, but alone it is an ordinary
// symbol, as TeX sets |: only an operator bar alone is a relation (divides) or a fence. A bar is
// an mo, mi or mtext of its one character in the wrappers that change nothing of what it says
// (NeutralWrapper.h); one embellished otherwise (under an accent, in a phantom) pairs with none
// but fences the row's end it stands at. Spaces are no neighbours.
#pragma once

#include <cstdint>
#include <vector>

struct SBarCharacter;
class CMathMLNode;

/// What a bar of a row is there for.
enum class EBarRole : uint8_t {
  /// The two bars of a pair around a part.
  kOpen,
  kClose,
  /// The bar that parts a set's members from their condition.
  kSeparator,
  /// A bar in no pair and parting no set.
  kAlone,
};

/// Where a bar stands, which spaces it.
enum class EBarPlace : uint8_t {
  /// A fence: a pair's two bars; a bar that fences the row's start or end, or opens or closes a
  /// part by its neighbours (after an operator it opens, before one it closes).
  kOpening,
  kClosing,
  /// Between two parts (⟨ψ|H|ψ⟩, θ(z|τ)), set off from both.
  kInfix,
  /// Where its character's class spaces it: a relation (a ∣ b), a bar with scripts or one that
  /// fences only a row's ends inside the row.
  kOwn,
  /// An ordinary symbol: a bar written as an identifier or text that pairs with none.
  kOrdinary,
};

/// One bar of a row.
struct SRowBar {
  /// The bar's token: an mo, mi or mtext, the row's child itself or inside it; the core mo of an
  /// embellished bar.
  const CMathMLNode* token;
  const SBarCharacter* bar;
  /// The place among the row's children of the child that holds the token.
  int32_t index;
  EBarRole role;
  EBarPlace place;
  /// The token is the base of a script element.
  bool scripted;
};

/// A row whose bars pair: an mrow, written or inferred.
bool IsBarRow(const CMathMLNode& node);
/// The bars of a row in child order, with their roles; `bars` is emptied first and stays empty
/// for a row without bars. The bar of a row of one child is alone there.
void FindRowBars(const CMathMLNode& row, std::vector<SRowBar>& bars);
/// The place of an operator bar in no pair at the start or the end of its row: the fence there,
/// unless it is a relation.
EBarPlace GetEndBarPlace(const SBarCharacter& bar, bool atStart);
/// The bar that an mfenced opens and closes with when the two pair around its content; null when
/// its fences are no such pair.
const SBarCharacter* FindFencedBarPair(const CMathMLNode& fenced);
