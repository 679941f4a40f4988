// layout/nodes/MathStyle.h: what TeX's rules for fractions and scripts read of a node's style:
// the font parameters of the rules, and whether the style is cramped.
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

/// Whether the node is set in a cramped style, as TeX sets a denominator, a subscript, a radicand
/// and an accent's base with all they hold (a table's cells start afresh): a superscript there
/// rises less.
bool IsCramped(const CEqnNode& node);
