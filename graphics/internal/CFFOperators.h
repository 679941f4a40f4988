// graphics/internal/CFFOperators.h: the Top DICT operators of CFF as Adobe's CFF format
// names and numbers them (data in graphics/fonts/GlyphNames.gen.cpp). The DICT parser hands a
// descriptor itself to its processors, which compare descriptors by identity.
#pragma once

namespace Ulvo {

enum ECFFOperandKind : int { kCFFNumber, kCFFSID, kCFFArray, kCFFDelta };

struct SCFFOperator {
  const char* name;
  int b0;            ///< first byte; 12 for the two-byte operators
  int b1;            ///< second byte of a two-byte operator, -1 for a one-byte one
  int operandCount;  ///< operands it takes; 0 for arrays and deltas of any length
  int kindCount;     ///< entries of `kinds`
  ECFFOperandKind kinds[3];
};

extern const SCFFOperator kCFFTopDictOperators[];
extern const int kCFFTopDictOperatorCount;

/// The descriptor of operator b0 (b1 for b0 12), or null when the Top DICT has none.
const SCFFOperator* FindCFFTopDictOperator(int b0, int b1);

}  // namespace Ulvo
