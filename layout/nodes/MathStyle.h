// layout/nodes/MathStyle.h: what TeX's rules for fractions and scripts read of a node's style:
// the font parameters of the rules, and the style itself (display or not, its script depth,
// cramped or not).
#pragma once

#include <cstdint>

class CEqnNode;

/// TeX's math font parameters (cmsy10's and cmex10's), in thousandths of an em of the style's
/// font size. The fonts we draw with carry no MATH table; MathJax, which we are drawn against,
/// sets its fractions and scripts by these.
namespace TexParam {
inline constexpr int32_t kNum1 = 677;
inline constexpr int32_t kNum2 = 394;
inline constexpr int32_t kNum3 = 444;
inline constexpr int32_t kDenom1 = 686;
inline constexpr int32_t kDenom2 = 345;
inline constexpr int32_t kSup1 = 413;
inline constexpr int32_t kSup2 = 363;
inline constexpr int32_t kSup3 = 289;
inline constexpr int32_t kSub1 = 150;
inline constexpr int32_t kSub2 = 247;
/// Of the script's own size.
inline constexpr int32_t kSupDrop = 386;
inline constexpr int32_t kSubDrop = 50;
/// The white a row leaves after the scripts that follow a base (0.5 pt at 10 pt).
inline constexpr int32_t kScriptSpace = 50;
/// The default rule thickness, the unit of the scripts' clearance.
inline constexpr int32_t kRuleThickness = 40;
/// The null delimiters' width (1.2 pt at 10 pt) that stands either side of a stacked fraction.
inline constexpr int32_t kNullDelimiterSpace = 120;
/// A large operator's limits: the least white above and below it (1, 2), and the least rise of
/// the upper limit's baseline and drop of the lower one's (3, 4).
inline constexpr int32_t kBigOpSpacing1 = 111;
inline constexpr int32_t kBigOpSpacing2 = 167;
inline constexpr int32_t kBigOpSpacing3 = 200;
inline constexpr int32_t kBigOpSpacing4 = 600;
}  // namespace TexParam

/// `thousandths` of an em of the font size, rounded half away from zero.
int32_t TexLength(int32_t fontSize, int32_t thousandths);

/// The style a node is set in. The builder gives every element's node its style once; what it
/// holds inherits it. `display` is the element's displaystyle (MathML keeps it apart from the
/// script level, so a script may be set in display style); `depth` is its script level, capped at
/// scriptscript. A cramped style (a denominator, a subscript, a radicand and an accent's base with
/// all they hold; a table's cells start afresh) raises a superscript less.
struct SMathStyle {
  enum EDepth : int32_t { kText = 0, kScript = 1, kScriptScript = 2 };
  bool display = true;
  int32_t depth = kText;
  bool cramped = false;

  /// At a script level: text size at level 0 and below, scriptscript from level 2.
  static SMathStyle AtLevel(int32_t level, bool display, bool cramped);
  bool IsScript() const { return depth > kText; }
  /// As the MathStyle render attribute stores it.
  int32_t Code() const;
  static SMathStyle FromCode(int32_t code);
  bool operator==(const SMathStyle&) const = default;
};

/// The node's style: its own, else that of its nearest ancestor that has one; display text style
/// at the top.
SMathStyle GetMathStyle(const CEqnNode& node);
void SetMathStyle(CEqnNode& node, SMathStyle style);
