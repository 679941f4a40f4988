// layout/builders/FractionBuilders.cpp: the builders of mfrac, msqrt and mroot, and menclose:
// the parts' script levels and display style, the bar's options, the root's index and the
// enclosure's notation.
#include <memory>

#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/FractionBuilders.h"
#include "layout/nodes/BoxEqnNode.h"
#include "layout/nodes/FractEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/RootEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

using namespace Ulvo;
using BuilderLookup::CTemporaryAttribute;
namespace RA = RenderAttr;

namespace {

// The part's node, or an empty row where the part is missing or builds nothing: the layouts of
// fractions, roots and boxes place a part that is always there.
CEqnNode* BuildPart(CMathMLNode* part, CEqnNode& parent, int32_t level, bool cramped = false) {
  // Stays null both for a missing part and for one that builds nothing; the last line then
  // substitutes the empty row, so callers append the result without a test.
  CEqnNode* built = nullptr;
  if (part != nullptr) {
    // A fresh set for this part, so that nothing from the numerator's build reaches the
    // denominator's. Denominators and radicands ask for kCramped; numerators and menclose content
    // do not.
    uint32_t flags = BuildFlag::kCarried | (cramped ? BuildFlag::kCramped : 0);
    built = BuildElement(*part, &parent, level, flags);
  }
  return built != nullptr ? built : new CHRowEqnNode(true);
}

// Relies on left, center and right being the lowest enumeration values: anything up to kRight
// passes unchanged, anything above becomes 4.
int32_t MapAlignment(uint32_t align) { return align <= CHAlign::kRight ? static_cast<int32_t>(align) : 4; }

// A root of the element's first child, right to left when the element is.
CRootEqnNode* BuildSquareRoot(CMathMLNode& node, int32_t level) {
  auto root = std::make_unique<CRootEqnNode>();
  root->SetBool(RA::IsRTL, node.IsRightToLeft());
  node.SetEqnNode(root.get());
  // The base stays at the level of the root itself. With no child, as an empty menclose may have,
  // BuildPart's empty row becomes the base.
  root->AppendChild(BuildPart(node.GetFirstChild(), *root, level, true));
  return root.release();
}

}  // namespace

// mfrac

CEqnNode* CRenderTreeFracBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  auto fraction = std::make_unique<CFractEqnNode>(CFractEqnNode::kAlignCentre, CFractEqnNode::kAlignCentre,
                                                  CFractEqnNode::kBarKind, true);
  node.SetEqnNode(fraction.get());
  flags = 0;
  const bool display = StyleBeingBuilt().display;
  // In display style partLevel equals level, so the scaling block further down is skipped;
  // otherwise the parts are asked for one level up.
  const int32_t partLevel = display ? level : ApplyLevelChange(level, 1, true);
  CMathMLNode* numerator = node.GetFirstChild();
  // Children after the second are not read. Without a numerator there is no denominator either,
  // and two empty rows take their places.
  CMathMLNode* denominator = numerator != nullptr ? numerator->GetNext() : nullptr;
  {
    // A part that sets no display style of its own is built in text style.
    CTemporaryAttribute numeratorStyle(numerator, AttrKw::Displaystyle, u"false", display);
    // Both objects must be alive while the parts are built; the enclosing block ends them before
    // the fraction's own attributes are read.
    CTemporaryAttribute denominatorStyle(denominator, AttrKw::Displaystyle, u"false", display);
    fraction->AppendChild(BuildPart(numerator, *fraction, partLevel));
    fraction->AppendChild(BuildPart(denominator, *fraction, partLevel, true));
  }
  if (partLevel != level) {
    double m1 = 0;
    double m2 = 0;
    GetScriptSizeMultipliers(node, m1, m2);
    // One factor for the step from level to partLevel, stored both as the fraction's relative font
    // size and as its part scale, so the two agree.
    const double partScale = ScriptSizeFactor(level, partLevel, m1, m2);
    fraction->SetLength(RA::FontSize, partScale, CDistanceUnit::kPercentFont);
    fraction->SetPartScale(partScale);
  }
  ApplyAttributes(*fraction, node, parent, level);
  return fraction.release();
}

void CRenderTreeFracBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                             int32_t level) const {
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  auto* fraction = dynamic_cast<CFractEqnNode*>(&eqn);
  if (fraction == nullptr) return;
  const CAttrValue* value = nullptr;
  if (node.LookupAttribute(&AttrKw::Linethickness, value) != CMathMLNode::kDefaultValue && value != nullptr) {
    // A zero thickness hides the bar instead of being stored as a length; a non-zero one, or a
    // value of another class, goes on to FractBarThick.
    const auto* thickness = dynamic_cast<const CEnumDistAttrVal*>(value);
    if (thickness != nullptr && thickness->GetNumber() == 0) {
      fraction->SetShowBar(false);
    } else {
      SetDistanceRenderAttr(eqn, RA::FractBarThick, *value);
    }
  }
  const TEnumAttrVal<CHAlign>* align = nullptr;
  if (node.LookupAttributeAs(&AttrKw::Numalign, align) != CMathMLNode::kDefaultValue && align != nullptr) {
    fraction->SetNumeratorAlignment(MapAlignment(align->GetValue()));
  }
  if (node.LookupAttributeAs(&AttrKw::Denomalign, align) != CMathMLNode::kDefaultValue && align != nullptr) {
    fraction->SetDenominatorAlignment(MapAlignment(align->GetValue()));
  }
  const CBoolAttrVal* bevelled = nullptr;
  if (node.LookupAttributeAs(&AttrKw::Bevelled, bevelled) != CMathMLNode::kDefaultValue && bevelled != nullptr) {
    // An explicit false sets the bar kind again. The direction is stored only alongside this
    // attribute, since a slash sets the parts side by side, where left and right matter.
    fraction->SetKind(bevelled->GetValue() ? CFractEqnNode::kSlashKind : CFractEqnNode::kBarKind);
    eqn.SetBool(RA::IsRTL, node.IsRightToLeft());
  }
}

