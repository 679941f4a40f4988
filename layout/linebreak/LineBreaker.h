// layout/linebreak/LineBreaker.h: CLineBreaker, the breaking of one line-broken row for one
// layout: the row's items with their nesting depths, the cost of ending a line after each, the
// greedy choice of line ends, the visible multiplication sign and the repeated operator at a
// break, the indentation of every line and the stacking of the lines. It lives on the stack of
// CLineBreakEqnNode::Layout; the LineBreak values it changes are put back when it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "graphics/canvas/Geometry.h"

class CEqnNode;
class CLineBreakEqnNode;

namespace Ulvo {
class CWString;
}

class CLineBreaker {
 public:
  /// Break styles of GetBreakStyle.
  enum EStyle : int32_t { kBefore = 0, kAfter = 1, kDuplicate = 2, kNotOperator = 7 };
  /// The penalty of a position that must not end a line.
  static constexpr double kForbidden = 1e30;

  CLineBreaker(CLineBreakEqnNode& node, int32_t width, bool nested, int32_t indentAmount, double fillRatio,
               double fillPenaltyRatio, double depthIndentLimit, double targetIndentLimit, double anchorFraction);
  /// Puts back every LineBreak value changed, the last change first.
  ~CLineBreaker();
  CLineBreaker(const CLineBreaker&) = delete;
  CLineBreaker& operator=(const CLineBreaker&) = delete;

  // Selection.

  /// Collects the row's items with their depths, entering nested rows, marking function
  /// applications and binding function names to their arguments.
  void CollectItems(CEqnNode& row, int32_t depth);
  /// Makes the first qxi:linebreakop operator the anchor; in a row too wide for the width the
  /// later ones start new lines aligned under it.
  void PrepareLineBreakOps();
  /// Chooses every line's end and indent, applying the break at each.
  void AssignLines();
  size_t GetLineCount() const { return m_lineEnds.size(); }

  /// 0 before, 1 after, 2 duplicate, 7 not an operator; `n` defaults to the item's base node.
  int32_t GetBreakStyle(size_t index, const CEqnNode* n = nullptr) const;
  /// The cost of ending a line after `item`; may set `best` to 0 for a free break.
  double Penalty(const CEqnNode* previous, const CEqnNode* item, const CEqnNode* next, int32_t depth, int32_t w,
                 int32_t style, double& best) const;
  /// The cost of a depth; negative depths count as 0.
  static double DepthPenalty(int32_t depth);

  // Indentation and placement.

  /// The alignment and shift of the line that follows item `at`.
  std::pair<int32_t, int32_t> GetIndentAttributes(size_t at, bool last);
  /// The start offset of the line of items `first` to `last` (0 while its end is not known).
  int32_t ComputeIndent(size_t first, size_t last, size_t at, int32_t align, int32_t shift);
  /// Moves the items into their lines and fills the node's line boxes and baselines; answers
  /// the box of all lines.
  Ulvo::CRect PlaceLines(CEqnNode& row);
  /// A nested row's centred and right-aligned lines again, within the width its lines use.
  void RealignLines(int32_t newWidth);

  const std::vector<CEqnNode*>& GetItems() const { return m_items; }
  const std::vector<int32_t>& GetDepths() const { return m_depths; }
  const std::vector<size_t>& GetLineEnds() const { return m_lineEnds; }
  const std::vector<int32_t>& GetIndents() const { return m_indents; }
  const Ulvo::CWString* GetAnchorId() const { return m_anchorId; }

  /// The id the first qxi:linebreakop operator takes when it has none; one shared value, since
  /// ids are matched against it by identity.
  static const Ulvo::CWString& DefaultAnchorId();

 private:
  struct SUndo {
    CEqnNode* node;
    std::optional<int32_t> restore;  ///< none: remove the node's own entry
  };

  bool IsMixedRow(const CEqnNode& row) const;
  std::pair<bool, bool> IsFunctionGroupStart(const CEqnNode& p) const;
  void BindFunctionArgument(CEqnNode& p, bool after);
  void KeepTogether(CEqnNode& f);
  void RecordLineBreak(CEqnNode& n);
  bool IsCandidate(bool atLineStart, int32_t style, size_t index) const;
  /// Marks the line ends that would split a product written with invisible times that fits on
  /// a line of its own after the break before it.
  void MarkKeptProducts();
  std::pair<size_t, size_t> ChooseBreak(size_t start, size_t from, int32_t indent);
  /// Whether the line of items `start` to `end` is one operator and nothing else.
  bool LeavesOperatorAlone(size_t start, size_t end) const;
  /// Ends the previous line (from `previousStart`, broken at `previousAt`) after item `start`
  /// instead of before it, dropping the line just chosen, when the item fits there and may end
  /// a line; false changes nothing.
  bool JoinPreviousLine(size_t start, size_t previousStart, size_t previousAt);
  void ApplyBreak(size_t& next);
  int32_t GetItemOffset(int32_t add, size_t index, bool rightEdge) const;
  bool IsAnchor(const CEqnNode& n) const;
  int32_t MultCharWidth(const CEqnNode& item) const;
  int32_t ClampIndent(CEqnNode& n, int32_t indent, int32_t shift, int32_t lineWidth) const;
  std::pair<int32_t, int64_t> FindIndentTarget(const Ulvo::CWString* target, size_t at, int32_t start) const;
  int32_t FindTargetOffset(const CEqnNode& m, const Ulvo::CWString* target, size_t index) const;
  bool IsTopLevel() const;

  CLineBreakEqnNode& m_node;
  int32_t m_width;
  bool m_nested;
  std::vector<CEqnNode*> m_items;
  std::vector<CEqnNode*> m_rows;
  std::vector<int32_t> m_depths;
  /// By item: whether a line ending after it splits a product that could be kept whole.
  std::vector<bool> m_splitsProduct;
  std::vector<size_t> m_lineEnds;
  std::vector<int32_t> m_indents;
  double m_fillRatio;
  double m_fillPenaltyRatio;
  int32_t m_indentAmount;
  double m_depthIndentLimit;
  double m_targetIndentLimit;
  double m_anchorFraction;
  const Ulvo::CWString* m_anchorId;
  bool m_hasAnchor = false;
  std::vector<SUndo> m_undo;
};

/// The item under scripts, limits and accents: the first child through adornment nodes.
const CEqnNode* GetBaseNode(const CEqnNode* n);
CEqnNode* GetBaseNode(CEqnNode* n);
/// A node with its own Identifier, Operator or Number entry: a token's row, or an operator's
/// character.
bool IsTokenRow(const CEqnNode& n);
