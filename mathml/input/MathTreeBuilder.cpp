// mathml/input/MathTreeBuilder.cpp: building the MathML node tree from the element tree: the
// root, the nodes, their attributes, their text and the equation's flags.

#include "mathml/input/MathTreeBuilder.h"

#include <string_view>
#include <vector>

#include "mathml/content/ContentConversion.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/EntityMark.h"
#include "mathml/input/IHTMLElement.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/internal/ElementReading.h"
#include "mathml/input/Validation.h"
#include "mathml/input/XmlName.h"
#include "mathml/tree/ActionNode.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/EmptyNodes.h"
#include "mathml/tree/EnclosingNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"
#include "mathml/tree/StackNodes.h"
#include "mathml/tree/TableNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include "platform/ComWrappers.h"

using Ulvo::CAttrKeyword;
using Ulvo::CWString;
using Ulvo::IHTMLElement;
namespace AttrKw = Ulvo::AttrKw;

namespace {

using FNodeMaker = CMathMLNode* (*)();

// Gives every node class the same plain function signature, so that kNodeClasses can hold them
// side by side. The node comes back as an owning raw pointer marked kFromSource; the callers hold
// it in a unique_ptr until InsertBefore takes it.
template <class N>
CMathMLNode* Make() {
  return new N(CMathMLNode::kFromSource);
}

struct SNodeClass {
  const CTagKeyword* tag;
  FNodeMaker make;
};

// CreateNode searches this table from the top and compares tag addresses, not names, so an entry
// has to name the very TagKw object that the dictionary returns. Content tags need no entry,
// because CreateNode makes a CContentNode for them; a presentation tag without an entry becomes a
// CUnknownNode.
const SNodeClass kNodeClasses[] = {
    {&TagKw::Math, Make<CMathNode>},
    {&TagKw::Mi, Make<CMiNode>},
    {&TagKw::Mn, Make<CMnNode>},
    {&TagKw::Mo, Make<CMoNode>},
    {&TagKw::Ms, Make<CMsNode>},
    {&TagKw::Mtext, Make<CMtextNode>},
    {&TagKw::Mspace, Make<CMspaceNode>},
    {&TagKw::Mglyph, Make<CMglyphNode>},
    {&TagKw::Mrow, Make<CMrowNode>},
    {&TagKw::Mstyle, Make<CMstyleNode>},
    {&TagKw::Merror, Make<CMerrorNode>},
    {&TagKw::Mpadded, Make<CMpaddedNode>},
    {&TagKw::Mphantom, Make<CMphantomNode>},
    {&TagKw::Mfenced, Make<CMfencedNode>},
    {&TagKw::Menclose, Make<CMencloseNode>},
    {&TagKw::Maction, Make<CMactionNode>},
    {&TagKw::Mfrac, Make<CMfracNode>},
    {&TagKw::Msqrt, Make<CMsqrtNode>},
    {&TagKw::Mroot, Make<CMrootNode>},
    {&TagKw::Msub, Make<CMsubNode>},
    {&TagKw::Msup, Make<CMsupNode>},
    {&TagKw::Msubsup, Make<CMsubsupNode>},
    {&TagKw::Munder, Make<CMunderNode>},
    {&TagKw::Mover, Make<CMoverNode>},
    {&TagKw::Munderover, Make<CMunderoverNode>},
    {&TagKw::Mmultiscripts, Make<CMmultiscriptsNode>},
    {&TagKw::Mprescripts, Make<CMprescriptsNode>},
    {&TagKw::None, Make<CNoneNode>},
    {&TagKw::Mtable, Make<CMtableNode>},
    {&TagKw::Mtr, Make<CMtrNode>},
    {&TagKw::Mlabeledtr, Make<CMlabeledtrNode>},
    {&TagKw::Mtd, Make<CMtdNode>},
    {&TagKw::Maligngroup, Make<CMaligngroupNode>},
    {&TagKw::Malignmark, Make<CMalignmarkNode>},
    {&TagKw::Mstack, Make<CMstackNode>},
    {&TagKw::Mlongdiv, Make<CMlongdivNode>},
    {&TagKw::Msgroup, Make<CMsgroupNode>},
    {&TagKw::Msrow, Make<CMsrowNode>},
    {&TagKw::Mscarries, Make<CMscarriesNode>},
    {&TagKw::Mscarry, Make<CMscarryNode>},
    {&TagKw::Msline, Make<CMslineNode>},
};

// Folds A to Z only, whatever the locale: "MATH" equals "math", while a letter outside ASCII has
// to match exactly.
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Attributes that any element may carry whatever its tag lists: custom data, semantic intent,
// focus and script hooks (kept as text, never run), and the few style settings that every
// element may name. An element whose tag does not list one leaves it unused.
bool IsAttributeOfEveryElement(std::u16string_view name) {
  // The name must go on after the prefix: "data-x" passes, "data-" alone does not.
  if (name.size() > 5 && name.substr(0, 5) == u"data-") return true;
  // At least one letter has to follow, and letters only: "onclick" passes, "on" and "on-click" do
  // not and are looked up in the list below, which has neither.
  if (name.size() > 2 && name.substr(0, 2) == u"on") {
    for (char16_t c : name.substr(2)) {
      if (!IsAsciiLetter(c)) return false;
    }
    return true;
  }
  for (std::u16string_view known : {u"intent", u"arg", u"autofocus", u"nonce", u"tabindex", u"dir",
                                    u"displaystyle", u"scriptlevel"}) {
    if (name == known) return true;
  }
  return false;
}

// The walk starts at the node itself, so a caller asking about an element not yet in the tree
// passes its future parent.
bool InsideAnnotationXml(const CMathMLNode* node) {
  for (; node != nullptr; node = node->GetParent()) {
    if (node->GetEffectiveTag(false) == &TagKw::AnnotationXml) return true;
  }
  return false;
}

}  // namespace

