// mathml/tree/MathMLNode.h: CMathMLNode, the base of every node of the MathML element tree. The
// tree builder and content conversion make the tree; layout, the writer, speech and the renderer
// read it. A node holds its tag record, its text, its own attributes, the link to the layout
// node built for it, a content link and where it came from; it answers attribute look-ups with
// inheritance, maps content symbols to content tags, numbers the source nodes and reacts to
// mouse events. The element classes (one family per file pair beside this one) override the
// structural queries.
//
// Ownership: a node owns its children; the tree's root is a CMainMathMLNode. Content links tie
// content markup to the presentation made from it (see SetContentLink); a linked node that
// stands in no tree is owned through the link. Looked-up values are lent, never handed over.
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>

#include "mathml/tree/SdEvent.h"
#include "mathml/tree/TreeNode.h"
#include "mathml/values/AttributeCollection.h"

#include "framework/text/String.h"

namespace Ulvo {
class CAttrKeyword;
class CAttrValue;
struct IHTMLElement;
}  // namespace Ulvo

struct CTagKeyword;
class CEqnNode;
class CMoNode;
class COpDictFileTable;
class IEqnNodeLink;

class CMathMLNode : public TTreeNode<CMathMLNode>, public CSdEventTarget {
 public:
  /// Where a node comes from; only source nodes are counted and indexed.
  enum EOrigin : int32_t {
    kFromSource = 0,
    kFromConversion = 1,
    kFromRepair = 2,
    /// An mrow, mtr or mtd put in where the markup implies one.
    kInferred = 3,
  };

  /// Answers of the attribute look-ups.
  enum ELookup : int32_t {
    kOwnValue = 1,
    /// On an ancestor that has a parent.
    kAncestorValue = 3,
    /// On the root (the renderer's ambient attributes), or for an operator in the operator
    /// dictionary file.
    kRootValue = 4,
    /// A default: the keyword's, or for an operator one derived from its dictionary record.
    kDefaultValue = 5,
  };

  /// The MathML writer and the repaired-error counter (mathml/input/MathMLWriter.h).
  class COutputVisitor;
  class CErrorVisitor;

  /// Highlight groups of GetHighlightGroup.
  enum EHighlightGroup : int32_t {
    kNoHighlight = -1,
    kHighlightToken = 0,
    kHighlightFraction = 1,
    kHighlightScripts = 2,
    kHighlightLimits = 3,
    kHighlightRadical = 4,
    kHighlightTable = 5,
    kHighlightMath = 6,
  };

  /// `tag` is a static record of the tag dictionary (null only for CUnknownNode).
  CMathMLNode(const CTagKeyword* tag, int32_t origin);
  /// Tag, text, a copy of the attributes (values cloned) and origin; no links of any kind.
  CMathMLNode(const CMathMLNode& other);
  CMathMLNode& operator=(const CMathMLNode&) = delete;
  /// Detaches the node, deletes its subtree, clears its links at their other ends and deletes a
  /// linked node that stands in no tree.
  ~CMathMLNode() override;

  // The structural queries, in the order of the node interface.

  /// A new unlinked copy without children, owned by the caller.
  CMathMLNode* Clone() const override;
  /// The mo at the core of the embellished operator this node is, or null.
  virtual const CMoNode* GetCoreOperator() const;
  virtual bool IsSpaceLike() const;
  virtual bool IsFenced() const;
  /// Kept in the interface's order; no kind answers true.
  virtual bool ReservedQuery1() const;
  virtual bool ReservedQuery2() const;
  virtual bool ReservedQuery3() const;
  virtual bool IsOperator() const;
  virtual bool IsLayoutSchema() const;
  /// The name of the resolved effective tag; "" for a node without a tag.
  virtual const char16_t* GetTagName() const;
  /// Columns left and right of the alignment point in elementary math; 1 and 0 here.
  virtual void GetDigitExtents(int32_t& left, int32_t& right) const;
  virtual int32_t GetHighlightGroup() const;
  /// The value of the keyword for this node: its own, else that of the nearest mstyle or math
  /// ancestor (any ancestor for an inherited keyword), else the keyword's default (which may be
  /// null). Answers an ELookup code; `value` is lent and may be null for result 5.
  virtual int32_t LookupAttribute(const Ulvo::CAttrKeyword* keyword, const Ulvo::CAttrValue*& value) const {
    const CMathMLNode* top = nullptr;
    return LookupInTree(keyword, value, top);
  }
  /// The entries of the operator dictionary file a root carries; null on every other node.
  virtual const COpDictFileTable* GetFileEntries() const;

  /// GetCoreOperator for a caller that changes the core.
  CMoNode* GetCoreOperator() { return const_cast<CMoNode*>(std::as_const(*this).GetCoreOperator()); }

  // Fields.

  const CTagKeyword* GetTag() const { return m_tag; }
  int32_t GetOrigin() const { return m_origin; }
  void SetOrigin(int32_t origin) { m_origin = origin; }
  /// The character content of a token; empty for other elements.
  const Ulvo::CWString& GetText() const { return m_text; }
  /// Replaces the text with a copy; null empties it.
  void SetText(const char16_t* text);
  /// Kept in a buffer of its size: a tree holds as many texts as tokens.
  void SetText(const Ulvo::CWString& text) { m_text.AssignCompact(text); }
  /// The node's own attributes, error entries included.
  const Ulvo::CAttributeCollection& GetOwnAttributes() const { return m_attributes; }
  Ulvo::CAttributeCollection& GetOwnAttributes() { return m_attributes; }
  /// Parses the text into a new value of the keyword's class and stores it as the node's own.
  /// Text that does not parse stores an "error" entry (illegal value) instead; answers whether
  /// the text parsed.
  bool SetAttributeFromText(const Ulvo::CAttrKeyword* keyword, const char16_t* text);

