// layout/tables/TableAlignGroups.cpp: alignment groups. In each column, every cell's groups are
// measured left and right of their alignment points (a mark, a number's decimal point, or the
// group's own alignment); each group then gets the width that puts its point where the widest
// left part of that group in the column ends.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/FractEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/RootEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tables/TableLayout.h"

namespace {

namespace RA = RenderAttr;

template <class T>
bool Is(const CEqnNode* node) {
  return dynamic_cast<const T*>(node) != nullptr;
}

struct SMark {
  CEqnNode* node = nullptr;
  /// A number's decimal point or end, not a mark node.
  bool implicit = false;
};

struct SPart {
  int32_t left = 0;
  int32_t right = 0;
};

/// The groups and marks of one cell, for one pass over its column.
struct SCellGroups {
  CTableCell* cell = nullptr;
  std::vector<CAlignGroupEqnNode*> groups;
  std::vector<SMark> marks;
  std::vector<SPart> parts;
};

int32_t GroupAlignment(const CAlignGroupEqnNode& group, size_t index, const CTableCell& cell) {
  const int32_t own = group.GetGroupAlign();
  return own != CAlignGroupEqnNode::kAlignFromList ? own : CHAlignList::AlignmentOfGroup(cell.groupAlign, index);
}

bool IsDot(const CEqnNode* node) {
  const auto* character = dynamic_cast<const CCharEqnNode*>(node);
  return character != nullptr && character->GetCharInfo().code == u'.';
}

bool HasNoAlignmentScope(CTableEqnNode& table) {
  table.Sort();
  for (int32_t c = 0; c < table.GetColumnCount(); ++c) {
    if (!table.GetTableAttr(CTableAttrScope::Column(c), RA::Alignmentscope).GetBool()) return true;
  }
  return false;
}

/// The first mark node in depth-first order; nested tables lend only the marks of their columns
/// that are not alignment scopes.
CEqnNode* FirstMarkIn(CEqnNode* node) {
  if (Is<CAlignMarkEqnNode>(node)) return node;
  if (auto* table = dynamic_cast<CTableEqnNode*>(node)) {
    if (!HasNoAlignmentScope(*table)) return nullptr;
    return CTableLayout(*table).FindFirstMark();
  }
  for (CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (CEqnNode* mark = FirstMarkIn(child)) return mark;
  }
  return nullptr;
}

/// Whether a number's decimal point aligns its group: no fraction or table on the way up to the
/// cell, and only through the base of a script and the radicand of a root.
bool IsDirectContent(const CEqnNode* node, const CEqnNode* cellNode) {
  const CEqnNode* child = node;
  for (const CEqnNode* parent = node->GetParent(); parent != nullptr; child = parent, parent = parent->GetParent()) {
    if (Is<CFractEqnNode>(parent) || Is<CTableEqnNode>(parent)) return false;
    if (Is<CAdornEqnNode>(parent) && parent->GetFirstChild() != child) return false;
    if (Is<CRootEqnNode>(parent)) {
      const CEqnNode* first = parent->GetFirstChild();
      if (first == nullptr || first->GetNext() != child) return false;
    }
    if (parent == cellNode) return true;
  }
  return false;
}

void AddMark(SCellGroups& state, CEqnNode* mark, bool implicit) {
  if (state.groups.empty()) return;
  SMark& slot = state.marks.back();
  if (slot.node == nullptr || (slot.implicit && !implicit)) slot = {mark, implicit};
}

void Collect(SCellGroups& state, CEqnNode* parent) {
  CTableCell& cell = *state.cell;
  for (CEqnNode* x = parent->GetFirstChild(); x != nullptr; x = x->GetNext()) {
    if (auto* group = dynamic_cast<CAlignGroupEqnNode*>(x)) {
      state.groups.push_back(group);
      state.marks.emplace_back();
      const int32_t alignment = GroupAlignment(*group, state.groups.size() - 1, cell);
      group->SetInt(RA::LineBreakStyle, alignment == CHAlignList::kLeft ? 1 : 0);
      group->SetInt(RA::LineBreak, 2);
      group->SetInt(RA::IndentAlign, 1);
      group->SetInt(RA::IndentAlignFirst, 1);
      group->SetInt(RA::IndentAlignLast, 1);
      cell.columnAlign = 0;
      continue;
    }
    if (Is<CAlignMarkEqnNode>(x)) {
      AddMark(state, x, false);
      continue;
    }
    const CRenderAttrValue* number = x->CRenderAttrList::Find(RA::Number);
    if (number != nullptr && number->value.GetBool() && !state.groups.empty() &&
        GroupAlignment(*state.groups.back(), state.groups.size() - 1, cell) == CHAlignList::kDecimalPoint &&
        IsDirectContent(x, cell.node)) {
      CEqnNode* point = x->GetFirstChild();
      while (point != nullptr && !IsDot(point)) point = point->GetNext();
      if (point == nullptr) point = x->GetLastChild() != nullptr ? x->GetLastChild() : x;
      AddMark(state, point, true);
      continue;
    }
    if (auto* table = dynamic_cast<CTableEqnNode*>(x)) {
      if (HasNoAlignmentScope(*table)) {
        if (CEqnNode* mark = CTableLayout(*table).FindFirstMark()) AddMark(state, mark, false);
      }
      continue;
    }
    Collect(state, x);
  }
}

/// From a mark to the nearest node the alignment does not ignore, through rows; at the end of
/// the rows around it, the node it stopped at.
const CEqnNode* WalkFrom(const CEqnNode* start, bool backward) {
  const CEqnNode* node = start;
  for (;;) {
    const CEqnNode* from = node;
    const CEqnNode* step = backward ? from->GetPrevious() : from->GetNext();
    while (step == nullptr) {
      const CEqnNode* parent = from->GetParent();
      if (!Is<CHRowEqnNode>(parent)) return from;
      from = parent;
      step = backward ? from->GetPrevious() : from->GetNext();
    }
    node = step;
    // An empty row is a leaf.
    while (Is<CHRowEqnNode>(node) && node->GetFirstChild() != nullptr) {
      node = backward ? node->GetLastChild() : node->GetFirstChild();
    }
    if (!node->GetRenderAttr(RA::AlignIgnore).GetBool()) return node;
  }
}

/// Left and right of group g's alignment point. A group's width from an earlier layout is
/// taken out, so that measuring does not depend on it.
SPart MeasureGroup(const SCellGroups& state, size_t g) {
  const CAlignGroupEqnNode& group = *state.groups[g];
  const int64_t start = int64_t{group.originX} + group.GetWidth();
  const int64_t end = g + 1 < state.groups.size() ? state.groups[g + 1]->originX : state.cell->node->right;
  const int64_t total = end - start;
  int64_t left = 0;
  if (const SMark& mark = state.marks[g]; mark.node != nullptr) {
    if (mark.implicit) {
      left = int64_t{mark.node->originX} + (IsDot(mark.node) ? 0 : mark.node->advance);
    } else if (static_cast<const CAlignMarkEqnNode*>(mark.node)->GetEdgeCode() == 2) {
      const CEqnNode* before = WalkFrom(mark.node, true);
      left = int64_t{before->originX} + before->advance;
    } else {
      left = WalkFrom(mark.node, false)->originX;
    }
    left -= start;
  } else {
    switch (GroupAlignment(group, g, *state.cell)) {
      case CHAlignList::kCenter: left = total / 2; break;
      case CHAlignList::kRight:
      case CHAlignList::kDecimalPoint: left = total; break;
      default: break;
    }
  }
  const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1'000'000, 1'000'000)); };
  return {clamp(left), clamp(total - left)};
}

}  // namespace

