// layout/base/RenderAttrKeys.cpp: the key records. They are constant-initialised, so they exist
// before any code runs; only the inherited flag ever changes.

#include "layout/base/RenderAttrKeys.h"

// Defines the records that name each render attribute, and the switch that decides whether a key's
// value is inherited. A record pairs a name with the kind of value stored under it, plus optional
// flags and a table mark; the values themselves sit in attribute lists that point at these
// records. Lists compare the address of a record, not its name, so a copy of a key would not match
// entries made with the original. SetInherited changes the shared record, so its effect reaches
// every node that uses the key.
void CRenderAttrKey::SetInherited(bool inherited) {
  if (inherited) {
    // Only the kNotInherited bit is cleared, so a kThickness flag on the same key survives. The
    // operands are promoted to int, hence the cast back to 16 bits.
    m_flags = static_cast<uint16_t>(m_flags & ~kNotInherited);
  } else {
    // Repeated calls leave the same flags. A key with kThickness becomes kThickness |
    // kNotInherited here, and a later call with true brings back kThickness alone.
    m_flags = static_cast<uint16_t>(m_flags | kNotInherited);
  }
}

namespace RenderAttr {

// Fonts: a font record of the process-wide font list, not owned; defaults from SelectDefaultFonts.
constinit CRenderAttrKey Font{"Font", ERenderAttrKind::kFont};
// A pointer read through a font key is good only until the font list is rebuilt, which deletes its
// records, so look it up anew rather than keep it.
constinit CRenderAttrKey MainFont{"MainFont", ERenderAttrKind::kFont};
constinit CRenderAttrKey MathFont{"MathFont", ERenderAttrKind::kFont};
constinit CRenderAttrKey SymbolFont{"SymbolFont", ERenderAttrKind::kFont};
constinit CRenderAttrKey GreekFont{"GreekFont", ERenderAttrKind::kFont};
constinit CRenderAttrKey ExtraFont{"ExtraFont", ERenderAttrKind::kFont};
constinit CRenderAttrKey BlackboardBoldFont{"BlackboardBoldFont", ERenderAttrKind::kFont};
constinit CRenderAttrKey FrakturFont{"FrakturFont", ERenderAttrKind::kFont};
constinit CRenderAttrKey ScriptFont{"ScriptFont", ERenderAttrKind::kFont};

// Text style and drawing.
constinit CRenderAttrKey FontSize{"FontSize", ERenderAttrKind::kLength};
// Stored with its own unit, as FontSize is, so the two can be compared only once both are in
// pixels: 8 in one unit and 8 in another are different sizes.
constinit CRenderAttrKey MinFontSize{"MinFontSize", ERenderAttrKind::kLength};
constinit CRenderAttrKey CharStyle{"CharStyle", ERenderAttrKind::kInt};
// Without kNotInherited the key is inherited: a colour set on an outer node holds for the nodes
// below it until one of them has its own entry.
constinit CRenderAttrKey TextColor{"TextColor", ERenderAttrKind::kColor};
constinit CRenderAttrKey IsSubSupScript{"IsSubSupScript", ERenderAttrKind::kBool};
constinit CRenderAttrKey IsAccent{"IsAccent", ERenderAttrKind::kBool};
constinit CRenderAttrKey MathStyle{"MathStyle", ERenderAttrKind::kInt};
// Not inherited: an entry speaks for its own node, and a child without one does not take its
// parent's value.
constinit CRenderAttrKey Draw{"Draw", ERenderAttrKind::kBool, CRenderAttrKey::kNotInherited};
// The switch stays with its node while the colour is inherited. A fill turned on at a parent is
// not repeated by its children, yet a child that turns on its own fill can take the parent's
// colour.
constinit CRenderAttrKey BkgndFill{"BkgndFill", ERenderAttrKind::kBool, CRenderAttrKey::kNotInherited};
constinit CRenderAttrKey BkgndFillColor{"BkgndFillColor", ERenderAttrKind::kColor};
// Split in the same way as the fill: the switch is kept to its node, while the frame's colour and
// thickness come down from above.
constinit CRenderAttrKey BkgndFrame{"BkgndFrame", ERenderAttrKind::kBool, CRenderAttrKey::kNotInherited};
constinit CRenderAttrKey BkgndFrameColor{"BkgndFrameColor", ERenderAttrKind::kColor};
// A plain length without kThickness, unlike the bar and stroke thicknesses further down, so code
// that tests that flag does not pick this key.
constinit CRenderAttrKey BkgndFrameThick{"BkgndFrameThick", ERenderAttrKind::kLength};
// Kept out of inheritance, so a lookup from a child does not report a string that was set on an
// ancestor.
constinit CRenderAttrKey RAttrID{"RAttrID", ERenderAttrKind::kString, CRenderAttrKey::kNotInherited};
constinit CRenderAttrKey IsRTL{"IsRTL", ERenderAttrKind::kBool};
constinit CRenderAttrKey AlignIgnore{"AlignIgnore", ERenderAttrKind::kBool, CRenderAttrKey::kNotInherited};
constinit CRenderAttrKey Mrow{"Mrow", ERenderAttrKind::kBool};

// Spacing.
constinit CRenderAttrKey VeryVeryThinSpace{"VeryVeryThinSpace", ERenderAttrKind::kLength};
// The spaces are independent records: setting ThinSpace leaves VeryThinSpace and MediumSpace as
// they were, so code that scales the spacing has to set each one.
constinit CRenderAttrKey VeryThinSpace{"VeryThinSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey ThinSpace{"ThinSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey MediumSpace{"MediumSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey ThickSpace{"ThickSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey VeryThickSpace{"VeryThickSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey VeryVeryThickSpace{"VeryVeryThickSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey MinGap{"MinGap", ERenderAttrKind::kLength};
constinit CRenderAttrKey LeftSideSpace{"LeftSideSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey RightSideSpace{"RightSideSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey StdSideBearing{"StdSideBearing", ERenderAttrKind::kLength};
constinit CRenderAttrKey LineLeading{"LineLeading", ERenderAttrKind::kLength};
constinit CRenderAttrKey ScriptLineSpacing{"ScriptLineSpacing", ERenderAttrKind::kLength};
constinit CRenderAttrKey ScriptSpace{"ScriptSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey SpaceWidth{"SpaceWidth", ERenderAttrKind::kLength};
constinit CRenderAttrKey SpaceAscent{"SpaceAscent", ERenderAttrKind::kLength};
constinit CRenderAttrKey SpaceDescent{"SpaceDescent", ERenderAttrKind::kLength};

// Line breaking.
constinit CRenderAttrKey LineBreak{"LineBreak", ERenderAttrKind::kInt};
constinit CRenderAttrKey LineBreakStyle{"LineBreakStyle", ERenderAttrKind::kInt};
// The only key of kind kChar. The list's setter takes a char16_t, so the value is one UTF-16 unit
// and a character above U+FFFF does not fit.
constinit CRenderAttrKey LineBreakMultChar{"LineBreakMultChar", ERenderAttrKind::kChar};
constinit CRenderAttrKey MultCharLeftSideSpace{"MultCharLeftSideSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey MultCharRightSideSpace{"MultCharRightSideSpace", ERenderAttrKind::kLength};
constinit CRenderAttrKey LineBreakingWidth{"LineBreakingWidth", ERenderAttrKind::kLength};
constinit CRenderAttrKey IndentAlign{"IndentAlign", ERenderAttrKind::kInt};
// A record apart from IndentAlign: an entry for one is not found through the other, so a fallback
// from this key to the general one has to be made by the code that reads them.
constinit CRenderAttrKey IndentAlignFirst{"IndentAlignFirst", ERenderAttrKind::kInt};
constinit CRenderAttrKey IndentAlignLast{"IndentAlignLast", ERenderAttrKind::kInt};
// A string like RAttrID, but inherited.
constinit CRenderAttrKey IndentTarget{"IndentTarget", ERenderAttrKind::kString};
constinit CRenderAttrKey IndentShift{"IndentShift", ERenderAttrKind::kLength};
constinit CRenderAttrKey IndentShiftFirst{"IndentShiftFirst", ERenderAttrKind::kLength};
constinit CRenderAttrKey IndentShiftLast{"IndentShiftLast", ERenderAttrKind::kLength};
constinit CRenderAttrKey IndentAmount{"IndentAmount", ERenderAttrKind::kLength};
// The only key of kind kDouble: a bare ratio with no unit, so it needs no conversion to pixels as
// the lengths around it do.
constinit CRenderAttrKey FillPenaltyRatio{"FillPenaltyRatio", ERenderAttrKind::kDouble};
constinit CRenderAttrKey LineBreakOp{"LineBreakOp", ERenderAttrKind::kBool};
constinit CRenderAttrKey Precedence{"Precedence", ERenderAttrKind::kInt};

// Token roles.
constinit CRenderAttrKey Number{"Number", ERenderAttrKind::kBool};
// The roles are separate booleans, so a node can carry two at once, such as Operator and LargeOp.
// They are inherited too, so a role set on a node is also seen from below it unless a nearer entry
// says otherwise.
constinit CRenderAttrKey Operator{"Operator", ERenderAttrKind::kBool};
constinit CRenderAttrKey LargeOp{"LargeOp", ERenderAttrKind::kBool};
constinit CRenderAttrKey Identifier{"Identifier", ERenderAttrKind::kBool};
constinit CRenderAttrKey InvisibleTimes{"InvisibleTimes", ERenderAttrKind::kBool};
constinit CRenderAttrKey FunctionApplication{"FunctionApplication", ERenderAttrKind::kBool};
constinit CRenderAttrKey FunctionName{"FunctionName", ERenderAttrKind::kBool};

// Scripts, limits, fractions, radicals, fences and boxes.
constinit CRenderAttrKey SubShift{"SubShift", ERenderAttrKind::kLength};
constinit CRenderAttrKey SupShift{"SupShift", ERenderAttrKind::kLength};
constinit CRenderAttrKey ScriptMaxKern{"ScriptMaxKern", ERenderAttrKind::kLength};
constinit CRenderAttrKey MinLowerLimitGap{"MinLowerLimitGap", ERenderAttrKind::kLength};
constinit CRenderAttrKey MinUpperLimitGap{"MinUpperLimitGap", ERenderAttrKind::kLength};
constinit CRenderAttrKey MinLowerLimitShift{"MinLowerLimitShift", ERenderAttrKind::kLength};
constinit CRenderAttrKey MinUpperLimitShift{"MinUpperLimitShift", ERenderAttrKind::kLength};
constinit CRenderAttrKey MultiscriptAlignFactor{"MultiscriptAlignFactor", ERenderAttrKind::kInt};
constinit CRenderAttrKey ScriptsAtSameHeight{"ScriptsAtSameHeight", ERenderAttrKind::kBool};
constinit CRenderAttrKey PrimeSuperscripts{"PrimeSuperscripts", ERenderAttrKind::kBool};
constinit CRenderAttrKey ArrowOverhang{"ArrowOverhang", ERenderAttrKind::kLength};
constinit CRenderAttrKey ExtraBefore{"ExtraBefore", ERenderAttrKind::kLength};
constinit CRenderAttrKey ExtraAfter{"ExtraAfter", ERenderAttrKind::kLength};
constinit CRenderAttrKey BoxLeftSpacing{"BoxLeftSpacing", ERenderAttrKind::kLength};
constinit CRenderAttrKey BoxRightSpacing{"BoxRightSpacing", ERenderAttrKind::kLength};
// The flags hold kThickness alone; kNotInherited is absent, so the value still comes down from
// ancestors.
constinit CRenderAttrKey BoxBarThick{"BoxBarThick", ERenderAttrKind::kLength, CRenderAttrKey::kThickness};
constinit CRenderAttrKey FractBarThick{"FractBarThick", ERenderAttrKind::kLength, CRenderAttrKey::kThickness};
// Flags belong to the single record, so this key needs its own kThickness and takes nothing from
// FractBarThick.
constinit CRenderAttrKey SubFractBarThick{"SubFractBarThick", ERenderAttrKind::kLength, CRenderAttrKey::kThickness};
constinit CRenderAttrKey FractBarOverhang{"FractBarOverhang", ERenderAttrKind::kLength};
constinit CRenderAttrKey RadicalHorizGap{"RadicalHorizGap", ERenderAttrKind::kLength};
constinit CRenderAttrKey RadicalVertGap{"RadicalVertGap", ERenderAttrKind::kLength};
constinit CRenderAttrKey RadicalStrokeThick{"RadicalStrokeThick", ERenderAttrKind::kLength, CRenderAttrKey::kThickness};
// An integer rather than a length: it carries no unit and cannot hold a fraction.
constinit CRenderAttrKey RadicalWidthFactor{"RadicalWidthFactor", ERenderAttrKind::kInt};
constinit CRenderAttrKey FenceOverhang{"FenceOverhang", ERenderAttrKind::kLength};
constinit CRenderAttrKey FenceIsSymmetric{"FenceIsSymmetric", ERenderAttrKind::kBool};
constinit CRenderAttrKey FenceMinSize{"FenceMinSize", ERenderAttrKind::kLength};
constinit CRenderAttrKey FenceMaxSize{"FenceMaxSize", ERenderAttrKind::kLength};
constinit CRenderAttrKey FenceBarThick{"FenceBarThick", ERenderAttrKind::kLength, CRenderAttrKey::kThickness};
constinit CRenderAttrKey BoxTopSpacing{"BoxTopSpacing", ERenderAttrKind::kLength};
constinit CRenderAttrKey BoxBottomSpacing{"BoxBottomSpacing", ERenderAttrKind::kLength};

// Table keys: read only through table-scoped lists.
constinit CRenderAttrKey EqualRows{"EqualRows", ERenderAttrKind::kBool, 0, CRenderAttrKey::kTableKey};
// The 0 means no flags, and has to be written because the table mark is the fourth argument;
// without it kTableKey would stand in the place of the flags.
constinit CRenderAttrKey RowHeight{"RowHeight", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey RowAlign{"RowAlign", ERenderAttrKind::kInt, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey RowTopPadding{"RowTopPadding", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey RowBottomPadding{"RowBottomPadding", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey RowLineStyle{"RowLineStyle", ERenderAttrKind::kInt, 0, CRenderAttrKey::kTableKey};
// With flags of 0, the line thicknesses of a table do not carry kThickness, as the fraction and
// box bars do.
constinit CRenderAttrKey RowLineThick{"RowLineThick", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey RowLineColor{"RowLineColor", ERenderAttrKind::kColor, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey EqualCols{"EqualCols", ERenderAttrKind::kBool, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey ColWidth{"ColWidth", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey ColAlign{"ColAlign", ERenderAttrKind::kInt, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey Alignmentscope{"Alignmentscope", ERenderAttrKind::kBool, 0, CRenderAttrKey::kTableKey};
// The only key of kind kIntList, so it cannot be read as the single int that ColAlign holds.
constinit CRenderAttrKey GroupAlignList{"GroupAlignList", ERenderAttrKind::kIntList, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey ColLeftPadding{"ColLeftPadding", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey ColRightPadding{"ColRightPadding", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey ColLineStyle{"ColLineStyle", ERenderAttrKind::kInt, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey ColLineThick{"ColLineThick", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey ColLineColor{"ColLineColor", ERenderAttrKind::kColor, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey TableVertAlign{"TableVertAlign", ERenderAttrKind::kInt, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey TableAlignRow{"TableAlignRow", ERenderAttrKind::kInt, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey TableWidth{"TableWidth", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey TableHeight{"TableHeight", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
constinit CRenderAttrKey TableMaxShrink{"TableMaxShrink", ERenderAttrKind::kLength, 0, CRenderAttrKey::kTableKey};
// Declared kInt although its records use 1 and 0, so store and read it as an integer, not as a
// bool.
constinit CRenderAttrKey SpanGap{"SpanGap", ERenderAttrKind::kInt, 0, CRenderAttrKey::kTableKey};
}  // namespace RenderAttr