  // The layout node.

  /// Stores the layout node built for this node and points it back at this node; null clears
  /// the link. Valid only while that layout tree lives.
  void SetEqnNode(IEqnNodeLink* link);
  CEqnNode* GetEqnNode() const;
  IEqnNodeLink* GetEqnNodeLink() const { return m_eqnNode; }

  // Content links.

  /// On a content node that a proxy stands for: that proxy; on the top node of presentation
  /// made by content conversion (or on a placeholder): the node it was made from or hides.
  CMathMLNode* GetContentLink() const { return m_contentLink; }
  /// Links this node to `node` (null unlinks), first unlinking the old one; the old node is not
  /// deleted. A node is the content link of at most one other node; while it stands in no tree,
  /// that node owns it. Proxies set the link of the node they stand for themselves.
  void SetContentLink(CMathMLNode* node);

  // Tags.

  /// The tag, or with `resolve` the content tag it stands for: a csymbol with a "cd" attribute
  /// named after a tag (or after a MathML 3 symbol) counts as that tag, and bind as apply.
  const CTagKeyword* GetEffectiveTag(bool resolve) const { return resolve && m_mayResolve ? ResolveTag() : m_tag; }
  /// GetEffectiveTag of the node reached by descending through mrows with exactly one child.
  const CTagKeyword* GetUnwrappedTag(bool resolve) const;
  /// The text of the node reached as for GetUnwrappedTag.
  const Ulvo::CWString& GetUnwrappedText() const;

  // Look-ups.

  /// For a setting with two keywords: own values first (the first keyword before the second),
  /// then every ancestor's, then the first keyword's default. `which` is 1 or 2.
  int32_t LookupEitherAttribute(const Ulvo::CAttrKeyword* first, const Ulvo::CAttrKeyword* second,
                                int32_t& which, const Ulvo::CAttrValue*& value) const;
  /// LookupAttribute; `value` is null when the value found is not a V.
  template <class V>
  int32_t LookupAttributeAs(const Ulvo::CAttrKeyword* keyword, const V*& value) const {
    const Ulvo::CAttrValue* found = nullptr;
    const int32_t result = LookupAttribute(keyword, found);
    value = CastValue<V>(found);
    return result;
  }
  /// The node's own value of the keyword when it is a V; false otherwise.
  template <class V>
  bool FindOwnAttributeAs(const Ulvo::CAttrKeyword* keyword, const V*& value) const {
    value = CastValue<V>(m_attributes.Find(keyword));
    return value != nullptr;
  }
  /// dynamic_cast, sparing the hierarchy search for a value of exactly that class (nearly all).
  template <class V>
  static const V* CastValue(const Ulvo::CAttrValue* value) {
    if (value == nullptr) return nullptr;
    if (typeid(*value) == typeid(V)) return static_cast<const V*>(value);
    return dynamic_cast<const V*>(value);
  }
  /// The node look-up of LookupAttribute; for a default (result 5), `top` is the tree's root.
  int32_t LookupInTree(const Ulvo::CAttrKeyword* keyword, const Ulvo::CAttrValue*& value,
                       const CMathMLNode*& top) const;
  /// The "dir" found for the node is rtl.
  bool IsRightToLeft() const;

  // Source nodes.

  /// The nodes of origin 0 in the subtree, this one included.
  uint32_t CountSourceNodes() const;
  /// The `counter`-th source node of the subtree in document order, counting this node as 1;
  /// null for a counter of 0 or less, or past the last.
  CMathMLNode* FindNodeByIndex(int32_t counter);
  /// The zero-based position among the source nodes of the whole tree (the root is 0); a node of
  /// another origin answers that of the last source node before it.
  int32_t GetDocumentIndex() const;
  /// -1 for null.
  static int32_t GetDocumentIndex(const CMathMLNode* node) { return node ? node->GetDocumentIndex() : -1; }

  // The renderer.

  /// Passes a message to the layout node of the tree's root; dropped when the root has none.
  void ReportMessage(int32_t code, std::unique_ptr<Ulvo::CWString> text);
  /// The node's counterpart in the browser-like element tree the tree was built from, with a
  /// reference for the caller; null when there is none.
  Ulvo::IHTMLElement* GetHTMLElement() const;
  /// Writes the node's own value of the keyword onto its counterpart element.
  void CopyAttributeToElement(const Ulvo::CAttrKeyword* keyword) const;
  /// Follows the node's own href, or shows its own id as a tip, when a button goes down or up
  /// inside it.
  void HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t keys) override;

 private:
  // GetEffectiveTag(true) of a csymbol or bind.
  const CTagKeyword* ResolveTag() const;
  // The effective tag is mstyle or math: the node's values reach every descendant.
  bool PassesOnEveryAttribute() const;
  // Clears the other end of the link to `target`.
  void ReleaseContentLink(CMathMLNode* target);

  // A long row has a node per token: the small fields share one word after the pointers.
  const CTagKeyword* m_tag;
  Ulvo::CWString m_text;
  IEqnNodeLink* m_eqnNode = nullptr;
  Ulvo::CAttributeCollection m_attributes;
  CMathMLNode* m_contentLink = nullptr;
  // The node whose content link points here, so that the link can be cleared when this node
  // dies first. A proxy's represented node is not counted here.
  CMathMLNode* m_linkedFrom = nullptr;
  int32_t m_origin;
  // Only a csymbol or bind may stand for another tag.
  bool m_mayResolve;
  bool m_dying = false;

  friend class CContentProxyNode;
};
