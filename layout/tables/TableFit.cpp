// layout/tables/TableFit.cpp: fitting a table to its width: growing fit or auto columns,
// shrinking the widest columns in steps, breaking cells that are wider than their columns, and an
// explicit table height dealt out over the rows.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "layout/base/MainEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tables/TableLayout.h"

namespace {

namespace RA = RenderAttr;

/// The message a cell broken into lines posts.
constexpr int32_t kCellBroken = 4098;

/// The factors the widest columns are cut to, tried in turn.
constexpr std::array<double, 6> kShrinkFactors{0.66, 0.44, 0.33, 0.22, 0.16, 0.11};

}  // namespace

bool CTableLayout::FitWidth(int32_t target, bool grow) {
  int32_t autoCount = 0;
  int32_t fitCount = 0;
  int64_t autoSum = 0;
  int64_t fitSum = 0;
  int64_t fixedSum = 0;
  int64_t pads = 0;
  for (int32_t c = 0; c < m_columnCount; ++c) {
    const CTableColumn& column = GetColumn(c);
    switch (column.widthMode) {
      case CTableColumn::kAuto: ++autoCount; autoSum += column.width; break;
      case CTableColumn::kFit: ++fitCount; fitSum += column.width; break;
      default: fixedSum += column.width; break;
    }
    pads += int64_t{column.leftPadding} + column.rightPadding + column.line.thickness;
  }
  if (fitCount == 0 && !grow) return false;
  const int64_t total = pads + fixedSum + autoSum + fitSum;
  int64_t goal = target;
  if (target == std::numeric_limits<int32_t>::max()) {
    // No limit: only fit columns grow, by a quarter.
    if (fitCount == 0) return false;
    goal = total * 5 / 4;
  }
  if (fitCount == 0 && autoCount == 0) return false;
  if (goal == total) return false;
  const int64_t d = goal - total;
  if (d <= 0) {
    Shrink(static_cast<int32_t>(std::min<int64_t>(-d, std::numeric_limits<int32_t>::max())));
    return true;
  }
  const int32_t mode = fitCount > 0 ? CTableColumn::kFit : CTableColumn::kAuto;
  const int64_t n = fitCount > 0 ? fitCount : autoCount;
  const int64_t q = d / n;
  int64_t extra = d - q * n;
  for (int32_t c = 0; c < m_columnCount; ++c) {
    CTableColumn& column = GetColumn(c);
    if (column.widthMode != mode) continue;
    const int64_t add = q + (extra > 0 ? 1 : 0);
    if (extra > 0) --extra;
    column.width = ClampLength(static_cast<int32_t>(std::min<int64_t>(column.width + add, 1'000'000)));
  }
  return true;
}

std::vector<bool> CTableLayout::ColumnsKeptWhole() const {
  // A label stands at the margin, apart from the row it numbers.
  const bool labelled = m_table.HasLabelColumns();
  const auto isLabel = [&](int32_t c) { return labelled && (c == 0 || c == m_columnCount - 1); };
  const auto holdsContent = [&](const CTableCell& cell) {
    return cell.node != nullptr && CellExtent(cell).Width() > 0;
  };
  std::vector<bool> whole(static_cast<size_t>(m_columnCount), false);
  for (int32_t r = 0; r < m_rowCount; ++r) {
    int32_t count = 0, last = -1;
    for (int32_t c = 0; c < m_columnCount; ++c) {
      if (isLabel(c) || !holdsContent(GetCell(r, c))) continue;
      ++count;
      last = c;
    }
    if (count < 2) continue;
    for (int32_t c = 0; c < m_columnCount; ++c) {
      // An equation aligned at its relation, two cells: nothing follows its right side, which
      // breaks as the equation would.
      if (count == 2 && c == last) continue;
      if (!isLabel(c) && holdsContent(GetCell(r, c))) whole[static_cast<size_t>(c)] = true;
    }
  }
  return whole;
}

