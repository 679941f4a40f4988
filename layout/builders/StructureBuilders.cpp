// layout/builders/StructureBuilders.cpp: the builders of math, mstyle, mphantom, merror, maction,
// mglyph, mspace, mpadded and the placeholder, and the style attributes of mstyle and math.
#include "layout/builders/StructureBuilders.h"

#include <memory>

#include "layout/base/DefaultFonts.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/PadEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/BuilderMaps.h"
#include "layout/builders/TokenStyle.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/Validation.h"
#include "mathml/tree/ActionNode.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/values/ColorAttrVal.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/PadAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include "graphics/fonts/CharClass.h"
#include "graphics/fonts/FontFamilyList.h"
#include "graphics/fonts/SystemFontList.h"

using namespace Ulvo;
using BuilderLookup::FindOwn;
using BuilderLookup::HasOwn;
namespace RA = RenderAttr;

namespace {

// Every repair error is reported under this one code; only the message text tells one kind from
// another.
constexpr int32_t kRepairMessageCode = -4607;
constexpr char16_t kReplacementChar = 0xFFFD;

// One state per thread, so builds on different threads do not mix their errors. The root math
// builder resets it, the merror builder writes to it while the children are built, and the root
// reads it afterwards.
thread_local SBuildErrorState t_errorState;

// Pairs an mstyle attribute with the render attribute that receives its length.
struct SNamedSpaceKey {
  const CAttrKeyword* keyword;
  const CRenderAttrKey* key;
};

// Searched for each own attribute in ApplyStyleAttributes. Scriptminsize is no space, but it is
// listed here because it is stored in the same way, as a distance.
const SNamedSpaceKey kStyleLengths[] = {
    {&AttrKw::Veryverythickmathspace, &RA::VeryVeryThickSpace},
    {&AttrKw::Verythickmathspace, &RA::VeryThickSpace},
    {&AttrKw::Thickmathspace, &RA::ThickSpace},
    {&AttrKw::Mediummathspace, &RA::MediumSpace},
    {&AttrKw::Thinmathspace, &RA::ThinSpace},
    {&AttrKw::Verythinmathspace, &RA::VeryThinSpace},
    {&AttrKw::Veryverythinmathspace, &RA::VeryVeryThinSpace},
    {&AttrKw::Scriptminsize, &RA::MinFontSize},
};

// The character node standing for what could not be shown.
CEqnNode* MakeReplacementNode() {
  return CreateCharNodeForCode(kReplacementChar, kVariantPUA, CharFactoryFlag::kSpaceLike | CharFactoryFlag::kNoCompose,
                               1, 70);
}

// A wrapper that changes nothing around one element builds no node: the element stands in its
// place, as in a row of one element, and takes the wrapper's name and colours where it has none.
CMathMLNode* ElementBuiltInPlace(CMathMLNode& node) {
  // The first child is used below without a null test, so this relies on IsNeutralWrapper
  // answering true only for a wrapper that has a child.
  if (!IsNeutralWrapper(node, EWrapperReader::kLayout)) return nullptr;
  CMathMLNode* content = node.GetFirstChild();
  // The inferred row of several elements keeps its wrapper.
  if (content->GetTag() == &TagKw::Mrow && content->GetOrigin() == CMathMLNode::kInferred &&
      !IsNeutralWrapper(*content, EWrapperReader::kLayout)) {
    // Null sends the caller down its ordinary path, where the wrapper gets a node of its own to
    // hold the several elements.
    return nullptr;
  }
  return content;
}

}  // namespace

// Hands out the calling thread's own state by reference, so a change made through it is seen by
// the root math build on that thread.
SBuildErrorState& GetBuildErrorState() { return t_errorState; }

