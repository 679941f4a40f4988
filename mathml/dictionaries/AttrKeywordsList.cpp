// mathml/dictionaries/AttrKeywordsList.cpp: the keywords of lists and their defaults.

#include "mathml/dictionaries/AttrKeywords.h"

#include "mathml/internal/AttrKeywordDefaults.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

namespace Ulvo {

// Defines the keywords whose value is a sequence, such as one entry per table column or row, and
// supplies their defaults. Every default is passed as a single element, not as a ready-made list,
// and the element type matches the one named in the keyword's list type. Each list type needs its
// own instantiation, even where the plain element type is instantiated for another keyword.
template class TAttrKeyword<TListAttrVal<CBoolAttrVal>>;
template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CHAlign>>>;
template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CLineStyle>>>;
template class TAttrKeyword<TListAttrVal<CReqNamedspaceAttrVal>>;
template class TAttrKeyword<TListAttrVal<TDistanceAndEnumAttrVal<CColWidth, 0>>>;
template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CCrossout>>>;
template class TAttrKeyword<CNotationListAttrVal>;
template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CVAlign>>>;
template class TAttrKeyword<TListAttrVal<TEnumAttrVal<CGroupAlign>>>;
template class TAttrKeyword<CGroupAlignListListAttrVal>;
template class TAttrKeyword<CMultiCharAttrVal>;

namespace AttrKw {

constinit TAttrKeyword<TListAttrVal<CBoolAttrVal>> Alignmentscope{u"alignmentscope", 0};
constinit TAttrKeyword<TListAttrVal<TEnumAttrVal<CHAlign>>> Columnalign{u"columnalign", 0};
constinit TAttrKeyword<TListAttrVal<TEnumAttrVal<CLineStyle>>> Columnlines{u"columnlines", 0};
constinit TAttrKeyword<TListAttrVal<CReqNamedspaceAttrVal>> Columnspacing{u"columnspacing", 0};
constinit TAttrKeyword<TListAttrVal<TDistanceAndEnumAttrVal<CColWidth, 0>>> Columnwidth{u"columnwidth", 0};
constinit TAttrKeyword<TListAttrVal<TEnumAttrVal<CCrossout>>> Crossout{u"crossout", 0};
constinit TAttrKeyword<CNotationListAttrVal> Notation{u"notation", 0};
constinit TAttrKeyword<TListAttrVal<TEnumAttrVal<CVAlign>>> Rowalign{u"rowalign", 0};
constinit TAttrKeyword<TListAttrVal<TEnumAttrVal<CLineStyle>>> Rowlines{u"rowlines", 0};
constinit TAttrKeyword<TListAttrVal<CReqNamedspaceAttrVal>> Rowspacing{u"rowspacing", 0};
// On mtd the value is one list of group alignments; on mtable it is a list of such lists, one for
// each column. That is why one attribute name has two objects with different types.
constinit TAttrKeyword<TListAttrVal<TEnumAttrVal<CGroupAlign>>> GroupalignMtd{u"groupalign", 0};
constinit TAttrKeyword<CGroupAlignListListAttrVal> GroupalignMtable{u"groupalign", 0};
constinit TAttrKeyword<CMultiCharAttrVal> Separators{u"separators", 0};

}  // namespace AttrKw

// Supplies one-element defaults. In MathML the last entry of a table list is repeated for the
// remaining columns or rows, so with columnalign defaulting to a single center, a table of five
// columns has all five centred.
void CreateListKeywordDefaults() {
  using namespace AttrKw;
  using D = CAttrKeywordDefaults;
  D::Make(Alignmentscope, CBoolAttrVal(true));
  D::Make(Columnalign, TEnumAttrVal<CHAlign>(CHAlign::kCenter));
  D::Make(Columnlines, TEnumAttrVal<CLineStyle>(CLineStyle::kNone));
  D::Make(Columnspacing, CReqNamedspaceAttrVal(0.8, &CDistanceUnit::kEm));
  D::Make(Columnwidth, TDistanceAndEnumAttrVal<CColWidth, 0>(CColWidth::kAuto));
  D::Make(Crossout, TEnumAttrVal<CCrossout>(CCrossout::kNone));
  D::Make(Notation, TEnumAttrVal<CNotation>(CNotation::kLongDiv));
  D::Make(Rowalign, TEnumAttrVal<CVAlign>(CVAlign::kBaseline));
  D::Make(Rowlines, TEnumAttrVal<CLineStyle>(CLineStyle::kNone));
  D::Make(Rowspacing, CReqNamedspaceAttrVal(1, &CDistanceUnit::kEx));
  D::Make(GroupalignMtd, TEnumAttrVal<CGroupAlign>(CGroupAlign::kLeft));
  // The element is itself a list, so the default nests twice: one column entry, which holds one
  // group entry, which is left.
  D::Make(GroupalignMtable, TGroupAlignList(TEnumAttrVal<CGroupAlign>(CGroupAlign::kLeft)));
  // One character is enough for fences of any length, since MathML reuses the last separator:
  // three arguments a, b and c are shown as (a,b,c).
  D::Make(Separators, CCharAttrVal(u','));
}

}  // namespace Ulvo