// Offers every keyword the tag accepts (the non-validating copy). Only keywords the element
// has an attribute for are looked up: math and mstyle accept over a hundred.
class CMathTreeBuilder::CSetAttributeVisitor final : public CTagKeyword::CAttributeVisitor {
 public:
  // Keeps a reference to the vector, whose views point at names held elsewhere; both have to
  // outlive the visitor, as they do in CopyAttributes.
  CSetAttributeVisitor(CMathTreeBuilder& builder, IHTMLElement* element, CMathMLNode* node,
                       const std::vector<std::u16string_view>& names)
      : m_builder(builder), m_element(element), m_node(node), m_names(names) {
    for (std::u16string_view name : names) {
      if (name == u"className") m_hasClassName = true;
      m_firstUnits |= UnitBit(name.empty() ? u'\0' : name.front());
    }
  }

  bool Visit(const CTagKeyword&, const CAttrKeyword& keyword) override {
    if (IsGiven(keyword)) m_builder.SetAttributeFromElement(m_element, &keyword, m_node);
    return true;
  }

 private:
  // Uses the low six bits of the unit as a bit number: 'a' (0x61) gives bit 33 and 'A' (0x41)
  // gives bit 1. Different units can share a bit, as '!' (0x21) and 'a' do, so a set bit only
  // means "perhaps", while a clear bit proves that no given name starts with that unit.
  static uint64_t UnitBit(char16_t c) { return uint64_t{1} << (c & 63); }

  bool IsGiven(const CAttrKeyword& keyword) const {
    // Most keywords share no first unit with any given name: one test rules them out.
    const char16_t* alternate = keyword.GetAlternateName();
    const bool candidate = (m_firstUnits & UnitBit(keyword.GetName()[0])) != 0 ||
                           (alternate != nullptr && (m_firstUnits & UnitBit(alternate[0])) != 0);
    if (candidate) {
      // The bit test can let a wrong keyword through, so the names themselves decide.
      for (std::u16string_view name : m_names) {
        if (keyword.IsNamed(name)) return true;
      }
    }
    // An element may list its class under the script name className. The keyword "class" counts as
    // given then, and GetAttributeText asks for className first when it reads the value.
    return m_hasClassName && EqualsIgnoringAsciiCase(keyword.GetName(), u"class");
  }

  CMathTreeBuilder& m_builder;
  IHTMLElement* m_element;
  CMathMLNode* m_node;
  const std::vector<std::u16string_view>& m_names;
  // Decided once per element, not once per keyword.
  bool m_hasClassName = false;
  // Bits of the names' first units.
  uint64_t m_firstUnits = 0;
};

// Visits the element's own attributes (the validating copy): known ones are set, others
// marked unknown.
class CMathTreeBuilder::CSetElementAttributeVisitor final : public CElementAttributeVisitor {
 public:
  CSetElementAttributeVisitor(CMathTreeBuilder& builder, IHTMLElement* element, CMathMLNode* node)
      : m_builder(builder), m_element(element), m_node(node) {}