// Shared by mstyle, a math element below the root, and the element under the root. `level` must be
// the level outside the element: the element's own scriptlevel is applied to it here, and the font
// size is worked out from the difference.
void ApplyStyleAttributes(const CRenderTreeBuilder& builder, CEqnNode& eqn, CMathMLNode& node, int32_t level) {
  CRenderTreeBuilder::JoinVerticalStretchGroups(eqn, node);
  const STokenStyleValues values = CollectTokenStyle(builder, eqn, node);
  int32_t newLevel = level;
  for (const CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    if (entry.keyword == &AttrKw::Scriptlevel) {
      if (const auto* scriptlevel = dynamic_cast<const CSignedIntAttrVal*>(entry.value.get())) {
        // A signed value is passed as a step, an unsigned one as the level itself. By MathML's
        // rule, at level 1 "+1" leads to level 2, while "1" stays at level 1.
        newLevel = ApplyLevelChange(newLevel, scriptlevel->GetValue(),
                                    scriptlevel->GetSignMode() != CSignedIntAttrVal::kNoSign);
      }
      continue;
    }
    for (const SNamedSpaceKey& length : kStyleLengths) {
      if (entry.keyword == length.keyword) CRenderTreeBuilder::SetDistanceRenderAttr(eqn, *length.key, *entry.value);
    }
  }
  ApplyTokenColorsAndStyle(builder, eqn, node, values);
  // When no font is chosen, the font attribute is left unset rather than set to null.
  if (CSystemFont* font = ChooseFont(node, values.fontfamily, values.mathvariant)) eqn.SetPointer(RA::Font, font);
  // An explicit size wins over the script level, and mathsize over the older fontsize. With either
  // of them present, a changed level does not scale the font as well.
  if (values.mathsize != nullptr || values.fontsize != nullptr) {
    CRenderTreeBuilder::SetDistanceRenderAttr(eqn, RA::FontSize, values.mathsize != nullptr ? *values.mathsize
                                                                                            : *values.fontsize);
  } else if (newLevel != level) {
    double m1 = 0;
    double m2 = 0;
    GetScriptSizeMultipliers(node, m1, m2);
    // The factor is computed from both levels and stored relative to the font size, not as a fixed
    // size. Nothing is set when the level ends where it began.
    eqn.SetLength(RA::FontSize, ScriptSizeFactor(level, newLevel, m1, m2), CDistanceUnit::kPercentFont);
  }
  builder.ApplyLineBreakAttributes(eqn, node);
}

// math

CEqnNode* CRenderTreeMathBuilder::CreateNode(CMathMLNode& node, CEqnNode* parent, int32_t level) const {
  // Only the tree's root makes the main node; a math element below it is a styled row.
  if (dynamic_cast<CMainMathMLNode*>(&node) == nullptr) return CRenderTreeBuilder::CreateNode(node, parent, level);
  return new CMainEqnNode(nullptr, GetBuildCollectFlag());
}

// For the root, the children of its first child are built straight into the main node, so that
// element gets no node of its own here. ApplyAttributes makes up for this by reading the element's
// attributes as well as the root's.
CEqnNode* CRenderTreeMathBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  const bool isRoot = dynamic_cast<CMainMathMLNode*>(&node) != nullptr;
  // Only the root resets the state. If a nested math did so too, errors found earlier in the same
  // build would be lost before the root looks at them.
  if (isRoot) t_errorState = SBuildErrorState{};
  flags = 0;
  std::unique_ptr<CEqnNode> eqn(CreateNode(node, parent, level));
  node.SetEqnNode(eqn.get());
  CMathMLNode* element = isRoot ? node.GetFirstChild() : &node;
  // The children's flags end here: the caller gets 0 whatever they report.
  uint32_t childFlags = 0;
  if (element != nullptr) BuildChildren(*eqn, *element, level, childFlags);
  if (isRoot) {
    // With validation on, any recorded error gives the frame. With it off, the last recorded error
    // decides: a nested math counts as repaired and gives none, an unknown tag does not and gives
    // one. The test must follow BuildChildren, which fills the state.
    if (t_errorState.errorsFound && (GetMathMLValidation() || !t_errorState.lastErrorRepaired)) {
      eqn->SetBool(RA::BkgndFrame, true);
      eqn->SetColor(RA::BkgndFrameColor, kErrorColorRef);
    }
    t_errorState.errorsFound = false;
  }
  flags = 0;
  ApplyAttributes(*eqn, node, parent, level);
  return eqn.release();
}

