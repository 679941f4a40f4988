// layout/tables/TableEqnNode.cpp: the table's grid building and its scoped render attribute
// lookups. The layout itself is in TableLayout*.cpp.

#include "layout/tables/TableEqnNode.h"

#include <algorithm>

#include "layout/base/RenderAttrDefaults.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableLayout.h"

namespace {

int32_t ClampSpan(int32_t span) { return std::clamp(span, 1, CTableEqnNode::kMaxSpan); }

/// Two ranges overlap when either's first index lies within the other; -1 reaches to the end.
bool RangeHolds(int32_t first, int32_t last, int32_t index) { return index >= first && (last < 0 || index <= last); }

// Rows 0 to 2 and rows 2 to -1 overlap, since 2 lies in the first range; rows 0 to 1 and rows 2 to
// -1 do not.
bool RangesOverlap(int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
  return RangeHolds(a0, a1, b0) || RangeHolds(b0, b1, a0);
}

}  // namespace

// Negative counts become 0. m_currentRow reads m_rowCount, which works because the header declares
// m_rowCount first.
CTableEqnNode::CTableEqnNode(int32_t rows, int32_t columns)
    : m_rowCount(std::max(rows, 0)), m_columnCount(std::max(columns, 0)), m_currentRow(m_rowCount) {
  InitTableRenderAttrDefaults();
}

CTableEqnNode::CTableEqnNode(int32_t rows, int32_t columns, std::initializer_list<CEqnNode*> children)
    : CTableEqnNode(rows, columns) {
  for (CEqnNode* child : children) {
    // These children bypass AddCell: no span is recorded and the cursor stays. They fill the grid
    // in row-major order, so a skipped null leaves no hole; the next child takes its position.
    if (child != nullptr) AppendChild(child);
  }
}

CTableEqnNode::~CTableEqnNode() = default;

bool CTableEqnNode::IsRuleNode(const CEqnNode* node) { return dynamic_cast<const CTableRuleMark*>(node) != nullptr; }

void CTableEqnNode::AppendRuleNode(CEqnNode* rule) { AppendChild(rule); }

// Stops at the first child from the back that is not a rule, so it relies on the rules standing
// together after the cells, as AddCell keeps them.
void CTableEqnNode::DeleteRuleNodes() {
  while (GetLastChild() != nullptr && IsRuleNode(GetLastChild())) delete RemoveLastChild();
}

CEqnNode* CTableEqnNode::GetCellChild(CEqnNode* node) const {
  while (node != nullptr && node->GetParent() != this) node = node->GetParent();
  return node;
}

const CHAlignList& CTableEqnNode::AddGroupAlignList(std::vector<int32_t> values) {
  // Each list is allocated on its own, so pointers to its values stay valid when the vector of
  // lists grows.
  m_groupAlignLists.push_back(std::make_unique<CHAlignList>(std::move(values)));
  return *m_groupAlignLists.back();
}

// ---- building

bool CTableEqnNode::OverlapsSpanGap(const CTableAttrScope& block) const {
  return std::any_of(m_spanGaps.begin(), m_spanGaps.end(), [&](const CTableAttrValue& record) {
    return RangesOverlap(record.scope.firstRow, record.scope.lastRow, block.firstRow, block.lastRow) &&
           RangesOverlap(record.scope.firstColumn, record.scope.lastColumn, block.firstColumn, block.lastColumn);
  });
}

bool CTableEqnNode::AddSpanGap(const CTableAttrScope& block, bool cell) {
  // Refusing an overlap keeps the records disjoint: a position has at most one, and FindSpanGap
  // may stop at the first match.
  if (OverlapsSpanGap(block)) return false;
  CTableAttrValue record;
  record.key = &RenderAttr::SpanGap;
  // 1 marks a block that starts with a cell, 0 a gap without a node; GetCellNode and CTableLayout
  // deal out the children by it.
  record.value = CRenderAttrData::FromInt(cell ? 1 : 0);
  record.scope = block;
  m_spanGaps.push_back(record);
  return true;
}

const CTableAttrValue* CTableEqnNode::FindSpanGap(int32_t row, int32_t column) const {
  for (const CTableAttrValue& record : m_spanGaps) {
    if (RangeHolds(record.scope.firstRow, record.scope.lastRow, row) &&
        RangeHolds(record.scope.firstColumn, record.scope.lastColumn, column)) {
      return &record;
    }
  }
  return nullptr;
}

int32_t CTableEqnNode::NextFreeColumn(int32_t column) const {
  while (const CTableAttrValue* record = FindSpanGap(m_currentRow, column)) {
    if (record->scope.lastColumn < 0) return m_columnCount;
    // With columns 1 and 2 covered, a search from 1 goes on at 3; each turn moves right, so the
    // loop ends.
    column = record->scope.lastColumn + 1;
  }
  return column;
}

