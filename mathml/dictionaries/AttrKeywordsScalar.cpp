// mathml/dictionaries/AttrKeywordsScalar.cpp: the scalar and colour keywords and their defaults.

#include "mathml/dictionaries/AttrKeywords.h"

#include "mathml/internal/AttrKeywordDefaults.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

namespace Ulvo {

// Defines the keywords that hold a single plain value, namely booleans, strings, integers,
// doubles, characters and colours, and supplies their defaults. One instantiation per value type
// serves many objects; the string type alone covers the run from Alt to Cdgroup. The objects in
// AttrKw are constant-initialized with their names, and CreateScalarKeywordDefaults later pairs
// them with values. Cdgroup, Index and Error are left out of that step, so having a keyword object
// does not mean having a default.
template class TAttrKeyword<CBoolAttrVal>;
template class TAttrKeyword<CStringAttrVal>;
template class TAttrKeyword<CPosIntAttrVal>;
template class TAttrKeyword<CSignedIntAttrVal>;
// QxiScaleratiopct is the one keyword here of this type; the other whole-number keywords use the
// positive or signed types.
template class TAttrKeyword<CIntAttrVal>;
template class TAttrKeyword<CDoubleAttrVal>;
template class TAttrKeyword<CCharAttrVal>;
template class TAttrKeyword<COSColorAttrVal>;
template class TAttrKeyword<CTransOSColorAttrVal>;
template class TAttrKeyword<CErrorAttrVal>;

namespace AttrKw {

constinit TAttrKeyword<CBoolAttrVal> Accent{u"accent", 0};
constinit TAttrKeyword<CBoolAttrVal> Accentunder{u"accentunder", 0};
constinit TAttrKeyword<CBoolAttrVal> Bevelled{u"bevelled", 0};
constinit TAttrKeyword<CBoolAttrVal> Equalcolumns{u"equalcolumns", 0};
constinit TAttrKeyword<CBoolAttrVal> Equalrows{u"equalrows", 0};
constinit TAttrKeyword<CBoolAttrVal> Fence{u"fence", 0};
constinit TAttrKeyword<CBoolAttrVal> Largeop{u"largeop", 0};
// The two spellings of movablelimits are separate keywords, unlike occurrence, where one object
// covers both spellings. Each needs its own default, and the two should be kept equal.
constinit TAttrKeyword<CBoolAttrVal> Movablelimits{u"movablelimits", 0};
constinit TAttrKeyword<CBoolAttrVal> Moveablelimits{u"moveablelimits", 0};
constinit TAttrKeyword<CBoolAttrVal> Separator{u"separator", 0};
constinit TAttrKeyword<CBoolAttrVal> Stretchy{u"stretchy", 0};
constinit TAttrKeyword<CBoolAttrVal> QxiLinebreakop{u"qxi:linebreakop", 0};
constinit TAttrKeyword<CBoolAttrVal> QxiScriptsatsameheight{u"qxi:scriptsatsameheight", 0};
// The second argument is set keyword by keyword and does not follow from the value type:
// displaystyle passes kInherited, while its neighbour symmetric passes 0.
constinit TAttrKeyword<CBoolAttrVal> Displaystyle{u"displaystyle", CAttrKeyword::kInherited};
constinit TAttrKeyword<CBoolAttrVal> Symmetric{u"symmetric", 0};
constinit TAttrKeyword<CBoolAttrVal> QxiUseprecomposed{u"qxi:useprecomposed", CAttrKeyword::kInherited};
constinit TAttrKeyword<CStringAttrVal> Alt{u"alt", 0};
constinit TAttrKeyword<CStringAttrVal> Altimg{u"altimg", 0};
constinit TAttrKeyword<CStringAttrVal> Alttext{u"alttext", 0};
constinit TAttrKeyword<CStringAttrVal> Cd{u"cd", 0};
constinit TAttrKeyword<CStringAttrVal> Cdbase{u"cdbase", CAttrKeyword::kInherited};
constinit TAttrKeyword<CStringAttrVal> Class{u"class", 0};
// The one name here with capitals. XML attribute names are case-sensitive, so the spelling must
// stay exactly as it is.
constinit TAttrKeyword<CStringAttrVal> DefinitionURL{u"definitionURL", 0};
constinit TAttrKeyword<CStringAttrVal> Encoding{u"encoding", 0};
constinit TAttrKeyword<CStringAttrVal> Fontfamily{u"fontfamily", CAttrKeyword::kInherited};
constinit TAttrKeyword<CStringAttrVal> Href{u"href", 0};
constinit TAttrKeyword<CStringAttrVal> Id{u"id", 0};
constinit TAttrKeyword<CStringAttrVal> Linebreakmultchar{u"linebreakmultchar", 0};
constinit TAttrKeyword<CStringAttrVal> Macros{u"macros", 0};
constinit TAttrKeyword<CStringAttrVal> Name{u"name", 0};
// The misspelling some markup carries is read too.
constinit TAttrKeyword<CStringAttrVal> Occurrence{u"occurrence", 0, u"occurrance"};
constinit TAttrKeyword<CStringAttrVal> Other{u"other", 0};
constinit TAttrKeyword<CStringAttrVal> Scope{u"scope", 0};
constinit TAttrKeyword<CStringAttrVal> Src{u"src", 0};
constinit TAttrKeyword<CStringAttrVal> Style{u"style", 0};
constinit TAttrKeyword<CStringAttrVal> Xref{u"xref", 0};
// A different attribute from href: the prefix is part of the name, so the two objects hold
// separate values.
constinit TAttrKeyword<CStringAttrVal> QxiHref{u"qxi:href", 0};
// TypeCi and TypeDeclare take free text, whereas the type attribute of cn, set and tendsto is
// limited to fixed words and has its own enumerated keywords.
constinit TAttrKeyword<CStringAttrVal> TypeCi{u"type", 0};
constinit TAttrKeyword<CStringAttrVal> TypeDeclare{u"type", 0};
constinit TAttrKeyword<CStringAttrVal> Open{u"open", 0};
constinit TAttrKeyword<CStringAttrVal> Close{u"close", 0};
constinit TAttrKeyword<CStringAttrVal> Lquote{u"lquote", 0};
constinit TAttrKeyword<CStringAttrVal> Rquote{u"rquote", 0};
constinit TAttrKeyword<CStringAttrVal> Indenttarget{u"indenttarget", 0};
constinit TAttrKeyword<CStringAttrVal> Cdgroup{u"cdgroup", 0};
constinit TAttrKeyword<CPosIntAttrVal> Base{u"base", 0};
constinit TAttrKeyword<CPosIntAttrVal> Columnspan{u"columnspan", 0};
constinit TAttrKeyword<CPosIntAttrVal> Rowspan{u"rowspan", 0};
constinit TAttrKeyword<CPosIntAttrVal> Selection{u"selection", 0};
constinit TAttrKeyword<CPosIntAttrVal> Nargs{u"nargs", 0};
constinit TAttrKeyword<CPosIntAttrVal> Length{u"length", 0};
// Gets no default, although the other keywords of this type do. The value type does not tell
// whether a default exists.
constinit TAttrKeyword<CPosIntAttrVal> Index{u"index", 0};
constinit TAttrKeyword<CSignedIntAttrVal> Position{u"position", 0};
constinit TAttrKeyword<CSignedIntAttrVal> Scriptlevel{u"scriptlevel", CAttrKeyword::kInherited};
constinit TAttrKeyword<CSignedIntAttrVal> Shift{u"shift", 0};
constinit TAttrKeyword<CIntAttrVal> QxiScaleratiopct{u"qxi:scaleratiopct", 0};
constinit TAttrKeyword<CDoubleAttrVal> Scriptsizemultiplier{u"scriptsizemultiplier", 0};
constinit TAttrKeyword<CDoubleAttrVal> QxiScriptsizemultiplier1{u"qxi:scriptsizemultiplier1", 0};
constinit TAttrKeyword<CDoubleAttrVal> QxiScriptsizemultiplier2{u"qxi:scriptsizemultiplier2", 0};
constinit TAttrKeyword<CDoubleAttrVal> QxiLinebreakfillpenalty{u"qxi:linebreakfillpenalty", 0};
constinit TAttrKeyword<CCharAttrVal> Decimalpoint{u"decimalpoint", 0};
constinit TAttrKeyword<COSColorAttrVal> Color{u"color", CAttrKeyword::kInherited};
constinit TAttrKeyword<COSColorAttrVal> Fontcolor{u"fontcolor", CAttrKeyword::kInherited};
constinit TAttrKeyword<COSColorAttrVal> Mathcolor{u"mathcolor", CAttrKeyword::kInherited};
// Unlike color, fontcolor and mathcolor, the prefixed colours pass 0 and not kInherited.
constinit TAttrKeyword<COSColorAttrVal> QxiColor{u"qxi:color", 0};
constinit TAttrKeyword<COSColorAttrVal> QxiBackground{u"qxi:background", 0};
constinit TAttrKeyword<CTransOSColorAttrVal> Background{u"background", CAttrKeyword::kInherited};
constinit TAttrKeyword<CTransOSColorAttrVal> Mathbackground{u"mathbackground", CAttrKeyword::kInherited};
constinit TAttrKeyword<CErrorAttrVal> Error{u"error", 0};

}  // namespace AttrKw

// Gives the scalar keywords their defaults. The literal has to suit the value type of the keyword:
// a bool, a UTF-16 string or character, an integer or a double. Calls without a value create a
// default that holds nothing, which differs from the keywords named at the end, for which no call
// is made.
void CreateScalarKeywordDefaults() {
  using namespace AttrKw;
  using D = CAttrKeywordDefaults;
  D::Make(Accent, false);
  D::Make(Accentunder, false);
  D::Make(Bevelled, false);
  D::Make(Equalcolumns, false);
  D::Make(Equalrows, false);
  D::Make(Fence, false);
  D::Make(Largeop, false);
  D::Make(Movablelimits, false);
  D::Make(Moveablelimits, false);
  D::Make(Separator, false);
  D::Make(Stretchy, false);
  D::Make(QxiLinebreakop, false);
  D::Make(QxiScriptsatsameheight, false);
  D::Make(Displaystyle, true);
  D::Make(Symmetric, true);
  D::Make(QxiUseprecomposed, true);
  D::Make(Alt, u"");
  D::Make(Altimg, u"");
  D::Make(Alttext, u"");
  D::Make(Cd, u"");
  D::Make(Cdbase, u"");
  D::Make(Class, u"");
  D::Make(DefinitionURL, u"");
  D::Make(Encoding, u"");
  D::Make(Fontfamily, u"");
  D::Make(Href, u"");
  D::Make(Id, u"");
  D::Make(Linebreakmultchar, u"");
  D::Make(Macros, u"");
  D::Make(Name, u"");
  D::Make(Occurrence, u"");
  D::Make(Other, u"");
  D::Make(Scope, u"");
  D::Make(Src, u"");
  D::Make(Style, u"");
  D::Make(Xref, u"");
  D::Make(QxiHref, u"");
  D::Make(TypeCi, u"");
  D::Make(TypeDeclare, u"");
  // Together with the comma default of separators, the open and close defaults make an mfenced
  // with arguments x and y appear as (x,y).
  D::Make(Open, u"(");
  D::Make(Close, u")");
  D::Make(Lquote, u"\"");
  D::Make(Rquote, u"\"");
  D::Make(Indenttarget, u"=\u2260<\u2264>\u2265");
  D::Make(Base, 10);
  D::Make(Columnspan, 1);
  D::Make(Rowspan, 1);
  D::Make(Selection, 1);
  D::Make(Nargs, 1);
  // Zero is a value of CPosIntAttrVal here, so code handling that type cannot assume at least 1.
  D::Make(Length, 0);
  D::Make(Position, 0, CSignedIntAttrVal::kNoSign);
  // The sign is kept apart from the number because MathML reads scriptlevel by it: 1 sets the
  // level to one, while +1 raises the current level by one. An unsigned 0 therefore means level
  // zero, not a change of nothing.
  D::Make(Scriptlevel, 0, CSignedIntAttrVal::kNoSign);
  D::Make(Shift, 0, CSignedIntAttrVal::kNoSign);
  D::Make(QxiScaleratiopct, 70);
  // In MathML each script level multiplies the font size by this factor: 12 pt becomes 8.52 pt at
  // level one and about 6.05 pt at level two, where the scriptminsize default of 8 pt takes over
  // as the lower limit.
  D::Make(Scriptsizemultiplier, 0.71);
  // The two prefixed multipliers repeat 0.71 as literals, so changing the standard one above
  // leaves them as they are.
  D::Make(QxiScriptsizemultiplier1, 0.71);
  D::Make(QxiScriptsizemultiplier2, 0.71);
  D::Make(QxiLinebreakfillpenalty, 0.18);
  D::Make(Decimalpoint, u'.');
  // The five plain colour keywords get a default without a colour, so a reader of it must check
  // that there is one before using it.
  D::Make(Color);  // holds nothing
  D::Make(Fontcolor);  // holds nothing
  D::Make(Mathcolor);  // holds nothing
  D::Make(QxiColor);  // holds nothing
  D::Make(QxiBackground);  // holds nothing
  // The background keywords take a bool where a colour might be expected. MathML's default for
  // mathbackground is transparent, which is not a colour, and these keywords have a value type
  // separate from that of the foreground colours.
  D::Make(Background, true);
  D::Make(Mathbackground, true);
  // No default: Cdgroup, Index, Error.
}

}  // namespace Ulvo