  bool Visit(const CWString& name) override {
    if (const CAttrKeyword* keyword = m_node->GetTag()->FindAttribute(name)) {
      m_builder.SetAttributeFromElement(m_element, keyword, m_node);
      return true;
    }
    // Namespace declarations and prefixed attributes belong to others.
    if (name == u"xmlns" || name.FindChar(u':') >= 0 || IsAttributeOfEveryElement(name.View())) return true;
    CWString text;
    // An unresolved value gets the fixed words as well, since only kTextFound keeps the text read.
    // The mark set below is what HasReportableAttributeErrors later finds on the node.
    if (m_builder.GetAttributeText(m_element, name, text) != kTextFound) text = u"<value unavailable>";
    m_node->GetOwnAttributes().Set(&AttrKw::Error, std::make_unique<Ulvo::CErrorAttrVal>(
                                                       name, text, Ulvo::CErrorAttrVal::kUnknownAttribute));
    return true;
  }

 private:
  CMathTreeBuilder& m_builder;
  IHTMLElement* m_element;
  CMathMLNode* m_node;
};

CMathTreeBuilder::CMathTreeBuilder(IMathTreeEquation& equation) : m_equation(equation) {}
CMathTreeBuilder::~CMathTreeBuilder() = default;

// Asked afresh at each use. The answer selects the visitor in CopyAttributes, whether an empty id
// counts as absent, and whether a bad value stays marked on the node or is dropped with a recorded
// repair.
bool CMathTreeBuilder::IsValidating() const { return GetMathMLValidation(); }

// Runs the three stages in their fixed order: BeginBuild, the children, FinishBuild. The result of
// BuildChildren is not passed on: a faulty child still leaves a tree to return. Without an element
// the tree holds just the root and an empty math node.
std::unique_ptr<CMainMathMLNode> CMathTreeBuilder::Build(IHTMLElement* element, Ulvo::IElementBehaviorSite* site,
                                                         const Ulvo::CAttributeCollection& environment,
                                                         std::shared_ptr<const COpDictFileTable> fileEntries,
                                                         bool html) {
  CMathMLNode* target = BeginBuild(element, site, environment, std::move(fileEntries));
  if (element != nullptr) BuildChildren(target, element, html);
  return FinishBuild(target);
}

CMathMLNode* CMathTreeBuilder::BeginBuild(IHTMLElement* element, Ulvo::IElementBehaviorSite* site,
                                          const Ulvo::CAttributeCollection& environment,
                                          std::shared_ptr<const COpDictFileTable> fileEntries) {
  // Read before the root is made, so that the root and the math node are part of the count
  // FinishBuild reports.
  m_countBefore = TTreeNode<CMathMLNode>::GetConstructedCount();
  m_building = std::make_unique<CMainMathMLNode>(&TagKw::Math, environment, std::move(fileEntries), site);
  m_root = m_building.get();
  // The math node goes into the tree before its attributes are copied, the reverse of the order in
  // BuildElement, because SetDisplayStyle writes to its parent and does nothing when there is
  // none.
  CMathMLNode* math = m_root->InsertBefore(new CMathNode(CMathMLNode::kFromSource), nullptr);
  CMathMLNode* target = math;
  if (element != nullptr) {
    CopyAttributes(element, math);
    if (HasReportableAttributeErrors(math)) {
      ReportAttributeErrors(math, nullptr, true);
      // The element's children have not been read yet, so a first child found here is taken to
      // come from the error report. The content is then built below that child instead of directly
      // below math.
      if (math->GetFirstChild() != nullptr) target = math->GetFirstChild();
    }
  }
  SetEquationFlags(target);
  return target;
}

std::unique_ptr<CMainMathMLNode> CMathTreeBuilder::FinishBuild(CMathMLNode* target) {
  // A null target gives the build up: the half-made tree is destroyed, and m_root is cleared first
  // so that it never points at a deleted node.
  if (target == nullptr) {
    m_root = nullptr;
    m_building.reset();
    return nullptr;
  }
  EnforceMaximumChildren(target->GetTag(), target);
  // The difference of two readings of the counter: 120 before and 157 now give 37. It has to be
  // taken before the tree is handed out.
  m_equation.SetNodeCount(TTreeNode<CMathMLNode>::GetConstructedCount() - m_countBefore);
  m_root = nullptr;
  return std::move(m_building);
}

