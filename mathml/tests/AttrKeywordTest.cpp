// Tests of the attribute keyword objects: each keyword's name, value class, inherited bit and
// default, the one-time making of the defaults, and identity of same-named keywords.

#include "mathml/dictionaries/AttrKeywords.h"

#include "mathml/tests/ValueTestSupport.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/PadAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <typeindex>

namespace {

using namespace Ulvo;
using Ulvo::Testing::Printed;
using Ulvo::Testing::Utf8;

// Holds the expected properties of the attribute keywords in one table and checks the keyword
// objects against it. Each row points at a keyword and gives its name, value class, inherited bit
// and default; the enum tells apart a keyword with no default object, one whose default exists but
// is not set, and one whose default is set. The defaults are global state that
// CreateAttributeDefaults fills in, so their test runs in a process of its own, where they can be
// seen before and after that call. The other tests walk the same table or the full keyword list
// and do not depend on the defaults.
enum EDefault { kNone, kNotSet, kSet };

// One expected keyword. Rows are found by object, not by name, because several keywords share a
// name. The struct is filled as an aggregate: std::type_index has no default constructor, so a row
// cannot be created empty and completed later.
struct SRow {
  const CAttrKeyword* keyword;
  const char16_t* name;
  // The concrete class that both a newly created value and the default must have, compared with
  // the dynamic type of the object behind the base pointer.
  std::type_index valueClass;
  bool inherited;
  // Decides which checks on the default apply. For kNone the default must stay null and the
  // printed text is not read; for the other two kinds the object must exist, and its IsSet() must
  // be true for kSet and false for kNotSet.
  EDefault defaultKind;
  /// The default's text, printed over "#" (which stays when a value prints nothing).
  const char* printed;
};

// Takes the keyword by its typed class, so a row that names a different value class than the
// keyword was declared with does not compile. The same V supplies the expected type_index, which
// keeps the class in the table and the class in the declaration from drifting apart.
template <class V>
SRow Row(const TAttrKeyword<V>& keyword, const char16_t* name, bool inherited, EDefault kind, const char* printed) {
  return {&keyword, name, typeid(V), inherited, kind, printed};
}

// The table, built on the first call and shared by the tests. The order of the rows matters: one
// test compares row i with entry i of GetAllAttrKeywords(), so a new keyword must be added at the
// same position in both.
const std::vector<SRow>& Rows() {
  // The kind and the text are independent of each other. The unset colours still print "#000000",
  // while fontweight is set and yet prints nothing, so the "#" that was there before remains.
  static const std::vector<SRow> rows = {
      Row<CBoolAttrVal>(AttrKw::Accent, u"accent", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Accentunder, u"accentunder", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Bevelled, u"bevelled", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Equalcolumns, u"equalcolumns", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Equalrows, u"equalrows", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Fence, u"fence", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Largeop, u"largeop", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Movablelimits, u"movablelimits", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Moveablelimits, u"moveablelimits", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Separator, u"separator", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Stretchy, u"stretchy", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::QxiLinebreakop, u"qxi:linebreakop", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::QxiScriptsatsameheight, u"qxi:scriptsatsameheight", false, kSet, "false"),
      Row<CBoolAttrVal>(AttrKw::Displaystyle, u"displaystyle", true, kSet, "true"),
      Row<CBoolAttrVal>(AttrKw::Symmetric, u"symmetric", false, kSet, "true"),
      Row<CBoolAttrVal>(AttrKw::QxiUseprecomposed, u"qxi:useprecomposed", true, kSet, "true"),
      Row<CStringAttrVal>(AttrKw::Alt, u"alt", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Altimg, u"altimg", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Alttext, u"alttext", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Cd, u"cd", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Cdbase, u"cdbase", true, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Class, u"class", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::DefinitionURL, u"definitionURL", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Encoding, u"encoding", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Fontfamily, u"fontfamily", true, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Href, u"href", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Id, u"id", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Linebreakmultchar, u"linebreakmultchar", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Macros, u"macros", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Name, u"name", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Occurrence, u"occurrence", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Other, u"other", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Scope, u"scope", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Src, u"src", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Style, u"style", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Xref, u"xref", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::QxiHref, u"qxi:href", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::TypeCi, u"type", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::TypeDeclare, u"type", false, kSet, ""),
      Row<CStringAttrVal>(AttrKw::Open, u"open", false, kSet, "("),
      Row<CStringAttrVal>(AttrKw::Close, u"close", false, kSet, ")"),
      Row<CStringAttrVal>(AttrKw::Lquote, u"lquote", false, kSet, "\""),
      Row<CStringAttrVal>(AttrKw::Rquote, u"rquote", false, kSet, "\""),
      Row<CStringAttrVal>(AttrKw::Indenttarget, u"indenttarget", false, kSet, "=\u2260<\u2264>\u2265"),
      Row<CStringAttrVal>(AttrKw::Cdgroup, u"cdgroup", false, kNone, ""),
      Row<CPosIntAttrVal>(AttrKw::Base, u"base", false, kSet, "10"),
      Row<CPosIntAttrVal>(AttrKw::Columnspan, u"columnspan", false, kSet, "1"),
      Row<CPosIntAttrVal>(AttrKw::Rowspan, u"rowspan", false, kSet, "1"),
      Row<CPosIntAttrVal>(AttrKw::Selection, u"selection", false, kSet, "1"),
      Row<CPosIntAttrVal>(AttrKw::Nargs, u"nargs", false, kSet, "1"),
      Row<CPosIntAttrVal>(AttrKw::Length, u"length", false, kSet, "0"),
      Row<CPosIntAttrVal>(AttrKw::Index, u"index", false, kNone, ""),
      Row<CSignedIntAttrVal>(AttrKw::Position, u"position", false, kSet, "0"),
      Row<CSignedIntAttrVal>(AttrKw::Scriptlevel, u"scriptlevel", true, kSet, "0"),
      Row<CSignedIntAttrVal>(AttrKw::Shift, u"shift", false, kSet, "0"),
      Row<CIntAttrVal>(AttrKw::QxiScaleratiopct, u"qxi:scaleratiopct", false, kSet, "70"),
      Row<CDoubleAttrVal>(AttrKw::Scriptsizemultiplier, u"scriptsizemultiplier", false, kSet, "0.71"),
      Row<CDoubleAttrVal>(AttrKw::QxiScriptsizemultiplier1, u"qxi:scriptsizemultiplier1", false, kSet, "0.71"),
      Row<CDoubleAttrVal>(AttrKw::QxiScriptsizemultiplier2, u"qxi:scriptsizemultiplier2", false, kSet, "0.71"),
      Row<CDoubleAttrVal>(AttrKw::QxiLinebreakfillpenalty, u"qxi:linebreakfillpenalty", false, kSet, "0.18"),
      Row<CCharAttrVal>(AttrKw::Decimalpoint, u"decimalpoint", false, kSet, "."),
      Row<COSColorAttrVal>(AttrKw::Color, u"color", true, kNotSet, "#000000"),
      Row<COSColorAttrVal>(AttrKw::Fontcolor, u"fontcolor", true, kNotSet, "#000000"),
      Row<COSColorAttrVal>(AttrKw::Mathcolor, u"mathcolor", true, kNotSet, "#000000"),
      Row<COSColorAttrVal>(AttrKw::QxiColor, u"qxi:color", false, kNotSet, "#000000"),
      Row<COSColorAttrVal>(AttrKw::QxiBackground, u"qxi:background", false, kNotSet, "#000000"),
      Row<CTransOSColorAttrVal>(AttrKw::Background, u"background", true, kSet, "transparent"),
      Row<CTransOSColorAttrVal>(AttrKw::Mathbackground, u"mathbackground", true, kSet, "transparent"),
      Row<CErrorAttrVal>(AttrKw::Error, u"error", false, kNone, ""),
      Row<TEnumAttrVal<CActionType>>(AttrKw::Actiontype, u"actiontype", false, kSet, ""),
      Row<TEnumAttrVal<CClosure>>(AttrKw::Closure, u"closure", false, kSet, "closed"),
      Row<TEnumAttrVal<CHAlign>>(AttrKw::Charalign, u"charalign", false, kSet, "right"),
      Row<TEnumAttrVal<CHAlign>>(AttrKw::Denomalign, u"denomalign", false, kSet, "center"),
      Row<TEnumAttrVal<CHAlign>>(AttrKw::Numalign, u"numalign", false, kSet, "center"),
      Row<TEnumAttrVal<CDir>>(AttrKw::Dir, u"dir", true, kSet, "ltr"),
      Row<TEnumAttrVal<CDisplay>>(AttrKw::Display, u"display", false, kSet, "inline"),
      Row<TEnumAttrVal<CEdge>>(AttrKw::Edge, u"edge", false, kSet, "left"),
      Row<TEnumAttrVal<CFontStyle>>(AttrKw::Fontstyle, u"fontstyle", false, kSet, "normal"),
      Row<TEnumAttrVal<CFontWeight>>(AttrKw::Fontweight, u"fontweight", true, kSet, "#"),
      Row<TEnumAttrVal<CForm>>(AttrKw::Form, u"form", false, kSet, "infix"),
      Row<TEnumAttrVal<CLineStyle>>(AttrKw::Frame, u"frame", false, kSet, "none"),
      Row<TEnumAttrVal<CGroupAlign>>(AttrKw::GroupalignMaligngroup, u"groupalign", false, kSet, "left"),
      Row<TEnumAttrVal<CGroupAlign>>(AttrKw::Stackalign, u"stackalign", false, kSet, "decimalpoint"),
      Row<TEnumAttrVal<CIndentAlign>>(AttrKw::Indentalign, u"indentalign", false, kSet, "auto"),
      Row<TEnumAttrVal<CIndentAlign>>(AttrKw::Indentalignfirst, u"indentalignfirst", false, kSet, "indentstyle"),
      Row<TEnumAttrVal<CIndentAlign>>(AttrKw::Indentalignlast, u"indentalignlast", false, kSet, "indentstyle"),
      Row<TEnumAttrVal<CInfixLineBreakStyle>>(AttrKw::Infixlinebreakstyle, u"infixlinebreakstyle", false, kSet, "before"),
      Row<TEnumAttrVal<CLineBreak>>(AttrKw::Linebreak, u"linebreak", false, kSet, "auto"),
      Row<TEnumAttrVal<CLineBreakStyle>>(AttrKw::Linebreakstyle, u"linebreakstyle", false, kSet, "after"),
      Row<TEnumAttrVal<CLocation>>(AttrKw::Location, u"location", false, kSet, "n"),
      Row<TEnumAttrVal<CLongDivStyle>>(AttrKw::Longdivstyle, u"longdivstyle", false, kSet, "lefttop"),
      Row<TEnumAttrVal<CFontVariant>>(AttrKw::Mathvariant, u"mathvariant", true, kSet, "normal"),
      Row<TEnumAttrVal<CMode>>(AttrKw::Mode, u"mode", false, kSet, "display"),
      Row<TEnumAttrVal<CListOrder>>(AttrKw::Order, u"order", false, kSet, "numeric"),
      Row<TEnumAttrVal<COverflow>>(AttrKw::Overflow, u"overflow", false, kSet, "linebreak"),
      Row<TEnumAttrVal<CSide>>(AttrKw::Side, u"side", false, kSet, "right"),
      Row<TEnumAttrVal<CNumType>>(AttrKw::TypeCn, u"type", false, kSet, "real"),
      Row<TEnumAttrVal<CSetType>>(AttrKw::TypeSet, u"type", false, kSet, "normal"),
      Row<TEnumAttrVal<CTendsType>>(AttrKw::TypeTendsto, u"type", false, kSet, "two-sided"),
      Row<TEnumAttrVal<CHighlight>>(AttrKw::QxiBackgroundstyle, u"qxi:backgroundstyle", false, kSet, "fill"),
      Row<TEnumAttrVal<CStretchBy>>(AttrKw::QxiStretchby, u"qxi:stretchby", false, kSet, "segments"),
      Row<TEnumAttrVal<CStretchSizing>>(AttrKw::QxiStretchsizing, u"qxi:stretchsizing", false, kSet, "exact"),
      Row<CTableAlignAttrVal>(AttrKw::Align, u"align", false, kSet, "axis"),
      Row<TListAttrVal<CBoolAttrVal>>(AttrKw::Alignmentscope, u"alignmentscope", false, kSet, "true"),
      Row<TListAttrVal<TEnumAttrVal<CHAlign>>>(AttrKw::Columnalign, u"columnalign", false, kSet, "center"),
      Row<TListAttrVal<TEnumAttrVal<CLineStyle>>>(AttrKw::Columnlines, u"columnlines", false, kSet, "none"),
      Row<TListAttrVal<CReqNamedspaceAttrVal>>(AttrKw::Columnspacing, u"columnspacing", false, kSet, "0.8em"),
      Row<TListAttrVal<TDistanceAndEnumAttrVal<CColWidth, 0>>>(AttrKw::Columnwidth, u"columnwidth", false, kSet, "auto"),
      Row<TListAttrVal<TEnumAttrVal<CCrossout>>>(AttrKw::Crossout, u"crossout", false, kSet, "none"),
      Row<CNotationListAttrVal>(AttrKw::Notation, u"notation", false, kSet, "longdiv"),
      Row<TListAttrVal<TEnumAttrVal<CVAlign>>>(AttrKw::Rowalign, u"rowalign", false, kSet, "baseline"),
      Row<TListAttrVal<TEnumAttrVal<CLineStyle>>>(AttrKw::Rowlines, u"rowlines", false, kSet, "none"),
      Row<TListAttrVal<CReqNamedspaceAttrVal>>(AttrKw::Rowspacing, u"rowspacing", false, kSet, "1ex"),
      Row<TListAttrVal<TEnumAttrVal<CGroupAlign>>>(AttrKw::GroupalignMtd, u"groupalign", false, kSet, "left"),
      Row<CGroupAlignListListAttrVal>(AttrKw::GroupalignMtable, u"groupalign", false, kSet, "{left}"),
      Row<CMultiCharAttrVal>(AttrKw::Separators, u"separators", false, kSet, ","),
      Row<CReqNamedspaceAttrVal>(AttrKw::LspaceMo, u"lspace", false, kSet, "thickmathspace"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Rspace, u"rspace", false, kSet, "thickmathspace"),
      Row<CReqNamedspaceAttrVal>(AttrKw::DepthMspace, u"depth", false, kSet, "0ex"),
      Row<CReqNamedspaceAttrVal>(AttrKw::HeightMspace, u"height", false, kSet, "0ex"),
      Row<CReqNamedspaceAttrVal>(AttrKw::WidthMspace, u"width", false, kSet, "0em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Indentshift, u"indentshift", false, kSet, "0em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Leftoverhang, u"leftoverhang", false, kSet, "0em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Rightoverhang, u"rightoverhang", false, kSet, "0em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Minlabelspacing, u"minlabelspacing", false, kSet, "0.8em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::QxiIndentamount, u"qxi:indentamount", false, kSet, "1em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::QxiMaxtableshrink, u"qxi:maxtableshrink", false, kSet, "20%"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Scriptminsize, u"scriptminsize", false, kSet, "8pt"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Lineleading, u"lineleading", false, kSet, "1"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Veryverythinmathspace, u"veryverythinmathspace", false, kSet, "0.05556em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Verythinmathspace, u"verythinmathspace", false, kSet, "0.1111em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Thinmathspace, u"thinmathspace", false, kSet, "0.1667em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Mediummathspace, u"mediummathspace", false, kSet, "0.2222em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Thickmathspace, u"thickmathspace", false, kSet, "0.2778em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Verythickmathspace, u"verythickmathspace", false, kSet, "0.3333em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Veryverythickmathspace, u"veryverythickmathspace", false, kSet, "0.3889em"),
      Row<CReqNamedspaceAttrVal>(AttrKw::AltimgHeight, u"altimg-height", false, kNotSet, "#"),
      Row<CReqNamedspaceAttrVal>(AttrKw::AltimgWidth, u"altimg-width", false, kNotSet, "#"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Fontsize, u"fontsize", true, kNotSet, "#"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Maxwidth, u"maxwidth", false, kNotSet, "#"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Subscriptshift, u"subscriptshift", false, kNotSet, "#"),
      Row<CReqNamedspaceAttrVal>(AttrKw::Superscriptshift, u"superscriptshift", false, kNotSet, "#"),
      Row<COptNamedspaceAttrVal>(AttrKw::Minsize, u"minsize", false, kSet, "1"),
      Row<CDualNamedspaceAttrVal>(AttrKw::Framespacing, u"framespacing", false, kSet, "0.4em 0.5ex"),
      Row<CPadNamedspaceAttrVal>(AttrKw::WidthMpadded, u"width", false, kNone, ""),
      Row<CPadNamedspaceAttrVal>(AttrKw::LspaceMpadded, u"lspace", false, kNone, ""),
      Row<CPadNamedspaceAttrVal>(AttrKw::HeightMpadded, u"height", false, kNone, ""),
      Row<CPadNamedspaceAttrVal>(AttrKw::DepthMpadded, u"depth", false, kNone, ""),
      Row<CPadNamedspaceAttrVal>(AttrKw::Voffset, u"voffset", false, kNone, ""),
      Row<TDistanceAndEnumAttrVal<CVAlignment, 0>>(AttrKw::AltimgValign, u"altimg-valign", false, kSet, "0em"),
      Row<TDistanceAndEnumAttrVal<CVAlignment, 0>>(AttrKw::Valign, u"valign", false, kSet, "0em"),
      Row<TDistanceAndEnumAttrVal<CIndentShift, 0>>(AttrKw::Indentshiftfirst, u"indentshiftfirst", false, kSet, "indentoffset"),
      Row<TDistanceAndEnumAttrVal<CIndentShift, 0>>(AttrKw::Indentshiftlast, u"indentshiftlast", false, kSet, "indentoffset"),
      Row<TDistanceAndEnumAttrVal<CTableWidth, 0>>(AttrKw::WidthMtable, u"width", false, kSet, "auto"),
      Row<TDistanceAndNumberEnumAttrVal<CCharSpacing, 0, 0>>(AttrKw::Charspacing, u"charspacing", false, kSet, "medium"),
      Row<TDistanceAndNumberEnumAttrVal<CLineThick, 0, 0>>(AttrKw::Linethickness, u"linethickness", false, kSet, "1"),
      Row<TDistanceAndNumberEnumAttrVal<CLineThick, 0, 0>>(AttrKw::Mslinethickness, u"mslinethickness", false, kSet, "medium"),
      Row<TDistanceAndNumberEnumAttrVal<CMathSize, 1, 0>>(AttrKw::Mathsize, u"mathsize", true, kNotSet, "#"),
      Row<TDistanceAndNumberEnumAttrVal<CInfinity, 1, 0>>(AttrKw::Maxsize, u"maxsize", false, kSet, "infinity"),
  };
  return rows;
}

// Names one failing row on stderr, for the child process of the defaults test.
bool Expect(bool condition, const SRow& row, const char* what) {
  // Returns the condition so that callers can write "ok = Expect(...) && ok". With Expect on the
  // left it runs even after an earlier failure, so one run reports every failing check; the other
  // order would stop at the first one.
  if (!condition) std::fprintf(stderr, "%s: %s\n", Utf8(row.name).c_str(), what);
  return condition;
}

// Runs in a fresh process, so that no earlier test can have made the defaults.
bool DefaultsAreMadeOnceAsTheTableSays() {
  // Collects the outcome in a flag instead of using gtest assertions, because this runs in a child
  // process whose exit status and stderr are what the parent gets to see.
  bool ok = true;
  // Must come before CreateAttributeDefaults(): it proves that no default exists until that call,
  // which can be seen just once per process.
  for (const SRow& row : Rows()) ok = Expect(row.keyword->GetDefault() == nullptr, row, "default before") && ok;
  CreateAttributeDefaults();
  // Remembers the pointer found for each row, at the row's own index, for the comparison after the
  // second call.
  std::vector<const CAttrValue*> made;
  for (const SRow& row : Rows()) {
    const CAttrValue* value = row.keyword->GetDefault();
    // Stored before the kNone branch continues, so null defaults take up a slot as well. Pushing
    // later would shift the following entries and pair rows with the wrong pointers.
    made.push_back(value);
    if (row.defaultKind == kNone) {
      ok = Expect(value == nullptr, row, "has a default") && ok;
      continue;
    }
    // Stops work on this row when the default is missing, since the checks below dereference the
    // pointer.
    if (!Expect(value != nullptr, row, "no default")) {
      ok = false;
      continue;
    }
    // typeid on the dereferenced pointer yields the dynamic class, so a default made with a base
    // or sibling class is caught even if it prints the same text.
    ok = Expect(std::type_index(typeid(*value)) == row.valueClass, row, "default class") && ok;
    ok = Expect(value->IsSet() == (row.defaultKind == kSet), row, "default set flag") && ok;
    // Printing starts from a buffer that holds "#", which separates a value that writes nothing
    // from one that replaces the text.
    std::string printed = Printed(*value, u"#");
    if (!Expect(printed == row.printed, row, "default text")) {
      std::fprintf(stderr, "  printed \"%s\", expected \"%s\"\n", printed.c_str(), row.printed);
      ok = false;
    }
  }
  // A second call must change nothing. Comparing addresses rather than contents also catches a
  // default that was built again with an equal value, which would leave pointers taken earlier
  // pointing at the old object.
  CreateAttributeDefaults();
  for (size_t i = 0; i < Rows().size(); ++i)
    ok = Expect(Rows()[i].keyword->GetDefault() == made[i], Rows()[i], "second call replaced the default") && ok;

  // Values the layout reads as numbers.
  ok = Expect(static_cast<const CPosIntAttrVal*>(AttrKw::Base.GetDefault())->GetValue() == 10, Rows()[0], "base") && ok;
  // From here on the first row serves merely as a label, so a failure line begins with "accent"
  // whatever keyword is at fault; the text after it identifies the check.
  ok = Expect(AttrKw::Symmetric.GetTypedDefault()->GetValue(), Rows()[0], "symmetric") && ok;
  const TAttrKeyword<CReqNamedspaceAttrVal>* spaces[] = {
      &AttrKw::Veryverythinmathspace, &AttrKw::Verythinmathspace,  &AttrKw::Thinmathspace,
      &AttrKw::Mediummathspace,       &AttrKw::Thickmathspace,     &AttrKw::Verythickmathspace,
      &AttrKw::Veryverythickmathspace};
  // The widths are 1/18 to 7/18 em, in the same order as the keywords above. The tolerance is
  // tighter than the rounding of the printed text: for the first space 0.05556 is about 4.4e-6
  // away from 0.0555556 and would fail, while the exact 1/18 is about 4e-8 away and passes. The
  // stored number must therefore be more precise than what the table shows.
  const double widths[] = {0.0555556, 0.111111, 0.166667, 0.222222, 0.277778, 0.333333, 0.388889};
  for (size_t i = 0; i < std::size(spaces); ++i) {
    const CReqNamedspaceAttrVal* space = spaces[i]->GetTypedDefault();
    // The unit is compared by address, so the value has to refer to the shared kEm object and not
    // to an equal copy of it.
    ok = Expect(space->IsDistance() && std::fabs(space->GetNumber() - widths[i]) < 1e-6 &&
                    space->GetUnit() == &CDistanceUnit::kEm,
                Rows()[0], "named space width") && ok;
  }
  // The table can merely show that this default is unset and prints nothing. This check adds that
  // it does not hold a distance either.
  const auto* mathsize = AttrKw::Mathsize.GetTypedDefault();
  ok = Expect(!mathsize->IsSet() && !mathsize->IsDistance(), Rows()[0], "mathsize holds nothing") && ok;
  return ok;
}

// The whole check is a single exit test, because the state before the defaults are made cannot be
// restored once any code in the process has made them.
TEST(AttrKeywordTest, DefaultsAreNullUntilMadeThenMadeOnce) {
  // Re-run in a new process: a forked child would inherit defaults that an earlier test made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement has to end the process, hence std::exit: a death test whose statement returns
  // counts as failed. Exit code 0 means that all checks passed; otherwise gtest shows the child's
  // stderr, with the lines Expect wrote, in the failure message.
  EXPECT_EXIT(std::exit(DefaultsAreMadeOnceAsTheTableSays() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// Compares the table with the registered keywords in both directions: equal sizes and equal
// entries at each index mean that neither side has a keyword the other lacks.
TEST(AttrKeywordTest, EveryKeywordHasItsNameClassAndInheritance) {
  ASSERT_EQ(Rows().size(), 159u);
  std::span<CAttrKeyword* const> all = GetAllAttrKeywords();
  // Fatal on purpose of safety for the loop, which uses one index for both sequences.
  ASSERT_EQ(all.size(), Rows().size());
  std::set<std::type_index> classes;
  int inherited = 0;
  for (size_t i = 0; i < Rows().size(); ++i) {
    const SRow& row = Rows()[i];
    SCOPED_TRACE(Utf8(row.name));
    // Compares object identity. Equal names would not be enough, since swapping two of the "width"
    // keywords would go unnoticed.
    EXPECT_EQ(all[i], row.keyword);
    EXPECT_EQ(Utf8(row.keyword->GetName()), Utf8(row.name));
    EXPECT_EQ(row.keyword->IsInherited(), row.inherited);
    // Compares the whole flag word, so any bit besides kInherited makes the test fail as well.
    EXPECT_EQ(row.keyword->GetFlags(), row.inherited ? CAttrKeyword::kInherited : 0u);
    std::unique_ptr<CAttrValue> value = row.keyword->CreateValue();
    // Fatal, because the next check dereferences the new value.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::type_index(typeid(*value)), row.valueClass);
    classes.insert(row.valueClass);
    inherited += row.inherited;
  }
  // Counts distinct C++ types, so each template argument makes a class of its own:
  // TEnumAttrVal<CLineStyle> for frame and the list of it for columnlines count as two, while
  // columnlines and rowlines share one. This total and the next two are computed from the table,
  // so a changed row may require a new number here.
  EXPECT_EQ(classes.size(), 61u);
  EXPECT_EQ(inherited, 15);
  EXPECT_EQ(std::count_if(Rows().begin(), Rows().end(), [](const SRow& row) { return row.defaultKind == kNone; }), 8);
  // A set drops repeated pointers, so a size of 159 means that no keyword object is listed twice.
  EXPECT_EQ(std::set<const CAttrKeyword*>(all.begin(), all.end()).size(), 159u);
}

// A value from CreateValue() is not a copy of the keyword's default. The default of mathbackground
// is set, for example, while its new value is not, although both are transparent.
TEST(AttrKeywordTest, NewValuesAreInTheirDefaultConstructedState) {
  auto background = AttrKw::Mathbackground.CreateValue();
  // The unique_ptr keeps ownership and this is a borrowed view of the same object. The downcast
  // relies on the value class that the table gives for mathbackground.
  auto* colour = static_cast<CTransOSColorAttrVal*>(background.get());
  EXPECT_FALSE(colour->IsSet());
  EXPECT_TRUE(colour->IsTransparent());
  // The colour of a new value is defined even though the value is unset and transparent.
  EXPECT_EQ(colour->GetColor(), 0xFFFFFFu);
  auto pad = AttrKw::WidthMpadded.CreateValue();
  EXPECT_EQ(static_cast<CPadNamedspaceAttrVal*>(pad.get())->GetReferenceDimension(), -1);
  // Being unset is not the rule for every class: a signed integer value counts as set from the
  // start. The temporary owner lives until the end of the full expression, so the call through it
  // is valid.
  EXPECT_TRUE(AttrKw::Scriptlevel.CreateValue()->IsSet());
}

// A name alone does not identify a keyword: the six names below stand for 17 objects, which differ
// in value class or default according to the element they serve. Code that looks a keyword up by
// name therefore has to know the element too.
TEST(AttrKeywordTest, SameNamedKeywordsAreDistinctObjects) {
  struct SName {
    const char* name;
    size_t count;
  };
  const SName shared[] = {{"width", 3}, {"type", 5}, {"groupalign", 3}, {"depth", 2}, {"height", 2}, {"lspace", 2}};
  for (const SName& s : shared) {
    // A set of addresses, so a keyword that was listed twice would not raise the count and hide a
    // missing one.
    std::set<const CAttrKeyword*> objects;
    for (const CAttrKeyword* keyword : GetAllAttrKeywords())
      if (Utf8(keyword->GetName()) == s.name) objects.insert(keyword);
    EXPECT_EQ(objects.size(), s.count) << s.name;
  }
}

// The alternate spelling is accepted when a name is matched, but GetName() still gives the regular
// one. Matching is exact apart from that, and a capital letter is enough to be refused.
TEST(AttrKeywordTest, OccurrenceIsAlsoReadMisspelt) {
  EXPECT_EQ(Utf8(AttrKw::Occurrence.GetName()), "occurrence");
  EXPECT_TRUE(AttrKw::Occurrence.IsNamed(u"occurrence"));
  EXPECT_TRUE(AttrKw::Occurrence.IsNamed(u"occurrance"));
  EXPECT_FALSE(AttrKw::Occurrence.IsNamed(u"Occurrence"));
  int alternates = 0;
  for (const CAttrKeyword* keyword : GetAllAttrKeywords()) alternates += keyword->GetAlternateName() != nullptr;
  // Pins the alternate spelling as a single exception. Giving another keyword an alternate name
  // means changing this count.
  EXPECT_EQ(alternates, 1);
  EXPECT_FALSE(AttrKw::Mathcolor.IsNamed(u""));
}

}  // namespace