// A math below the root is treated like mstyle, with maxwidth added. For the root, its own
// attributes are applied first as defaults for the whole formula, then those of the element under
// it.
void CRenderTreeMathBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode*, int32_t level) const {
  if (dynamic_cast<CMainMathMLNode*>(&node) == nullptr) {
    if (const auto* maxwidth = FindOwn<CAttrValue>(node, AttrKw::Maxwidth)) {
      SetDistanceRenderAttr(eqn, RA::LineBreakingWidth, *maxwidth);
    }
    ApplyStyleAttributes(*this, eqn, node, level);
    return;
  }
  // Weight, style and family are only collected in the loop and applied after it, so the order in
  // which the attributes stand does not matter.
  const CAttrValue* fontweight = nullptr;
  const CAttrValue* fontstyle = nullptr;
  const CStringAttrVal* family = nullptr;
  for (const CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    const CAttrKeyword* keyword = entry.keyword;
    const CAttrValue* value = entry.value.get();
    // Attributes the shared handler accepts are finished; only the rest are compared with the
    // names below.
    if (ApplyAttribute(*keyword, *value, eqn)) continue;
    if (keyword == &AttrKw::Background) {
      if (const auto* background = dynamic_cast<const CTransOSColorAttrVal*>(value)) {
        eqn.SetBool(RA::BkgndFill, true);
        // A transparent background still switches the fill attribute on, but gives it no colour.
        if (!background->IsTransparent()) eqn.SetColor(RA::BkgndFillColor, background->GetColor());
      }
    } else if (keyword == &AttrKw::Color) {
      if (const auto* color = dynamic_cast<const COSColorAttrVal*>(value)) eqn.SetColor(RA::TextColor, color->GetColor());
    } else if (keyword == &AttrKw::Fontfamily) {
      family = dynamic_cast<const CStringAttrVal*>(value);
    } else if (keyword == &AttrKw::Fontsize) {
      SetDistanceRenderAttr(eqn, RA::FontSize, *value);
    } else if (keyword == &AttrKw::Fontweight) {
      fontweight = value;
    } else if (keyword == &AttrKw::Fontstyle) {
      fontstyle = value;
    }
  }
  if (family != nullptr && !family->GetText().IsEmpty()) {
    CString list;
    list.AssignWide(family->GetText());
    if (CSystemFont* font = LookupFontFamily(list)) {
      // The font is set directly only when SelectDefaultFonts does not accept it.
      if (!SelectDefaultFonts(eqn, font)) eqn.SetPointer(RA::Font, font);
    }
  }
  if (fontweight != nullptr || fontstyle != nullptr) {
    const int32_t style = ApplyFontStyle(node, fontweight, fontstyle, nullptr);
    // kNone means that weight and style gave nothing to set, so the node keeps no character style
    // of its own.
    if (style != CharStyleCode::kNone) eqn.SetInt(RA::CharStyle, style);
  }
  CMathMLNode* element = node.GetFirstChild();
  if (element == nullptr) return;
  for (const CAttributeEntry& entry : element->GetOwnAttributes().GetEntries()) {
    // ApplyStyleAttributes does not handle maxwidth, so it is read separately here, as for a
    // nested math above.
    if (entry.keyword == &AttrKw::Maxwidth) SetDistanceRenderAttr(eqn, RA::LineBreakingWidth, *entry.value);
  }
  ApplyStyleAttributes(*this, eqn, *element, level);
}

// mstyle

CEqnNode* CRenderTreeStyleBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  // The content's node is returned instead of one for the wrapper, so nothing below runs for a
  // neutral mstyle.
  if (CMathMLNode* content = ElementBuiltInPlace(node)) return BuildInPlaceOfWrapper(node, *content, parent, level, flags);
  std::unique_ptr<CEqnNode> eqn(CreateNode(node, parent, level));
  if (eqn == nullptr) return nullptr;
  node.SetEqnNode(eqn.get());
  // The children's level comes from the element's own scriptlevel if it has one; otherwise its own
  // fontsize restarts them at level 0; otherwise they keep the outer level. A mathsize alone does
  // not change it.
  int32_t childLevel = level;
  int32_t value = 0;
  bool isStep = false;
  if (FindOwnScriptLevel(node, value, isStep)) {
    childLevel = ApplyLevelChange(level, value, isStep);
  } else if (HasOwn(node, AttrKw::Fontsize)) {
    childLevel = 0;
  }
  // Its row holds what it sets at its level.
  SetMathStyle(*eqn, StyleOfElement(node, childLevel));
  BuildChildren(*eqn, node, childLevel, flags);
  // This takes the outer level, not childLevel, because ApplyStyleAttributes applies scriptlevel
  // itself. With "+1" at level 1 the children are built at 2 and the font is scaled from 1 to 2;
  // passing childLevel would count the step twice.
  ApplyAttributes(*eqn, node, parent, level);
  return eqn.release();
}

void CRenderTreeStyleBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode*, int32_t level) const {
  ApplyStyleAttributes(*this, eqn, node, level);
}

// mphantom

void CRenderTreePhantomBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                                int32_t level) const {
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  // The content is built and laid out as usual and only its drawing is switched off, so it still
  // takes up its room.
  eqn.SetBool(RA::Draw, false);
}

// merror

CEqnNode* CRenderTreeErrorBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  auto* repair = dynamic_cast<CMerrorNode*>(&node);
  // Only an merror inserted by the repair of the input carries errors to handle here. One written
  // in the input is built like an ordinary element.
  if (repair == nullptr || node.GetOrigin() != CMathMLNode::kFromRepair) {
    return CRenderTreeBuilder::Build(node, parent, level, flags);
  }
  // Built in full first; a nested math error found in the loop may throw this result away and
  // build the first child instead.
  std::unique_ptr<CEqnNode> eqn(CRenderTreeBuilder::Build(node, parent, level, flags));
  SBuildErrorState& state = t_errorState;
  bool wantReplacement = false;
  bool unwrapped = false;
  for (const CMathMLError& error : repair->GetErrors()) {
    state.errorsFound = true;
    // Set anew for each error, so after the loop the flag speaks for the last one only.
    state.lastErrorRepaired = false;
    if (error.GetCode() == CMathMLError::kUnknownTag) {
      // Only noted here, so that several unknown tags still add a single replacement character
      // after the loop.
      wantReplacement = true;
    } else if (error.GetCode() == CMathMLError::kNestedMath && !GetMathMLValidation()) {
      state.lastErrorRepaired = true;
      // Several nested math errors on one element must rebuild it only once.
      if (!unwrapped) {
        unwrapped = true;
        // The order matters: the first build's nodes are freed, then the elements' links to them
        // are cleared, and only then is the child built and linked anew. Without a child, eqn
        // stays null and the method returns null.
        eqn.reset();
        ClearLayoutLinks(node);
        if (CMathMLNode* first = node.GetFirstChild()) {
          uint32_t childFlags = BuildFlag::kCarried;
          eqn.reset(BuildElement(*first, parent, level, childFlags));
          flags = childFlags;
        }
      }
    } else if (error.GetCode() == CMathMLError::kUnknownEntity && !GetMathMLValidation()) {
      // An unknown entity only counts as repaired; the layout built above stays.
      state.lastErrorRepaired = true;
    }
    // Each error is reported, repaired or not, and the message text is handed over to the node.
    auto text = std::make_unique<CWString>();
    error.FormatMessage(*text);
    node.ReportMessage(kRepairMessageCode, std::move(text));
  }
  // After unwrapping, eqn may be null, and then there is nothing to append the character to.
  if (wantReplacement && eqn != nullptr) {
    if (CEqnNode* replacement = MakeReplacementNode()) eqn->AppendChild(replacement);
  }
  return eqn.release();
}

void CRenderTreeErrorBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                              int32_t level) const {
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  // Set after the shared attributes, so that the error colour comes last even when the element has
  // a colour of its own.
  eqn.SetColor(RA::TextColor, kErrorColorRef);
}

// maction

namespace {

// A missing or unset actiontype gives kEmpty, which Build treats like any type other than toggle
// and menu: the first child is shown.
uint32_t GetActionType(const CMathMLNode& node) {
  const auto* type = FindOwn<TEnumAttrVal<CActionType>>(node, AttrKw::Actiontype);
  return type != nullptr && type->IsSet() ? type->GetValue() : CActionType::kEmpty;
}

// The child a toggle shows: the selection, counted from 1; the first when it names none.
CMathMLNode* FindSelectedChild(CMathMLNode& node) {
  const auto* selection = FindOwn<CPosIntAttrVal>(node, AttrKw::Selection);
  // With selection 3 and two children the loop finds no match and the first child is shown. The
  // same happens for 0, since counting starts at 1.
  const int32_t wanted = selection != nullptr && selection->IsSet() ? selection->GetValue() : 1;
  int32_t index = 1;
  for (CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext(), ++index) {
    if (index == wanted) return child;
  }
  return node.GetFirstChild();
}

}  // namespace

