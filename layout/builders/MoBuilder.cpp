// layout/builders/MoBuilder.cpp: the mo builder: operators that build nothing, function
// application between its neighbours, stretchy, accent and large-operator characters, the side
// spaces by where their values come from, the operator font size, and the spaces of the visible
// multiplication sign shown at a line break on an invisible times.
#include <memory>
#include <optional>
#include <typeinfo>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/TokenBuilders.h"
#include "layout/builders/TokenStyle.h"
#include "layout/builders/BuilderMaps.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/StretchyCharEqnNode.h"
#include "graphics/fonts/CharTables.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/ScriptElements.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/AppliedFunction.h"
#include "mathml/tree/FullStops.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

using namespace Ulvo;
using BuilderLookup::IsTag;
using BuilderLookup::LookupBool;
namespace RA = RenderAttr;

namespace {

constexpr char16_t kNothingOperator = 0xEF41;
constexpr char16_t kFunctionApplication = 0x2061;
constexpr char16_t kInvisibleTimes = 0x2062;
constexpr double kLargeOpDisplayScale = 1.35;
/// TeX's display integral is twice as tall as its text one and no wider than the other large
/// operators grow: the height stretched by this percent on top of the display scale.
constexpr int32_t kDisplayIntegralStretch = 148;

/// One character: a code unit, or a pair of surrogates (the letters of plane 1).
bool IsOneLetter(const CWString& text) {
  return text.GetLength() == 1 || (text.GetLength() == 2 && IsSurrogatePair(text[0], text[1]));
}

/// The node that the wrappers of a function name left in the row; without the application's
/// own node after it, the name takes the application's mark too.
void MarkFunctionName(const CMathMLNode& name, bool applicationLeftOut) {
  for (const CMathMLNode* element = &name; element != nullptr;
       element = WrappedElement(*element, EWrapperReader::kLayout)) {
    if (CEqnNode* eqn = element->GetEqnNode()) {
      eqn->SetBool(RA::FunctionName, true);
      if (applicationLeftOut) eqn->SetBool(RA::FunctionApplication, true);
      return;
    }
  }
}

/// Letters and digits have italic forms; symbols and punctuation none.
bool HasItalicForm(const CWString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    switch (LookupCharFontClass(text[i], 0).defaultStyle) {
      case kStyleVariable:
      case kStyleLCGreek:
      case kStyleUCGreek:
      case kStyleNumber: return true;
      default: break;
    }
  }
  return false;
}

/// An operator without an italic form is drawn as the operator of its style without italic,
/// whether the style is its own (`style`, as its attributes set it) or inherited. Answers
/// whether that leaves it plain in the face it has without a variant.
bool DropItalic(const CRenderTreeBuilder& builder, CEqnNode& eqn, const CMathMLNode& node, int32_t style,
                const STokenStyleValues& values) {
  if (style == CharStyleCode::kNone) {
    const CAttrValue* inherited = nullptr;
    if (node.LookupAttribute(&AttrKw::Mathvariant, inherited) != CMathMLNode::kAncestorValue) return false;
    style = builder.ApplyFontStyle(node, nullptr, nullptr, inherited);
  }
  if ((style & CharStyleCode::kItalic) == 0) return false;
  const int32_t upright = style & ~CharStyleCode::kItalic;
  eqn.SetInt(RA::CharStyle, upright);
  // Bold keeps the face bold takes, and so do sans-serif and monospace.
  return upright == CharStyleCode::kPlain && !VariantAsksForFaceClass(values.mathvariant);
}

/// The class the operator is spaced by (CMathMLOpDictionary::GetSpacingClass); an element of an
/// mo's tag that is no operator node has the default record.
int32_t SpacingClassOf(const CMathMLNode& node, const CMoNode* mo, std::optional<int32_t> drawn) {
  const COpKeyword& record = mo != nullptr ? mo->GetOperatorEntry() : CMathMLOpDictionary::GetDefaultRecord();
  CWString spelled;
  if (mo != nullptr && !mo->IsTextTheOperator()) spelled = mo->GetOperatorText();
  const CWString& text = mo != nullptr && !mo->IsTextTheOperator() ? spelled : node.GetText();
  return CMathMLOpDictionary::GetSpacingClass(record, text.View(), drawn,
                                              BeginsAppliedArgument(node, EWrapperReader::kLayout),
                                              IsSetAsPunctuation(FindPointRole(node, 0)),
                                              CRenderTreeBuilder::GetBarPlace(node));
}

