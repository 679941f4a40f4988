// mathml/values/ValuesFwd.h: declarations of the attribute value classes and enumerations, for
// headers that name them only by pointer, reference or as template arguments.
#pragma once

namespace Ulvo {

// Introduces names without their definitions, so a header can mention these types without
// including the headers that define them. Until the definition is included a type is incomplete:
// it cannot be a base class or a member held by value, and its members cannot be used.
class CAttrValue;
class CBoolAttrVal;
class CCharAttrVal;
class CDoubleAttrVal;
class CErrorAttrVal;
class CIntAttrVal;
class COSColorAttrVal;
class CPosIntAttrVal;
class CSignedIntAttrVal;
class CStringAttrVal;
class CTransOSColorAttrVal;

class CReqDistanceAttrVal;
class CEnumDistAttrVal;
class CReqNamedspaceAttrVal;
class COptNamedspaceAttrVal;
class CPadNamedspaceAttrVal;
class CDualNamedspaceAttrVal;

class CMultiCharAttrVal;
class CNotationListAttrVal;
class CGroupAlignListListAttrVal;
class CTableAlignAttrVal;

// The number and kinds of the template parameters must match the definitions; their names have no
// effect.
template <class E>
class TEnumAttrVal;
template <class E, int Unused>
class TDistanceAndEnumAttrVal;
template <class E, int S, int Unused>
class TDistanceAndNumberEnumAttrVal;
template <class T>
class TListAttrVal;

class CActionType;
class CCharSpacing;
class CClosure;
class CColWidth;
class CCrossout;
class CDir;
class CDisplay;
class CEdge;
class CFontStyle;
class CFontVariant;
class CFontWeight;
class CForm;
class CGroupAlign;
class CHAlign;
class CHighlight;
class CIndentAlign;
class CIndentShift;
class CInfinity;
class CInfixLineBreakStyle;
class CLineBreak;
class CLineBreakStyle;
class CLineStyle;
class CLineThick;
class CListOrder;
class CLocation;
class CLongDivStyle;
class CMathSize;
class CMode;
class CNamedspace;
class CNotation;
class CNumType;
class COverflow;
class CSetType;
class CSide;
class CStretchBy;
class CStretchSizing;
class CTableWidth;
class CTendsType;
class CVAlign;
class CVAlignment;

class CDistanceUnit;
class CDistance;
// The struct keyword should agree with the definition, because MSVC encodes it in linker names.
struct CPadValue;
class CAttributeCollection;

}  // namespace Ulvo
