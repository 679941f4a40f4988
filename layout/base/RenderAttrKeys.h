// layout/base/RenderAttrKeys.h: the 123 render attribute keys, grouped as the layout reads them.
// Each is one static record; its default value is in RenderAttrDefaults.cpp. Lengths of the
// groups below are stored with their unit and turned into pixels when read.
#pragma once

#include "layout/base/RenderAttr.h"

namespace RenderAttr {

// Fonts: a font record of the process-wide font list, not owned; defaults from SelectDefaultFonts.
extern CRenderAttrKey Font;
extern CRenderAttrKey MainFont;
extern CRenderAttrKey MathFont;
extern CRenderAttrKey SymbolFont;
extern CRenderAttrKey GreekFont;
extern CRenderAttrKey ExtraFont;
extern CRenderAttrKey BlackboardBoldFont;
extern CRenderAttrKey FrakturFont;
extern CRenderAttrKey ScriptFont;

// Text style and drawing.
extern CRenderAttrKey FontSize;
extern CRenderAttrKey MinFontSize;
extern CRenderAttrKey CharStyle;
extern CRenderAttrKey TextColor;
extern CRenderAttrKey IsSubSupScript;
extern CRenderAttrKey IsAccent;
/// SMathStyle's code (layout/nodes/MathStyle.h).
extern CRenderAttrKey MathStyle;
extern CRenderAttrKey Draw;
extern CRenderAttrKey BkgndFill;
extern CRenderAttrKey BkgndFillColor;
extern CRenderAttrKey BkgndFrame;
extern CRenderAttrKey BkgndFrameColor;
extern CRenderAttrKey BkgndFrameThick;
extern CRenderAttrKey RAttrID;
extern CRenderAttrKey IsRTL;
extern CRenderAttrKey AlignIgnore;
extern CRenderAttrKey Mrow;

// Spacing.
extern CRenderAttrKey VeryVeryThinSpace;
extern CRenderAttrKey VeryThinSpace;
extern CRenderAttrKey ThinSpace;
extern CRenderAttrKey MediumSpace;
extern CRenderAttrKey ThickSpace;
extern CRenderAttrKey VeryThickSpace;
extern CRenderAttrKey VeryVeryThickSpace;
extern CRenderAttrKey MinGap;
extern CRenderAttrKey LeftSideSpace;
extern CRenderAttrKey RightSideSpace;
extern CRenderAttrKey StdSideBearing;
extern CRenderAttrKey LineLeading;
extern CRenderAttrKey ScriptLineSpacing;
extern CRenderAttrKey ScriptSpace;
extern CRenderAttrKey SpaceWidth;
extern CRenderAttrKey SpaceAscent;
extern CRenderAttrKey SpaceDescent;

// Line breaking.
extern CRenderAttrKey LineBreak;
extern CRenderAttrKey LineBreakStyle;
extern CRenderAttrKey LineBreakMultChar;
extern CRenderAttrKey MultCharLeftSideSpace;
extern CRenderAttrKey MultCharRightSideSpace;
extern CRenderAttrKey LineBreakingWidth;
extern CRenderAttrKey IndentAlign;
extern CRenderAttrKey IndentAlignFirst;
extern CRenderAttrKey IndentAlignLast;
extern CRenderAttrKey IndentTarget;
extern CRenderAttrKey IndentShift;
extern CRenderAttrKey IndentShiftFirst;
extern CRenderAttrKey IndentShiftLast;
extern CRenderAttrKey IndentAmount;
extern CRenderAttrKey FillPenaltyRatio;
extern CRenderAttrKey LineBreakOp;
extern CRenderAttrKey Precedence;

// Token roles.
extern CRenderAttrKey Number;
extern CRenderAttrKey Operator;
extern CRenderAttrKey LargeOp;
extern CRenderAttrKey Identifier;
extern CRenderAttrKey InvisibleTimes;
extern CRenderAttrKey FunctionApplication;
/// A function name that an application applies (the mo builder marks it from the MathML tree).
extern CRenderAttrKey FunctionName;

// Scripts, limits, fractions, radicals, fences and boxes.
extern CRenderAttrKey SubShift;
extern CRenderAttrKey SupShift;
extern CRenderAttrKey ScriptMaxKern;
extern CRenderAttrKey MinLowerLimitGap;
extern CRenderAttrKey MinUpperLimitGap;
extern CRenderAttrKey MinLowerLimitShift;
extern CRenderAttrKey MinUpperLimitShift;
extern CRenderAttrKey MultiscriptAlignFactor;
extern CRenderAttrKey ScriptsAtSameHeight;
/// The superscripts are primes at the base's size, whose glyphs stand raised already.
extern CRenderAttrKey PrimeSuperscripts;
extern CRenderAttrKey ArrowOverhang;
extern CRenderAttrKey ExtraBefore;
extern CRenderAttrKey ExtraAfter;
extern CRenderAttrKey BoxLeftSpacing;
extern CRenderAttrKey BoxRightSpacing;
extern CRenderAttrKey BoxBarThick;
extern CRenderAttrKey FractBarThick;
extern CRenderAttrKey SubFractBarThick;
extern CRenderAttrKey FractBarOverhang;
extern CRenderAttrKey RadicalHorizGap;
extern CRenderAttrKey RadicalVertGap;
extern CRenderAttrKey RadicalStrokeThick;
extern CRenderAttrKey RadicalWidthFactor;
extern CRenderAttrKey FenceOverhang;
extern CRenderAttrKey FenceIsSymmetric;
extern CRenderAttrKey FenceMinSize;
extern CRenderAttrKey FenceMaxSize;
extern CRenderAttrKey FenceBarThick;
extern CRenderAttrKey BoxTopSpacing;
extern CRenderAttrKey BoxBottomSpacing;

// Table keys: read only through table-scoped lists.
extern CRenderAttrKey EqualRows;
extern CRenderAttrKey RowHeight;
extern CRenderAttrKey RowAlign;
extern CRenderAttrKey RowTopPadding;
extern CRenderAttrKey RowBottomPadding;
extern CRenderAttrKey RowLineStyle;
extern CRenderAttrKey RowLineThick;
extern CRenderAttrKey RowLineColor;
extern CRenderAttrKey EqualCols;
extern CRenderAttrKey ColWidth;
extern CRenderAttrKey ColAlign;
extern CRenderAttrKey Alignmentscope;
extern CRenderAttrKey GroupAlignList;
extern CRenderAttrKey ColLeftPadding;
extern CRenderAttrKey ColRightPadding;
extern CRenderAttrKey ColLineStyle;
extern CRenderAttrKey ColLineThick;
extern CRenderAttrKey ColLineColor;
extern CRenderAttrKey TableVertAlign;
extern CRenderAttrKey TableAlignRow;
extern CRenderAttrKey TableWidth;
extern CRenderAttrKey TableHeight;
extern CRenderAttrKey TableMaxShrink;
/// Span and gap records of a table's grid: 1 a cell spanning the block, 0 positions without a cell.
extern CRenderAttrKey SpanGap;
}  // namespace RenderAttr
