// docprogram/tests/CorpusReadings.h: what a reader takes the corpus's lone points and vertical
// bars for, written by hand from the formulae: the typesetting suite measures by these readings,
// and fails where the answer that layout and speech share differs from them. A line added to the
// corpus with a point or a bar is read here too: the suite names what it finds unread.
#pragma once

#include <vector>

#include "mathml/tree/FullStops.h"

namespace CorpusReadings {

/// A point that is the whole text of a token in a row, by the line and the element as the suite
/// names them ("mo#18"), and what it is there for.
struct SPoint {
  const char* line;
  const char* element;
  EPointRole role;
};

/// What a bar is there for: one of a pair around a part (an absolute value, a norm, a
/// determinant), the bar that parts a set's members from their condition, or a bar alone (a
/// relation, a bar between two arguments).
enum class EBar { kPair, kSeparator, kAlone };

/// The bars of a line: a pair names its opening bar and then its closing one ("mo#2 mo#14").
struct SBars {
  const char* line;
  EBar reading;
  const char* elements;
};

using enum EPointRole;

inline const std::vector<SPoint> kPoints = {
    // A stop after a formula, written as an operator or an identifier.
    {"realworld-16", "mo#78", kStop}, {"katex-18", "mi#74", kStop}, {"temml-18", "mi#65", kStop},
    {"mj4-18", "mo#54", kStop}, {"mj2-18", "mo#54", kStop}, {"mathlive-18", "mi#52", kStop},
    {"textbook-40", "mo#33", kStop}, {"textbook-52", "mo#56", kStop}, {"textbook-54", "mo#9", kStop},
    {"textbook-59", "mo#9", kStop}, {"textbook-85", "mo#38", kStop}, {"textbook-85", "mo#71", kStop},
    {"textbook-88", "mo#67", kStop}, {"textbook-97", "mo#7", kStop}, {"textbook-107", "mo#27", kStop},
    {"textbook-140", "mo#38", kStop}, {"textbook-141", "mo#17", kStop}, {"textbook-163", "mo#21", kStop},
    {"textbook-190", "mo#47", kStop},
    // "x = 1, 2, 3, ....": the dots of an ellipsis, and the stop after it.
    {"textbook-22", "mo#15", kDot}, {"textbook-22", "mo#16", kDot}, {"textbook-22", "mo#17", kDot},
    {"textbook-22", "mo#18", kStop},
    // "r = 0.9067" with the number's parts in tokens of their own.
    {"textbook-115", "mo#7", kDecimal},
    // A stop written as a text.
    {"textbook-02", "mtext#87", kStop}, {"textbook-07", "mtext#7", kStop}, {"textbook-08", "mtext#9", kStop},
    {"textbook-16", "mtext#6", kStop}, {"textbook-19", "mtext#5", kStop}, {"textbook-25", "mtext#13", kStop},
    {"textbook-27", "mtext#19", kStop}, {"textbook-29", "mtext#24", kStop}, {"textbook-46", "mtext#11", kStop},
    {"textbook-48", "mtext#9", kStop}, {"textbook-56", "mtext#8", kStop}, {"textbook-63", "mtext#15", kStop},
    {"textbook-65", "mtext#13", kStop}, {"textbook-80", "mtext#14", kStop}, {"textbook-82", "mtext#7", kStop},
    {"textbook-91", "mtext#5", kStop}, {"textbook-96", "mtext#28", kStop}, {"textbook-102", "mtext#13", kStop},
    {"textbook-105", "mtext#7", kStop}, {"textbook-106", "mtext#20", kStop}, {"textbook-114", "mtext#44", kStop},
    {"textbook-123", "mtext#180", kStop}, {"textbook-126", "mtext#33", kStop}, {"textbook-127", "mtext#13", kStop},
    {"textbook-130", "mtext#48", kStop}, {"textbook-142", "mtext#17", kStop}, {"textbook-144", "mtext#19", kStop},
    {"textbook-145", "mtext#7", kStop}, {"textbook-150", "mtext#18", kStop}, {"textbook-151", "mtext#22", kStop},
    {"textbook-156", "mtext#14", kStop}, {"textbook-164", "mtext#28", kStop}, {"textbook-165", "mtext#8", kStop},
    {"textbook-166", "mtext#11", kStop}, {"textbook-170", "mtext#22", kStop}, {"textbook-176", "mtext#9", kStop},
    {"textbook-180", "mtext#10", kStop}, {"textbook-185", "mtext#44", kStop}, {"textbook-186", "mtext#5", kStop},
    {"textbook-197", "mtext#13", kStop}, {"textbook-198", "mtext#105", kStop}, {"textbook-199", "mtext#15", kStop},
};

using enum EBar;

inline const std::vector<SBars> kBars = {
    // |a b; c d| = ad − bc, and |A| beside it.
    {"expressions-15", kPair, "mo#2 mo#14"},
    {"mathjax-16", kPair, "mo#1 mo#3"}, {"mathjax-16", kPair, "mo#6 mo#18"},
    {"pandoc-12", kPair, "mo#4 mo#6"}, {"pandoc-12", kPair, "mo#9 mo#21"},
    {"katex-17", kPair, "mi#3 mi#5"}, {"katex-17", kPair, "mo#8 mo#24"},
    {"temml-17", kPair, "mi#2 mi#4"}, {"temml-17", kPair, "mo#7 mo#19"},
    {"mj4-17", kPair, "mo#1 mo#3"}, {"mj4-17", kPair, "mo#6 mo#18"},
    {"mj2-17", kPair, "mo#2 mo#5"}, {"mj2-17", kPair, "mo#8 mo#20"},
    // Here |A| is written with an invisible times on either side of A.
    {"mathlive-17", kPair, "mi#2 mi#6"}, {"mathlive-17", kPair, "mo#9 mo#21"},
    // Absolute values and norms.
    {"expressions-16", kPair, "mo#2 mo#4"},
    {"expressions-18", kPair, "mo#1 mo#3"},
    {"textbook-74", kPair, "mo#17 mo#21"},
    {"textbook-113", kPair, "mo#2 mo#4"}, {"textbook-113", kPair, "mo#6 mo#8"},
    {"textbook-123", kPair, "mo#39 mo#44"}, {"textbook-123", kPair, "mo#74 mo#79"},
    {"textbook-123", kPair, "mo#97 mo#102"}, {"textbook-123", kPair, "mo#136 mo#141"},
    {"textbook-123", kPair, "mo#164 mo#172"},
    {"textbook-182", kPair, "mo#2 mo#8"}, {"textbook-182", kPair, "mo#10 mo#16"},
    {"textbook-185", kPair, "mo#2 mo#6"},
    // {a ∣ a ≥ x} and other sets by a condition.
    {"mathjax-08", kSeparator, "mo#10"}, {"pandoc-08", kSeparator, "mo#11"}, {"katex-08", kSeparator, "mo#11"},
    {"temml-08", kSeparator, "mo#11"}, {"mj4-08", kSeparator, "mo#10"}, {"mj2-08", kSeparator, "mo#10"},
    {"mathlive-10", kSeparator, "mo#10"}, {"textbook-196", kSeparator, "mo#10"},
    // θ₄(0|2τ): a bar between two arguments; p ∣ x + 1: divides.
    {"realworld-11", kAlone, "mo#25"},
    {"textbook-145", kAlone, "mo#3"},
};

}  // namespace CorpusReadings
