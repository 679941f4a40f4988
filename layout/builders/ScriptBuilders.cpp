// layout/builders/ScriptBuilders.cpp: the script, under/over and multiscript builders: which
// part becomes a script or a limit, at which position, on which script level, and which part is
// an accent.
#include "layout/builders/ScriptBuilders.h"

#include <memory>

#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/TokenBuilders.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/values/Distance.h"
#include "mathml/values/ScalarAttrVal.h"

using namespace Ulvo;
using BuilderLookup::CTemporaryAttribute;
using BuilderLookup::IsTag;
using BuilderLookup::LookupBool;
namespace RA = RenderAttr;

namespace {

// Index 0 is the first child. A list shorter than the index gives null, which the under/over
// builder takes as a missing part.
CMathMLNode* ChildAt(CMathMLNode& node, int32_t index) {
  CMathMLNode* child = node.GetFirstChild();
  for (int32_t i = 0; child != nullptr && i < index; ++i) child = child->GetNext();
  return child;
}

// Builds the base, cramped under an accent; an element without one still gets a base to attach to.
void AppendBase(CAdornEqnNode& adorn, CMathMLNode* child, int32_t level, bool cramped = false) {
  CEqnNode* base = nullptr;
  if (child != nullptr) {
    uint32_t childFlags = BuildFlag::kCarried | (cramped ? BuildFlag::kCramped : 0);
    base = BuildElement(*child, &adorn, level, childFlags);
  }
  // An absent child and one that builds nothing both end here. The empty row keeps the first child
  // of the adornment a base, which MarkSubSupScripts relies on when it skips that child.
  adorn.AppendChild(base != nullptr ? base : new CHRowEqnNode(true));
}

// Scripts take the script flag.
void MarkSubSupScripts(CEqnNode& adorn) {
  CEqnNode* base = adorn.GetFirstChild();
  if (base == nullptr) return;
  // Starts after the first child, so the base itself never gets the flag.
  for (CEqnNode* child = base->GetNext(); child != nullptr; child = child->GetNext()) {
    child->SetBool(RA::IsSubSupScript, true);
  }
}

// A subscript and what stands under the base are set cramped, as TeX sets them.
bool CrampsScript(int32_t position) {
  // Callers pass the mirrored position, so the subscripts of both sides must be tested.
  return position == CAdornEqnNode::kRightSubscript || position == CAdornEqnNode::kLeftSubscript ||
         position == CAdornEqnNode::kUnder;
}

// A script and all it holds are built at its level in text style unless it sets a display style
// of its own, and cramped where it stands cramped.
CEqnNode* BuildScript(CMathMLNode& child, CAdornEqnNode& adorn, int32_t level, int32_t position) {
  // A named local, so that the attribute stays on the child until BuildElement has returned.
  const CTemporaryAttribute textStyle(&child, AttrKw::Displaystyle, u"false", true);
  uint32_t childFlags = BuildFlag::kCarried | (CrampsScript(position) ? BuildFlag::kCramped : 0);
  return BuildElement(child, &adorn, level, childFlags);
}

// Through the wrappers that converters put around every script and group, to the one element
// they hold.
const CMathMLNode* Unwrapped(const CMathMLNode* node) { return ThroughWrappers(node, EWrapperReader::kLayout); }

// Whether the prefix operator of that text moves its limits.
bool PrefixMovesLimits(std::u16string_view text) {
  return kMathMLOpDictionary.Find(EOpForm::kPrefix, text).HasMovableLimits();
}

// Whether a name of several words moves its limits by default: one of its words does ("arg max").
bool WordMovesLimits(const CWString& text) {
  // Traced for "arg max": the first word ends at 3, short of the text's end, so several becomes
  // true and "arg" is looked up; then "max" runs from 4 to 7 and is looked up too. Empty text
  // never enters the loop and gives false.
  bool several = false;
  for (int start = 0; start < text.GetLength();) {
    int end = start;
    while (end < text.GetLength() && !IsInCharacterSet(text[end], ECharacterSet::kSpace)) ++end;
    // A text without a space ends here: its entry is the one LimitsAsScripts has already asked
    // before it calls this.
    if (end == text.GetLength() && !several) return false;
    several = true;
    // Two spaces in a row give an empty word, which is skipped and not looked up.
    if (end > start && PrefixMovesLimits(text.View().substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

// Whether the limits of an under/over element sit beside its base as scripts: only an
// operator's move; an identifier ("<mi>lim</mi>") keeps its scripts under and over it.
bool LimitsAsScripts(const CMathMLNode& node) {
  const CMoNode* core = node.GetCoreOperator();
  // Without a core operator, or with a true displaystyle found for it, the limits stay under and
  // over the base.
  if (core == nullptr || LookupBool(*core, AttrKw::Displaystyle)) return false;
  int32_t which = 0;
  const CAttrValue* value = nullptr;
  // Either spelling of the attribute is accepted. A value found here beats the dictionary, so
  // movablelimits false keeps the limits in place even for an operator whose entry would move
  // them.
  if (core->LookupEitherAttribute(&AttrKw::Movablelimits, &AttrKw::Moveablelimits, which, value) !=
      CMathMLNode::kDefaultValue) {
    // A value that is no boolean, or an unset one, falls through to the dictionary test below.
    if (const auto* movable = dynamic_cast<const CBoolAttrVal*>(value); movable != nullptr && movable->IsSet()) {
      return movable->GetValue();
    }
  }
  return core->GetOperatorEntry().HasMovableLimits() || WordMovesLimits(core->GetOperatorText());
}

// A superscript of primes only: ordinary text draws a prime raised already.
bool IsPrimeScript(const CMathMLNode* script) {
  const CMathMLNode* node = Unwrapped(script);
  // Only a leaf mo or mi can be a prime script; an element with children is turned down before its
  // text is read.
  if (node == nullptr || node->GetFirstChild() != nullptr || (!IsTag(*node, TagKw::Mo) && !IsTag(*node, TagKw::Mi))) {
    return false;
  }
  const CWString& text = node->GetText();
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!IsInCharacterSet(text[i], ECharacterSet::kPrime)) return false;
  }
  // Empty text passes the loop without a single test, so it must be refused here.
  return !text.IsEmpty();
}

// Takes the accent flag off the layout nodes of the script, its wrappers and the element inside
// them. It reaches those nodes through the links that building sets, so it has to run after the
// script is built.
void NotAnAccent(const CMathMLNode& script) {
  // The wrappers lead to what they hold through their only child.
  const CMathMLNode* const inner = Unwrapped(&script);
  for (const CMathMLNode* node = &script;; node = node->GetFirstChild()) {
    if (CEqnNode* eqn = node->GetEqnNode()) eqn->Remove(RA::IsAccent);
    // This is the loop's only exit, so the walk over first children must pass through the same
    // wrappers that Unwrapped followed.
    if (node == inner) break;
  }
}

// The shifts the element sets for its sub- and superscripts.
void ApplyScriptShifts(CEqnNode& eqn, const CMathMLNode& node) {
  const CAttrValue* value = nullptr;
  // A shift left at its default sets no render attribute.
  if (node.LookupAttribute(&AttrKw::Subscriptshift, value) != CMathMLNode::kDefaultValue && value != nullptr) {
    CRenderTreeBuilder::SetDistanceRenderAttr(eqn, RA::SubShift, *value);
  }
  if (node.LookupAttribute(&AttrKw::Superscriptshift, value) != CMathMLNode::kDefaultValue && value != nullptr) {
    CRenderTreeBuilder::SetDistanceRenderAttr(eqn, RA::SupShift, *value);
  }
}

}  // namespace

// Only the two right-hand positions are moved. Over, under and the left positions come back
// unchanged, so limits can pass through here as well, but a second call does not undo the first.
// The multiscript builder needs all four sides swapped and does that itself.
int32_t CRenderTreeScriptBuilder::MirrorPosition(int32_t position, bool rightToLeft) {
  if (!rightToLeft) return position;
  if (position == CAdornEqnNode::kRightSubscript) return CAdornEqnNode::kLeftSubscript;
  if (position == CAdornEqnNode::kRightSuperscript) return CAdornEqnNode::kLeftSuperscript;
  return position;
}

// The caller owns the returned node and has to add the base before the scripts. The element
// already points to it while its children are being built.
CAdornEqnNode* CRenderTreeScriptBuilder::CreateAdornNode(CMathMLNode& node) {
  const CMoNode* core = node.GetCoreOperator();
  // An element without a core operator counts as having no large operator.
  const bool largeOp = core != nullptr && core->GetOperatorEntry().IsLargeOp();
  auto adorn = std::make_unique<CAdornEqnNode>(nullptr, largeOp ? CAdornEqnNode::kLargeOpBase : 0);
  node.SetEqnNode(adorn.get());
  return adorn.release();
}

// `level` is the base's level and `scriptLevel` the one the child is built at. Where the two are
// equal, as for primes and accents, the ApplyScriptLevel of this class leaves the size alone.
void CRenderTreeScriptBuilder::AttachScript(CAdornEqnNode& adorn, CMathMLNode* child, int32_t level,
                                            int32_t scriptLevel, int32_t position, uint32_t attachFlags) const {
  if (child == nullptr) return;
  std::unique_ptr<CEqnNode> script(BuildScript(*child, adorn, scriptLevel, position));
  if (script == nullptr) return;
  // Attach takes the node over, so a plain pointer is kept for setting the size afterwards.
  CEqnNode* attached = script.get();
  adorn.Attach(position, script.release(), attachFlags);
  double m1 = 0;
  double m2 = 0;
  // The multipliers are looked up from the script, not from the element that holds it.
  GetScriptSizeMultipliers(*child, m1, m2);
  ApplyScriptLevel(*attached, *child, level, scriptLevel, m1, m2);
}

bool CRenderTreeScriptBuilder::HasDefaultDisplayStyle(const CMathMLNode& node) {
  const CAttrValue* value = nullptr;
  // What counts is where the lookup ended, not the value found: a displaystyle of false that was
  // set in the markup is not a default.
  return node.LookupAttribute(&AttrKw::Displaystyle, value) == CMathMLNode::kDefaultValue;
}

CEqnNode* CRenderTreeScriptBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  std::unique_ptr<CAdornEqnNode> adorn(CreateAdornNode(node));
  // Lives until the method returns, so the base, the scripts and ApplyAttributes are all handled
  // while it is in place.
  const CTemporaryAttribute textStyle(&node, AttrKw::Displaystyle, u"false", HasDefaultDisplayStyle(node));
  const bool rtl = node.IsRightToLeft();
  flags = 0;
  CMathMLNode* base = node.GetFirstChild();
  AppendBase(*adorn, base, level);
  const int32_t scriptLevel = ApplyLevelChange(level, 1, true);
  // The chain of null tests lets an element with too few children through: one with no child at
  // all yields an adornment with just the empty base.
  CMathMLNode* script = base != nullptr ? base->GetNext() : nullptr;
  CMathMLNode* second = script != nullptr ? script->GetNext() : nullptr;
  // Both tests use the position before mirroring, so they hold for right-to-left elements too. In
  // an msubsup of x, 2 and a prime, the 2 is built at scriptLevel while the prime stays at level.
  const bool primeFirst = m_position == CAdornEqnNode::kRightSuperscript && IsPrimeScript(script);
  const bool primeSecond = m_position == CAdornEqnNode::kRightSubscript && IsPrimeScript(second);
  // A prime stays at the base's size and on its baseline.
  if (primeFirst || primeSecond) adorn->SetBool(RA::PrimeSuperscripts, true);
  AttachScript(*adorn, script, level, primeFirst ? level : scriptLevel, MirrorPosition(m_position, rtl), 0);
  if (second != nullptr) {
    AttachScript(*adorn, second, level, primeSecond ? level : scriptLevel,
                 MirrorPosition(CAdornEqnNode::kRightSuperscript, rtl), 0);
  }
  // Nor is a prime an accent that stands on its box's bottom.
  if (primeFirst) NotAnAccent(*script);
  if (primeSecond) NotAnAccent(*second);
  // Has to follow the attaching, because MarkSubSupScripts can only flag scripts that are already
  // in the adornment.
  ApplyAttributes(*adorn, node, parent, level);
  return adorn.release();
}

void CRenderTreeScriptBuilder::ApplyScriptLevel(CEqnNode& eqn, const CMathMLNode& element, int32_t parentLevel,
                                                int32_t level, double m1, double m2) const {
  // AttachScript reaches this override for scripts and for under/over parts. At equal levels
  // nothing is applied, which keeps a prime or an accent at the base's size.
  if (level != parentLevel) CRenderTreeBuilder::ApplyScriptLevel(eqn, element, parentLevel, level, m1, m2);
}

void CRenderTreeScriptBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                               int32_t level) const {
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  ApplyScriptShifts(eqn, node);
  if (LookupBool(node, AttrKw::QxiScriptsatsameheight)) eqn.SetBool(RA::ScriptsAtSameHeight, true);
  MarkSubSupScripts(eqn);
}

