// mathml/tree/RowBars.h: what each vertical bar of a row is there: one of the two bars of a pair
// around a part (an absolute value or a norm, by the bar's record in BarCharacters.h), the bar
// that parts a set's members from their condition, or a bar that stands alone. Layout spaces a
// row's bars and speech names them by this one answer.
//
// Two equal bars pair around what stands between them: a bar after a part (an operand, a
// closing fence, a postfix operator or a bar that closed a pair) closes the innermost open bar
// of its kind, unless a part stands outside on both sides (a chain of relations, a ∥ b ∥ c) or
// an angle bracket between them is unmatched (bra-ket notation, |ψ⟩⟨ψ|). A bar that carries
// scripts closes a pair but opens none. In braces, the first colon or unpaired bar at their
// level parts the set, also when the braces hold a row of their own around it. A bar is an mo,
// mi or mtext of its one character, which may stand in rows, styles, paddings or error marks
// of one child each.
#pragma once

#include <cstdint>
#include <vector>

struct SBarCharacter;
class CMathMLNode;

enum class EBarRole : uint8_t { kAlone, kOpen, kClose, kSeparator };

/// One bar of a row.
struct SRowBar {
  /// The bar's token: an mo, mi or mtext, the row's child itself or inside it.
  const CMathMLNode* token;
  const SBarCharacter* bar;
  /// The place among the row's children of the child that holds the token.
  int32_t index;
  EBarRole role;
  /// The token is the base of a script element.
  bool scripted;
};

/// A row whose bars pair: an mrow, written or inferred.
bool IsBarRow(const CMathMLNode& node);
/// The bars of a row in child order, with their roles; `bars` is emptied first and stays empty
/// for a row without bars and for one of a single child.
void FindRowBars(const CMathMLNode& row, std::vector<SRowBar>& bars);
/// The bar that an mfenced opens and closes with when the two pair around its content; null when
/// its fences are no such pair.
const SBarCharacter* FindFencedBarPair(const CMathMLNode& fenced);
