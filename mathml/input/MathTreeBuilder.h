// mathml/input/MathTreeBuilder.h: CMathTreeBuilder, which turns the math element of the
// browser-like element tree into the MathML node tree: one node per known element, typed
// attribute values, normalised token text with its entity references resolved, content
// elements handed to content conversion, and every fault repaired in place and marked by an
// merror (the repairs are in TreeRepair.cpp). The renderer makes one builder per build.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {
class CAttrKeyword;
class CAttributeCollection;
struct IElementBehaviorSite;
struct IHTMLElement;
}  // namespace Ulvo

struct CTagKeyword;
class CMainMathMLNode;
class CMathMLNode;
class CMathMLError;
class CMerrorNode;
class COpDictFileTable;
class IMathTreeEquation;

/// Visits the names of an element's own attributes.
class CElementAttributeVisitor {
 public:
  virtual ~CElementAttributeVisitor() = default;
  /// True to go on.
  virtual bool Visit(const Ulvo::CWString& name) = 0;
};

class CMathTreeBuilder {
 public:
  /// Answers of GetAttributeText.
  enum EAttributeText : int32_t { kTextFound = 0, kTextAbsent = 1, kTextUnresolved = 2 };

  explicit CMathTreeBuilder(IMathTreeEquation& equation);
  ~CMathTreeBuilder();
  CMathTreeBuilder(const CMathTreeBuilder&) = delete;
  CMathTreeBuilder& operator=(const CMathTreeBuilder&) = delete;

  /// The tree of a math element: a root over the ambient attributes, the file entries (may be
  /// null) and the site (may be null), with one math node. `html` is the HTML-source flag
  /// (false for parsed MathML text). Stores the node count in the equation.
  std::unique_ptr<CMainMathMLNode> Build(Ulvo::IHTMLElement* element, Ulvo::IElementBehaviorSite* site,
                                         const Ulvo::CAttributeCollection& environment,
                                         std::shared_ptr<const COpDictFileTable> fileEntries, bool html);

  /// Build in steps, for a math element whose content arrives while it is parsed: BeginBuild
  /// at its start (the attributes read), which answers the node its children go into; then
  /// its content through BuildElement and OpenContainer/CloseContainer; FinishBuild at its end.
  CMathMLNode* BeginBuild(Ulvo::IHTMLElement* element, Ulvo::IElementBehaviorSite* site,
                          const Ulvo::CAttributeCollection& environment,
                          std::shared_ptr<const COpDictFileTable> fileEntries);
  /// A null target drops the build.
  std::unique_ptr<CMainMathMLNode> FinishBuild(CMathMLNode* target);
  /// Nodes made meanwhile for another tree, which the node count leaves out.
  void LeaveOutNodes(uint32_t count) { m_countBefore += count; }
  /// The repairs met so far that leave no merror, in a Build or not.
  uint64_t GetRepairsMet() const { return m_repairsMet; }

  /// A presentation element that is no token, placed as the parent's last child before its
  /// children are built into it.
  struct SOpenContainer {
    CMathMLNode* node = nullptr;
    const CTagKeyword* tag = nullptr;
    bool nested = false;
    bool attributeErrors = false;
  };
  /// When the element is such a container, its node is made and placed (true); otherwise
  /// nothing is made.
  bool OpenContainer(CMathMLNode* parent, Ulvo::IHTMLElement* element, SOpenContainer& open);
  /// The repairs and marks of a container once its children are in; true when none was
  /// reportable.
  bool CloseContainer(const SOpenContainer& open);

  /// Builds the element as the parent's last child; true when nothing reportable was met.
  bool BuildElement(CMathMLNode* parent, Ulvo::IHTMLElement* element, bool html);
  /// Every child element; true when every one gave true.
  bool BuildChildren(CMathMLNode* node, Ulvo::IHTMLElement* element, bool html);
  /// BuildChildren, then content conversion; `converted` is its flag word.
  bool BuildChildrenAndConvert(CMathMLNode* node, Ulvo::IHTMLElement* element, bool html, uint32_t& converted);
  /// A new node of origin 0 for a dictionary tag; owned by the caller.
  static CMathMLNode* CreateNode(const CTagKeyword* tag);
  void CopyAttributes(Ulvo::IHTMLElement* element, CMathMLNode* node);
  /// The attribute's text, trimmed and with its entity references resolved (EAttributeText).
  int32_t GetAttributeText(Ulvo::IHTMLElement* element, const char16_t* name, Ulvo::CWString& text);
  void SetAttributeFromElement(Ulvo::IHTMLElement* element, const Ulvo::CAttrKeyword* keyword, CMathMLNode* node);
  /// The character data of the element's text children, with their entity marks; child
  /// elements add nothing. For a cn, true when it has a sep child, with the text before the
  /// first one in `beforeSeparator` (may be null).
  static bool GetElementText(const CTagKeyword* tag, Ulvo::IHTMLElement* element, Ulvo::CWString& text,
                             Ulvo::CWString* beforeSeparator = nullptr);

