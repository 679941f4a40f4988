// mathml/dictionaries/TagRecordsPresentation.cpp: the tag records of the presentation elements and
// their own attribute lists. Fields: name, fewest and most children (-1: no limit), class bits,
// precedence, own attributes (null-terminated, visited after the shared lists).

#include "mathml/dictionaries/TagKeywords.h"

#include "mathml/dictionaries/AttrKeywords.h"

namespace {

using namespace Ulvo::AttrKw;

// The lists hold addresses of keyword objects and carry no count: the closing nullptr is what ends
// a walk, so a new attribute goes before it, and a list without one would be read past its end.
// With constinit the build fails unless every entry is a constant address, so the lists are ready
// before any dynamic initializer runs.
constinit const Ulvo::CAttrKeyword* const kMactionAttributes[] = {
    &Actiontype, &Selection, &QxiBackground, &QxiColor, &QxiBackgroundstyle, &QxiHref, nullptr
};
// GroupalignMaligngroup, GroupalignMtable and GroupalignMtd are separate keyword objects, so the
// list alone decides which of them an element gets; naming another one here would still compile.
constinit const Ulvo::CAttrKeyword* const kMaligngroupAttributes[] = {&GroupalignMaligngroup, nullptr};
constinit const Ulvo::CAttrKeyword* const kMalignmarkAttributes[] = {&Edge, nullptr};
constinit const Ulvo::CAttrKeyword* const kMathAttributes[] = {
    &Mode, &Display, &Maxwidth, &Altimg, &AltimgHeight, &AltimgValign, &AltimgWidth, &Alttext, &Macros,
    &Overflow, &Cdgroup, &QxiScriptsatsameheight, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMencloseAttributes[] = {&Notation, nullptr};
constinit const Ulvo::CAttrKeyword* const kMfencedAttributes[] = {&Open, &Close, &Separators, nullptr};
constinit const Ulvo::CAttrKeyword* const kMfracAttributes[] = {
    &Linethickness, &Numalign, &Denomalign, &Bevelled, nullptr
};
// Width and height are the same keyword objects that mspace lists, not those of mpadded, so a
// change to WidthMspace or HeightMspace reaches both elements.
constinit const Ulvo::CAttrKeyword* const kMglyphAttributes[] = {
    &Src, &WidthMspace, &HeightMspace, &Valign, &Alt, &Fontfamily, &Index, nullptr
};
// The four entries of kMstackAttributes plus Longdivstyle. The lists are written out separately,
// so an attribute added to one does not appear in the other.
constinit const Ulvo::CAttrKeyword* const kMlongdivAttributes[] = {
    &Align, &Stackalign, &Charalign, &Charspacing, &Longdivstyle, nullptr
};
// Movablelimits and Moveablelimits are two keywords, one for each spelling, and dropping either
// would take that spelling out of this list. Linebreak and the seven entries from Indentalign to
// Indentshiftlast are the objects mspace lists too.
constinit const Ulvo::CAttrKeyword* const kMoAttributes[] = {
    &Form, &Fence, &Separator, &LspaceMo, &Rspace, &Stretchy, &Symmetric, &Maxsize, &Minsize, &Largeop,
    &Lineleading, &Movablelimits, &Moveablelimits, &Accent, &Linebreak, &Linebreakstyle,
    &Linebreakmultchar, &Indentalign, &Indentalignfirst, &Indentalignlast, &Indenttarget, &Indentshift,
    &Indentshiftfirst, &Indentshiftlast, &QxiLinebreakop, &QxiIndentamount, &QxiStretchby,
    &QxiStretchsizing, &QxiScaleratiopct, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMoverAttributes[] = {&Accent, nullptr};
constinit const Ulvo::CAttrKeyword* const kMpaddedAttributes[] = {
    &WidthMpadded, &LspaceMpadded, &HeightMpadded, &DepthMpadded, &Voffset, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMrowAttributes[] = {&Dir, nullptr};
constinit const Ulvo::CAttrKeyword* const kMsAttributes[] = {&Lquote, &Rquote, nullptr};
constinit const Ulvo::CAttrKeyword* const kMscarriesAttributes[] = {
    &Position, &Location, &Crossout, &Scriptsizemultiplier, nullptr
};
// Both entries also stand in the mscarries list: MathML lets a single mscarry override what
// mscarries sets for its carries.
constinit const Ulvo::CAttrKeyword* const kMscarryAttributes[] = {&Location, &Crossout, nullptr};
constinit const Ulvo::CAttrKeyword* const kMsgroupAttributes[] = {&Position, &Shift, nullptr};
// Mslinethickness is a keyword of its own, apart from the Linethickness that mfrac lists.
constinit const Ulvo::CAttrKeyword* const kMslineAttributes[] = {
    &Position, &Length, &Leftoverhang, &Rightoverhang, &Mslinethickness, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMspaceAttributes[] = {
    &WidthMspace, &HeightMspace, &DepthMspace, &Linebreak, &Indentalign, &Indentalignfirst,
    &Indentalignlast, &Indenttarget, &Indentshift, &Indentshiftfirst, &Indentshiftlast, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMsrowAttributes[] = {&Position, nullptr};
constinit const Ulvo::CAttrKeyword* const kMstackAttributes[] = {
    &Align, &Stackalign, &Charalign, &Charspacing, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMstyleAttributes[] = {
    &Background, &Color, &Fontsize, &Fontweight, &Fontfamily, &Fontstyle, &Mediummathspace,
    &Thickmathspace, &Thinmathspace, &Verythickmathspace, &Verythinmathspace, &Veryverythickmathspace,
    &Veryverythinmathspace, &QxiScriptsatsameheight, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMmultiscriptsAttributes[] = {
    &Subscriptshift, &Superscriptshift, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMsubAttributes[] = {&Subscriptshift, nullptr};
constinit const Ulvo::CAttrKeyword* const kMsubsupAttributes[] = {
    &Subscriptshift, &Superscriptshift, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMsupAttributes[] = {&Superscriptshift, nullptr};
constinit const Ulvo::CAttrKeyword* const kMtableAttributes[] = {
    &Align, &Rowalign, &Columnalign, &GroupalignMtable, &Alignmentscope, &WidthMtable, &Columnwidth,
    &Rowspacing, &Columnspacing, &Rowlines, &Columnlines, &Frame, &Framespacing, &Equalrows, &Equalcolumns,
    &Displaystyle, &Side, &Minlabelspacing, &QxiMaxtableshrink, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMtdAttributes[] = {
    &Columnspan, &Rowspan, &Rowalign, &Columnalign, &GroupalignMtd, nullptr
};
// A row lists the same groupalign keyword as mtable, while a cell lists GroupalignMtd.
constinit const Ulvo::CAttrKeyword* const kMtrAttributes[] = {
    &Rowalign, &Columnalign, &GroupalignMtable, nullptr
};
constinit const Ulvo::CAttrKeyword* const kMunderAttributes[] = {&Accentunder, nullptr};
constinit const Ulvo::CAttrKeyword* const kMunderoverAttributes[] = {&Accent, &Accentunder, nullptr};

}  // namespace

namespace TagKw {

// The address of a record serves as its identity: BuildBound.cpp compares a node's tag with
// &TagKw::Math and others. An element therefore needs exactly one record object, and a copy with
// equal fields would not match.
constinit const CTagKeyword Maction{u"maction", 1, -1, 0x0, 0, kMactionAttributes};
constinit const CTagKeyword Maligngroup{u"maligngroup", 0, 0, 0x2, 0, kMaligngroupAttributes};
constinit const CTagKeyword Malignmark{u"malignmark", 0, 0, 0x2, 0, kMalignmarkAttributes};
// MathML treats the children of math as one inferred mrow, hence a count of exactly 1 however many
// the markup lists. In this table the 0x4000 bit is set on just those records whose most children
// is 1, so a change to either field calls for a look at the other.
constinit const CTagKeyword Math{u"math", 1, 1, 0x14000, 0, kMathAttributes};
constinit const CTagKeyword Menclose{u"menclose", 1, 1, 0x4000, 0, kMencloseAttributes};
// There is no own list here at all, rather than an empty one, so code that walks own attributes
// has to test the pointer before it reads a first entry.
constinit const CTagKeyword Merror{u"merror", 1, 1, 0x4000, 0, nullptr};
constinit const CTagKeyword Mfenced{u"mfenced", 0, -1, 0x0, 0, kMfencedAttributes};
// Equal fewest and most fix the count: a numerator and a denominator, so one child or three fall
// outside the range.
constinit const CTagKeyword Mfrac{u"mfrac", 2, 2, 0x0, 0, kMfracAttributes};
// This record and mspace carry both low bits, 0x1 as on mi and 0x2 as on none. Each record that
// allows no children has at least one of the two.
constinit const CTagKeyword Mglyph{u"mglyph", 0, 0, 0x3, 0, kMglyphAttributes};
constinit const CTagKeyword Mi{u"mi", 0, 0, 0x1, 0, nullptr};
constinit const CTagKeyword Mlabeledtr{u"mlabeledtr", 1, -1, 0x0, 0, nullptr};
constinit const CTagKeyword Mlongdiv{u"mlongdiv", 1, -1, 0x0, 0, kMlongdivAttributes};
// The one required child is the base. Scripts follow in pairs without a limit, and these two
// counts cannot express that a pair is incomplete.
constinit const CTagKeyword Mmultiscripts{u"mmultiscripts", 1, -1, 0x0, 0, kMmultiscriptsAttributes};
constinit const CTagKeyword Mn{u"mn", 0, 0, 0x1, 0, nullptr};
constinit const CTagKeyword Mo{u"mo", 0, 0, 0x1, 0, kMoAttributes};
constinit const CTagKeyword Mover{u"mover", 2, 2, 0x0, 0, kMoverAttributes};
constinit const CTagKeyword Mpadded{u"mpadded", 1, 1, 0x4000, 0, kMpaddedAttributes};
constinit const CTagKeyword Mphantom{u"mphantom", 1, 1, 0x4000, 0, nullptr};
constinit const CTagKeyword Mprescripts{u"mprescripts", 0, 0, 0x2, 0, nullptr};
constinit const CTagKeyword Mroot{u"mroot", 2, 2, 0x0, 0, nullptr};
constinit const CTagKeyword Mrow{u"mrow", 0, -1, 0x0, 0, kMrowAttributes};
constinit const CTagKeyword Ms{u"ms", 0, 0, 0x1, 0, kMsAttributes};
constinit const CTagKeyword Mscarries{u"mscarries", 1, -1, 0x0, 0, kMscarriesAttributes};
constinit const CTagKeyword Mscarry{u"mscarry", 1, 1, 0x4000, 0, kMscarryAttributes};
constinit const CTagKeyword Msgroup{u"msgroup", 1, -1, 0x0, 0, kMsgroupAttributes};
constinit const CTagKeyword Msline{u"msline", 0, 0, 0x2, 0, kMslineAttributes};
constinit const CTagKeyword Mspace{u"mspace", 0, 0, 0x3, 0, kMspaceAttributes};
// Unlike menclose or mphantom, msqrt may be empty, as may mstyle and mtd: their fewest is 0 with
// the same most of 1.
constinit const CTagKeyword Msqrt{u"msqrt", 0, 1, 0x4000, 0, nullptr};
constinit const CTagKeyword Msrow{u"msrow", 1, -1, 0x0, 0, kMsrowAttributes};
constinit const CTagKeyword Mstack{u"mstack", 1, -1, 0x0, 0, kMstackAttributes};
constinit const CTagKeyword Mstyle{u"mstyle", 0, 1, 0x14000, 0, kMstyleAttributes};
constinit const CTagKeyword Msub{u"msub", 2, 2, 0x0, 0, kMsubAttributes};
// Base, subscript and superscript, in MathML's order; msub and msup take two children because one
// script is absent.
constinit const CTagKeyword Msubsup{u"msubsup", 3, 3, 0x0, 0, kMsubsupAttributes};
constinit const CTagKeyword Msup{u"msup", 2, 2, 0x0, 0, kMsupAttributes};
constinit const CTagKeyword Mtable{u"mtable", 0, -1, 0x0, 0, kMtableAttributes};
constinit const CTagKeyword Mtd{u"mtd", 0, 1, 0x4000, 0, kMtdAttributes};
constinit const CTagKeyword Mtext{u"mtext", 0, 0, 0x1, 0, nullptr};
constinit const CTagKeyword Mtr{u"mtr", 0, -1, 0x0, 0, kMtrAttributes};
constinit const CTagKeyword Munder{u"munder", 2, 2, 0x0, 0, kMunderAttributes};
constinit const CTagKeyword Munderover{u"munderover", 3, 3, 0x0, 0, kMunderoverAttributes};
// An empty element that keeps the place of a missing script in mmultiscripts, so that the scripts
// after it still pair up.
constinit const CTagKeyword None{u"none", 0, 0, 0x2, 0, nullptr};

}  // namespace TagKw