void CTableLayout::Shrink(int32_t excess) {
  const int32_t minimum = 15 * m_table.GetSizeMetrics(m_table.GetFontSize()).xHeight;
  // A cell broken into lines beside another cell of its row would put part of itself below
  // what follows it: only a row's one cell breaks, and the columns of the others keep their width.
  const std::vector<bool> whole = ColumnsKeptWhole();
  std::vector<CTableColumn*> candidates;
  for (int32_t c = 0; c < m_columnCount; ++c) {
    CTableColumn& column = GetColumn(c);
    if (column.widthMode == CTableColumn::kFixed || column.width <= minimum || whole[static_cast<size_t>(c)]) continue;
    // Before the first listed column that is not wider.
    auto at = std::find_if(candidates.begin(), candidates.end(),
                           [&](const CTableColumn* listed) { return listed->width <= column.width; });
    candidates.insert(at, &column);
  }
  if (candidates.empty()) return;
  std::vector<int32_t> widths(candidates.size());
  for (double factor : kShrinkFactors) {
    int64_t rest = excess;
    for (size_t i = 0; i < candidates.size(); ++i) {
      const int32_t width = candidates[i]->width;
      const int64_t floor = std::max<int64_t>(static_cast<int64_t>(width * factor), minimum);
      const int64_t narrowed = std::max<int64_t>(width - rest, floor);
      widths[i] = static_cast<int32_t>(narrowed);
      rest -= width - narrowed;
      if (rest < 1) {
        for (size_t k = 0; k <= i; ++k) candidates[k]->width = widths[k];
        return;
      }
    }
  }
}

bool CTableLayout::FitCell(CTableCell& cell, int32_t width) {
  CEqnNode* node = cell.node;
  const bool broken = dynamic_cast<CLineBreakEqnNode*>(node) != nullptr;
  if (!broken && CellExtent(cell).Width() <= width) return false;
  bool wrapped = false;
  if (node->IsLineContainer()) {
    wrapped = node->InsertLineBreakNode(width);
    // A line-broken row may now stand between the table and the node.
    cell.node = node = m_table.GetCellChild(node);
    // The lines fit the width from their first ink, the column from the cell's origin: lines that
    // stand past it by the bearing before that ink are broken again narrower, a few times at most.
    for (int32_t narrower = width, tries = 0; wrapped && tries < 3; ++tries) {
      const int32_t over = node->right - node->originX - width;
      if (over <= 0 || narrower <= over) break;
      narrower -= over;
      node->InsertLineBreakNode(narrower);
      cell.node = node = m_table.GetCellChild(node);
    }
    if (wrapped) node->ReportMessage(kCellBroken, nullptr);
  }
  if (!wrapped && cell.groupAligned) {
    node->right = node->left + width - 1;
    cell.groupAligned = false;
  }
  const int32_t extent = node->right - node->originX;
  if (cell.column->width < extent) cell.column->width = extent;
  return true;
}

bool CTableLayout::BreakCells() {
  bool changed = false;
  for (int32_t c = 0; c < m_columnCount; ++c) {
    for (int32_t r = 0; r < m_rowCount; ++r) {
      CTableCell& cell = GetCell(r, c);
      if (cell.node == nullptr) continue;
      int32_t width = GetColumn(c).width;
      if (cell.columnExtent > 0) {
        const CTableColumn& last = GetColumn(c + cell.columnExtent);
        width = last.position + last.width - GetColumn(c).position;
      }
      m_table.SetCursor(r, c);
      if (FitCell(cell, width)) changed = true;
    }
  }
  return changed;
}

bool CTableLayout::ApplyTableHeight(int32_t height) {
  int32_t keyword = 0;
  const int32_t wanted = m_table.GetTableAttrPixels(CTableAttrScope::WholeTable(), RA::TableHeight, &keyword);
  if (keyword == kAutoKeyword || keyword == kFitKeyword) return false;
  if (wanted <= height || m_rowCount == 0) return false;
  int32_t rest = wanted - height;
  for (int32_t i = 0; i < m_rowCount; ++i) {
    const int32_t share = rest / (m_rowCount - i);
    GetRow(i).height += share;
    rest -= share;
  }
  return true;
}
