// mathml/dictionaries/AttrKeywordsEnum.cpp: the keywords of enumerated values and of the table
// alignment, and their defaults.

#include "mathml/dictionaries/AttrKeywords.h"

#include "mathml/internal/AttrKeywordDefaults.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ListAttrVal.h"

namespace Ulvo {

// Defines the keyword objects for attributes whose value is one word from a fixed set, plus the
// table alignment, and supplies their defaults. The explicit instantiations emit the members of
// TAttrKeyword once for each value type, which needs that type to be complete. The objects in
// AttrKw are constant-initialized with a name and a second argument, so even a static initializer
// elsewhere can refer to them. Their defaults come later, when CreateEnumKeywordDefaults runs and
// pairs each object with a value.
template class TAttrKeyword<TEnumAttrVal<CActionType>>;
template class TAttrKeyword<TEnumAttrVal<CClosure>>;
// Charalign, Denomalign and Numalign share this one instantiation. There is one line per value
// type, not per keyword, and repeating a line is ill-formed, so a new keyword needs a line only if
// its value type is new.
template class TAttrKeyword<TEnumAttrVal<CHAlign>>;
template class TAttrKeyword<TEnumAttrVal<CDir>>;
template class TAttrKeyword<TEnumAttrVal<CDisplay>>;
template class TAttrKeyword<TEnumAttrVal<CEdge>>;
template class TAttrKeyword<TEnumAttrVal<CFontStyle>>;
template class TAttrKeyword<TEnumAttrVal<CFontWeight>>;
template class TAttrKeyword<TEnumAttrVal<CForm>>;
template class TAttrKeyword<TEnumAttrVal<CLineStyle>>;
template class TAttrKeyword<TEnumAttrVal<CGroupAlign>>;
template class TAttrKeyword<TEnumAttrVal<CIndentAlign>>;
template class TAttrKeyword<TEnumAttrVal<CInfixLineBreakStyle>>;
template class TAttrKeyword<TEnumAttrVal<CLineBreak>>;
template class TAttrKeyword<TEnumAttrVal<CLineBreakStyle>>;
template class TAttrKeyword<TEnumAttrVal<CLocation>>;
template class TAttrKeyword<TEnumAttrVal<CLongDivStyle>>;
template class TAttrKeyword<TEnumAttrVal<CFontVariant>>;
template class TAttrKeyword<TEnumAttrVal<CMode>>;
template class TAttrKeyword<TEnumAttrVal<CListOrder>>;
template class TAttrKeyword<TEnumAttrVal<COverflow>>;
template class TAttrKeyword<TEnumAttrVal<CSide>>;
template class TAttrKeyword<TEnumAttrVal<CNumType>>;
template class TAttrKeyword<TEnumAttrVal<CSetType>>;
template class TAttrKeyword<TEnumAttrVal<CTendsType>>;
template class TAttrKeyword<TEnumAttrVal<CHighlight>>;
template class TAttrKeyword<TEnumAttrVal<CStretchBy>>;
template class TAttrKeyword<TEnumAttrVal<CStretchSizing>>;
template class TAttrKeyword<CTableAlignAttrVal>;

namespace AttrKw {

constinit TAttrKeyword<TEnumAttrVal<CActionType>> Actiontype{u"actiontype", 0};
constinit TAttrKeyword<TEnumAttrVal<CClosure>> Closure{u"closure", 0};
constinit TAttrKeyword<TEnumAttrVal<CHAlign>> Charalign{u"charalign", 0};
constinit TAttrKeyword<TEnumAttrVal<CHAlign>> Denomalign{u"denomalign", 0};
constinit TAttrKeyword<TEnumAttrVal<CHAlign>> Numalign{u"numalign", 0};
// In this group dir, fontweight and mathvariant pass kInherited; the other keywords pass 0.
constinit TAttrKeyword<TEnumAttrVal<CDir>> Dir{u"dir", CAttrKeyword::kInherited};
constinit TAttrKeyword<TEnumAttrVal<CDisplay>> Display{u"display", 0};
constinit TAttrKeyword<TEnumAttrVal<CEdge>> Edge{u"edge", 0};
constinit TAttrKeyword<TEnumAttrVal<CFontStyle>> Fontstyle{u"fontstyle", 0};
constinit TAttrKeyword<TEnumAttrVal<CFontWeight>> Fontweight{u"fontweight", CAttrKeyword::kInherited};
constinit TAttrKeyword<TEnumAttrVal<CForm>> Form{u"form", 0};
constinit TAttrKeyword<TEnumAttrVal<CLineStyle>> Frame{u"frame", 0};
// GroupalignMtd and GroupalignMtable carry the same attribute name but hold lists, so the name
// alone does not select a keyword.
constinit TAttrKeyword<TEnumAttrVal<CGroupAlign>> GroupalignMaligngroup{u"groupalign", 0};
constinit TAttrKeyword<TEnumAttrVal<CGroupAlign>> Stackalign{u"stackalign", 0};
constinit TAttrKeyword<TEnumAttrVal<CIndentAlign>> Indentalign{u"indentalign", 0};
constinit TAttrKeyword<TEnumAttrVal<CIndentAlign>> Indentalignfirst{u"indentalignfirst", 0};
constinit TAttrKeyword<TEnumAttrVal<CIndentAlign>> Indentalignlast{u"indentalignlast", 0};
constinit TAttrKeyword<TEnumAttrVal<CInfixLineBreakStyle>> Infixlinebreakstyle{u"infixlinebreakstyle", 0};
constinit TAttrKeyword<TEnumAttrVal<CLineBreak>> Linebreak{u"linebreak", 0};
constinit TAttrKeyword<TEnumAttrVal<CLineBreakStyle>> Linebreakstyle{u"linebreakstyle", 0};
constinit TAttrKeyword<TEnumAttrVal<CLocation>> Location{u"location", 0};
constinit TAttrKeyword<TEnumAttrVal<CLongDivStyle>> Longdivstyle{u"longdivstyle", 0};
constinit TAttrKeyword<TEnumAttrVal<CFontVariant>> Mathvariant{u"mathvariant", CAttrKeyword::kInherited};
constinit TAttrKeyword<TEnumAttrVal<CMode>> Mode{u"mode", 0};
constinit TAttrKeyword<TEnumAttrVal<CListOrder>> Order{u"order", 0};
constinit TAttrKeyword<TEnumAttrVal<COverflow>> Overflow{u"overflow", 0};
constinit TAttrKeyword<TEnumAttrVal<CSide>> Side{u"side", 0};
// MathML gives the type attribute a different set of words on cn, set and tendsto, hence three
// objects with one name. Each has its own value type, so a CNumType value does not belong in
// TypeSet or TypeTendsto.
constinit TAttrKeyword<TEnumAttrVal<CNumType>> TypeCn{u"type", 0};
constinit TAttrKeyword<TEnumAttrVal<CSetType>> TypeSet{u"type", 0};
constinit TAttrKeyword<TEnumAttrVal<CTendsType>> TypeTendsto{u"type", 0};
// The prefix and its colon are part of the name string; the identifier folds them into Qxi.
constinit TAttrKeyword<TEnumAttrVal<CHighlight>> QxiBackgroundstyle{u"qxi:backgroundstyle", 0};
constinit TAttrKeyword<TEnumAttrVal<CStretchBy>> QxiStretchby{u"qxi:stretchby", 0};
constinit TAttrKeyword<TEnumAttrVal<CStretchSizing>> QxiStretchsizing{u"qxi:stretchsizing", 0};
constinit TAttrKeyword<CTableAlignAttrVal> Align{u"align", 0};

}  // namespace AttrKw

// Gives each keyword defined above its default. No call reads the default of another keyword, so a
// value can be changed without tracing the rest. A keyword added to this group needs its own call
// here as well as its definition.
void CreateEnumKeywordDefaults() {
  using namespace AttrKw;
  using D = CAttrKeywordDefaults;
  D::Make(Actiontype, CActionType::kEmpty);
  D::Make(Closure, CClosure::kClosed);
  D::Make(Charalign, CHAlign::kRight);
  D::Make(Denomalign, CHAlign::kCenter);
  D::Make(Numalign, CHAlign::kCenter);
  D::Make(Dir, CDir::kLtr);
  D::Make(Display, CDisplay::kInline);
  D::Make(Edge, CEdge::kLeft);
  D::Make(Fontstyle, CFontStyle::kNormal);
  // A bare 0 is passed instead of a named constant, so this default rests on how CFontWeight
  // numbers its values.
  D::Make(Fontweight, 0);
  D::Make(Form, CForm::kInfix);
  D::Make(Frame, CLineStyle::kNone);
  D::Make(GroupalignMaligngroup, CGroupAlign::kLeft);
  // Same value type as the line above but another default: the default belongs to the keyword, not
  // to its type.
  D::Make(Stackalign, CGroupAlign::kDecimalPoint);
  D::Make(Indentalign, CIndentAlign::kAuto);
  // In MathML the first and last line alignments follow indentalign unless set, so their default
  // differs from the auto given to indentalign itself.
  D::Make(Indentalignfirst, CIndentAlign::kIndentStyle);
  D::Make(Indentalignlast, CIndentAlign::kIndentStyle);
  D::Make(Infixlinebreakstyle, CInfixLineBreakStyle::kBefore);
  D::Make(Linebreak, CLineBreak::kAuto);
  D::Make(Linebreakstyle, CLineBreakStyle::kAfter);
  D::Make(Location, CLocation::kN);
  D::Make(Longdivstyle, CLongDivStyle::kLeftTop);
  D::Make(Mathvariant, CFontVariant::kNormal);
  D::Make(Mode, CMode::kDisplay);
  D::Make(Order, CListOrder::kNumeric);
  D::Make(Overflow, COverflow::kLineBreak);
  D::Make(Side, CSide::kRight);
  D::Make(TypeCn, CNumType::kReal);
  D::Make(TypeSet, CSetType::kNormal);
  D::Make(TypeTendsto, CTendsType::kTwoSided);
  D::Make(QxiBackgroundstyle, CHighlight::kFill);
  D::Make(QxiStretchby, CStretchBy::kSegments);
  D::Make(QxiStretchsizing, CStretchSizing::kExact);
  // This default has two parts, where the enumerated keywords take a single value.
  D::Make(Align, CVAlign::kAxis, 0);
}

}  // namespace Ulvo