const CTagKeyword* CMathTreeBuilder::ReadTag(CMathMLNode* parent, IHTMLElement* element, bool& nested, bool& handled,
                                             bool& result) {
  // The outputs start as "finished, no fault", so each early return below is a complete answer and
  // BuildElement stops with `result`. Only the last path clears `handled`, and only then is the
  // returned tag one to build a node for.
  nested = false;
  handled = true;
  result = true;
  CWString name;
  if (!ElementReading::GetTagName(element, name)) {
    result = false;
    return nullptr;
  }
  if (name == u"!") {
    // Only a token holds text: what stands beside the children of another presentation element
    // (an mprescripts that spells itself) is left out, and said.
    const CTagKeyword* parentTag = parent->GetTag();
    // No message where the text is in use or does not matter: a token's text is collected by
    // GetElementText, and content elements, hidden annotations and annotation-xml are passed over
    // in silence.
    if (parentTag == nullptr || (parentTag->IsToken() && !parentTag->IsEmpty()) || parentTag->IsContent() ||
        m_hiddenDepth > 0 || InsideAnnotationXml(parent))
      return nullptr;
    CWString text;
    (void)ElementReading::AppendTextNodeData(element, text);
    for (int i = 0; i < text.GetLength(); ++i) {
      // White space between elements is mere layout. The first other character records the repair,
      // and the loop ends there, so one text child gives one message however long it is.
      if (Ulvo::IsXmlSpace(text[i])) continue;
      RecordRepair(CMathMLError::kTextLeftOut, parentTag->name);
      break;
    }
    return nullptr;
  }
  // A cn's separator is kept as a position in its text.
  if (parent->GetTag() == &TagKw::Cn && name == u"sep") return nullptr;
  // A math element inside the equation is built as an mrow, so its content is kept. `nested` makes
  // FinishElement add the kNestedMath error and report failure.
  if (EqualsIgnoringAsciiCase(name.View(), u"math")) {
    name = u"mrow";
    nested = true;
  }
  const CTagKeyword* tag = kMathMLTagDictionary.Find(name);
  if (tag == nullptr) {
    // Markup of another language is expected inside annotation-xml, so an unknown name there is
    // skipped with `result` still true. Anywhere else it is reported and counts as a failure.
    if (InsideAnnotationXml(parent)) return nullptr;
    ReportUnknownTag(parent, name);
    result = false;
    return nullptr;
  }
  handled = false;
  return tag;
}

// The short way for presentation elements that are not tokens. It returns false before it has made
// or reported anything, so the caller can start again on the full path. After true the node
// already stands in the tree, and CloseContainer has to follow once its children are built,
// because the repairs there work on the finished child list.
bool CMathTreeBuilder::OpenContainer(CMathMLNode* parent, IHTMLElement* element, SOpenContainer& open) {
  // Read without a word: whatever is no container is read, and any message given, by BuildElement.
  CWString name;
  if (!ElementReading::GetTagName(element, name) || name == u"!") return false;
  if (parent->GetTag() == &TagKw::Cn && name == u"sep") return false;
  open.nested = EqualsIgnoringAsciiCase(name.View(), u"math");
  const CTagKeyword* tag = kMathMLTagDictionary.Find(open.nested ? CWString(u"mrow") : name);
  if (tag == nullptr || tag->IsToken() || tag->IsContent()) return false;
  open.tag = tag;
  std::unique_ptr<CMathMLNode> made(CreateNode(tag));
  CopyAttributes(element, made.get());
  // Only noted here; CloseContainer reports the errors after the children are in place.
  open.attributeErrors = HasReportableAttributeErrors(made.get());
  open.node = parent->InsertBefore(made.release(), nullptr);
  SetEquationFlags(open.node);
  return true;
}

bool CMathTreeBuilder::CloseContainer(const SOpenContainer& open) {
  // The null element is allowed because FinishElement reads it only for an entity error, and a
  // container has no text of its own that could hold one.
  return FinishElement(open.node, open.tag, nullptr, open.nested, open.attributeErrors, false, nullptr, false);
}

