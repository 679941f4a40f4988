// mathml/dictionaries/TagDictionary.cpp: the tag dictionary's sorted table, the four attribute
// lists that tags share, the "placeholder" record and the attribute walk.

#include "mathml/dictionaries/TagDictionary.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"


namespace {

using namespace Ulvo::AttrKw;

// Every tag.
constinit const Ulvo::CAttrKeyword* const kCommonAttributes[] = {
    &Mathbackground, &Mathcolor, &Href, &Style, &Other, &Id, &Xref, &Class, nullptr
};

// Presentation tokens.
constinit const Ulvo::CAttrKeyword* const kTokenAttributes[] = {
    &Mathvariant, &Mathsize, &Dir, &Background, &Color, &Fontsize, &Fontweight, &Fontfamily, &Fontstyle,
    nullptr
};

// Content elements.
constinit const Ulvo::CAttrKeyword* const kContentAttributes[] = {
    &Cd, &Cdbase, &Encoding, &DefinitionURL, nullptr
};

// "math" and "mstyle", which pass them on to their descendants.
constinit const Ulvo::CAttrKeyword* const kPresentationAttributes[] = {
    &Accent, &Accentunder, &Align, &Alignmentscope, &Bevelled, &Charalign, &Charspacing, &Close,
    &Columnalign, &Columnlines, &Columnspacing, &Columnspan, &Columnwidth, &Crossout, &Denomalign,
    &DepthMspace, &Dir, &QxiBackground, &QxiColor, &Edge, &Equalcolumns, &Equalrows, &Fence, &Form, &Frame,
    &Framespacing, &GroupalignMtable, &HeightMspace, &Indentalign, &Indentalignfirst, &Indentalignlast,
    &QxiIndentamount, &Indentshift, &Indentshiftfirst, &Indentshiftlast, &Indenttarget, &Largeop,
    &Leftoverhang, &Length, &Linebreak, &QxiLinebreakfillpenalty, &Linebreakmultchar, &Linebreakstyle,
    &Lineleading, &Linethickness, &Location, &Longdivstyle, &Lquote, &LspaceMo, &Mathsize, &Mathvariant,
    &Maxsize, &QxiMaxtableshrink, &Minlabelspacing, &Minsize, &Movablelimits, &Moveablelimits,
    &Mslinethickness, &Notation, &Numalign, &Open, &Position, &Rightoverhang, &Rowalign, &Rowlines,
    &Rowspacing, &Rowspan, &Rquote, &Rspace, &Selection, &Separator, &Separators, &Side, &Stackalign,
    &Stretchy, &Shift, &Subscriptshift, &Superscriptshift, &Symmetric, &Valign, &WidthMspace,
    &Displaystyle, &Decimalpoint, &Infixlinebreakstyle, &Scriptlevel, &Scriptminsize,
    &Scriptsizemultiplier, &QxiUseprecomposed, nullptr
};

// Entries stand in code-unit order of the names, not of the C++ identifiers, so "annotation" comes
// before "annotation-xml" and "mscarries" before "mscarry". A new record goes in at its sorted
// place, and kRecordCount rises with it: one entry too many does not compile, but one too few
// compiles and leaves a null pointer at the end of the table.
constinit const CTagKeyword* const kTagTable[CMathMLTagDictionary::kRecordCount] = {
    &TagKw::Abs,
    &TagKw::And,
    &TagKw::Annotation,
    &TagKw::AnnotationXml,
    &TagKw::Apply,
    &TagKw::Approx,
    &TagKw::Arccos,
    &TagKw::Arccosh,
    &TagKw::Arccot,
    &TagKw::Arccoth,
    &TagKw::Arccsc,
    &TagKw::Arccsch,
    &TagKw::Arcsec,
    &TagKw::Arcsech,
    &TagKw::Arcsin,
    &TagKw::Arcsinh,
    &TagKw::Arctan,
    &TagKw::Arctanh,
    &TagKw::Arg,
    &TagKw::Bind,
    &TagKw::Bvar,
    &TagKw::Card,
    &TagKw::Cartesianproduct,
    &TagKw::Cbytes,
    &TagKw::Ceiling,
    &TagKw::Cerror,
    &TagKw::Ci,
    &TagKw::Cn,
    &TagKw::Codomain,
    &TagKw::Complexes,
    &TagKw::Compose,
    &TagKw::Condition,
    &TagKw::Conjugate,
    &TagKw::Cos,
    &TagKw::Cosh,
    &TagKw::Cot,
    &TagKw::Coth,
    &TagKw::Cs,
    &TagKw::Csc,
    &TagKw::Csch,
    &TagKw::Csymbol,
    &TagKw::Curl,
    &TagKw::Declare,
    &TagKw::Degree,
    &TagKw::Determinant,
    &TagKw::Diff,
    &TagKw::Divergence,
    &TagKw::Divide,
    &TagKw::Domain,
    &TagKw::Domainofapplication,
    &TagKw::Emptyset,
    &TagKw::Eq,
    &TagKw::Equivalent,
    &TagKw::Eulergamma,
    &TagKw::Exists,
    &TagKw::Exp,
    &TagKw::Exponentiale,
    &TagKw::Factorial,
    &TagKw::Factorof,
    &TagKw::False,
    &TagKw::Floor,
    &TagKw::Fn,
    &TagKw::Forall,
    &TagKw::Gcd,
    &TagKw::Geq,
    &TagKw::Grad,
    &TagKw::Gt,
    &TagKw::Ident,
    &TagKw::Idiv,
    &TagKw::Image,
    &TagKw::Imaginary,
    &TagKw::Imaginaryi,
    &TagKw::Implies,
    &TagKw::In,
    &TagKw::Infinity,
    &TagKw::Int,
    &TagKw::Integers,
    &TagKw::Intersect,
    &TagKw::Interval,
    &TagKw::Inverse,
    &TagKw::Lambda,
    &TagKw::Laplacian,
    &TagKw::Lcm,
    &TagKw::Leq,
    &TagKw::Limit,
    &TagKw::List,
    &TagKw::Ln,
    &TagKw::Log,
    &TagKw::Logbase,
    &TagKw::Lowlimit,
    &TagKw::Lt,
    &TagKw::Maction,
    &TagKw::Maligngroup,
    &TagKw::Malignmark,
    &TagKw::Math,
    &TagKw::Matrix,
    &TagKw::Matrixrow,
    &TagKw::Max,
    &TagKw::Mean,
    &TagKw::Median,
    &TagKw::Menclose,
    &TagKw::Merror,
    &TagKw::Mfenced,
    &TagKw::Mfrac,
    &TagKw::Mglyph,
    &TagKw::Mi,
    &TagKw::Min,
    &TagKw::Minus,
    &TagKw::Mlabeledtr,
    &TagKw::Mlongdiv,
    &TagKw::Mmultiscripts,
    &TagKw::Mn,
    &TagKw::Mo,
    &TagKw::Mode,
    &TagKw::Moment,
    &TagKw::Momentabout,
    &TagKw::Mover,
    &TagKw::Mpadded,
    &TagKw::Mphantom,
    &TagKw::Mprescripts,
    &TagKw::Mroot,
    &TagKw::Mrow,
    &TagKw::Ms,
    &TagKw::Mscarries,
    &TagKw::Mscarry,
    &TagKw::Msgroup,
    &TagKw::Msline,
    &TagKw::Mspace,
    &TagKw::Msqrt,
    &TagKw::Msrow,
    &TagKw::Mstack,
    &TagKw::Mstyle,
    &TagKw::Msub,
    &TagKw::Msubsup,
    &TagKw::Msup,
    &TagKw::Mtable,
    &TagKw::Mtd,
    &TagKw::Mtext,
    &TagKw::Mtr,
    &TagKw::Munder,
    &TagKw::Munderover,
    &TagKw::Naturalnumbers,
    &TagKw::Neq,
    &TagKw::None,
    &TagKw::Not,
    &TagKw::Notanumber,
    &TagKw::Notin,
    &TagKw::Notprsubset,
    &TagKw::Notsubset,
    &TagKw::Or,
    &TagKw::Otherwise,
    &TagKw::Outerproduct,
    &TagKw::Over,
    &TagKw::Partialdiff,
    &TagKw::Pi,
    &TagKw::Piece,
    &TagKw::Piecewise,
    &TagKw::Plus,
    &TagKw::Power,
    &TagKw::Primes,
    &TagKw::Product,
    &TagKw::Prsubset,
    &TagKw::Quotient,
    &TagKw::Rationals,
    &TagKw::Real,
    &TagKw::Reals,
    &TagKw::Reln,
    &TagKw::Rem,
    &TagKw::Root,
    &TagKw::Scalarproduct,
    &TagKw::Sdev,
    &TagKw::Sec,
    &TagKw::Sech,
    &TagKw::Selector,
    &TagKw::Semantics,
    &TagKw::Sep,
    &TagKw::Set,
    &TagKw::Setdiff,
    &TagKw::Share,
    &TagKw::Sin,
    &TagKw::Sinh,
    &TagKw::Subset,
    &TagKw::Sum,
    &TagKw::Tan,
    &TagKw::Tanh,
    &TagKw::Tendsto,
    &TagKw::Times,
    &TagKw::Totaldiff,
    &TagKw::Transpose,
    &TagKw::True,
    &TagKw::Union,
    &TagKw::Uplimit,
    &TagKw::Variance,
    &TagKw::Vector,
    &TagKw::Vectorproduct,
    &TagKw::Xor,
};

// Walks one null-terminated list; false when the visitor stopped.
bool VisitList(const CTagKeyword& tag, const Ulvo::CAttrKeyword* const* list,
               CTagKeyword::CAttributeVisitor& visitor) {
  // The null entry is the only end mark, so a list without one would be read past its end. The
  // list pointer itself must not be null; the caller checks that for a tag's own list.
  for (; *list != nullptr; ++list) {
    // Passes the visitor's stop straight up, so that VisitAttributes does not go on to the next
    // list.
    if (!visitor.Visit(tag, **list)) return false;
  }
  return true;
}

}  // namespace

