// mathml/dictionaries/AttrKeywordsLength.cpp: the keywords of lengths and named spaces and their
// defaults.

#include "mathml/dictionaries/AttrKeywords.h"

#include "mathml/internal/AttrKeywordDefaults.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/PadAttrVal.h"

namespace Ulvo {

// Defines the keywords whose value is a length, a named space, or a length that may be replaced by
// a word or a number, and supplies their defaults. Each value type is instantiated once, and the
// objects in AttrKw are constant-initialized with only their names and second arguments.
// CreateLengthKeywordDefaults then fills in the defaults as a number with a unit, as an enumerated
// word, or as a value that holds nothing. A few keywords get no default at all, so code that reads
// defaults has to cope with both cases.
template class TAttrKeyword<CReqNamedspaceAttrVal>;
template class TAttrKeyword<COptNamedspaceAttrVal>;
template class TAttrKeyword<CDualNamedspaceAttrVal>;
template class TAttrKeyword<CPadNamedspaceAttrVal>;
template class TAttrKeyword<TDistanceAndEnumAttrVal<CVAlignment, 0>>;
template class TAttrKeyword<TDistanceAndEnumAttrVal<CIndentShift, 0>>;
template class TAttrKeyword<TDistanceAndEnumAttrVal<CTableWidth, 0>>;
// The numeric template arguments are part of the type. This line and the CMathSize one differ in
// them, and a keyword declared with other numbers would need its own instantiation.
template class TAttrKeyword<TDistanceAndNumberEnumAttrVal<CCharSpacing, 0, 0>>;
template class TAttrKeyword<TDistanceAndNumberEnumAttrVal<CLineThick, 0, 0>>;
template class TAttrKeyword<TDistanceAndNumberEnumAttrVal<CMathSize, 1, 0>>;
template class TAttrKeyword<TDistanceAndNumberEnumAttrVal<CInfinity, 1, 0>>;

namespace AttrKw {

constinit TAttrKeyword<CReqNamedspaceAttrVal> LspaceMo{u"lspace", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Rspace{u"rspace", 0};
// depth, height and width occur again for mpadded, and width once more for mtable. The objects are
// kept apart because their value types and defaults differ.
constinit TAttrKeyword<CReqNamedspaceAttrVal> DepthMspace{u"depth", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> HeightMspace{u"height", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> WidthMspace{u"width", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Indentshift{u"indentshift", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Leftoverhang{u"leftoverhang", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Rightoverhang{u"rightoverhang", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Minlabelspacing{u"minlabelspacing", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> QxiIndentamount{u"qxi:indentamount", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> QxiMaxtableshrink{u"qxi:maxtableshrink", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Scriptminsize{u"scriptminsize", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Lineleading{u"lineleading", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Veryverythinmathspace{u"veryverythinmathspace", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Verythinmathspace{u"verythinmathspace", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Thinmathspace{u"thinmathspace", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Mediummathspace{u"mediummathspace", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Thickmathspace{u"thickmathspace", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Verythickmathspace{u"verythickmathspace", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Veryverythickmathspace{u"veryverythickmathspace", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> AltimgHeight{u"altimg-height", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> AltimgWidth{u"altimg-width", 0};
// fontsize and mathsize are the two length keywords that pass kInherited, and both have a default
// that holds nothing.
constinit TAttrKeyword<CReqNamedspaceAttrVal> Fontsize{u"fontsize", CAttrKeyword::kInherited};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Maxwidth{u"maxwidth", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Subscriptshift{u"subscriptshift", 0};
constinit TAttrKeyword<CReqNamedspaceAttrVal> Superscriptshift{u"superscriptshift", 0};
constinit TAttrKeyword<COptNamedspaceAttrVal> Minsize{u"minsize", 0};
constinit TAttrKeyword<CDualNamedspaceAttrVal> Framespacing{u"framespacing", 0};
// The five keywords of this value type get no Make call below. In MathML an mpadded width, height
// or depth that is not given stays that of the content, which no constant could express.
constinit TAttrKeyword<CPadNamedspaceAttrVal> WidthMpadded{u"width", 0};
constinit TAttrKeyword<CPadNamedspaceAttrVal> LspaceMpadded{u"lspace", 0};
constinit TAttrKeyword<CPadNamedspaceAttrVal> HeightMpadded{u"height", 0};
constinit TAttrKeyword<CPadNamedspaceAttrVal> DepthMpadded{u"depth", 0};
constinit TAttrKeyword<CPadNamedspaceAttrVal> Voffset{u"voffset", 0};
constinit TAttrKeyword<TDistanceAndEnumAttrVal<CVAlignment, 0>> AltimgValign{u"altimg-valign", 0};
constinit TAttrKeyword<TDistanceAndEnumAttrVal<CVAlignment, 0>> Valign{u"valign", 0};
constinit TAttrKeyword<TDistanceAndEnumAttrVal<CIndentShift, 0>> Indentshiftfirst{u"indentshiftfirst", 0};
constinit TAttrKeyword<TDistanceAndEnumAttrVal<CIndentShift, 0>> Indentshiftlast{u"indentshiftlast", 0};
constinit TAttrKeyword<TDistanceAndEnumAttrVal<CTableWidth, 0>> WidthMtable{u"width", 0};
constinit TAttrKeyword<TDistanceAndNumberEnumAttrVal<CCharSpacing, 0, 0>> Charspacing{u"charspacing", 0};
constinit TAttrKeyword<TDistanceAndNumberEnumAttrVal<CLineThick, 0, 0>> Linethickness{u"linethickness", 0};
constinit TAttrKeyword<TDistanceAndNumberEnumAttrVal<CLineThick, 0, 0>> Mslinethickness{u"mslinethickness", 0};
constinit TAttrKeyword<TDistanceAndNumberEnumAttrVal<CMathSize, 1, 0>> Mathsize{u"mathsize", CAttrKeyword::kInherited};
constinit TAttrKeyword<TDistanceAndNumberEnumAttrVal<CInfinity, 1, 0>> Maxsize{u"maxsize", 0};

}  // namespace AttrKw

// Gives the length keywords their defaults. The form of each call has to suit the value type of
// the keyword: a number with the address of a unit, an enumerator, or no value.
void CreateLengthKeywordDefaults() {
  using namespace AttrKw;
  using D = CAttrKeywordDefaults;
  // The default is a named space, not a number with a unit; the same value type takes both forms,
  // as the mspace lines below show.
  D::Make(LspaceMo, CNamedspace::kThick);
  D::Make(Rspace, CNamedspace::kThick);
  // Units are passed by address and are shared static objects, so no call creates a unit of its
  // own. Vertical sizes of mspace use ex and its width uses em.
  D::Make(DepthMspace, 0, &CDistanceUnit::kEx);
  D::Make(HeightMspace, 0, &CDistanceUnit::kEx);
  D::Make(WidthMspace, 0, &CDistanceUnit::kEm);
  D::Make(Indentshift, 0, &CDistanceUnit::kEm);
  D::Make(Leftoverhang, 0, &CDistanceUnit::kEm);
  D::Make(Rightoverhang, 0, &CDistanceUnit::kEm);
  D::Make(Minlabelspacing, 0.8, &CDistanceUnit::kEm);
  D::Make(QxiIndentamount, 1, &CDistanceUnit::kEm);
  D::Make(QxiMaxtableshrink, 20, &CDistanceUnit::kPercentNorm);
  D::Make(Scriptminsize, 8, &CDistanceUnit::kPt);
  D::Make(Lineleading, 1, &CDistanceUnit::kAbsolute);
  // The seven named spaces rise in steps of 1/18 em, from about 0.056 em here to 7/18, about 0.389
  // em. The divisor must stay a floating-point literal: 1 / 18 in integers would be 0, and so
  // would the other six.
  D::Make(Veryverythinmathspace, 1 / 18.0, &CDistanceUnit::kEm);
  D::Make(Verythinmathspace, 2 / 18.0, &CDistanceUnit::kEm);
  D::Make(Thinmathspace, 3 / 18.0, &CDistanceUnit::kEm);
  D::Make(Mediummathspace, 4 / 18.0, &CDistanceUnit::kEm);
  D::Make(Thickmathspace, 5 / 18.0, &CDistanceUnit::kEm);
  D::Make(Verythickmathspace, 6 / 18.0, &CDistanceUnit::kEm);
  D::Make(Veryverythickmathspace, 7 / 18.0, &CDistanceUnit::kEm);
  // Calling Make without a value is not the same as leaving the call out: this keyword has a
  // default that is empty, while the mpadded keywords have none.
  D::Make(AltimgHeight);  // holds nothing
  D::Make(AltimgWidth);  // holds nothing
  D::Make(Fontsize);  // holds nothing
  D::Make(Maxwidth);  // holds nothing
  D::Make(Subscriptshift);  // holds nothing
  D::Make(Superscriptshift);  // holds nothing
  D::Make(Minsize, 1, &CDistanceUnit::kTimesNorm);
  // Two number and unit pairs, in the MathML order of horizontal then vertical: 0.4 em at the left
  // and right, 0.5 ex at the top and bottom. Swapping the pairs would swap the directions.
  D::Make(Framespacing, 0.4, &CDistanceUnit::kEm, 0.5, &CDistanceUnit::kEx);
  D::Make(AltimgValign, 0, &CDistanceUnit::kEm);
  D::Make(Valign, 0, &CDistanceUnit::kEm);
  // In MathML the shifts of the first and last lines follow indentshift unless set, so they
  // default to a word while indentshift itself defaults to 0 em.
  D::Make(Indentshiftfirst, CIndentShift::kIndentOffset);
  D::Make(Indentshiftlast, CIndentShift::kIndentOffset);
  D::Make(WidthMtable, CTableWidth::kAuto);
  D::Make(Charspacing, CCharSpacing::kMedium);
  // Linethickness and Mslinethickness share one value type, yet this one defaults to a number with
  // a unit and the next to a word. Code reading such a value must handle both forms.
  D::Make(Linethickness, 1, &CDistanceUnit::kAbsolute);
  D::Make(Mslinethickness, CLineThick::kMedium);
  D::Make(Mathsize);  // holds nothing
  D::Make(Maxsize, CInfinity::kInfinity);
  // No default: WidthMpadded, LspaceMpadded, HeightMpadded, DepthMpadded, Voffset.
}

}  // namespace Ulvo