// At most one child is built; the others get no layout from this method. A menu shows none, yet
// still yields a node with its attributes applied.
CEqnNode* CRenderTreeActionBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  std::unique_ptr<CEqnNode> eqn(CreateNode(node, parent, level));
  if (eqn == nullptr) return nullptr;
  node.SetEqnNode(eqn.get());
  const uint32_t type = GetActionType(node);
  CMathMLNode* shown = nullptr;
  if (type == CActionType::kToggle) {
    shown = FindSelectedChild(node);
  } else if (type != CActionType::kMenu) {
    shown = node.GetFirstChild();
  }
  if (shown != nullptr) BuildChild(*eqn, *shown, level, true, flags);
  ApplyAttributes(*eqn, node, parent, level);
  return eqn.release();
}

void CRenderTreeActionBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                               int32_t level) const {
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  const auto* action = dynamic_cast<const CMactionNode*>(&node);
  if (action == nullptr || GetActionType(node) != CActionType::kHighlight) return;
  // The highlight colours depend on the node's flag at the moment the attributes are applied, so a
  // later change of the flag shows only once they are applied again.
  if ((action->GetFlags() & CMactionNode::kHighlighted) == 0) return;
  if (const auto* color = FindOwn<COSColorAttrVal>(node, AttrKw::QxiColor)) eqn.SetColor(RA::TextColor, color->GetColor());
  const auto* style = FindOwn<TEnumAttrVal<CHighlight>>(node, AttrKw::QxiBackgroundstyle);
  const COSColorAttrVal* background = nullptr;
  if (style != nullptr && style->IsSet() && style->GetValue() == CHighlight::kFrame) {
    node.LookupAttributeAs(&AttrKw::QxiBackground, background);
    // A frame is switched on even when no colour is found for it, whereas the fill below needs a
    // background colour on the element itself.
    eqn.SetBool(RA::BkgndFrame, true);
    if (background != nullptr) eqn.SetColor(RA::BkgndFrameColor, background->GetColor());
  } else if (style != nullptr && style->IsSet() && style->GetValue() == CHighlight::kFill) {
    if (node.FindOwnAttributeAs(&AttrKw::QxiBackground, background)) {
      eqn.SetBool(RA::BkgndFill, true);
      eqn.SetColor(RA::BkgndFillColor, background->GetColor());
    }
  }
}

// mglyph

CEqnNode* CRenderTreeGlyphBuilder::Build(CMathMLNode& node, CEqnNode*, int32_t, uint32_t& flags) const {
  flags = 0;
  const auto* family = FindOwn<CStringAttrVal>(node, AttrKw::Fontfamily);
  const auto* index = FindOwn<CPosIntAttrVal>(node, AttrKw::Index);
  // The index must fit the 16-bit glyph number it is cast to: 65535 is the last one accepted, and
  // 70000 would otherwise wrap to 4464. A failed check here or an unknown font falls through to
  // the alt text, then to the replacement character.
  if (family != nullptr && index != nullptr && index->IsSet() && !family->GetText().IsEmpty() &&
      index->GetValue() >= 0 && index->GetValue() <= 0xFFFF) {
    CString name;
    name.AssignWide(family->GetText());
    if (CSystemFont* font = GetSystemFontList().FindByName(name)) {
      return CreateGlyphCharNode(font, static_cast<uint16_t>(index->GetValue()));
    }
  }
  if (const auto* alt = FindOwn<CStringAttrVal>(node, AttrKw::Alt)) {
    CHRowEqnNode* row = MakeSimpleCharRow(alt->GetText(), false, 2, CharStyleCode::kPlain);
    // The error colour marks the alt text as shown in place of the glyph. The row may be null and
    // is then returned as it is.
    if (row != nullptr) row->SetColor(RA::TextColor, kErrorColorRef);
    return row;
  }
  return MakeReplacementNode();
}

// mspace

CEqnNode* CRenderTreeSpaceBuilder::CreateNode(CMathMLNode&, CEqnNode*, int32_t) const {
  // The node is given the same key that ApplyAttributes fills from the element's width.
  return new CAttrSpaceEqnNode(RA::SpaceWidth, 1.0);
}

void CRenderTreeSpaceBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                              int32_t level) const {
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  const CAttrValue* height = FindOwn<CAttrValue>(node, AttrKw::HeightMspace);
  const CAttrValue* depth = FindOwn<CAttrValue>(node, AttrKw::DepthMspace);
  const CAttrValue* width = FindOwn<CAttrValue>(node, AttrKw::WidthMspace);
  if (height != nullptr) SetDistanceRenderAttr(eqn, RA::SpaceAscent, *height);
  if (depth != nullptr) SetDistanceRenderAttr(eqn, RA::SpaceDescent, *depth);
  if (width != nullptr) SetDistanceRenderAttr(eqn, RA::SpaceWidth, *width);
  // As MathML asks, linebreak is ignored once a dimension is given. Presence is what counts, so
  // even a width of 0em rules out the break.
  if (height != nullptr || depth != nullptr || width != nullptr) return;
  const auto* linebreak = FindOwn<TEnumAttrVal<CLineBreak>>(node, AttrKw::Linebreak);
  if (linebreak == nullptr || !linebreak->IsSet()) return;
  eqn.SetInt(RA::LineBreak, MapLineBreak(linebreak->GetValue()));
  ApplyLineBreakAttributes(eqn, node);
}

// mpadded

CEqnNode* CRenderTreePaddedBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  if (CMathMLNode* content = ElementBuiltInPlace(node)) return BuildInPlaceOfWrapper(node, *content, parent, level, flags);
  auto pad = std::make_unique<CPadEqnNode>();
  node.SetEqnNode(pad.get());
  CMathMLNode* first = node.GetFirstChild();
  // The pad node receives one child at most: several elements are gathered in a row first, a
  // single one is added directly. An empty mpadded still gives a pad with its attributes.
  if (first != nullptr && first->GetNext() != nullptr) {
    auto row = std::make_unique<CHRowEqnNode>(true);
    BuildChildren(*row, node, level, flags);
    pad->AppendChild(row.release());
  } else if (first != nullptr) {
    BuildChild(*pad, *first, level, true, flags);
  }
  ApplyAttributes(*pad, node, parent, level);
  return pad.release();
}

void CRenderTreePaddedBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode*, int32_t) const {
  auto* pad = dynamic_cast<CPadEqnNode*>(&eqn);
  // Pad values exist only on a pad node, so a node of another type is left untouched.
  if (pad == nullptr) return;
  JoinVerticalStretchGroups(*pad, node);
  // An entry's position is the dimension number given to SetPadValue, so this order must match the
  // numbering of CPadEqnNode. Swapping two entries would, for instance, apply a width as a height.
  static const CAttrKeyword* const kDimensions[CPadEqnNode::kDimensionCount] = {
      &AttrKw::WidthMpadded, &AttrKw::LspaceMpadded, &AttrKw::HeightMpadded, &AttrKw::DepthMpadded,
      &AttrKw::Voffset};
  for (const CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    if (ApplyAttribute(*entry.keyword, *entry.value, eqn)) continue;
    for (int32_t dimension = 0; dimension < CPadEqnNode::kDimensionCount; ++dimension) {
      if (entry.keyword != kDimensions[dimension]) continue;
      const auto* value = dynamic_cast<const CPadNamedspaceAttrVal*>(entry.value.get());
      // Skips values of another type and unset ones, leaving that dimension of the pad unchanged.
      if (value == nullptr || !value->IsSet()) continue;
      // Without a named dimension the value refers to its own: a height of 50% means half the
      // content's height, while a width of 50%height is taken from the height.
      const int32_t reference =
          value->GetReferenceDimension() == CPadNamedspaceAttrVal::kNone ? dimension : value->GetReferenceDimension();
      uint32_t named = 0;
      if (value->GetNamedspace(named)) {
        // A bare named space is one times that space.
        pad->SetPadValue(dimension, CPadValue(CDistance(1, &CDistanceUnit::kTimesNorm), named + 2, value->IsIncrement(),
                                              reference));
      } else {
        // IsIncrement separates a change from a replacement: by MathML's rule, a width of +2em
        // adds 2em to the content's width, while 2em takes its place.
        pad->SetPadValue(dimension, CPadValue(CDistance(value->GetPadNumber(), value->GetUnit()),
                                              value->GetNamedSpaceUnit(), value->IsIncrement(), reference));
      }
    }
  }
}

// the content placeholder

CEqnNode* CRenderTreePlaceholderBuilder::Build(CMathMLNode&, CEqnNode*, int32_t, uint32_t&) const { return nullptr; }
