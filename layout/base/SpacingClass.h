// layout/base/SpacingClass.h: the spacing classes of layout nodes, the rows and columns of the
// table that sets the space between two neighbours (CEqnNode::GetSpaceBetween). A character
// node's class is its character's token type, so the classes are those types by the names
// the row layout gives them.
#pragma once

#include <cstdint>

#include "graphics/fonts/CharClass.h"

namespace SpacingClass {

enum : int32_t {
  /// Marks; also what stands before a row's first child and after its last.
  kNone = Ulvo::kTokenNone,
  kDigit = Ulvo::kTokenNum,
  kOrdinary = Ulvo::kTokenVar,
  /// Quantifiers and function names, spaced from an ordinary before them.
  kFunction = Ulvo::kTokenFunc,
  /// Large operators; an infix bar takes their spacing.
  kLargeOperator = Ulvo::kTokenOper,
  kBinary = Ulvo::kTokenBinop,
  kRelation = Ulvo::kTokenRelop,
  /// Partial differentials and other unary operators.
  kUnary = Ulvo::kTokenUnop,
  kOpening = Ulvo::kTokenOpen,
  kClosing = Ulvo::kTokenClose,
  kPunctuation = Ulvo::kTokenPunct,
  /// Ellipses, and symbols written as operators that are spaced as neither side's ordinary.
  kInner = Ulvo::kTokenInner,
  kControl = Ulvo::kTokenCtrl,
  /// Spaces: no class spacing at all, and a row of them is space-like.
  kSpace = Ulvo::kTokenSpace,
  /// A binary operator that stands between no operands, a sign, is spaced as a digit.
  kSign = kDigit,
};

}  // namespace SpacingClass
