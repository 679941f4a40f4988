// layout/builders/StackBuilders.h: the builders of elementary math (mstack, mlongdiv, msrow,
// mscarries, msline). A stack becomes one table node: every digit, operator and carry a cell of
// its own, rows padded with empty cells so that they line up on a common column, carries attached
// to the digits below them, lines stretched across their cells.
//
// The builder objects are shared and constant; what one stack build works with (row extents,
// gaps, pending carries) lives in an SStackFrame of that build. The frames of the builds under
// way form a stack, so a stack inside a cell of another leaves the outer one's state alone, and
// the row builders find the frame of the table they are asked to fill.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "layout/base/EqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/values/Distance.h"

class CTableEqnNode;

/// The gap in ex above a line row.
inline constexpr double kStackLineGap = 0.2;

/// A carry waiting for the row below: what to attach to the digit in its column (null for none)
/// and how, and the element it came from.
struct SCarryRecord {
  std::unique_ptr<CEqnNode> content;
  /// A CLocation value.
  uint32_t location = 0;
  /// CCrossout values.
  std::vector<uint32_t> crossouts;
  /// Its layout links go when the carry is dropped unused.
  CMathMLNode* source = nullptr;
};

/// The state of one mstack or mlongdiv build.
struct SStackFrame {
  explicit SStackFrame(int32_t buildLevel) : level(buildLevel) {}
  /// Drops the carries left over.
  ~SStackFrame();
  SStackFrame(const SStackFrame&) = delete;
  SStackFrame& operator=(const SStackFrame&) = delete;

  /// The stack's columns: max left + max right.
  int32_t Width() const { return maxLeft + maxRight; }
  /// Records extents of one more row.
  void RecordExtents(int32_t left, int32_t right) {
    leftExtents.push_back(left);
    rightExtents.push_back(right);
  }
  /// Empties the pending carries, clearing the layout links of those never attached.
  void DropCarries();

  CTableEqnNode* table = nullptr;
  int32_t level;
  /// Per recorded row, in row order.
  std::vector<int32_t> leftExtents;
  std::vector<int32_t> rightExtents;
  /// Per table row: the gap below it, in ex.
  std::vector<double> rowGaps;
  int32_t maxLeft = 0;
  int32_t maxRight = 0;
  /// A CGroupAlign value: left, center, right, decimalpoint.
  uint32_t stackAlign = 3;
  std::vector<SCarryRecord> carries;
  /// The row element whose cells are being added: only it builds into the table.
  const CMathMLNode* placing = nullptr;
  /// The cells of the current table row: first column and node.
  std::vector<std::pair<int32_t, CEqnNode*>> rowCells;

  // Long division.
  CMathMLNode* divisor = nullptr;
  CMathMLNode* result = nullptr;
  int32_t leftBlock = 0;
  int32_t rightBlock = 0;
  /// A CLongDivStyle value; righttop and unknown values are lefttop.
  uint32_t style = 0;
};

/// The frame whose table is `table`; null when no stack build fills it.
SStackFrame* FindStackFrame(const CEqnNode* table);

/// Makes a frame findable by its table while its build runs.
class CStackFrameScope {
 public:
  explicit CStackFrameScope(SStackFrame& frame);
  ~CStackFrameScope();
  CStackFrameScope(const CStackFrameScope&) = delete;
  CStackFrameScope& operator=(const CStackFrameScope&) = delete;
};