// msqrt, mroot

CEqnNode* CRenderTreeRootBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  flags = 0;
  // The empty row stays in the tree: the radical always has a base.
  if (node.GetFirstChild() == nullptr) node.InsertBefore(new CMrowNode(CMathMLNode::kInferred), nullptr);
  std::unique_ptr<CRootEqnNode> root(BuildSquareRoot(node, level));
  if (node.GetEffectiveTag(true) == &TagKw::Mroot) {
    // The first child exists by now, inserted above if need be, so it can be dereferenced. For
    // msqrt a second child is not looked at.
    CMathMLNode* index = node.GetFirstChild()->GetNext();
    if (index != nullptr) {
      const int32_t indexLevel = ApplyLevelChange(level, 2, true);
      uint32_t indexFlags = BuildFlag::kCarried;
      // Not BuildPart: an index that builds nothing is left out rather than replaced by an empty
      // row.
      std::unique_ptr<CEqnNode> built(BuildElement(*index, root.get(), indexLevel, indexFlags));
      if (built != nullptr) {
        // Kept because release empties the smart pointer, while ApplyScriptLevel still needs the
        // index after it has joined the root.
        CEqnNode* attached = built.get();
        root->AppendChild(built.release());
        double m1 = 0;
        double m2 = 0;
        GetScriptSizeMultipliers(node, m1, m2);
        ApplyScriptLevel(*attached, *index, level, indexLevel, m1, m2);
      }
    }
  }
  ApplyAttributes(*root, node, parent, level);
  return root.release();
}

// menclose

bool CRenderTreeEncloseBuilder::FoldNotation(const CMathMLNode& node, uint16_t& boxFlags, bool& circle,
                                             bool& rounded) {
  // The outputs are cleared before anything else, so they are valid on the early return too.
  boxFlags = 0;
  circle = false;
  rounded = false;
  const TListAttrVal<TEnumAttrVal<CNotation>>* notation = nullptr;
  node.LookupAttributeAs(&AttrKw::Notation, notation);
  if (notation == nullptr) return false;
  bool radical = false;
  // Flags are only ever added, so order and repetition do not matter: left, top, right and bottom
  // listed singly give the same flags as box. Radical sets no flag and leaves the choice to Build;
  // unknown values are skipped.
  for (const TEnumAttrVal<CNotation>& item : notation->GetElements()) {
    switch (item.GetValue()) {
      case CNotation::kLongDiv: boxFlags |= CBoxEqnNode::kLeft | CBoxEqnNode::kTop | CBoxEqnNode::kLongDivision; break;
      case CNotation::kActuarial: boxFlags |= CBoxEqnNode::kTop | CBoxEqnNode::kRight; break;
      case CNotation::kRadical: radical = true; break;
      case CNotation::kBox:
        boxFlags |= CBoxEqnNode::kLeft | CBoxEqnNode::kTop | CBoxEqnNode::kRight | CBoxEqnNode::kBottom;
        break;
      case CNotation::kRoundedBox: rounded = true; break;
      case CNotation::kCircle: circle = true; break;
      case CNotation::kLeft: boxFlags |= CBoxEqnNode::kLeft; break;
      case CNotation::kRight: boxFlags |= CBoxEqnNode::kRight; break;
      case CNotation::kTop: boxFlags |= CBoxEqnNode::kTop; break;
      case CNotation::kBottom: boxFlags |= CBoxEqnNode::kBottom; break;
      case CNotation::kUpDiagonalStrike: boxFlags |= CBoxEqnNode::kUpDiagonal; break;
      case CNotation::kDownDiagonalStrike: boxFlags |= CBoxEqnNode::kDownDiagonal; break;
      case CNotation::kVerticalStrike: boxFlags |= CBoxEqnNode::kVerticalStrike; break;
      case CNotation::kHorizontalStrike: boxFlags |= CBoxEqnNode::kHorizontalStrike; break;
      case CNotation::kMadruwb: boxFlags |= CBoxEqnNode::kRight | CBoxEqnNode::kBottom; break;
      case CNotation::kUpDiagonalArrow:
      case CNotation::kNorthEastArrow: boxFlags |= CBoxEqnNode::kUpDiagonalArrow; break;
      case CNotation::kPhasorAngle: boxFlags |= CBoxEqnNode::kPhasorAngle; break;
      default: break;
    }
  }
  return radical;
}

CEqnNode* CRenderTreeEncloseBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level,
                                           uint32_t& flags) const {
  flags = 0;
  uint16_t boxFlags = 0;
  bool circle = false;
  bool rounded = false;
  const bool radical = FoldNotation(node, boxFlags, circle, rounded);
  // Radical alone needs no box: the answer is a bare root. With radical and circle together the
  // test fails, and the root becomes the content of a circled box.
  if (radical && boxFlags == 0 && !circle && !rounded) {
    std::unique_ptr<CRootEqnNode> root(BuildSquareRoot(node, level));
    ApplyAttributes(*root, node, parent, level);
    return root.release();
  }
  auto box = std::make_unique<CBoxEqnNode>();
  // With other notations the radical is the content they are drawn around and across.
  box->AppendChild(radical ? BuildSquareRoot(node, level) : BuildPart(node.GetFirstChild(), *box, level));
  // Has to follow the child's build: BuildSquareRoot links this same node to the root, and this
  // call puts the outer box in its place.
  node.SetEqnNode(box.get());
  box->SetNotation(boxFlags, circle, rounded);
  ApplyAttributes(*box, node, parent, level);
  return box.release();
}