namespace TagKw {

// The arguments are no minimum, no maximum (-1), no class bits, no precedence and no own
// attributes. With no class bits set, VisitAttributes offers it the common list alone. As it is
// not in kTagTable, code reaches it by its address and not through the table.
constinit const CTagKeyword Placeholder{u"placeholder", 0, -1, 0, 0, nullptr};

}  // namespace TagKw

// Built at compile time, as constinit demands, so code that runs during the start-up of other
// files can already use it.
constinit const CMathMLTagDictionary kMathMLTagDictionary;

// The table has no null at its end, unlike the attribute lists; its length comes from GetCount.
const CTagKeyword* const* CMathMLTagDictionary::GetTable() const { return kTagTable; }

// The result is inverted on purpose: a match returns false, which ends the walk, so m_found keeps
// the first match and no later one can replace it.
bool CTagKeyword::CFindVisitor::Visit(const CTagKeyword&, const Ulvo::CAttrKeyword& keyword) {
  // A finder built from a keyword compares addresses and never looks at names; one built from a
  // name asks the keyword. With both members null nothing matches, and the walk runs to its end.
  const bool match = m_keyword != nullptr ? &keyword == m_keyword : m_name != nullptr && keyword.IsNamed(m_name);
  if (match) m_found = &keyword;
  return !match;
}