// Which part of the nearest script element holds the node: 1 its base, 2 a script, 0 none.
int ScriptPart(const CMathMLNode& node) {
  const CMathMLNode* current = &node;
  for (const CMathMLNode* parent = node.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (IsTag(*parent, TagKw::Mrow)) {
      if (parent->GetFirstChild() != parent->GetLastChild()) return 0;
    } else if (IsScriptElement(parent->GetEffectiveTag(true), EScriptKind::kFixed)) {
      return parent->GetFirstChild() == current ? 1 : 2;
    }
    current = parent;
  }
  return 0;
}

// Side spaces are the element's own, an ancestor's or the operator dictionary file's; the
// built-in defaults are the layout's own.
void SetSideSpace(CEqnNode& eqn, const CRenderAttrKey& key, int32_t status, const CAttrValue* value, int32_t level) {
  if (value == nullptr) return;
  if (status == CMathMLNode::kOwnValue || status == CMathMLNode::kAncestorValue ||
      (status == CMathMLNode::kRootValue && !IsScriptStyleLevel(level))) {
    CRenderTreeBuilder::SetDistanceRenderAttr(eqn, key, *value);
  }
}

const COpDictFileTable* FindFileTable(const CMathMLNode& node) {
  const CMathMLNode* top = &node;
  while (top->GetParent() != nullptr) top = top->GetParent();
  return top->GetFileEntries();
}

// The spaces of a visible multiplication sign, as the operator dictionary file gives them for
// its text; kept per thread for the last text and file.
struct SMultCharCache {
  bool filled = false;
  CWString text;
  const COpDictFileTable* table = nullptr;
  bool hasSpaces = false;
  std::unique_ptr<CAttrValue> left;
  std::unique_ptr<CAttrValue> right;
};

thread_local SMultCharCache t_multChar;

// A temporary mo appended to a parent, taken out and deleted again whatever happens.
class CTemporaryOperator {
 public:
  CTemporaryOperator(CMathMLNode& parent, const CWString& text)
      : m_node(new CMoNode(text, CMathMLNode::kFromRepair)) {
    m_node->SetAttributeFromText(&AttrKw::Form, u"infix");
    parent.InsertBefore(m_node.get(), nullptr);
  }
  ~CTemporaryOperator() { m_node->Detach(); }
  CTemporaryOperator(const CTemporaryOperator&) = delete;
  CTemporaryOperator& operator=(const CTemporaryOperator&) = delete;

  const CMoNode& Get() const { return *m_node; }

 private:
  std::unique_ptr<CMoNode> m_node;
};

void RefreshMultCharCache(CMathMLNode& node, const CWString& text) {
  const COpDictFileTable* table = FindFileTable(node);
  SMultCharCache& cache = t_multChar;
  if (cache.filled && cache.table == table && cache.text.View() == text.View()) return;
  cache.filled = true;
  cache.hasSpaces = false;
  cache.text = text;
  cache.table = table;
  CMathMLNode* parent = node.GetParent();
  if (parent == nullptr) return;
  CTemporaryOperator temporary(*parent, text);
  const CAttrValue* value = nullptr;
  if (temporary.Get().LookupAttribute(&AttrKw::LspaceMo, value) == CMathMLNode::kRootValue && value != nullptr) {
    cache.hasSpaces = true;
    cache.left = value->Clone();
  }
  if (temporary.Get().LookupAttribute(&AttrKw::Rspace, value) == CMathMLNode::kRootValue && value != nullptr) {
    cache.right = value->Clone();
  }
}

}  // namespace