bool CMathTreeBuilder::BuildElement(CMathMLNode* parent, IHTMLElement* element, bool html) {
  SOpenContainer open;
  if (OpenContainer(parent, element, open)) {
    const bool built = BuildChildren(open.node, element, html);
    // CloseContainer stands first in the condition so that it runs even when a child failed. With
    // the operands swapped, a failed child would leave the container without its repairs.
    return CloseContainer(open) && built;
  }
  bool nested = false;
  bool handled = false;
  bool result = true;
  const CTagKeyword* tag = ReadTag(parent, element, nested, handled, result);
  if (handled) return result;

  std::unique_ptr<CMathMLNode> made(CreateNode(tag));
  CMathMLNode* node = made.get();
  CopyAttributes(element, node);
  bool attributeErrors = HasReportableAttributeErrors(node);
  bool entityError = false;
  // Read as the element its text spells: it has no element children of its own.
  bool spelled = false;
  if (tag->IsToken() && !tag->IsEmpty()) {
    CWString text;
    CWString beforeSeparator;
    // The order matters: white space is trimmed and collapsed before the entities are resolved, so
    // a space written as a reference is not taken for layout. For html, split entity names are
    // joined before ResolveEntities looks for them.
    const bool separated = GetElementText(tag, element, text, &beforeSeparator);
    TrimWhitespace(text);
    CollapseWhitespace(text);
    if (html) RepairSplitEntityNames(text);
    entityError = !ResolveEntities(text, html);
    if (tag->IsPresentationToken()) {
      if (CMathMLNode* spelledNode = MakeSpelledElement(text)) {
        // The token's own attributes still style what it spells, as they style the elements
        // a token holds (ReadTokenAsRow).
        Ulvo::CAttributeCollection& own = node->GetOwnAttributes();
        // The error marks go first, so that only real attributes can call for an mstyle. This is
        // also why attributeErrors is cleared below: nothing is left to report.
        while (own.Remove(&AttrKw::Error)) {
        }
        if (!own.GetEntries().empty()) {
          auto* style = new CMstyleNode(CMathMLNode::kFromRepair);
          style->GetOwnAttributes() = std::move(own);
          parent->InsertBefore(style, nullptr);
          // From here on the spelled element is a child of the new mstyle, and so the insertion
          // further down uses the changed parent.
          parent = style;
        }
        // Deletes the token node that `own` refers into, so its attributes have to be moved out
        // before this line.
        made.reset(spelledNode);
        node = spelledNode;
        tag = node->GetTag();
        attributeErrors = false;
        spelled = true;
        RecordRepair(CMathMLError::kMarkupAsText, tag->name);
      }
    }
    if (!spelled) node->SetText(text);
    if (separated) {
      // The text before the separator goes the same way, but for the end trim.
      CWString prefix = beforeSeparator;
      // Only the front is trimmed, because a space before the separator is inside the whole text
      // and counts in the position. With "  3 " before the separator and "5" after it, the text
      // becomes "3 5" and the prefix "3 ", which puts the separator at 2, in front of the 5.
      int start = 0;
      while (start < prefix.GetLength() && prefix[start] <= 0x20) ++start;
      if (start > 0) prefix.Delete(0, start);
      CollapseWhitespace(prefix);
      if (html) RepairSplitEntityNames(prefix);
      ResolveEntities(prefix, html);
      // The whole text has lost its end space and can be shorter than the prefix. With "3 " and
      // nothing after the separator, the prefix has 2 units and the text 1, so the position is
      // held at 1, the end of the text.
      const int position = prefix.GetLength() < text.GetLength() ? prefix.GetLength() : text.GetLength();
      if (auto* content = dynamic_cast<CContentNode*>(node)) content->SetSeparatorPosition(position);
    }
  }
  // The tree owns the node from here. It has to be in place before its children are read, since
  // InsideAnnotationXml finds an enclosing annotation by walking up the parents.
  parent->InsertBefore(made.release(), nullptr);
  SetEquationFlags(node);

  uint32_t converted = 0;
  CMathMLNode* convertedNode = nullptr;
  // Content inside a hidden annotation is kept as read: its presentation would be neither
  // drawn nor spoken, and neither would the marks of its faults.
  const bool inHidden = m_hiddenDepth > 0;
  if (tag->IsContent() && !inHidden && IsHiddenAnnotation(node)) {
    // Raised only while the children are read, so content below sees a depth above zero and is
    // neither converted nor hidden a second time. It is lowered again before HideAnnotation works
    // on this node.
    ++m_hiddenDepth;
    result = BuildChildren(node, element, html);
    --m_hiddenDepth;
    convertedNode = HideAnnotation(node, element);
  } else if (tag->IsContent() && !inHidden) {
    result = BuildChildrenAndConvert(node, element, html, converted);
    // The node was appended as the last child of its parent, so whatever stands last after the
    // conversion is taken as what replaced it. FinishElement puts the marks there if the content
    // node has left the tree.
    convertedNode = parent->GetLastChild();
  } else if (!spelled) {
    result = BuildChildren(node, element, html);
  } else {
    result = true;
  }
  // `converted` is still 0 unless BuildChildrenAndConvert ran. At 1 the method ends with the
  // children's result and does not go through FinishElement.
  if (converted == 1) return result;
  if (inHidden && tag->IsContent()) return result;

  if (tag->IsPresentationToken() && !tag->IsEmpty()) {
    // The call may return another node than the token, so the tag is read again; the child counts
    // and required attributes are checked against that tag.
    node = ReadTokenAsRow(node);
    tag = node->GetTag();
  }
  return FinishElement(node, tag, convertedNode, nested, attributeErrors, entityError, element, html) && result;
}

