// framework/text/CombiningMarks.h: the framework's small Unicode support for character clusters:
// combining classes of its own (0-10), a one-level canonical decomposition that also knows the
// private-use characters of the program's symbol fonts, and the canonical reordering of marks.
// The cluster iterator (CharClusterIterator.h) and the graphics character tables build on it.
#pragma once

#include <span>

namespace Ulvo {

class CWString;

/// One decomposition entry: a character, its base and its mark (0 for a one-character
/// decomposition).
struct SDecomposition {
  char16_t code;
  char16_t base;
  char16_t mark;
};

// Combining classes, in canonical order.
enum ECombiningClass : int {
  kNotAMark = -1,
  kEnclosingMark = 0,
  kOverlayMark = 1,
  kAttachedBelowMark = 2,
  kAttachedAboveRightMark = 3,
  kBelowMark = 4,
  kAboveMark = 5,
  kAboveRightMark = 6,
  kOtherMark = 7,  // nuktas, viramas, Hebrew and Arabic points and the like
  kDoubleBelowMark = 8,
  kDoubleAboveMark = 9,
  kIotaSubscriptMark = 10,
};

/// The class (0-10) of a code unit that is a combining mark, or -1.
int GetCombiningClass(char16_t c);

/// The number of code units of the text whose class is -1.
int CountNonMarks(const CWString& text);

/// The decomposition of one code unit: true with base and mark (mark 0 for a singleton), or
/// false when it has none.
bool LookupDecomposition(char16_t c, char16_t& base, char16_t& mark);

/// The destination (cleared first) receives the source with the marks of every run in canonical
/// order: a stable insertion that never moves a mark before the character that starts its run.
void ReorderMarks(const CWString& source, CWString& destination);

/// CWString::Decompose into a temporary, then ReorderMarks into the destination.
void DecomposeAndReorder(const CWString& source, CWString& destination);

/// The decomposition table sorted by code, one entry per code (generated data).
std::span<const SDecomposition> GetDecompositionTable();
/// Entries whose code already has one in the table, with a private-use base; they count only
/// when pairs are composed.
std::span<const SDecomposition> GetRepeatedDecompositions();

}  // namespace Ulvo
