// mathml/dictionaries/AttrKeyword.cpp: what every attribute keyword shares, the list of all
// keyword objects and the one-time making of their defaults.

#include "mathml/dictionaries/AttrKeyword.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/internal/AttrKeywordDefaults.h"

#include <iterator>

namespace Ulvo {

// Defined here and not in the header, which gives the class one out-of-line virtual function and
// its default value one place of destruction.
CAttrKeyword::~CAttrKeyword() = default;

namespace {

// Equal to a terminated name, compared without measuring it first: the tree builder asks
// every keyword of a tag, and most differ at the first character.
bool EqualsTerminated(std::u16string_view name, const char16_t* terminated) {
  // The index outlives the loop, because the check after it needs to know where the name ended.
  size_t i = 0;
  for (; i < name.size(); ++i) {
    // The terminator is tested before the characters are compared, so a name longer than the
    // keyword stops there and nothing beyond the terminator is read.
    if (terminated[i] == u'\0' || terminated[i] != name[i]) return false;
  }
  // The keyword must end where the name does: "color" against "colorful" passes the loop and fails
  // here.
  return terminated[i] == u'\0';
}

}  // namespace

// The comparison is exact, including case. The second spelling is tested for null first, because
// EqualsTerminated reads through its pointer at once.
bool CAttrKeyword::IsNamed(std::u16string_view name) const {
  return EqualsTerminated(name, m_name) || (m_alternateName && EqualsTerminated(name, m_alternateName));
}

namespace {

// Holds addresses only, so the table can be used without looking into the keywords. The entries
// follow the order of AttrKeywords.h, which GetAllAttrKeywords promises its callers; a new keyword
// belongs at the matching place in both.
CAttrKeyword* const kAllKeywords[] = {
    &AttrKw::Accent,
    &AttrKw::Accentunder,
    &AttrKw::Bevelled,
    &AttrKw::Equalcolumns,
    &AttrKw::Equalrows,
    &AttrKw::Fence,
    &AttrKw::Largeop,
    &AttrKw::Movablelimits,
    &AttrKw::Moveablelimits,
    &AttrKw::Separator,
    &AttrKw::Stretchy,
    &AttrKw::QxiLinebreakop,
    &AttrKw::QxiScriptsatsameheight,
    &AttrKw::Displaystyle,
    &AttrKw::Symmetric,
    &AttrKw::QxiUseprecomposed,
    &AttrKw::Alt,
    &AttrKw::Altimg,
    &AttrKw::Alttext,
    &AttrKw::Cd,
    &AttrKw::Cdbase,
    &AttrKw::Class,
    &AttrKw::DefinitionURL,
    &AttrKw::Encoding,
    &AttrKw::Fontfamily,
    &AttrKw::Href,
    &AttrKw::Id,
    &AttrKw::Linebreakmultchar,
    &AttrKw::Macros,
    &AttrKw::Name,
    &AttrKw::Occurrence,
    &AttrKw::Other,
    &AttrKw::Scope,
    &AttrKw::Src,
    &AttrKw::Style,
    &AttrKw::Xref,
    &AttrKw::QxiHref,
    &AttrKw::TypeCi,
    &AttrKw::TypeDeclare,
    &AttrKw::Open,
    &AttrKw::Close,
    &AttrKw::Lquote,
    &AttrKw::Rquote,
    &AttrKw::Indenttarget,
    &AttrKw::Cdgroup,
    &AttrKw::Base,
    &AttrKw::Columnspan,
    &AttrKw::Rowspan,
    &AttrKw::Selection,
    &AttrKw::Nargs,
    &AttrKw::Length,
    &AttrKw::Index,
    &AttrKw::Position,
    &AttrKw::Scriptlevel,
    &AttrKw::Shift,
    &AttrKw::QxiScaleratiopct,
    &AttrKw::Scriptsizemultiplier,
    &AttrKw::QxiScriptsizemultiplier1,
    &AttrKw::QxiScriptsizemultiplier2,
    &AttrKw::QxiLinebreakfillpenalty,
    &AttrKw::Decimalpoint,
    &AttrKw::Color,
    &AttrKw::Fontcolor,
    &AttrKw::Mathcolor,
    &AttrKw::QxiColor,
    &AttrKw::QxiBackground,
    &AttrKw::Background,
    &AttrKw::Mathbackground,
    &AttrKw::Error,
    &AttrKw::Actiontype,
    &AttrKw::Closure,
    &AttrKw::Charalign,
    &AttrKw::Denomalign,
    &AttrKw::Numalign,
    &AttrKw::Dir,
    &AttrKw::Display,
    &AttrKw::Edge,
    &AttrKw::Fontstyle,
    &AttrKw::Fontweight,
    &AttrKw::Form,
    &AttrKw::Frame,
    &AttrKw::GroupalignMaligngroup,
    &AttrKw::Stackalign,
    &AttrKw::Indentalign,
    &AttrKw::Indentalignfirst,
    &AttrKw::Indentalignlast,
    &AttrKw::Infixlinebreakstyle,
    &AttrKw::Linebreak,
    &AttrKw::Linebreakstyle,
    &AttrKw::Location,
    &AttrKw::Longdivstyle,
    &AttrKw::Mathvariant,
    &AttrKw::Mode,
    &AttrKw::Order,
    &AttrKw::Overflow,
    &AttrKw::Side,
    &AttrKw::TypeCn,
    &AttrKw::TypeSet,
    &AttrKw::TypeTendsto,
    &AttrKw::QxiBackgroundstyle,
    &AttrKw::QxiStretchby,
    &AttrKw::QxiStretchsizing,
    &AttrKw::Align,
    &AttrKw::Alignmentscope,
    &AttrKw::Columnalign,
    &AttrKw::Columnlines,
    &AttrKw::Columnspacing,
    &AttrKw::Columnwidth,
    &AttrKw::Crossout,
    &AttrKw::Notation,
    &AttrKw::Rowalign,
    &AttrKw::Rowlines,
    &AttrKw::Rowspacing,
    &AttrKw::GroupalignMtd,
    &AttrKw::GroupalignMtable,
    &AttrKw::Separators,
    &AttrKw::LspaceMo,
    &AttrKw::Rspace,
    &AttrKw::DepthMspace,
    &AttrKw::HeightMspace,
    &AttrKw::WidthMspace,
    &AttrKw::Indentshift,
    &AttrKw::Leftoverhang,
    &AttrKw::Rightoverhang,
    &AttrKw::Minlabelspacing,
    &AttrKw::QxiIndentamount,
    &AttrKw::QxiMaxtableshrink,
    &AttrKw::Scriptminsize,
    &AttrKw::Lineleading,
    &AttrKw::Veryverythinmathspace,
    &AttrKw::Verythinmathspace,
    &AttrKw::Thinmathspace,
    &AttrKw::Mediummathspace,
    &AttrKw::Thickmathspace,
    &AttrKw::Verythickmathspace,
    &AttrKw::Veryverythickmathspace,
    &AttrKw::AltimgHeight,
    &AttrKw::AltimgWidth,
    &AttrKw::Fontsize,
    &AttrKw::Maxwidth,
    &AttrKw::Subscriptshift,
    &AttrKw::Superscriptshift,
    &AttrKw::Minsize,
    &AttrKw::Framespacing,
    &AttrKw::WidthMpadded,
    &AttrKw::LspaceMpadded,
    &AttrKw::HeightMpadded,
    &AttrKw::DepthMpadded,
    &AttrKw::Voffset,
    &AttrKw::AltimgValign,
    &AttrKw::Valign,
    &AttrKw::Indentshiftfirst,
    &AttrKw::Indentshiftlast,
    &AttrKw::WidthMtable,
    &AttrKw::Charspacing,
    &AttrKw::Linethickness,
    &AttrKw::Mslinethickness,
    &AttrKw::Mathsize,
    &AttrKw::Maxsize,
};
// Ties the table to the number of objects declared in the header: adding or removing an entry
// stops the build until the number is changed too. It checks the size alone, so a keyword listed
// twice in place of another would still pass.
static_assert(std::size(kAllKeywords) == 159);

}  // namespace

// The span covers a static array and stays valid for the whole run. The pointers in it are const,
// but the keywords they lead to are not.
std::span<CAttrKeyword* const> GetAllAttrKeywords() { return kAllKeywords; }

void CreateAttributeDefaults() {
  // Trees are built on more than one thread (Ostrevel's speech beside its image): a local
  // static's initialisation runs once, and the others wait for it.
  [[maybe_unused]] static const bool made = [] {
    // Each step fills in the defaults of one group of keywords. None of them may call
    // CreateAttributeDefaults, directly or through a tree it builds, since entering the
    // initialisation of a local static again from inside it is undefined. A step that threw would
    // leave the static unset, and the next call would run all four again.
    CreateScalarKeywordDefaults();
    CreateEnumKeywordDefaults();
    CreateLengthKeywordDefaults();
    CreateListKeywordDefaults();
    // The value has no meaning of its own; the static needs an initialiser, and finishing it is
    // what marks the work as done. Once a thread has returned from this function it sees the
    // finished defaults and can read them without a lock.
    return true;
  }();
}

}  // namespace Ulvo