// Under and over.

int32_t UnderOverLevelStep(const CMathMLNode& node, int32_t childIndex, const CAttrKeyword& keyword) {
  const CBoolAttrVal* accent = nullptr;
  // The element's own keyword decides as soon as it is found. With accent false the step is 1 even
  // if the part's operator is an accent, and an unset value gives 1 as well.
  if (node.LookupAttributeAs(&keyword, accent) != CMathMLNode::kDefaultValue) {
    return accent != nullptr && accent->IsSet() && accent->GetValue() ? 0 : 1;
  }
  const CMathMLNode* child = node.GetFirstChild();
  for (int32_t i = 0; child != nullptr && i < childIndex; ++i) child = child->GetNext();
  const CMoNode* core = child != nullptr ? child->GetCoreOperator() : nullptr;
  // A missing part, or one without a core operator, is no accent.
  if (core == nullptr) return 1;
  return LookupBool(*core, AttrKw::Accent) ? 0 : 1;
}

// The result is a level step, not a truth value: 0 means the part is an accent, 1 that it is not.
int32_t CRenderTreeOverBuilder::IsAccent(const CMathMLNode& node, int32_t childIndex) const {
  return UnderOverLevelStep(node, childIndex, AttrKw::Accent);
}

// The only part of munder stands below the base, so a different keyword is asked than for mover.
int32_t CRenderTreeUnderBuilder::IsAccent(const CMathMLNode& node, int32_t childIndex) const {
  return UnderOverLevelStep(node, childIndex, AttrKw::Accentunder);
}