class CRenderTreeStackBuilder : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeStackBuilder() = default;

  /// The table of the stack's rows (an msgroup's children are rows of their own).
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// Column alignment and spacing, the row gaps as paddings, the table's vertical alignment.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;

  /// Resets the frame and reads the stack alignment.
  virtual void BeginStack(SStackFrame& frame, CMathMLNode& node) const;
  /// One table row: the leading cells, the row's cells between padding cells, the trailing
  /// cells, its gap. `row` may be null (an empty row).
  virtual void PlaceRow(SStackFrame& frame, CTableEqnNode& table, CMathMLNode* row, int32_t offset,
                        int32_t index) const;
  /// Cells of a table row before the stack's own; none here.
  virtual void OnRowPart(SStackFrame& frame, CTableEqnNode& table, int32_t type, int32_t offset) const;
  /// Cells of a table row after the stack's own; none here.
  virtual void OnRowKind(SStackFrame& frame, CTableEqnNode& table, int32_t type) const;
  /// align, when given, as the table's vertical alignment and row.
  virtual void ApplyStackAlign(CTableEqnNode& table, const CMathMLNode& node) const;

 protected:
  /// The row's digit extents; a missing row is one empty column.
  static void GetRowExtents(const CMathMLNode* row, int32_t& left, int32_t& right);
  static int32_t GetRowWidth(const CMathMLNode* row) {
    int32_t left = 0;
    int32_t right = 0;
    GetRowExtents(row, left, right);
    return left + right;
  }
  /// id, mathcolor and mathbackground of the element on its table.
  void ApplyElementAttributes(CEqnNode& eqn, const CMathMLNode& node) const;
  /// Records the row's extents and widens the stack for it as the alignment asks.
  static void MeasureRow(SStackFrame& frame, const CMathMLNode* row, int32_t offset);
  /// Measures the rows from `first` on, then gives lines without a length the full width.
  static void MeasureRows(SStackFrame& frame, CMathMLNode& node, CMathMLNode* first);
  /// Places the rows from `first` on, their indexes counting from `index`.
  void PlaceRows(SStackFrame& frame, CTableEqnNode& table, CMathMLNode& node, CMathMLNode* first,
                 int32_t index) const;
  /// The row's cells: pl empty columns, the row's (w columns; an empty cell for a missing row),
  /// pr empty columns. A stack row takes the pending carries; a carries row keeps its own.
  static void AddRowCells(SStackFrame& frame, CTableEqnNode& table, CMathMLNode* row, int32_t w, int32_t pl,
                          int32_t pr, bool stackRow = true);
  /// Ends the table row, padded out to the table's width so that later cells stay in place.
  static void EndRow(SStackFrame& frame, CTableEqnNode& table);
  /// The charalign found for the node on `count` columns from `first`.
  static void ApplyColumnAlign(CTableEqnNode& table, const CMathMLNode& node, int32_t first, int32_t count);
  /// The charspacing found for the node; 0 em for a keyword.
  static Ulvo::CDistance GetCharSpacing(const CMathMLNode& node);
  /// `space` right of columns first .. last - 1 and left of columns first + 1 .. last: the gaps
  /// between them. Columns below 0 are passed over.
  static void PadBetween(CTableEqnNode& table, int32_t first, int32_t last, const Ulvo::CDistance& space);
  /// Row paddings from the gaps, then ApplyStackAlign.
  void ApplyRowGaps(const SStackFrame& frame, CTableEqnNode& table, const CMathMLNode& node) const;
};

class CRenderTreeLongDivBuilder final : public CRenderTreeStackBuilder {
 public:
  constexpr CRenderTreeLongDivBuilder() = default;

  /// The first child is the divisor, the second the result, the rest the stack rows; a missing
  /// part is an empty cell.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;

  void BeginStack(SStackFrame& frame, CMathMLNode& node) const override;
  /// The rows the style inserts before a stack row, then the row.
  void PlaceRow(SStackFrame& frame, CTableEqnNode& table, CMathMLNode* row, int32_t offset,
                int32_t index) const override;
  /// The left block: divisor, result, bracket, as the style puts them.
  void OnRowPart(SStackFrame& frame, CTableEqnNode& table, int32_t type, int32_t offset) const override;
  /// The right block.
  void OnRowKind(SStackFrame& frame, CTableEqnNode& table, int32_t type) const override;

 private:
  static void Measure(SStackFrame& frame, CMathMLNode& node, CMathMLNode* firstRow);
};

/// Inside a stack: the children's cells; elsewhere a row.
class CRenderTreeMSRowBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeMSRowBuilder() = default;

  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
};

/// Inside a stack: a row of carries, north ones in place, the others pending for the row below;
/// elsewhere a row.
class CRenderTreeCarriesBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeCarriesBuilder() = default;

  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
};

/// Inside a stack: a bar stretched over its columns; elsewhere nothing.
class CRenderTreeLineBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeLineBuilder() = default;

  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
};

/// Cells of stack builds: each is recorded in the frame's current row.
namespace StackCells {
/// Adds the node (may be null: a gap) and answers its first column.
int32_t Add(SStackFrame& frame, CTableEqnNode& table, CEqnNode* node, int32_t rowSpan, int32_t columnSpan);
/// `count` empty columns (none when count < 1), in pieces the table accepts.
void AddEmpty(CTableEqnNode& table, int32_t count);
}  // namespace StackCells