  /// Removes characters up to U+0020 from both ends.
  static void TrimWhitespace(Ulvo::CWString& text);
  /// Each run of characters up to U+0020 becomes one blank.
  static void CollapseWhitespace(Ulvo::CWString& text);
  /// Undoes an HTML parser's expansion of the first letters of a longer entity name.
  static void RepairSplitEntityNames(Ulvo::CWString& text);
  /// Resolves the entity marks in the text and maps characters to the fonts' private-use
  /// codes. A name that no table knows reads as U+FFFD and answers false; with `unknownStays`
  /// it stays as its reference, and the answer is true.
  bool ResolveEntities(Ulvo::CWString& text, bool html, bool unknownStays = false) const;
  void SetEquationFlags(CMathMLNode* node);

  // Repairs (TreeRepair.cpp).

  /// The merror that marks the node: its parent when that is an merror, else a new one (origin
  /// 2) put in its place. Null for a node without a parent.
  static CMerrorNode* GetErrorWrapper(CMathMLNode* node);
  /// Marks the node's error entries; `converted` is what content conversion left in the
  /// node's place, or null. Unless `wrap`, or the node is math or sits in an merror already, a
  /// presentation node keeps its place and its entries for the renderer to mark.
  void ReportAttributeErrors(CMathMLNode* node, CMathMLNode* converted, bool wrap);
  /// The messages of the node's error entries, in their order.
  static void GetAttributeErrorMessages(const CMathMLNode& node, std::vector<CMathMLError>& messages);
  /// The node carries attribute errors that no merror reports: the renderer marks it.
  static bool IsMarkedInPlace(const CMathMLNode& node);
  /// An merror holding an empty mrow, both origin 2, appended to the parent.
  static void ReportUnknownTag(CMathMLNode* parent, const Ulvo::CWString& name);
  /// Keeps a repair that leaves no merror on the tree's root (none outside a Build).
  void RecordRepair(uint32_t code, const char16_t* detail);
  /// The detail of an illegal attribute value's message.
  static Ulvo::CWString IllegalValueDetail(const Ulvo::CWString& value, const char16_t* attribute, bool onMath);
  /// Drops the invisible operators (U+2061-U+2064) among the children of an element of a
  /// fixed child count when that leaves the count it takes.
  void DropInvisibleOperators(const CTagKeyword* tag, CMathMLNode* node);
  /// A token that holds elements other than mglyph and malignmark is replaced by a row of them
  /// (an mstyle when it has attributes, which move there), after the token itself when it has
  /// text. Answers what stands in the token's place.
  CMathMLNode* ReadTokenAsRow(CMathMLNode* token);
  /// The empty element that a token's whole text spells, its attributes read as the tag
  /// takes them (others passed over, a value that does not parse left out); null when the
  /// text spells none. Owned by the caller.
  CMathMLNode* MakeSpelledElement(const Ulvo::CWString& text);
  static void EnsureMinimumChildren(const CTagKeyword* tag, CMathMLNode* node);
  static void EnforceMaximumChildren(const CTagKeyword* tag, CMathMLNode* node);
  void CheckRequiredAttributes(const CTagKeyword* tag, CMathMLNode* node);
  static void RepairMultiscripts(CMathMLNode* node);
  static void NormalizeTableStructure(const CTagKeyword* tag, CMathMLNode* node);

  // Tree helpers.

  /// `replacement` takes the place of `old`, which is detached and answered.
  static CMathMLNode* ReplaceChild(CMathMLNode* parent, CMathMLNode* old, CMathMLNode* replacement);
  /// Moves `count` children (all for -1) of `from`, starting at position `first`, in order to
  /// the end of `to`.
  static void MoveChildren(CMathMLNode* from, CMathMLNode* to, int first, int count);
  /// Detaches and answers the node's next sibling; null when there is none.
  static CMathMLNode* RemoveNextSibling(CMathMLNode* parent, CMathMLNode* node);

 private:
  class CSetAttributeVisitor;
  class CSetElementAttributeVisitor;

  bool IsValidating() const;
  // The element's dictionary tag, with its name: "math" inside math reads as mrow (`nested`).
  // Null for text, a cn's separator and an unknown name, which `handled` says BuildElement
  // dealt with, answering `result`.
  const CTagKeyword* ReadTag(CMathMLNode* parent, Ulvo::IHTMLElement* element, bool& nested, bool& handled,
                             bool& result);
  // What follows the children of every element but converted content: the structure repairs
  // and the marks.
  bool FinishElement(CMathMLNode* node, const CTagKeyword* tag, CMathMLNode* convertedNode, bool nested,
                     bool attributeErrors, bool entityError, Ulvo::IHTMLElement* element, bool html);
  // An error entry that will give a message (the flags of the collection never clear).
  bool HasReportableAttributeErrors(const CMathMLNode* node) const;
  void SetDisplayStyle(Ulvo::IHTMLElement* element, CMathMLNode* math);

  IMathTreeEquation& m_equation;
  // The root of the tree being built; null outside Build.
  CMainMathMLNode* m_root = nullptr;
  // Above 0 while the children of a hidden annotation are built.
  int m_hiddenDepth = 0;
  // Between BeginBuild and FinishBuild: the tree, and the node count before it.
  std::unique_ptr<CMainMathMLNode> m_building;
  uint32_t m_countBefore = 0;
  uint64_t m_repairsMet = 0;
};