void CTableLayout::AlignGroups(int32_t width) {
  std::vector<SCellGroups> column(static_cast<size_t>(m_rowCount));
  for (int32_t c = 0; c < m_columnCount; ++c) {
    std::vector<int32_t> lefts;
    std::vector<int32_t> rights;
    for (int32_t r = 0; r < m_rowCount; ++r) {
      SCellGroups& state = column[static_cast<size_t>(r)];
      state = SCellGroups{};
      CTableCell& cell = GetCell(r, c);
      if (cell.node == nullptr || cell.columnExtent != -1) continue;
      state.cell = &cell;
      Collect(state, cell.node);
      for (size_t g = 0; g < state.groups.size(); ++g) {
        const SPart part = MeasureGroup(state, g);
        state.parts.push_back(part);
        if (g == lefts.size()) {
          lefts.push_back(part.left);
          rights.push_back(part.right);
        } else {
          lefts[g] = std::max(lefts[g], part.left);
          rights[g] = std::max(rights[g], part.right);
        }
      }
    }
    int64_t sum = 0;
    for (size_t g = 0; g < lefts.size(); ++g) sum += int64_t{lefts[g]} + rights[g];
    const int32_t total = static_cast<int32_t>(std::min<int64_t>(sum, 1'000'000));

    for (SCellGroups& state : column) {
      // A cell without groups keeps its own width.
      if (state.cell == nullptr || state.groups.empty()) continue;
      int32_t carry = 0;
      for (size_t g = 0; g < state.groups.size(); ++g) {
        CAlignGroupEqnNode& group = *state.groups[g];
        group.SetWidth(lefts[g] + carry - state.parts[g].left);
        group.InvalidateAncestors(&m_table);
        carry = rights[g] - state.parts[g].right;
      }
      CTableCell& cell = *state.cell;
      if (!cell.node->IsLaidOut()) {
        // The width the cell had: alignment alone must not break it into lines (fitting to the
        // column does that later).
        cell.node->LayoutNode(width);
        cell.node = m_table.GetCellChild(cell.node);
      }
      cell.groupTotalWidth = total;
      cell.node->right = cell.node->left + total;
      cell.groupAligned = true;
    }
  }
}

CEqnNode* CTableLayout::FindFirstMark() const {
  for (int32_t r = 0; r < m_rowCount; ++r) {
    for (int32_t c = 0; c < m_columnCount; ++c) {
      if (m_table.GetTableAttr(CTableAttrScope::Column(c), RA::Alignmentscope).GetBool()) continue;
      const CTableCell& cell = GetCell(r, c);
      if (cell.node == nullptr) continue;
      if (CEqnNode* mark = FirstMarkIn(cell.node)) return mark;
    }
  }
  return nullptr;
}
