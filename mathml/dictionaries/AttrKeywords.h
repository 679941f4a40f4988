// mathml/dictionaries/AttrKeywords.h: the 159 attribute keyword objects, one per attribute and
// value class. An object is named after its attribute: each part between "-" or "qxi:" starts
// with a capital ("altimg-valign" AltimgValign, "qxi:stretchby" QxiStretchby); names used by
// several objects add the element ("width" of mspace, mpadded and mtable: WidthMspace,
// WidthMpadded, WidthMtable). Include the value headers to use a keyword's typed default.
#pragma once

#include "mathml/dictionaries/AttrKeyword.h"
#include "mathml/values/ValuesFwd.h"

#include <span>

namespace Ulvo {

// These declarations keep the including files from generating the member code of each keyword
// class; one source file must instantiate each of them explicitly. CreateValue constructs a V, so
// that file needs the full value class, while files that only take a keyword's address can do with
// the forward declarations. A keyword with a new value class needs a line here and an
// instantiation there.
extern template class TAttrKeyword<CBoolAttrVal>;
extern template class TAttrKeyword<CStringAttrVal>;
extern template class TAttrKeyword<CPosIntAttrVal>;
extern template class TAttrKeyword<CSignedIntAttrVal>;
extern template class TAttrKeyword<CIntAttrVal>;
extern template class TAttrKeyword<CDoubleAttrVal>;
extern template class TAttrKeyword<CCharAttrVal>;
extern template class TAttrKeyword<COSColorAttrVal>;
extern template class TAttrKeyword<CTransOSColorAttrVal>;
extern template class TAttrKeyword<CErrorAttrVal>;
// Each enumerated attribute has its set of words as a template argument, which makes every set a
// separate type. A CDir value therefore cannot be taken for a CDisplay value by mistake.
extern template class TAttrKeyword<TEnumAttrVal<CActionType>>;
extern template class TAttrKeyword<TEnumAttrVal<CClosure>>;
// Shared by the single alignments Charalign, Denomalign and Numalign; the same words serve as list
// items for Columnalign.
extern template class TAttrKeyword<TEnumAttrVal<CHAlign>>;
extern template class TAttrKeyword<TEnumAttrVal<CDir>>;
extern template class TAttrKeyword<TEnumAttrVal<CDisplay>>;
extern template class TAttrKeyword<TEnumAttrVal<CEdge>>;
extern template class TAttrKeyword<TEnumAttrVal<CFontStyle>>;
extern template class TAttrKeyword<TEnumAttrVal<CFontWeight>>;
extern template class TAttrKeyword<TEnumAttrVal<CForm>>;
// One set of line styles serves Frame as a single value, and Columnlines and Rowlines as lists.
extern template class TAttrKeyword<TEnumAttrVal<CLineStyle>>;
extern template class TAttrKeyword<TEnumAttrVal<CGroupAlign>>;
extern template class TAttrKeyword<TEnumAttrVal<CIndentAlign>>;
extern template class TAttrKeyword<TEnumAttrVal<CInfixLineBreakStyle>>;
extern template class TAttrKeyword<TEnumAttrVal<CLineBreak>>;
extern template class TAttrKeyword<TEnumAttrVal<CLineBreakStyle>>;
extern template class TAttrKeyword<TEnumAttrVal<CLocation>>;
extern template class TAttrKeyword<TEnumAttrVal<CLongDivStyle>>;
extern template class TAttrKeyword<TEnumAttrVal<CFontVariant>>;
extern template class TAttrKeyword<TEnumAttrVal<CMode>>;
extern template class TAttrKeyword<TEnumAttrVal<CListOrder>>;
extern template class TAttrKeyword<TEnumAttrVal<COverflow>>;
extern template class TAttrKeyword<TEnumAttrVal<CSide>>;
// The set behind TypeCn, whose values such as kRational and kENotation decide how ConvertNumber
// splits and draws a number.
extern template class TAttrKeyword<TEnumAttrVal<CNumType>>;
extern template class TAttrKeyword<TEnumAttrVal<CSetType>>;
extern template class TAttrKeyword<TEnumAttrVal<CTendsType>>;
extern template class TAttrKeyword<TEnumAttrVal<CHighlight>>;
extern template class TAttrKeyword<TEnumAttrVal<CStretchBy>>;
extern template class TAttrKeyword<TEnumAttrVal<CStretchSizing>>;
extern template class TAttrKeyword<CTableAlignAttrVal>;
// A list is a class of its own around its item class, so a list keyword and a single-value keyword
// with the same items need separate declarations.
extern template class TAttrKeyword<TListAttrVal<CBoolAttrVal>>;
extern template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CHAlign>>>;
extern template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CLineStyle>>>;
extern template class TAttrKeyword<TListAttrVal<CReqNamedspaceAttrVal>>;
// The number after the word set is part of the type. It has to be the same here, in the object
// declared below and in the instantiation, or the compiler takes them for unrelated classes.
extern template class TAttrKeyword<TListAttrVal<TDistanceAndEnumAttrVal<CColWidth, 0>>>;
extern template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CCrossout>>>;
extern template class TAttrKeyword<CNotationListAttrVal>;
extern template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CVAlign>>>;
extern template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CGroupAlign>>>;
extern template class TAttrKeyword<CGroupAlignListListAttrVal>;
extern template class TAttrKeyword<CMultiCharAttrVal>;
// The commonest length class: 26 keywords below use it directly, and Columnspacing and Rowspacing
// use it for their list items.
extern template class TAttrKeyword<CReqNamedspaceAttrVal>;
extern template class TAttrKeyword<COptNamedspaceAttrVal>;
extern template class TAttrKeyword<CDualNamedspaceAttrVal>;
extern template class TAttrKeyword<CPadNamedspaceAttrVal>;
extern template class TAttrKeyword<TDistanceAndEnumAttrVal<CVAlignment, 0>>;
extern template class TAttrKeyword<TDistanceAndEnumAttrVal<CIndentShift, 0>>;
extern template class TAttrKeyword<TDistanceAndEnumAttrVal<CTableWidth, 0>>;
extern template class TAttrKeyword<TDistanceAndNumberEnumAttrVal<CCharSpacing, 0, 0>>;
extern template class TAttrKeyword<TDistanceAndNumberEnumAttrVal<CLineThick, 0, 0>>;
// Mathsize and Maxsize have 1 as the first number, where the two lines above have 0, so the four
// share a template but no class.
extern template class TAttrKeyword<TDistanceAndNumberEnumAttrVal<CMathSize, 1, 0>>;
extern template class TAttrKeyword<TDistanceAndNumberEnumAttrVal<CInfinity, 1, 0>>;

namespace AttrKw {

// The scalar and colour keywords.
extern TAttrKeyword<CBoolAttrVal> Accent;
// The objects are not const, because CreateAttributeDefaults gives them their default values after
// they are constructed. Other code should treat them as fixed.
extern TAttrKeyword<CBoolAttrVal> Accentunder;
extern TAttrKeyword<CBoolAttrVal> Bevelled;
extern TAttrKeyword<CBoolAttrVal> Equalcolumns;
extern TAttrKeyword<CBoolAttrVal> Equalrows;
extern TAttrKeyword<CBoolAttrVal> Fence;
extern TAttrKeyword<CBoolAttrVal> Largeop;
extern TAttrKeyword<CBoolAttrVal> Movablelimits;
// A separate object from Movablelimits and not a second spelling of it. Keywords are compared by
// address, so a value stored under one is not found by looking for the other.
extern TAttrKeyword<CBoolAttrVal> Moveablelimits;
// A yes or no value; Separators, among the list keywords, is a different attribute that holds
// characters.
extern TAttrKeyword<CBoolAttrVal> Separator;
extern TAttrKeyword<CBoolAttrVal> Stretchy;
extern TAttrKeyword<CBoolAttrVal> QxiLinebreakop;
extern TAttrKeyword<CBoolAttrVal> QxiScriptsatsameheight;
extern TAttrKeyword<CBoolAttrVal> Displaystyle;
extern TAttrKeyword<CBoolAttrVal> Symmetric;
extern TAttrKeyword<CBoolAttrVal> QxiUseprecomposed;
extern TAttrKeyword<CStringAttrVal> Alt;
extern TAttrKeyword<CStringAttrVal> Altimg;
extern TAttrKeyword<CStringAttrVal> Alttext;
extern TAttrKeyword<CStringAttrVal> Cd;
extern TAttrKeyword<CStringAttrVal> Cdbase;
extern TAttrKeyword<CStringAttrVal> Class;
extern TAttrKeyword<CStringAttrVal> DefinitionURL;
extern TAttrKeyword<CStringAttrVal> Encoding;
extern TAttrKeyword<CStringAttrVal> Fontfamily;
// ConvertShare reads this keyword and sets a clone of its value on the row it makes. QxiHref is
// another object, and a lookup of one does not find the other.
extern TAttrKeyword<CStringAttrVal> Href;
extern TAttrKeyword<CStringAttrVal> Id;
extern TAttrKeyword<CStringAttrVal> Linebreakmultchar;
extern TAttrKeyword<CStringAttrVal> Macros;
extern TAttrKeyword<CStringAttrVal> Name;
extern TAttrKeyword<CStringAttrVal> Occurrence;
extern TAttrKeyword<CStringAttrVal> Other;
extern TAttrKeyword<CStringAttrVal> Scope;
extern TAttrKeyword<CStringAttrVal> Src;
extern TAttrKeyword<CStringAttrVal> Style;
extern TAttrKeyword<CStringAttrVal> Xref;
extern TAttrKeyword<CStringAttrVal> QxiHref;
// The type attribute has five objects, because its values depend on the element: plain strings for
// ci and declare, and a separate word set each for cn, set and tendsto. Code must look up the one
// that fits the element.
extern TAttrKeyword<CStringAttrVal> TypeCi;
extern TAttrKeyword<CStringAttrVal> TypeDeclare;
extern TAttrKeyword<CStringAttrVal> Open;
extern TAttrKeyword<CStringAttrVal> Close;
extern TAttrKeyword<CStringAttrVal> Lquote;
extern TAttrKeyword<CStringAttrVal> Rquote;
extern TAttrKeyword<CStringAttrVal> Indenttarget;
extern TAttrKeyword<CStringAttrVal> Cdgroup;
// The base of a cn number. ConvertNumber draws it as a subscript unless it is 10.
extern TAttrKeyword<CPosIntAttrVal> Base;
extern TAttrKeyword<CPosIntAttrVal> Columnspan;
extern TAttrKeyword<CPosIntAttrVal> Rowspan;
extern TAttrKeyword<CPosIntAttrVal> Selection;
extern TAttrKeyword<CPosIntAttrVal> Nargs;
extern TAttrKeyword<CPosIntAttrVal> Length;
extern TAttrKeyword<CPosIntAttrVal> Index;
// Position, Scriptlevel and Shift have a class of their own, apart from the positive integers
// above and from the CIntAttrVal of QxiScaleratiopct. A typed lookup has to name the right one.
extern TAttrKeyword<CSignedIntAttrVal> Position;
extern TAttrKeyword<CSignedIntAttrVal> Scriptlevel;
extern TAttrKeyword<CSignedIntAttrVal> Shift;
extern TAttrKeyword<CIntAttrVal> QxiScaleratiopct;
// The standard multiplier and the two qxi ones are independent objects, each with its own default.
extern TAttrKeyword<CDoubleAttrVal> Scriptsizemultiplier;
extern TAttrKeyword<CDoubleAttrVal> QxiScriptsizemultiplier1;
extern TAttrKeyword<CDoubleAttrVal> QxiScriptsizemultiplier2;
extern TAttrKeyword<CDoubleAttrVal> QxiLinebreakfillpenalty;
// Holds one character, while Separators has a class for several.
extern TAttrKeyword<CCharAttrVal> Decimalpoint;
extern TAttrKeyword<COSColorAttrVal> Color;
extern TAttrKeyword<COSColorAttrVal> Fontcolor;
extern TAttrKeyword<COSColorAttrVal> Mathcolor;
extern TAttrKeyword<COSColorAttrVal> QxiColor;
extern TAttrKeyword<COSColorAttrVal> QxiBackground;
// Background and Mathbackground use a different colour class from the text colours. QxiBackground
// does not: it shares the class of Color, so code that handles the three together must treat them
// as two types.
extern TAttrKeyword<CTransOSColorAttrVal> Background;
extern TAttrKeyword<CTransOSColorAttrVal> Mathbackground;
extern TAttrKeyword<CErrorAttrVal> Error;

// The keywords of enumerated values and of the table alignment.
extern TAttrKeyword<TEnumAttrVal<CActionType>> Actiontype;
extern TAttrKeyword<TEnumAttrVal<CClosure>> Closure;
extern TAttrKeyword<TEnumAttrVal<CHAlign>> Charalign;
extern TAttrKeyword<TEnumAttrVal<CHAlign>> Denomalign;
extern TAttrKeyword<TEnumAttrVal<CHAlign>> Numalign;
extern TAttrKeyword<TEnumAttrVal<CDir>> Dir;
extern TAttrKeyword<TEnumAttrVal<CDisplay>> Display;
extern TAttrKeyword<TEnumAttrVal<CEdge>> Edge;
extern TAttrKeyword<TEnumAttrVal<CFontStyle>> Fontstyle;
extern TAttrKeyword<TEnumAttrVal<CFontWeight>> Fontweight;
extern TAttrKeyword<TEnumAttrVal<CForm>> Form;
extern TAttrKeyword<TEnumAttrVal<CLineStyle>> Frame;
// The groupalign attribute comes in three depths: one value here, a list for mtd and a list of
// lists for mtable.
extern TAttrKeyword<TEnumAttrVal<CGroupAlign>> GroupalignMaligngroup;
extern TAttrKeyword<TEnumAttrVal<CGroupAlign>> Stackalign;
extern TAttrKeyword<TEnumAttrVal<CIndentAlign>> Indentalign;
// The first-line and last-line variants share the class of Indentalign. That differs from the
// indent shifts below, where the variants have another class than the base attribute.
extern TAttrKeyword<TEnumAttrVal<CIndentAlign>> Indentalignfirst;
extern TAttrKeyword<TEnumAttrVal<CIndentAlign>> Indentalignlast;
extern TAttrKeyword<TEnumAttrVal<CInfixLineBreakStyle>> Infixlinebreakstyle;
extern TAttrKeyword<TEnumAttrVal<CLineBreak>> Linebreak;
extern TAttrKeyword<TEnumAttrVal<CLineBreakStyle>> Linebreakstyle;
extern TAttrKeyword<TEnumAttrVal<CLocation>> Location;
extern TAttrKeyword<TEnumAttrVal<CLongDivStyle>> Longdivstyle;
extern TAttrKeyword<TEnumAttrVal<CFontVariant>> Mathvariant;
extern TAttrKeyword<TEnumAttrVal<CMode>> Mode;
extern TAttrKeyword<TEnumAttrVal<CListOrder>> Order;
extern TAttrKeyword<TEnumAttrVal<COverflow>> Overflow;
extern TAttrKeyword<TEnumAttrVal<CSide>> Side;
// Looked up by ConvertNumber. An absent or unset value is treated there as kReal.
extern TAttrKeyword<TEnumAttrVal<CNumType>> TypeCn;
extern TAttrKeyword<TEnumAttrVal<CSetType>> TypeSet;
extern TAttrKeyword<TEnumAttrVal<CTendsType>> TypeTendsto;
extern TAttrKeyword<TEnumAttrVal<CHighlight>> QxiBackgroundstyle;
extern TAttrKeyword<TEnumAttrVal<CStretchBy>> QxiStretchby;
extern TAttrKeyword<TEnumAttrVal<CStretchSizing>> QxiStretchsizing;
extern TAttrKeyword<CTableAlignAttrVal> Align;

// The keywords of lists.
extern TAttrKeyword<TListAttrVal<CBoolAttrVal>> Alignmentscope;
// ConvertPiecewise sets this to "left", a list of one item; in MathML the last item is repeated
// for the remaining columns, so values and conditions both align left.
extern TAttrKeyword<TListAttrVal<TEnumAttrVal<CHAlign>>> Columnalign;
extern TAttrKeyword<TListAttrVal<TEnumAttrVal<CLineStyle>>> Columnlines;
extern TAttrKeyword<TListAttrVal<CReqNamedspaceAttrVal>> Columnspacing;
extern TAttrKeyword<TListAttrVal<TDistanceAndEnumAttrVal<CColWidth, 0>>> Columnwidth;
extern TAttrKeyword<TListAttrVal<TEnumAttrVal<CCrossout>>> Crossout;
// Has a list class of its own and not the general list template, so code written for TListAttrVal
// does not fit it. GroupalignMtable is the other such case in this group.
extern TAttrKeyword<CNotationListAttrVal> Notation;
extern TAttrKeyword<TListAttrVal<TEnumAttrVal<CVAlign>>> Rowalign;
extern TAttrKeyword<TListAttrVal<TEnumAttrVal<CLineStyle>>> Rowlines;
extern TAttrKeyword<TListAttrVal<CReqNamedspaceAttrVal>> Rowspacing;
extern TAttrKeyword<TListAttrVal<TEnumAttrVal<CGroupAlign>>> GroupalignMtd;
extern TAttrKeyword<CGroupAlignListListAttrVal> GroupalignMtable;
extern TAttrKeyword<CMultiCharAttrVal> Separators;

// The keywords of lengths and named spaces.
extern TAttrKeyword<CReqNamedspaceAttrVal> LspaceMo;
extern TAttrKeyword<CReqNamedspaceAttrVal> Rspace;
// The three mspace sizes are plain lengths. The mpadded attributes of the same names are declared
// further down with another class.
extern TAttrKeyword<CReqNamedspaceAttrVal> DepthMspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> HeightMspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> WidthMspace;
// The base shift is a plain length, while Indentshiftfirst and Indentshiftlast can also hold a
// word.
extern TAttrKeyword<CReqNamedspaceAttrVal> Indentshift;
extern TAttrKeyword<CReqNamedspaceAttrVal> Leftoverhang;
extern TAttrKeyword<CReqNamedspaceAttrVal> Rightoverhang;
extern TAttrKeyword<CReqNamedspaceAttrVal> Minlabelspacing;
extern TAttrKeyword<CReqNamedspaceAttrVal> QxiIndentamount;
extern TAttrKeyword<CReqNamedspaceAttrVal> QxiMaxtableshrink;
extern TAttrKeyword<CReqNamedspaceAttrVal> Scriptminsize;
extern TAttrKeyword<CReqNamedspaceAttrVal> Lineleading;
// This and the six after it are attributes named after MathML's named spaces; each holds the
// length that its name stands for.
extern TAttrKeyword<CReqNamedspaceAttrVal> Veryverythinmathspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> Verythinmathspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> Thinmathspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> Mediummathspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> Thickmathspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> Verythickmathspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> Veryverythickmathspace;
extern TAttrKeyword<CReqNamedspaceAttrVal> AltimgHeight;
extern TAttrKeyword<CReqNamedspaceAttrVal> AltimgWidth;
extern TAttrKeyword<CReqNamedspaceAttrVal> Fontsize;
extern TAttrKeyword<CReqNamedspaceAttrVal> Maxwidth;
extern TAttrKeyword<CReqNamedspaceAttrVal> Subscriptshift;
extern TAttrKeyword<CReqNamedspaceAttrVal> Superscriptshift;
// Minsize and Maxsize have different value classes, so a helper written for one does not accept
// the other's default.
extern TAttrKeyword<COptNamedspaceAttrVal> Minsize;
// Holds two lengths, horizontal then vertical: ConvertPiecewise sets "0.4em 0px" to leave room at
// the sides of its table and none above or below.
extern TAttrKeyword<CDualNamedspaceAttrVal> Framespacing;
// In MathML these lengths may be increments or refer to the content's own size, as in "+0.2em" or
// "2width", which is more than the plain length class is for.
extern TAttrKeyword<CPadNamedspaceAttrVal> WidthMpadded;
extern TAttrKeyword<CPadNamedspaceAttrVal> LspaceMpadded;
extern TAttrKeyword<CPadNamedspaceAttrVal> HeightMpadded;
extern TAttrKeyword<CPadNamedspaceAttrVal> DepthMpadded;
extern TAttrKeyword<CPadNamedspaceAttrVal> Voffset;
// Shares its class with Valign, but stays a separate object with a separate default.
extern TAttrKeyword<TDistanceAndEnumAttrVal<CVAlignment, 0>> AltimgValign;
extern TAttrKeyword<TDistanceAndEnumAttrVal<CVAlignment, 0>> Valign;
extern TAttrKeyword<TDistanceAndEnumAttrVal<CIndentShift, 0>> Indentshiftfirst;
extern TAttrKeyword<TDistanceAndEnumAttrVal<CIndentShift, 0>> Indentshiftlast;
extern TAttrKeyword<TDistanceAndEnumAttrVal<CTableWidth, 0>> WidthMtable;
extern TAttrKeyword<TDistanceAndNumberEnumAttrVal<CCharSpacing, 0, 0>> Charspacing;
extern TAttrKeyword<TDistanceAndNumberEnumAttrVal<CLineThick, 0, 0>> Linethickness;
// The same value class as Linethickness; the two differ in name and address.
extern TAttrKeyword<TDistanceAndNumberEnumAttrVal<CLineThick, 0, 0>> Mslinethickness;
extern TAttrKeyword<TDistanceAndNumberEnumAttrVal<CMathSize, 1, 0>> Mathsize;
extern TAttrKeyword<TDistanceAndNumberEnumAttrVal<CInfinity, 1, 0>> Maxsize;

}  // namespace AttrKw

/// Every keyword object: the scalar, enumerated, list and length keywords, in the order of
/// AttrKeywords.h.
std::span<CAttrKeyword* const> GetAllAttrKeywords();

}  // namespace Ulvo