int32_t CRenderTreeUnderOverBuilder::IsAccent(const CMathMLNode& node, int32_t childIndex) const {
  // Child 1 is the part below and child 2 the part above, and each answers to its own keyword.
  return UnderOverLevelStep(node, childIndex, childIndex == 1 ? AttrKw::Accentunder : AttrKw::Accent);
}

CEqnNode* CRenderTreeOScriptBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  std::unique_ptr<CAdornEqnNode> adorn(CreateAdornNode(node));
  const CTemporaryAttribute textStyle(&node, AttrKw::Displaystyle, u"false", HasDefaultDisplayStyle(node));
  const bool rtl = node.IsRightToLeft();
  flags = 0;
  const bool asScripts = LimitsAsScripts(node);
  CMathMLNode* first = ChildAt(node, 1);
  CMathMLNode* second = first != nullptr ? first->GetNext() : nullptr;
  // A missing part counts as step 1, so it can't cramp the base as an accent would.
  const int32_t step = first != nullptr ? IsAccent(node, 1) : 1;
  // For mover this is 0 (over) as a limit and 5 (right superscript) as a script; for munder and
  // munderover it is 3 or 4.
  const int32_t position = asScripts ? GetPosition() : m_limitPosition;
  const int32_t overStep = second != nullptr ? IsAccent(node, 2) : 1;
  // A second part goes above the base, or to the right superscript once the limits have moved.
  const int32_t overPosition = asScripts ? int32_t{CAdornEqnNode::kRightSuperscript} : int32_t{CAdornEqnNode::kOver};
  // An accent over the base cramps it.
  const bool accentOver = (step == 0 && position == CAdornEqnNode::kOver) ||
                          (overStep == 0 && overPosition == CAdornEqnNode::kOver);
  AppendBase(*adorn, node.GetFirstChild(), level, accentOver);
  if (first != nullptr) {
    // An accent adds no level step, so its size is left as it is. It carries the accent flag at a
    // script position too.
    AttachScript(*adorn, first, level, ApplyLevelChange(level, step, true), MirrorPosition(position, rtl),
                 step == 0 ? uint32_t{CAdornEqnNode::kAccent} : 0u);
    if (second != nullptr) {
      AttachScript(*adorn, second, level, ApplyLevelChange(level, overStep, true), MirrorPosition(overPosition, rtl),
                   overStep == 0 ? uint32_t{CAdornEqnNode::kAccent} : 0u);
    }
  }
  ApplyAttributes(*adorn, node, parent, level);
  return adorn.release();
}

void CRenderTreeOScriptBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                                int32_t level) const {
  // Calls the root builder directly and so passes over the version in CRenderTreeScriptBuilder:
  // neither ApplyScriptShifts nor MarkSubSupScripts runs for under/over elements.
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  // The base takes part as well as the parts above and below it, so an operator that stretches
  // horizontally joins the group from any of these places.
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    const CMoNode* core = child->GetCoreOperator();
    if (core != nullptr && (CRenderTreeMoBuilder::GetStretchDirections(*core) & COpKeyword::kStretchyHorizontal) != 0) {
      JoinStretchGroup(eqn, *core);
    }
  }
}

// mmultiscripts

CEqnNode* CRenderTreeMultiBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  // Works in three steps. A first pass over the children decides whether the primes stay on the
  // baseline, a second attaches the scripts after the base in order, and the last attaches the
  // prescripts from the end backwards.
  flags = 0;
  auto adorn = std::make_unique<CAdornEqnNode>(nullptr, CAdornEqnNode::kMultiscript);
  node.SetEqnNode(adorn.get());
  CMathMLNode* base = node.GetFirstChild();
  AppendBase(*adorn, base, level);
  const bool rtl = node.IsRightToLeft();
  // Right-to-left swaps all four positions, as there are scripts on both sides of the base.
  const int32_t postSub = rtl ? CAdornEqnNode::kLeftSubscript : CAdornEqnNode::kRightSubscript;
  const int32_t postSup = rtl ? CAdornEqnNode::kLeftSuperscript : CAdornEqnNode::kRightSuperscript;
  const int32_t preSub = rtl ? CAdornEqnNode::kRightSubscript : CAdornEqnNode::kLeftSubscript;
  const int32_t preSup = rtl ? CAdornEqnNode::kRightSuperscript : CAdornEqnNode::kLeftSuperscript;
  double m1 = 0;
  double m2 = 0;
  // Read once from the element and used for all its scripts, whereas AttachScript reads them from
  // each script.
  GetScriptSizeMultipliers(node, m1, m2);
  const int32_t scriptLevel = ApplyLevelChange(level, 1, true);
  // Primes after the base are drawn as in msup: at the base's size, and on its baseline when
  // no other superscript needs the raised position.
  bool primesOnly = true;
  bool anyPrime = false;
  bool pre = false;
  int32_t index = 1;
  for (CMathMLNode* child = base != nullptr ? base->GetNext() : nullptr; child != nullptr;
       child = child->GetNext(), ++index) {
    if (child->GetEffectiveTag(true) == &TagKw::Mprescripts) {
      pre = true;
      // The loop's increment makes this 1 for the first prescript, so odd again means subscript
      // and even superscript.
      index = 0;
      continue;
    }
    // Subscripts and empty places have no say in where the primes go.
    if (index % 2 == 1 || child->GetEffectiveTag(true) == &TagKw::None) continue;
    const bool prime = !pre && IsPrimeScript(child);
    anyPrime = anyPrime || prime;
    // Any other superscript, a prescript included, clears this for good. Base, none, prime leaves
    // it true; adding mprescripts, none, 2 makes it false.
    primesOnly = primesOnly && prime;
  }
  if (anyPrime && primesOnly) adorn->SetBool(RA::PrimeSuperscripts, true);
  auto attach = [&](CMathMLNode& child, int32_t position) {
    std::unique_ptr<CEqnNode> script;
    // Only the superscript slot after the base treats a prime specially. As a subscript or a
    // prescript it is shrunk like any other script.
    const bool prime = position == postSup && IsPrimeScript(&child);
    if (child.GetEffectiveTag(true) != &TagKw::None) {
      script.reset(BuildScript(child, *adorn, prime ? level : scriptLevel, position));
    }
    // A script that builds nothing keeps its slot, so the pairs stay aligned.
    if (script == nullptr) {
      adorn->Attach(position, nullptr, CAdornEqnNode::kEmptySlot);
      return;
    }
    CEqnNode* attached = script.get();
    adorn->Attach(position, script.release(), 0);
    if (prime) {
      NotAnAccent(child);
      // A prime was built at the base's level, and ApplyScriptLevel is not overridden in this
      // class to skip equal levels, so it must not be reached.
      return;
    }
    ApplyScriptLevel(*attached, child, level, scriptLevel, m1, m2);
  };
  CMathMLNode* prescripts = nullptr;
  index = 1;
  for (CMathMLNode* child = base != nullptr ? base->GetNext() : nullptr; child != nullptr;
       child = child->GetNext(), ++index) {
    if (child->GetEffectiveTag(true) == &TagKw::Mprescripts) {
      prescripts = child;
      break;
    }
    attach(*child, index % 2 == 1 ? postSub : postSup);
  }
  // With base, a, b, mprescripts, c, d the index stands at 3 on mprescripts and last becomes 5.
  // Going backwards, d has k = 5, odd, and is the superscript; c has k = 4, even, and is the
  // subscript.
  if (prescripts != nullptr) {
    int32_t last = index;
    for (CMathMLNode* child = prescripts->GetNext(); child != nullptr; child = child->GetNext()) ++last;
    int32_t k = last;
    for (CMathMLNode* child = node.GetLastChild(); child != nullptr && child != prescripts;
         child = child->GetPrevious(), --k) {
      attach(*child, k % 2 == 1 ? preSup : preSub);
    }
  }
  ApplyAttributes(*adorn, node, parent, level);
  return adorn.release();
}

void CRenderTreeMultiBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                              int32_t level) const {
  // Takes the same steps as CRenderTreeScriptBuilder::ApplyAttributes, which this class does not
  // inherit, so a change to one usually belongs in both.
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  ApplyScriptShifts(eqn, node);
  if (LookupBool(node, AttrKw::QxiScriptsatsameheight)) eqn.SetBool(RA::ScriptsAtSameHeight, true);
  MarkSubSupScripts(eqn);
}