bool CRenderTreeMoBuilder::IsScriptBase(const CMathMLNode& node) { return ScriptPart(node) == 1; }

bool CRenderTreeMoBuilder::IsScriptChild(const CMathMLNode& node) { return ScriptPart(node) == 2; }

uint16_t CRenderTreeMoBuilder::GetStretchDirections(const CMoNode& mo) {
  return mo.GetOperatorEntry().flags & (COpKeyword::kStretchyHorizontal | COpKeyword::kStretchyVertical);
}

STokenCharOptions CRenderTreeMoBuilder::ReadCharOptions(const CMathMLNode& node) {
  return ReadCharOptions(node, LookupBool(node, AttrKw::Accent));
}

STokenCharOptions CRenderTreeMoBuilder::ReadCharOptions(const CMathMLNode& node, bool accent) {
  STokenCharOptions options;
  options.variantClass = GetVariantClass(node);
  // Only an operator of one character stretches; one of several is drawn as its text.
  const auto* mo = typeid(node) == typeid(CMoNode) ? static_cast<const CMoNode*>(&node) : nullptr;
  options.stretchy = (mo == nullptr || IsOneLetter(mo->GetGlyphText())) && LookupBool(node, AttrKw::Stretchy);
  const TEnumAttrVal<CStretchBy>* stretchBy = nullptr;
  node.LookupAttributeAs(&AttrKw::QxiStretchby, stretchBy);
  options.stretchBySegments = stretchBy != nullptr && stretchBy->IsSet() && stretchBy->GetValue() == CStretchBy::kSegments;
  const TEnumAttrVal<CStretchSizing>* sizing = nullptr;
  node.LookupAttributeAs(&AttrKw::QxiStretchsizing, sizing);
  options.exactSizing = sizing != nullptr && sizing->IsSet() && sizing->GetValue() == CStretchSizing::kExact;
  const CIntAttrVal* scale = nullptr;
  node.LookupAttributeAs(&AttrKw::QxiScaleratiopct, scale);
  options.sizePercent = scale != nullptr ? scale->GetValue() : 70;
  // A maximum of exactly one (in any unit) leaves nothing to stretch to.
  const CEnumDistAttrVal* maxsize = nullptr;
  node.LookupAttributeAs(&AttrKw::Maxsize, maxsize);
  if (maxsize != nullptr && maxsize->IsDistance() && maxsize->GetNumber() == 1.0) options.stretchy = false;
  options.accent = accent && IsScriptChild(node);
  options.stretchGroup = IsScriptBase(node) ? 2 : 1;
  options.largeop = LookupBool(node, AttrKw::Largeop);
  return options;
}

