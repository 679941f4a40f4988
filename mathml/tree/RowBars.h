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
#include <unordered_map>
#include <utility>
#include <vector>

#include "mathml/dictionaries/BarCharacters.h"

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
/// The place of an mfenced's open (`atStart`) or close fence of the character `code`, which
/// spaces it as the same fence written as an operator around the content; kOwn for a fence that
/// is no bar.
EBarPlace GetFencedBarPlace(const CMathMLNode& fenced, char16_t code, bool atStart);

/// The places of the bar tokens of a tree, as its builder asks them token by token: each row's
/// bars are found once, when one of its tokens is first asked about. Valid while the tree stands
/// unchanged.
class CRowBarPlaces {
 public:
  /// The place of a token among the bars of the rows that hold it: a bar in rows of its own (a
  /// row of one element around it, wrappers) takes the place that the outermost of them gives
  /// it, unless that is kOwn; kOwn for a token that is no bar.
  EBarPlace Find(const CMathMLNode& token);

 private:
  /// Per row, its bar tokens and their places, ordered by token for the search.
  using CPlaces = std::vector<std::pair<const CMathMLNode*, EBarPlace>>;
  const CPlaces& PlacesOf(const CMathMLNode& row);

  std::unordered_map<const CMathMLNode*, CPlaces> m_rows;
  std::vector<SRowBar> m_bars;  // each row's, found in the room of the last
};
