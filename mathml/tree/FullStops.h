// mathml/tree/FullStops.h: what a full stop written in a token is there for: a decimal point,
// one of the dots of an ellipsis or a range, the period of an abbreviation, or a stop that ends
// what it follows. Layout spaces a point by this answer and speech says it by it; neither reads
// the point's neighbours again.
//
// The points are those of an operator (also several in one, "...", ")."), of an identifier of one
// character (KaTeX and Temml write a point so) and the one that ends a number ("3.", as MathJax
// writes "0.\overline{3}"). Two or three in a row are dots, the last of four or more is a stop
// after an ellipsis; one alone that a digit follows, bare or as the start of an accent, a script,
// a row or an enclosure, is a decimal point; one right after an upright letter with more of the
// formula after it ends an abbreviation ("s.t.", "i.e."), unless a text that begins a sentence
// follows ("N. Then"); one set between an identifier or a closing fence and a name is a member's
// dot ("r(j).key"). Neighbours are read across rows, styles
// and padded boxes; spaces are none, but one that takes room parts a point from the digits after
// it. The dot of an accent, and any point that is a part of a script element, is none of these. A
// point that begins a number in a number or a text (".5", "−.77", "rate .5 per year") is its
// decimal point wherever it stands: it is never a stop that ends the word before it.
#pragma once

#include <cstdint>

class CMathMLNode;

enum class EPointRole : uint8_t {
  /// No point, or a number's own point that neither digits nor another point follow.
  kNone,
  kDecimal,
  kDot,
  kPeriod,
  kStop,
};

/// The role of the character at `index` of the token's text.
EPointRole FindPointRole(const CMathMLNode& token, int32_t index);

/// A point set close after what it follows, as punctuation is: any but a decimal point.
inline bool IsSetAsPunctuation(EPointRole role) {
  return role == EPointRole::kDot || role == EPointRole::kPeriod || role == EPointRole::kStop;
}