CEqnNode* CRenderTreeMoBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  const CAttrValue* lspace = nullptr;
  const CAttrValue* rspace = nullptr;
  const int32_t lspaceStatus = node.LookupAttribute(&AttrKw::LspaceMo, lspace);
  const int32_t rspaceStatus = node.LookupAttribute(&AttrKw::Rspace, rspace);
  const CWString& ownText = node.GetText();
  // The class is final: comparing the type is the whole cast.
  const auto* mo = typeid(node) == typeid(CMoNode) ? static_cast<const CMoNode*>(&node) : nullptr;
  // An overlay alone after an operator is drawn as part of that one.
  if ((ownText.GetLength() == 1 && ownText[0] == kNothingOperator) || (mo != nullptr && mo->NegatesPrevious())) {
    flags = 0;
    return nullptr;
  }
  const bool functionApplication = ownText.GetLength() == 1 && ownText[0] == kFunctionApplication;
  // A variation selector after the operator changes neither its glyph here nor its spacing.
  CWString text = mo != nullptr ? mo->GetGlyphText() : ownText;
  if (functionApplication) {
    // Its neighbours are those of the wrappers that hold nothing but it, as they are theirs.
    const CMathMLNode& outer = OutermostWrapper(node, EWrapperReader::kLayout);
    const CMathMLNode* container = outer.GetParent();
    const SAppliedFunction applied = FindAppliedFunction(node, EWrapperReader::kLayout);
    bool built = true;
    if (lspaceStatus == CMathMLNode::kOwnValue || rspaceStatus == CMathMLNode::kOwnValue) {
      text = CWString(u"\u2062");
    } else if (container != nullptr && (IsTag(*container, TagKw::Mrow) || IsTag(*container, TagKw::Mstyle))) {
      // Alone in its row it is kept; beside a name, it is a space of its own where the name is
      // spaced apart from its argument.
      built = applied.spaced || (ThroughWrappers(outer.GetPrevious(), EWrapperReader::kLayout) == nullptr &&
                                 ThroughWrappers(outer.GetNext(), EWrapperReader::kLayout) == nullptr);
    }
    if (applied.word) MarkFunctionName(*applied.name, !built);
    if (!built) {
      flags = 0;
      return nullptr;
    }
  }
  std::unique_ptr<CEqnNode> eqn;
  uint32_t local = BuildFlag::kCarried;
  const int32_t count = CountTokenItems(node, text);
  if (count == 0) {
    flags = 0;
    eqn.reset(CreateEmptyTokenNode(node));
    if (eqn == nullptr) return nullptr;
    ApplyAttributes(*eqn, node, parent, level);
  } else {
    const bool accent = LookupBool(node, AttrKw::Accent);
    STokenCharOptions options = ReadCharOptions(node, accent);
    bool fromGlyph = false;
    if (count >= 2) {
      STokenCharOptions rowOptions = options;
      rowOptions.stretchGroup = options.stretchGroup + 1;
      eqn.reset(BuildTokenText(node, text, rowOptions, local, GetRowSpacingClass()));
      if (eqn != nullptr) eqn->SetSpacingOverride(SpacingClassOf(node, mo, std::nullopt));
    } else {
      if (text.GetLength() == 1) {
        options.rightToLeft = node.IsRightToLeft();
        eqn.reset(CreateSingleCharNode(text[0], options, local));
      } else {
        eqn.reset(BuildGlyphChildren(node, parent, level));
        fromGlyph = true;
      }
      if (eqn != nullptr && dynamic_cast<CCharEqnNode*>(eqn.get()) != nullptr) {
        const int32_t drawn = eqn->GetEffectiveSpacingClass(CEqnNode::kLeftSide);
        if (const int32_t decided = SpacingClassOf(node, mo, drawn); decided != drawn) eqn->SetSpacingOverride(decided);
      }
    }
    if (eqn == nullptr) return nullptr;
    flags = local;
    if (accent) eqn->SetBool(RA::IsAccent, true);
    if (options.largeop) eqn->SetBool(RA::LargeOp, true);
    SetSideSpace(*eqn, RA::LeftSideSpace, lspaceStatus, lspace, level);
    SetSideSpace(*eqn, RA::RightSideSpace, rspaceStatus, rspace, level);
    if (LookupBool(node, AttrKw::QxiLinebreakop)) eqn->SetBool(RA::LineBreakOp, true);
    if (!fromGlyph) {
      node.SetEqnNode(eqn.get());
      BuildChildren(*eqn, node, level, local);
    }
    ApplyAttributes(*eqn, node, parent, level);
  }
  eqn->SetBool(RA::Operator, true);
  const uint32_t priority = mo != nullptr ? mo->GetOperatorEntry().priority : 0;
  eqn->SetInt(RA::Precedence, static_cast<int32_t>(priority));
  // The record first: few operators stretch only sideways, and the cast is the dearer test.
  if (mo != nullptr && GetStretchDirections(*mo) == COpKeyword::kStretchyHorizontal) {
    if (auto* stretchy = dynamic_cast<CBaseStretchyCharEqnNode*>(eqn.get())) stretchy->SetHorizontalOnly();
  }
  if (functionApplication) {
    eqn->ResetSubtreeLayout();
    eqn->InvalidateAncestors(nullptr);
    eqn->Remove(RA::InvisibleTimes);
    eqn->SetBool(RA::FunctionApplication, true);
  }
  return eqn.release();
}

void CRenderTreeMoBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode*, int32_t) const {
  const STokenStyleValues values = CollectTokenStyle(*this, eqn, node);
  const CAttrValue* size = values.mathsize != nullptr ? values.mathsize : values.fontsize;
  const auto* sizeLength = dynamic_cast<const CEnumDistAttrVal*>(size);
  if (size != nullptr && (sizeLength == nullptr || sizeLength->GetNumber() == 0)) {
    SetDistanceRenderAttr(eqn, RA::FontSize, *size);
  } else {
    double number = 100;
    const CDistanceUnit* unit = &CDistanceUnit::kPercentFont;
    if (sizeLength != nullptr && sizeLength->GetUnit() != nullptr) {
      number = sizeLength->GetNumber();
      unit = sizeLength->GetUnit();
    }
    if (StyleBeingBuilt().display && LookupBool(node, AttrKw::Largeop)) {
      number *= kLargeOpDisplayScale;
      if (auto* op = dynamic_cast<CLargeOpCharEqnNode*>(&eqn); op != nullptr && op->IsIntegral()) {
        op->SetStretch(kDisplayIntegralStretch);
      }
    }
    eqn.SetLength(RA::FontSize, number, *unit);
  }
  const int32_t style = ApplyTokenColorsAndStyle(*this, eqn, node, values);
  if (!HasItalicForm(node.GetText()) && DropItalic(*this, eqn, node, style, values)) {
    // Not the face of an italic style, given or inherited: its family's, when one is named.
    const CAttrValue* family = values.fontfamily;
    if (family == nullptr) node.LookupAttribute(&AttrKw::Fontfamily, family);
    eqn.SetPointer(RA::Font, ChooseFont(node, family, nullptr));
  } else if (CSystemFont* font = ChooseFont(node, values.fontfamily, values.mathvariant)) {
    eqn.SetPointer(RA::Font, font);
  }
  const CAttrValue* value = nullptr;
  if (node.LookupAttribute(&AttrKw::Maxsize, value) != CMathMLNode::kDefaultValue && value != nullptr) {
    SetDistanceRenderAttr(eqn, RA::FenceMaxSize, *value);
  }
  if (node.LookupAttribute(&AttrKw::Minsize, value) != CMathMLNode::kDefaultValue && value != nullptr) {
    SetDistanceRenderAttr(eqn, RA::FenceMinSize, *value);
  }
  eqn.SetBool(RA::FenceIsSymmetric, LookupBool(node, AttrKw::Symmetric));
  const TEnumAttrVal<CLineBreak>* linebreak = nullptr;
  const int32_t status = node.LookupAttributeAs(&AttrKw::Linebreak, linebreak);
  if (linebreak != nullptr && linebreak->IsSet() &&
      (status == CMathMLNode::kOwnValue ||
       (linebreak->GetValue() == CLineBreak::kLineBreakOp && LookupBool(node, AttrKw::QxiLinebreakop)))) {
    eqn.SetInt(RA::LineBreak, MapLineBreak(linebreak->GetValue()));
  }
  ApplyLineBreakAttributes(eqn, node);
  const CWString& text = node.GetText();
  if (text.GetLength() == 1 && text[0] == kInvisibleTimes) ApplyMultCharSpaces(eqn, node);
}

void CRenderTreeMoBuilder::ApplyMultCharSpaces(CEqnNode& eqn, CMathMLNode& node) const {
  const CStringAttrVal* multChar = nullptr;
  node.LookupAttributeAs(&AttrKw::Linebreakmultchar, multChar);
  if (multChar == nullptr) return;
  RefreshMultCharCache(node, multChar->GetText());
  const SMultCharCache& cache = t_multChar;
  if (!cache.hasSpaces) return;
  if (cache.left != nullptr) SetDistanceRenderAttr(eqn, RA::MultCharLeftSideSpace, *cache.left);
  if (cache.right != nullptr) SetDistanceRenderAttr(eqn, RA::MultCharRightSideSpace, *cache.right);
}
