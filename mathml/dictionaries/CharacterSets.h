// mathml/dictionaries/CharacterSets.h: the sets of characters that layout and speech both tell
// apart, in one table: blanks, characters that show nothing, primes, stars, signs, daggers, the
// perpendicular, the lines that stand over or under a base as a bar, the differential
// operators, braces and colons, the invisible operators, parallels, degrees and slashes. A
// character is in one set at most.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

enum class ECharacterSet : uint8_t {
  kNone,
  /// A blank of a width: the word spaces, the typographic and the ideographic spaces, and the
  /// spaces the fonts keep at private-use codes.
  kSpace,
  /// Takes no room and shows nothing: zero-width spaces and joiners, the soft hyphen, direction
  /// marks, variation selectors.
  kInvisible,
  /// One to four strokes of a prime, also reversed, and the apostrophe that stands for one.
  kPrime,
  kStar,
  /// A plus or a minus sign.
  kSign,
  kDagger,
  kPerpendicular,
  /// A horizontal line drawn over or under a base as its bar.
  kHorizontalLine,
  /// An operator that stands for an operand, as a script on it shows: partial, nabla, increment.
  kDifferential,
  /// A curly bracket, opening or closing as its operator record says: the braces of a set.
  kBrace,
  /// A colon, which in braces parts a set's members from their condition.
  kColon,
  /// The invisible times, separator and plus: operators that show nothing and say nothing of
  /// their own (the function application, which says "of", is none of them).
  kInvisibleOperator,
  /// Parallel and not parallel: relations that, as the perpendicular, name a thing alone.
  kParallel,
  /// The degree sign and the ring operator that TeX writes for it as a superscript.
  kDegree,
  /// The solidus and the fraction and division slashes, which a fraction written on a line has.
  kSlash,
};

struct SCharacterRange {
  char32_t first;
  char32_t last;
  ECharacterSet set;
};

/// The set `code` is in, kNone for most characters.
ECharacterSet FindCharacterSet(char32_t code);
inline bool IsInCharacterSet(char32_t code, ECharacterSet set) { return FindCharacterSet(code) == set; }
/// The length of a token's text without the invisible characters at its end: what it shows (a
/// variation selector after an operator chooses its glyph, not the operator). The first
/// character is kept: a text of one invisible character shows it.
size_t ShownLength(std::u16string_view text);
/// The signs that negate: the hyphen-minus and the minus sign.
inline bool IsMinusSign(char32_t code) { return code == u'-' || code == 0x2212; }
/// The set's name as the speech rules spell it ("space", "prime"); "" for kNone.
const char16_t* GetCharacterSetName(ECharacterSet set);
/// Every range, in code order, for tests that go through them all.
std::span<const SCharacterRange> GetCharacterRanges();