// Runs the repairs that need the complete child list, then adds the marks for faults noted
// earlier. It returns false when there was such a fault, not when a repair was made.
bool CMathTreeBuilder::FinishElement(CMathMLNode* node, const CTagKeyword* tag, CMathMLNode* convertedNode,
                                     bool nested, bool attributeErrors, bool entityError, IHTMLElement* element,
                                     bool html) {
  bool result = true;
  const CTagKeyword* effective = node->GetEffectiveTag(true);
  if (effective == nullptr || !effective->IsContent()) {
    // Comes before the two count checks, so that they judge the children it leaves. Elements whose
    // effective tag is still content skip the whole block, whose rules are for presentation
    // markup.
    DropInvisibleOperators(tag, node);
    EnsureMinimumChildren(tag, node);
    EnforceMaximumChildren(tag, node);
    CheckRequiredAttributes(tag, node);
    if (tag == &TagKw::Mmultiscripts) RepairMultiscripts(node);
    NormalizeTableStructure(tag, node);
  }
  // A converted content node may stand outside the tree; its marks go to what replaced it.
  CMathMLNode* marked = node->GetParent() == nullptr && convertedNode != nullptr ? convertedNode : node;
  if (nested) {
    // The error is attached only when GetErrorWrapper gives a node; the result is false either
    // way.
    if (CMerrorNode* wrapper = GetErrorWrapper(marked)) wrapper->AddError(CMathMLError::kNestedMath, nullptr);
    result = false;
  }
  if (attributeErrors) {
    ReportAttributeErrors(node, convertedNode, nested || entityError);
    result = false;
  }
  if (entityError) {
    CWString text;
    // Read again from the element because BuildElement resolved its own copy in place. The message
    // thus shows the text as it stood before, trimmed but not collapsed.
    GetElementText(tag, element, text);
    TrimWhitespace(text);
    if (html) RepairSplitEntityNames(text);
    std::u16string detail;
    Ulvo::AppendUnmarkedText(detail, text.View());
    if (CMerrorNode* wrapper = GetErrorWrapper(marked)) wrapper->AddError(CMathMLError::kUnknownEntity, detail.c_str());
    result = false;
  }
  return result;
}

bool CMathTreeBuilder::BuildChildren(CMathMLNode* node, IHTMLElement* element, bool html) {
  bool result = true;
  ElementReading::ForEachChild(element, [&](IHTMLElement* child) {
    // A failed child does not end the loop: its siblings are still built, and one failure is
    // enough to make the whole result false.
    if (!BuildElement(node, child, html)) result = false;
  });
  return result;
}

bool CMathTreeBuilder::BuildChildrenAndConvert(CMathMLNode* node, IHTMLElement* element, bool html,
                                               uint32_t& converted) {
  converted = 0;
  // Children first: by the time this node is converted, its content children have already been
  // through their own conversion, from the innermost outwards.
  const bool result = BuildChildren(node, element, html);
  // Converted even when a child was repaired: left as content, it would reach layout unconverted
  // and come out of the writer as content that converts, with new repairs, only when read again.
  ConvertContentElement(node, converted);
  return result;
}

// The caller owns the node. A tag that is null, or neither in the table nor content, still gets a
// node, so the result is never null.
CMathMLNode* CMathTreeBuilder::CreateNode(const CTagKeyword* tag) {
  for (const SNodeClass& entry : kNodeClasses) {
    if (entry.tag == tag) return entry.make();
  }
  if (tag != nullptr && tag->IsContent()) return new CContentNode(tag, CMathMLNode::kFromSource);
  return new CUnknownNode(CMathMLNode::kFromSource);
}

// The two modes walk in opposite directions. Without validation the tag's keywords are matched
// against the names given, so a name the tag does not list goes unnoticed. With validation the
// element's own names are visited, which is how an unknown one is found.
void CMathTreeBuilder::CopyAttributes(IHTMLElement* element, CMathMLNode* node) {
  const CTagKeyword* tag = node->GetTag();
  if (tag == nullptr) return;
  if (!IsValidating()) {
    // The tree's own elements keep their names; another's lends each for one call only.
    const bool own = Ulvo::AsOwnElement(element) != nullptr;
    std::vector<std::u16string_view> names;
    std::vector<std::u16string> copies;
    ElementReading::ForEachAttributeName(element, [&](std::u16string_view name) {
      if (own) {
        names.push_back(name);
      } else {
        copies.emplace_back(name);
      }
      return true;
    });
    // The views are taken only after the last copy was added. A growing vector moves its strings,
    // and a short string keeps its characters inside itself, so views taken in the loop could be
    // left dangling.
    for (const std::u16string& copy : copies) names.push_back(copy);
    if (!names.empty()) {
      CSetAttributeVisitor visitor(*this, element, node, names);
      tag->VisitAttributes(visitor);
    }
  } else {
    CSetElementAttributeVisitor visitor(*this, element, node);
    ElementReading::ForEachAttributeName(element, [&](std::u16string_view name) { return visitor.Visit(CWString(name)); });
  }
  // A nested math was turned into an mrow and does not get here, so only the equation's own math
  // node sets the display style.
  if (tag == &TagKw::Math && dynamic_cast<CMathNode*>(node) != nullptr) SetDisplayStyle(element, node);
}

