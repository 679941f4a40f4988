// layout/builders/BuilderRegistry.cpp: the builder objects, one per element kind, and the
// dispatch by tag. The objects are constant-initialised: no order of static construction matters.
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/builders/FractionBuilders.h"
#include "layout/builders/ScriptBuilders.h"
#include "layout/builders/StackBuilders.h"
#include "layout/builders/StructureBuilders.h"
#include "layout/builders/TableBuilders.h"
#include "layout/builders/TokenBuilders.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"

namespace {

// Chooses the builder that turns a MathML element into layout nodes. Each builder class has one
// constant object here, and kBuilders pairs tags with these objects. GetRenderTreeBuilder scans
// the pairs for the node's tag and hands out a reference, falling back to the plain row builder.
// The objects are const and shared by all callers, so whatever a build has to remember must live
// outside them, in arguments or in locals of Build.
constinit const CRenderTreeBuilder kRowBuilder;
constinit const CRenderTreeMnBuilder kMnBuilder;
constinit const CRenderTreeMiBuilder kMiBuilder;
constinit const CRenderTreeMoBuilder kMoBuilder;
constinit const CRenderTreeMsBuilder kMsBuilder;
constinit const CRenderTreeMtextBuilder kMtextBuilder;
constinit const CRenderTreeFencedBuilder kFencedBuilder;
constinit const CRenderTreeFracBuilder kFracBuilder;
// Serves two table entries, mroot and msqrt; its Build asks the node for the tag to decide whether
// a second child becomes the index.
constinit const CRenderTreeRootBuilder kRootBuilder;
constinit const CRenderTreeSubBuilder kSubBuilder;
constinit const CRenderTreeSupBuilder kSupBuilder;
constinit const CRenderTreeSubSupBuilder kSubSupBuilder;
constinit const CRenderTreeOverBuilder kOverBuilder;
constinit const CRenderTreeUnderBuilder kUnderBuilder;
constinit const CRenderTreeUnderOverBuilder kUnderOverBuilder;
constinit const CRenderTreeStyleBuilder kStyleBuilder;
constinit const CRenderTreeMathBuilder kMathBuilder;
constinit const CRenderTreeEncloseBuilder kEncloseBuilder;
constinit const CRenderTreeMultiBuilder kMultiBuilder;
constinit const CRenderTreeSpaceBuilder kSpaceBuilder;
constinit const CRenderTreeTableBuilder kTableBuilder;
constinit const CRenderTreeLineBuilder kLineBuilder;
constinit const CRenderTreeMSRowBuilder kMSRowBuilder;
constinit const CRenderTreeCarriesBuilder kCarriesBuilder;
constinit const CRenderTreeStackBuilder kStackBuilder;
// Holds no data of the division being built: blocks, style and row gaps are kept in an SStackFrame
// local to Build.
constinit const CRenderTreeLongDivBuilder kLongDivBuilder;
constinit const CRenderTreePhantomBuilder kPhantomBuilder;
constinit const CRenderTreeErrorBuilder kErrorBuilder;
constinit const CRenderTreeGlyphBuilder kGlyphBuilder;
constinit const CRenderTreePaddedBuilder kPaddedBuilder;
constinit const CRenderTreeActionBuilder kActionBuilder;
constinit const CRenderTreePlaceholderBuilder kPlaceholderBuilder;
constinit const CRenderTreeAlignGroupBuilder kAlignGroupBuilder;
constinit const CRenderTreeAlignMarkBuilder kAlignMarkBuilder;

// A non-owning pair. Both pointers must be addresses of objects with static storage, or the
// constinit table below would not compile.
struct SBuilderEntry {
  // Matched by address, not by name: a node finds its entry only if its GetTag answers this very
  // TagKw object.
  const CTagKeyword* tag;
  const CRenderTreeBuilder* builder;
};

// The most frequent tags first.
constinit const SBuilderEntry kBuilders[] = {
    {&TagKw::Mn, &kMnBuilder},
    {&TagKw::Mi, &kMiBuilder},
    {&TagKw::Mo, &kMoBuilder},
    {&TagKw::Mrow, &kRowBuilder},
    {&TagKw::Mfrac, &kFracBuilder},
    {&TagKw::Mroot, &kRootBuilder},
    {&TagKw::Msqrt, &kRootBuilder},
    {&TagKw::Msub, &kSubBuilder},
    {&TagKw::Msup, &kSupBuilder},
    {&TagKw::Msubsup, &kSubSupBuilder},
    {&TagKw::Mstyle, &kStyleBuilder},
    {&TagKw::Math, &kMathBuilder},
    {&TagKw::Menclose, &kEncloseBuilder},
    {&TagKw::Mmultiscripts, &kMultiBuilder},
    {&TagKw::Ms, &kMsBuilder},
    {&TagKw::Mtext, &kMtextBuilder},
    {&TagKw::Mfenced, &kFencedBuilder},
    {&TagKw::Mspace, &kSpaceBuilder},
    {&TagKw::Mover, &kOverBuilder},
    {&TagKw::Munder, &kUnderBuilder},
    {&TagKw::Munderover, &kUnderOverBuilder},
    {&TagKw::Mtable, &kTableBuilder},
    {&TagKw::Msline, &kLineBuilder},
    {&TagKw::Msrow, &kMSRowBuilder},
    {&TagKw::Mscarries, &kCarriesBuilder},
    {&TagKw::Mstack, &kStackBuilder},
    {&TagKw::Mlongdiv, &kLongDivBuilder},
    {&TagKw::Mphantom, &kPhantomBuilder},
    {&TagKw::Merror, &kErrorBuilder},
    {&TagKw::Mglyph, &kGlyphBuilder},
    {&TagKw::Mpadded, &kPaddedBuilder},
    {&TagKw::Maction, &kActionBuilder},
    {&TagKw::Placeholder, &kPlaceholderBuilder},
    {&TagKw::Maligngroup, &kAlignGroupBuilder},
    {&TagKw::Malignmark, &kAlignMarkBuilder},
};

}  // namespace

// A linear scan: mn is found at the first comparison, mfrac at the fifth. Order affects only the
// speed while no tag is listed twice; of two entries with one tag the first would win.
const CRenderTreeBuilder& GetRenderTreeBuilder(const CMathMLNode& node) {
  const CTagKeyword* tag = node.GetTag();
  for (const SBuilderEntry& entry : kBuilders) {
    if (entry.tag == tag) return *entry.builder;
  }
  // Also reached for a null tag, as no entry holds one. An unlisted element is thus laid out as a
  // row, and callers need no test.
  return kRowBuilder;
}
