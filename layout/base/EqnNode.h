// layout/base/EqnNode.h: CEqnNode, the base of every layout node. A node is a box (CGlyph) in the
// device pixels of the current layout run, a tree node owning its children, an event target
// that passes mouse events on to the MathML node it was built for, and a list of its own render
// attributes, which it reads together with those inherited from its ancestors and the defaults.
//
// Layout runs children first (LayoutNode): each node lays itself out once its children are laid
// out, and a row that overflows the width is wrapped into a line-broken row. Drawing has two
// passes over the tree: backgrounds, then the nodes, children before their parents.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "layout/base/Glyph.h"
#include "layout/base/RenderAttrList.h"
#include "mathml/tree/IEqnNodeLink.h"
#include "mathml/tree/SdEvent.h"
#include "mathml/tree/TreeNode.h"

namespace Ulvo {
class CCanvas;
class CDistance;
class CWString;
struct BandProfile;
struct SizeMetrics;
}  // namespace Ulvo

class CAdornEqnNode;
class CMathMLNode;
class CSizingInfo;

class CEqnNode : public CGlyph,
                 public CSdEventTarget,
                 public TTreeNode<CEqnNode>,
                 public CRenderAttrList,
                 public IEqnNodeLink {
 public:
  /// Sides of GetEdge, GetBounds and GetSpacingClass.
  enum : int32_t { kLeftSide = 0, kRightSide = 1 };

  /// Not laid out: a zero box, font size and resolution.
  CEqnNode();
  ~CEqnNode() override;
  CEqnNode(const CEqnNode&) = delete;
  CEqnNode& operator=(const CEqnNode&) = delete;

  // The operations that node kinds override.

  /// Moves box, origin and the whole subtree; nothing for (0, 0).
  void Offset(int32_t dx, int32_t dy) override;
  /// Lays the node itself out, its children being laid out already; true when it overflowed or
  /// broke into lines. The base does nothing.
  virtual bool Layout(int32_t width);
  /// Draws the node itself (children are drawn before it); `flags` is the antialias mode.
  virtual void Draw(Ulvo::CCanvas& canvas, uint32_t flags);
  /// A kind's layout state (rows: their stretch state); 0 here.
  virtual int32_t GetStoredCount() const;
  /// The y of a script baseline attached at `kind`, 0 and 3 below, 1 and 4 above: `shift` from
  /// the baseline, or further where that stands more than `drop` inside the box, as TeX sets the
  /// scripts of a box; the baseline for other kinds.
  virtual int32_t GetAlignOffset(int32_t kind, int32_t shift, int32_t drop) const;
  /// The left (side 0) or right edge; kinds that kern by ink move it by up to `limit` toward a
  /// neighbour of the given outline (which may be null).
  virtual int32_t GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const;
  /// The core of an embellished operator; the node itself here.
  virtual CEqnNode* GetCoreNode(int32_t code);
  /// The ink outline facing a side; here the box as one band.
  virtual void GetBounds(int32_t side, Ulvo::BandProfile& outline) const;
  /// Where accents and limits are centred at height y; the box centre for kinds 5 and 6, else 0.
  virtual int32_t GetHorizAnchor(int32_t kind, int32_t y) const;
  /// Whether the edge of a kind is slanted; false here.
  virtual bool FindAnchorPart(int32_t kind) const;
  virtual bool IsIntegral() const;
  /// Rows, line-broken rows and the root hold lines.
  virtual bool IsLineContainer() const;
  /// With an own LargeOp entry: the box's vertical middle, true.
  virtual bool GetLargeOpCenter(int32_t& y) const;
  /// Whether the node has an own Operator entry; the kind is not used here.
  virtual bool IsOperator(int32_t kind) const;
  /// The horizontal slant offset over a vertical distance: v * 20 / 100 rounded here.
  virtual int32_t ScaleSpacing(int32_t v) const;
  /// True makes the parent lay the node out again whenever it lays out its children.
  virtual bool IsStretchable() const;
  /// The node as a script node, or null: as a dynamic_cast answers, at the cost of a call, for
  /// the row spacing that asks it of every child.
  virtual const CAdornEqnNode* AsAdorn() const;
  /// Whether the node is a row (CHRowEqnNode), for the same reason.
  virtual bool IsRowNode() const;
  /// Widens `top` and `bottom` to what the node's content reaches, which a fence around it is
  /// sized to: its box here. True when that is ink a fence must cover whatever the delimiter rule
  /// allows; a table answers its cells and false, its rows standing apart by their struts.
  virtual bool WidenToContent(int64_t& top, int64_t& bottom) const;
  /// Widens `top` and `bottom` to the box; a box without height, as a space's, leaves them.
  void WidenToBox(int64_t& top, int64_t& bottom) const;
  /// Hands the message to the tree's root, which keeps it when collecting; the text is owned
  /// (null allowed). A node outside any tree drops it.
  void ReportMessage(int32_t code, std::unique_ptr<Ulvo::CWString> text) override;
  /// Switches collection at the root; answers the previous setting (false outside a tree).
  virtual bool SetMessageCollection(bool on);
  /// The entry of the key for this node: its own, else (for inherited keys) the nearest
  /// ancestor's, else the default; null when none. `owner` receives the parent of the node on
  /// which the entry was found (null at the root and for defaults).
  virtual const CRenderAttrValue* FindRenderAttr(const CRenderAttrKey& key, const CEqnNode*& owner) const;
  /// A stretch request `depth` levels below the node that issued it; nothing here.
  virtual void ApplyStretch(int32_t depth, const CSizingInfo& request);
  /// The spacing class of a side (1-13); 2 here.
  virtual int32_t GetSpacingClass(int32_t side) const;
  /// Joins the stretch group of an ancestor row; nothing here.
  virtual void SetStretchGroup(CEqnNode* group);
  /// A node whose last children are made only as it is laid out appends the next one and
  /// answers it; null once none is left, and for every other node.
  virtual CEqnNode* AppendPendingChild();

  // Links to the MathML node.

  /// The MathML node this node was built for and its event target part; neither is owned.
  void SetOwner(CMathMLNode* node, CSdEventTarget* eventTarget) override;
  CEqnNode* GetEqnNode() override { return this; }
  CMathMLNode* GetMathNode() const { return m_mathNode; }
  CSdEventTarget* GetOwner() const { return m_owner; }

  // Layout state.

  bool IsLaidOut() const { return m_laidOut; }
  void SetLaidOut(bool laidOut) { m_laidOut = laidOut; }
  bool IsAlwaysDraw() const { return m_alwaysDraw; }
  void SetAlwaysDraw(bool alwaysDraw) { m_alwaysDraw = alwaysDraw; }
  /// Rows skip space-like children when they look for the classes of their first and last.
  bool IsSpaceLike() const { return m_spaceLike; }
  void SetSpaceLike(bool spaceLike) { m_spaceLike = spaceLike; }
  /// The resolution of the run that laid the node out; 0 before.
  uint32_t GetDpi() const { return m_dpi; }
  void SetDpi(uint32_t dpi) { m_dpi = dpi; }
  void ClearFontSizeCache() { m_fontSize = 0; }

  /// Lays the subtree out for a line width, children first; true on overflow. An overflowing
  /// row other than the root is wrapped into a line-broken row when its place allows.
  bool LayoutNode(int32_t width);
  /// LayoutNode on every child that is not laid out or is stretchable, and on each pending one
  /// as it is made; a child that is always drawn makes this node always drawn. True when one of
  /// them overflowed.
  bool LayoutChildren(int32_t width);
  /// LayoutNode unless the node is laid out.
  void EnsureLaidOut(int32_t width);
  /// From this node upward, while a node is laid out and is not `stop`, clears its flag.
  void InvalidateAncestors(const CEqnNode* stop);
  /// Puts back the nodes that line breaking replaced below this node and clears the laid-out
  /// flags of the subtree.
  void ResetSubtreeLayout();
  /// The box becomes the union of the children's boxes (all zero without children); false when
  /// there are none.
  bool SetBoxToChildren();
  /// Wraps this overflowing row into a line-broken row (or breaks the line-broken row it is) and
  /// reports a break inside a fraction, script base or radical; false when its place does not
  /// allow it or the row did not break.
  bool InsertLineBreakNode(int32_t width);

  // Tree editing.

  /// Each invalidates this node and its ancestors first when the child is not laid out.
  void PrependChild(CEqnNode* child);
  void AppendChild(CEqnNode* child);
  void InsertChildBefore(CEqnNode* child, CEqnNode* before);
  /// The removed child, now owned by the caller, or null; invalidates this node and its ancestors.
  CEqnNode* RemoveFirstChild();
  CEqnNode* RemoveLastChild();
  size_t GetChildCount() const;
  /// n levels up (1 = parent); null when n < 1 or the tree is not that deep.
  CEqnNode* GetAncestor(int32_t n) const;
  /// Levels from the node up to an ancestor (1 = parent); 0 when it is not one.
  int32_t GetAncestorDistance(const CEqnNode* ancestor) const;
  /// Through rows to their first (last) child; null when a row on the way has no child.
  CEqnNode* DescendFirstRows();
  CEqnNode* DescendLastRows();
  /// Through script nodes to their base.
  CEqnNode* DescendScriptBases();

  // Scripts, spacing and stretching.

  /// GetAlignOffset's answer beside a box `ascent` above and `descent` below `baseline`: the
  /// node's own, or that of one of its lines.
  int32_t ScriptBaselineBeside(int32_t kind, int32_t shift, int32_t drop, int32_t baseline, int64_t ascent,
                               int64_t descent) const;
  /// The larger of the shift and `reach`, what the box asks (its ascent less the drop, or its
  /// descent and the drop); the plain shift for an operator with ScriptsAtSameHeight.
  int32_t AdjustScriptOffset(int32_t shift, int64_t reach, int32_t kind) const;
  /// The override class when one is set, else GetSpacingClass.
  int32_t GetEffectiveSpacingClass(int32_t side) const;
  /// Replaces GetSpacingClass for both sides.
  void SetSpacingOverride(int32_t spacingClass);
  void ClearSpacingOverride();
  bool HasSpacingOverride() const { return m_spacingOverrideSet; }
  /// The space between neighbours of two classes (1-11; any other gives 0), read on this node.
  int32_t GetSpaceBetween(int32_t leftClass, int32_t rightClass, bool inScript) const;
  /// ApplyStretch on the node, then on every descendant with its depth below this node.
  void ApplyStretchToSubtree(int32_t depth, const CSizingInfo& request);
  /// SetStretchGroup on the node and every descendant.
  void SetStretchGroupOfSubtree(CEqnNode* group);

  // Drawing and events.

  /// The background pass over the subtree: fills, then children, then frames.
  void DrawBackgrounds(Ulvo::CCanvas& canvas, const Ulvo::CRect& clip);
  /// The drawing pass: children, then the node; nodes off the clip are skipped unless always
  /// drawn, and Draw false hides a subtree.
  void DrawSubtree(Ulvo::CCanvas& canvas, const Ulvo::CRect& clip, uint32_t flags);
  /// Children first; then, with an owner, a button-down inside the box or any button-up goes to
  /// the owner with the inside flag set accordingly.
  void HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t keys) override;

  // Render attributes and lengths.

  /// The value found by FindRenderAttr; an all-zero value when there is none.
  const CRenderAttrData& GetRenderAttr(const CRenderAttrKey& key) const;
  /// The length found for the key in pixels (0 when none), limited to +-1,000,000. `keyword`
  /// receives the value's keyword index (0 for a length); auto and fit read as 0. `base`
  /// replaces the inherited value that "% norm" and "x norm" are relative to.
  int32_t GetRenderAttrPixels(const CRenderAttrKey& key, int32_t* keyword = nullptr,
                              std::optional<int32_t> base = std::nullopt) const;
  /// A value of the key in pixels as if found on this node with `owner`.
  int32_t RenderAttrToPixels(const CRenderAttrKey& key, const CRenderAttrData& value, const CEqnNode* owner,
                             int32_t* keyword, std::optional<int32_t> base) const;
  /// Named spaces 3-9 through their keys on this node; 0 for other indexes.
  int32_t GetNamedSpacePixels(int32_t index) const;
  /// A free-standing length for this node; 0 without a unit.
  int32_t DistanceToPixels(const Ulvo::CDistance& length) const;
  /// An absolute length at the node's resolution (0 counts as 96 dpi).
  int32_t AbsoluteToPixels(const Ulvo::CDistance& length) const;
  /// An em, ex or "% font" length at a font size; 0 for other units.
  int32_t RelativeToPixels(int32_t fontSize, const Ulvo::CDistance& length) const;
  /// The node's font size in pixels (1 to 16,384), cached until the next layout of the node.
  int32_t GetFontSize() const;
  /// The size table record of a size: the current run's, else one computed for this node's
  /// main and math fonts (drawing happens after the run).
  Ulvo::SizeMetrics GetSizeMetrics(int32_t size) const;

  /// A copy of the text that lives as long as the node: text render attributes (RAttrID,
  /// IndentTarget) point at such copies, never into the MathML tree.
  const Ulvo::CWString* KeepText(const Ulvo::CWString& text);

 private:
  int32_t ComputeFontSize() const;
  int32_t NamedSpaceAtDefaultSize(int32_t index) const;

  mutable int32_t m_fontSize = 0;
  uint32_t m_dpi = 0;
  CSdEventTarget* m_owner = nullptr;
  CMathMLNode* m_mathNode = nullptr;
  bool m_laidOut = false;
  bool m_alwaysDraw = false;
  bool m_spacingOverrideSet = false;
  bool m_spaceLike = false;
  int32_t m_spacingOverride = 0;
  std::unique_ptr<std::vector<std::unique_ptr<Ulvo::CWString>>> m_keptTexts;
};