void CMathTreeBuilder::SetDisplayStyle(IHTMLElement* element, CMathMLNode* math) {
  CMathMLNode* root = math->GetParent();
  if (root == nullptr) return;
  CWString text;
  // "display" wins over the older "mode", which is asked only when the first gives no resolved
  // text. An empty "display" counts as found, so the method then ends without asking for "mode".
  if (GetAttributeText(element, u"display", text) != kTextFound &&
      GetAttributeText(element, u"mode", text) != kTextFound) {
    return;
  }
  if (text.IsEmpty()) return;
  TrimWhitespace(text);
  // Set on the root above math, not on math itself. Every text but exactly "inline" means display
  // style: "block" gives true, "inline" gives false.
  root->GetOwnAttributes().Set(&AttrKw::Displaystyle, std::make_unique<Ulvo::CBoolAttrVal>(text != u"inline"));
}

// Gives kTextFound with the resolved text, kTextUnresolved with the text as written when an entity
// could not be resolved, or kTextAbsent with `text` left as it was.
int32_t CMathTreeBuilder::GetAttributeText(IHTMLElement* element, const char16_t* name, CWString& text) {
  const std::u16string_view asked = name;
  if (EqualsIgnoringAsciiCase(asked, u"class")) {
    // Calls itself once with the script name, which is not equal to "class", so it goes no deeper.
    // An absent or empty className falls through to a lookup of "class" itself.
    const int32_t result = GetAttributeText(element, u"className", text);
    if (result != kTextAbsent) return result;
  }
  // The tree's own element lends its value; another's is copied out of its variant.
  std::u16string_view raw;
  // Declared outside the branches because `raw` may point into it until the end of the method.
  CWString held;
  CComVariant value;
  if (const Ulvo::MyIHTMLElement* own = Ulvo::AsOwnElement(element)) {
    const Ulvo::MyIHTMLDOMAttribute* attribute = own->FindAttribute(asked);
    if (attribute == nullptr) return kTextAbsent;
    raw = attribute->GetValue();
  } else if (FAILED(element->GetMarkedAttribute(name, &value)) || value.vt == VT_EMPTY || value.vt == VT_NULL) {
    return kTextAbsent;
  } else if (value.vt == VT_BSTR && value.bstrVal == nullptr && asked == u"dir") {
    // For "dir" a null string means that the attribute is not set. For other names it reads as an
    // empty value, as is usual for a BSTR.
    return kTextAbsent;
  } else if (value.vt == VT_BSTR) {
    if (value.bstrVal != nullptr) held.Assign(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)));
    raw = held.View();
  } else {
    CComVariant converted;
    // Values of other types are read through their text form, so the integer 2 becomes "2". One
    // that cannot be converted counts as absent.
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_BSTR))) return kTextAbsent;
    if (converted.bstrVal != nullptr) {
      held.Assign(converted.bstrVal, static_cast<int>(SysStringLen(converted.bstrVal)));
    }
    raw = held.View();
  }
  if (raw.empty() && ((asked == u"id" && !IsValidating()) || asked == u"className")) return kTextAbsent;
  text.Assign(raw.data(), static_cast<int>(raw.size()));
  TrimWhitespace(text);
  // Unvalidated, a value that does not parse is dropped, and an unknown name with it.
  if (!ResolveEntities(text, false, !IsValidating())) {
    // Built from `raw` and not from `text`, which has been trimmed and handed to ResolveEntities
    // by now.
    std::u16string plain;
    Ulvo::AppendUnmarkedText(plain, raw);
    text = CWString(std::u16string_view(plain));
    return kTextUnresolved;
  }
  return kTextFound;
}