// The order of the lists decides which keyword a search by name finds, because the finder stops at
// the first match: a shared keyword hides one of the same name in the tag's own list. For "cn"
// (flags 0x5) the walk offers the 8 common keywords, skips the token list, offers the 4 content
// ones and then its own 2, 14 in all. Nothing removes a keyword that stands in two of the lists.
bool CTagKeyword::VisitAttributes(CAttributeVisitor& visitor) const {
  if (!VisitList(*this, kCommonAttributes, visitor)) return false;
  // Each test runs its walk only when the class fits, and leaves the method only when that walk
  // was stopped; a class that does not fit moves on to the next list.
  if (IsPresentationToken() && !VisitList(*this, kTokenAttributes, visitor)) return false;
  if (IsContent() && !VisitList(*this, kContentAttributes, visitor)) return false;
  if (AcceptsAllPresentationAttributes() && !VisitList(*this, kPresentationAttributes, visitor)) return false;
  // A tag without its own list has still been walked to the end, so null counts as true.
  return attributes == nullptr || VisitList(*this, attributes, visitor);
}

// Only the very same object counts: "cn" accepts TypeCn, but asking it for TypeCi gives false. The
// result of the walk is dropped because the finder holds the answer.
bool CTagKeyword::HasAttribute(const Ulvo::CAttrKeyword* keyword) const {
  // Without this a null keyword would send the finder through every list for nothing.
  if (keyword == nullptr) return false;
  CFindVisitor finder(keyword);
  VisitAttributes(finder);
  return finder.GetFound() != nullptr;
}

// Turns an attribute's name into the keyword object that this tag uses for it, which can then be
// compared by address. The finder keeps only the pointer to the name, and it lives no longer than
// this call.
const Ulvo::CAttrKeyword* CTagKeyword::FindAttribute(const char16_t* attributeName) const {
  if (attributeName == nullptr) return nullptr;
  CFindVisitor finder(attributeName);
  VisitAttributes(finder);
  return finder.GetFound();
}