int32_t CTableEqnNode::AddCell(CEqnNode* node, int32_t rowSpan, int32_t columnSpan) {
  rowSpan = ClampSpan(rowSpan);
  columnSpan = ClampSpan(columnSpan);
  if (node != nullptr) {
    // Cells go before the rules of an earlier layout, which end the children; looking from the
    // back keeps building a table linear in its cells.
    CEqnNode* firstRule = nullptr;
    for (CEqnNode* child = GetLastChild(); child != nullptr && IsRuleNode(child); child = child->GetPrevious()) {
      firstRule = child;
    }
    InsertChildBefore(node, firstRule);
  }
  m_rowCount = std::max(m_rowCount, m_currentRow + rowSpan);
  const int32_t column = NextFreeColumn(m_currentColumn);
  m_currentColumn = column + columnSpan;
  if (m_currentColumn > m_columnCount) {
    if (m_currentRow > 0) {
      // A row wider than the grid gives the rows above it a gap in the new columns, or GetCellNode
      // would hand them children of later rows. A third row that grows 2 columns to 3 records rows
      // 0 to 1, column 2. This must precede the new m_columnCount, as the old one is the gap's
      // first column.
      AddSpanGap({0, 0, m_currentRow - 1, m_columnCount, m_currentColumn - 1}, false);
    }
    m_columnCount = m_currentColumn;
  }
  // A plain 1 by 1 cell needs no record. A cell of 2 rows and 3 columns at row 1, column 0 records
  // rows 1 to 2, columns 0 to 2.
  if (rowSpan >= 2 || columnSpan >= 2 || node == nullptr) {
    AddSpanGap({0, m_currentRow, m_currentRow + rowSpan - 1, column, column + columnSpan - 1}, node != nullptr);
  }
  return column;
}

bool CTableEqnNode::IsSpanBlocked(int32_t rowSpan, int32_t columnSpan) const {
  columnSpan = ClampSpan(columnSpan);
  if (columnSpan == 1) return false;
  rowSpan = ClampSpan(rowSpan);
  const int32_t column = NextFreeColumn(m_currentColumn);
  return OverlapsSpanGap({0, m_currentRow, m_currentRow + rowSpan - 1, column, column + columnSpan - 1});
}

// Leaves m_rowCount alone: a last row that gets no cell is not counted unless the constructor was
// given it.
int32_t CTableEqnNode::NextRow() {
  const int32_t row = m_currentRow;
  m_currentColumn = 0;
  ++m_currentRow;
  return row;
}

CEqnNode* CTableEqnNode::GetCellNode(int32_t row, int32_t column) const {
  if (row < 0 || column < 0 || row >= m_rowCount || column >= m_columnCount) return nullptr;
  // Cells hold no position, so the children are dealt out from the start in row-major order until
  // the position is reached. After a cell 2 columns wide at (0, 0), position (0, 1) is null and
  // the second child is at (0, 2).
  CEqnNode* child = GetFirstChild();
  for (int32_t r = 0; r <= row; ++r) {
    for (int32_t c = 0; c < m_columnCount; ++c) {
      const CTableAttrValue* record = FindSpanGap(r, c);
      const bool hasNode = record == nullptr ||
                           (record->value.GetInt() == 1 && record->scope.firstRow == r && record->scope.firstColumn == c);
      CEqnNode* node = hasNode && child != nullptr && !IsRuleNode(child) ? child : nullptr;
      if (r == row && c == column) return node;
      if (node != nullptr) child = child->GetNext();
    }
  }
  return nullptr;
}

// ---- layout

bool CTableEqnNode::WidenToContent(int64_t& top, int64_t& bottom) const {
  if (GetFirstChild() == nullptr) WidenToBox(top, bottom);
  for (const CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    child->WidenToContent(top, bottom);
  }
  return false;
}

bool CTableEqnNode::Layout(int32_t width) {
  // Run draws the lines anew, so the old ones go first; the sort comes before CTableLayout, whose
  // constructor already looks attributes up.
  DeleteRuleNodes();
  Sort();
  CTableLayout layout(*this);
  layout.Run(width);
  return false;
}

// ---- scoped lookups

const CTableAttrValue* CTableEqnNode::FindTableAttr(const CTableAttrScope& scope, const CRenderAttrKey& key) const {
  if (const CTableAttrValue* own = CTableAttrList::Find(scope, key)) return own;
  return GetTableRenderAttrDefaults().Find(scope, key);
}

const CRenderAttrData& CTableEqnNode::GetTableAttr(const CTableAttrScope& scope, const CRenderAttrKey& key) const {
  static const CRenderAttrData zero;
  const CTableAttrValue* entry = FindTableAttr(scope, key);
  return entry ? entry->value : zero;
}

int32_t CTableEqnNode::GetTableAttrPixels(const CTableAttrScope& scope, const CRenderAttrKey& key, int32_t* keyword,
                                          std::optional<int32_t> base) const {
  const CTableAttrValue* entry = FindTableAttr(scope, key);
  if (entry == nullptr) {
    // A missing value reads as a plain length of 0, not as auto or fit.
    if (keyword) *keyword = kNoKeyword;
    return 0;
  }
  return RenderAttrToPixels(key, entry->value, this, keyword, base);
}

const CRenderAttrValue* CTableEqnNode::FindRenderAttr(const CRenderAttrKey& key, const CEqnNode*& owner) const {
  if (const CTableAttrValue* entry = FindTableAttr(CTableAttrScope::WholeTable(), key)) {
    // No owner: a relative table-wide value is resolved against the table defaults.
    owner = nullptr;
    return entry;
  }
  return CEqnNode::FindRenderAttr(key, owner);
}
