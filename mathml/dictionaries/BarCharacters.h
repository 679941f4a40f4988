// mathml/dictionaries/BarCharacters.h: the vertical bars, one record per character: what a pair
// of it around a part stands for, what one alone is, and whether it parts a set's members from
// their condition; and the places a bar takes in its row, which space it. The pairing of a row's
// bars (mathml/tree/RowBars.h), layout and speech all read this table, so that a bar drawn as a
// fence is said as one.
#pragma once

#include <cstdint>
#include <span>

struct SBarCharacter {
  /// What two of the bar around a part are.
  enum EPair : uint8_t { kAbsoluteValue, kNorm };
  /// What one bar is that stands in no pair.
  enum EAlone : uint8_t {
    /// A bar, fencing a row at its ends and spaced by its neighbours inside one (an opening,
    /// a closing or an infix bar).
    kSpacedByNeighbours,
    /// A bar, fencing a row at its ends and spaced by its character's class inside one.
    kFenceAtRowEnds,
    /// A relation between parts (divides, is parallel to).
    kRelation,
  };

  char16_t code;
  EPair pair;
  EAlone alone;
  /// Alone in braces, it parts a set's members from their condition ("such that").
  bool separatesSets;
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

/// The record of a bar character; null for any other character.
const SBarCharacter* FindBarCharacter(char16_t code);
/// Every record, for tests that go through them all.
std::span<const SBarCharacter> GetBarCharacters();