void CMathTreeBuilder::SetAttributeFromElement(IHTMLElement* element, const CAttrKeyword* keyword,
                                               CMathMLNode* node) {
  CWString text;
  int32_t found = GetAttributeText(element, keyword->GetName(), text);
  // The second spelling reads as well.
  if (found == kTextAbsent && keyword->GetAlternateName() != nullptr) {
    // Tried only when the first spelling is absent; a value found but unresolved under the first
    // spelling is not replaced by the second.
    found = GetAttributeText(element, keyword->GetAlternateName(), text);
  }
  if (found == kTextFound) {
    // Not validating, a value that does not parse is dropped and the default applies; the
    // message says so, in validation's words.
    if (!node->SetAttributeFromText(keyword, text) && !IsValidating()) {
      // Removes the error mark again so that HasReportableAttributeErrors has nothing to find and
      // the recorded repair is the only message. When validating, this block is skipped and the
      // mark stays for the report.
      node->GetOwnAttributes().Remove(&AttrKw::Error);
      const bool onMath = dynamic_cast<CMathNode*>(node) != nullptr;
      RecordRepair(CMathMLError::kIllegalAttributeValue, IllegalValueDetail(text, keyword->GetName(), onMath).GetText());
    }
  } else if (found == kTextUnresolved) {
    node->GetOwnAttributes().Set(&AttrKw::Error, std::make_unique<Ulvo::CErrorAttrVal>(
                                                     keyword->GetName(), text, Ulvo::CErrorAttrVal::kIllegalValue));
  }
}

// Joins the text of the direct children only. In a cn the first sep is noted and the text after it
// is still appended: "1", sep, "2" gives the text "12", beforeSeparator "1" and the result true.
// Further separators are ignored.
bool CMathTreeBuilder::GetElementText(const CTagKeyword* tag, IHTMLElement* element, CWString& text,
                                      CWString* beforeSeparator) {
  text.Clear();
  bool separated = false;
  ElementReading::ForEachChild(element, [&](IHTMLElement* child) {
    if (ElementReading::AppendTextNodeData(child, text)) return;
    if (tag != &TagKw::Cn || separated) return;
    CWString name;
    if (ElementReading::GetTagName(child, name) && name == u"sep") {
      separated = true;
      if (beforeSeparator != nullptr) *beforeSeparator = text;
    }
  });
  return separated;
}

bool CMathTreeBuilder::HasReportableAttributeErrors(const CMathMLNode* node) const {
  const Ulvo::CAttributeCollection& attributes = node->GetOwnAttributes();
  if (!attributes.HasUnknownAttribute() && !attributes.HasBadValue()) return false;
  // The quick flags alone are not enough: an entry under the error keyword has to exist too, since
  // that is what a report is made from.
  return attributes.FindEntry(&AttrKw::Error) != nullptr;
}

// Tells the equation which features its nodes use. Flags are only added, node by node, so the
// order of the calls does not matter.
void CMathTreeBuilder::SetEquationFlags(CMathMLNode* node) {
  const CTagKeyword* tag = node->GetEffectiveTag(true);
  if (tag == nullptr) return;
  const Ulvo::CAttributeCollection& own = node->GetOwnAttributes();
  uint32_t flags = 0;
  if (own.Find(&AttrKw::Href) != nullptr) flags |= IMathTreeEquation::kLinks;
  // Semantics and the annotations are left out because they can also stand around pure
  // presentation markup and so do not show that there is content to convert.
  if (tag->IsContent() && tag != &TagKw::Semantics && tag != &TagKw::Annotation && tag != &TagKw::AnnotationXml) {
    flags |= IMathTreeEquation::kContentMarkup;
  }
  if (tag->IsPresentationToken() || tag == &TagKw::Math || tag == &TagKw::Mstyle || tag == &TagKw::Mrow) {
    const Ulvo::TEnumAttrVal<Ulvo::CDir>* dir = nullptr;
    if (node->FindOwnAttributeAs(&AttrKw::Dir, dir) && dir->GetValue() == Ulvo::CDir::kRtl) {
      flags |= IMathTreeEquation::kRightToLeft;
    }
  }
  if (tag == &TagKw::Mstack || tag == &TagKw::Mlongdiv) flags |= IMathTreeEquation::kElementaryMath;
  if (tag == &TagKw::Mo) {
    const Ulvo::CAttrValue* value = nullptr;
    // Only a linebreak value written on the mo itself counts; one found in any other way does not
    // set the flag.
    if (node->LookupAttribute(&AttrKw::Linebreak, value) == CMathMLNode::kOwnValue) {
      flags |= IMathTreeEquation::kMoLineBreak;
    }
  }
  if (tag == &TagKw::Maction) {
    flags |= IMathTreeEquation::kAction;
    const Ulvo::TEnumAttrVal<Ulvo::CActionType>* action = nullptr;
    if (node->FindOwnAttributeAs(&AttrKw::Actiontype, action) &&
        (action->GetValue() == Ulvo::CActionType::kToggle || action->GetValue() == Ulvo::CActionType::kLink)) {
      // A toggle or link action sets the same flag as an href, in addition to kAction.
      flags |= IMathTreeEquation::kLinks;
    }
  }
  if (flags != 0) m_equation.AddContentFlags(flags);
}
