// layout/builders/TableBuilders.cpp: the table builder and the builders of alignment groups and
// marks.

#include "layout/builders/TableBuilders.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "layout/base/SpaceEqnNode.h"
#include "layout/builders/BuilderMaps.h"
#include "layout/tables/TableBuildAttrs.h"
#include "layout/tables/TableEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

namespace {

namespace AttrKw = Ulvo::AttrKw;

/// A table in display style lays its cells out in text style unless the markup asks otherwise;
/// the attribute is the MathML tree's only while the table is built.
class CTableTextStyle {
 public:
  // Only a true value that comes from the root or from the default is overridden. One set on the
  // table itself, or found on another ancestor, counts as the markup's wish and stays. The
  // override is written as the table's own attribute, so lookups from its cells meet "false"
  // first.
  explicit CTableTextStyle(CMathMLNode& table) {
    const Ulvo::CBoolAttrVal* value = nullptr;
    const int32_t found = table.LookupAttributeAs(&AttrKw::Displaystyle, value);
    const bool inherited = found == CMathMLNode::kRootValue || found == CMathMLNode::kDefaultValue;
    if (!inherited || value == nullptr || !value->GetValue()) return;
    table.SetAttributeFromText(&AttrKw::Displaystyle, u"false");
    m_table = &table;
  }
  // Runs on exceptions too, as the object is a local of the table's Build. m_table is set only
  // when the constructor added the attribute, so a displaystyle written in the markup is not
  // removed.
  ~CTableTextStyle() {
    if (m_table != nullptr) m_table->GetOwnAttributes().Remove(&AttrKw::Displaystyle);
  }
  CTableTextStyle(const CTableTextStyle&) = delete;
  CTableTextStyle& operator=(const CTableTextStyle&) = delete;

 private:
  CMathMLNode* m_table = nullptr;
};

/// Builds a cell's content or a label; null when it builds nothing.
CEqnNode* BuildPart(CMathMLNode* part, CTableEqnNode& table, int32_t level, bool& hasGroup) {
  if (part == nullptr) return nullptr;
  // A cell starts uncramped, whatever holds the table.
  uint32_t flags = BuildFlag::kCarried | BuildFlag::kUncramped;
  CEqnNode* node = BuildElement(*part, &table, level, flags);
  // The flag is only raised here, not cleared, so the caller has to start it at false.
  if ((flags & BuildFlag::kHasAlignGroup) != 0) hasGroup = true;
  return node;
}

/// A cell's content takes the colours of its mtd, then of its row, where it has none of its
/// own: neither builds a node of its own.
void TakeCellColours(CEqnNode* content, const CMathMLNode& cell, const CMathMLNode& row) {
  if (content == nullptr) return;
  GetRenderTreeBuilder(cell).TakeWrapperAttributes(cell, *content, false);
  GetRenderTreeBuilder(row).TakeWrapperAttributes(row, *content, false);
}

// The label must not be null. Unlike a content cell, the label element itself is built, not its
// first child, and an alignment group inside it does not switch on the table's groups.
void AddLabel(CMathMLNode* label, const CMathMLNode& row, CTableEqnNode& table, int32_t level) {
  bool ignored = false;
  CEqnNode* node = BuildPart(label, table, level, ignored);
  TakeCellColours(node, *label, row);
  table.AddCell(node, 1, 1);
}

// Fills one table row from left to right: the left label column, the cells, empty cells up to the
// full width, then the right label column. With 3 content columns and labels on the right, column
// 0 is empty, the cells take 1 to 3 and the label takes 4.
void BuildRow(CMathMLNode& row, CTableEqnNode& table, int32_t r, const STableShape& shape, bool labelsLeft,
              bool rightToLeft, int32_t level) {
  std::vector<CMathMLNode*> cells;
  for (CMathMLNode* cell = row.GetFirstChild(); cell != nullptr; cell = cell->GetNext()) cells.push_back(cell);
  CMathMLNode* label = nullptr;
  // The label leaves the list before the reversal below, so that labelsLeft alone decides its
  // side.
  if (row.GetTag() == &TagKw::Mlabeledtr && !cells.empty()) {
    label = cells.front();
    cells.erase(cells.begin());
  }
  if (rightToLeft) std::reverse(cells.begin(), cells.end());
  const bool labelled = shape.labelOffset > 0;
  // Once one row of the table has a label, rows without one get an empty cell here, which keeps
  // the content columns of all rows aligned.
  if (labelled) {
    if (labelsLeft && label != nullptr) {
      AddLabel(label, row, table, level);
    } else {
      table.AddCell(nullptr, 1, 1);
    }
  }
  for (CMathMLNode* cell : cells) {
    int32_t rowSpan = 1;
    int32_t columnSpan = 1;
    GetCellSpans(*cell, r, shape.rows, rowSpan, columnSpan);
    bool hasGroup = false;
    CEqnNode* node = BuildPart(cell->GetFirstChild(), table, level, hasGroup);
    TakeCellColours(node, *cell, row);
    // An empty cell still takes up its spans, or the cells after it would move into its place.
    if (node == nullptr) {
      table.AddCell(nullptr, rowSpan, columnSpan);
      continue;
    }
    if (hasGroup) table.SetAlignGroups(true);
    // Only the column span is given up; the row span stays as it was read.
    if (table.IsSpanBlocked(rowSpan, columnSpan)) columnSpan = 1;
    // The table picks the column, which can differ from the cell's index in the row, so the
    // attributes go by the returned value.
    const int32_t column = table.AddCell(node, rowSpan, columnSpan);
    ApplyCellAttributes(table, *cell, r, column);
  }
  while (table.NextFreeColumn() < shape.contentColumns + shape.labelOffset) table.AddCell(nullptr, 1, 1);
  if (labelled && !labelsLeft) {
    if (label != nullptr) {
      AddLabel(label, row, table, level);
    } else {
      table.AddCell(nullptr, 1, 1);
    }
  }
  ApplyRowAttributes(table, row, r, shape);
}

/// A group may stand only under row-like elements of a cell; a mark anywhere in one.
bool IsInsideCell(const CMathMLNode& node, bool rowLikeOnly) {
  static constexpr const CTagKeyword* kRowLike[] = {&TagKw::Mrow,    &TagKw::Mstyle,    &TagKw::Mfenced, &TagKw::Mphantom,
                                                    &TagKw::Maction, &TagKw::Semantics, &TagKw::Merror};
  // The walk starts at the parent and the nearest mtd or mtable ends it. Within a cell's mfrac a
  // group is refused, because mfrac is not in the list, while a mark is accepted.
  for (const CMathMLNode* up = node.GetParent(); up != nullptr; up = up->GetParent()) {
    const CTagKeyword* tag = up->GetTag();
    if (tag == &TagKw::Mtd || tag == &TagKw::Mtable) return true;
    if (rowLikeOnly && std::find(std::begin(kRowLike), std::end(kRowLike), tag) == std::end(kRowLike)) return false;
  }
  return false;
}

}  // namespace

CEqnNode* CRenderTreeTableBuilder::Build(CMathMLNode& node, CEqnNode*, int32_t level, uint32_t& flags) const {
  flags = 0;
  CTableTextStyle textStyle(node);
  bool hasLabels = false;
  STableShape shape;
  // This call also sets hasLabels, so it must come before labelOffset is worked out. The shape has
  // to be complete before the first BuildRow, which pads its row to that width.
  shape.contentColumns = CountTableColumns(node, hasLabels);
  shape.labelOffset = hasLabels ? 1 : 0;
  for (const CMathMLNode* row = node.GetFirstChild(); row != nullptr; row = row->GetNext()) ++shape.rows;
  const bool labelsLeft = LabelsOnTheLeft(node);
  const bool rightToLeft = node.IsRightToLeft();

  auto table = std::make_unique<CTableEqnNode>(0, 0);
  node.SetEqnNode(table.get());
  try {
    int32_t r = 0;
    for (CMathMLNode* row = node.GetFirstChild(); row != nullptr; row = row->GetNext()) {
      BuildRow(*row, *table, r, shape, labelsLeft, rightToLeft, level);
      r = table->NextRow() + 1;
    }
    if (hasLabels) ApplyLabelColumns(*table, shape);
    ApplyTableAttributes(*table, node, shape);
    TakeWrapperAttributes(node, *table, false);
  } catch (...) {
    // The unique_ptr frees the half-built table as the exception leaves, so the links from the
    // MathML nodes are cleared first; otherwise they would point to deleted layout nodes.
    ClearLayoutLinks(node);
    throw;
  }
  return table.release();
}

CEqnNode* CRenderTreeAlignGroupBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level,
                                              uint32_t& flags) const {
  CEqnNode* built = CRenderTreeBuilder::Build(node, parent, level, flags);
  // Travels up through the flags to BuildPart, and BuildRow then turns on the table's alignment
  // groups. A group that built nothing leaves the flag alone.
  if (built != nullptr) flags |= BuildFlag::kHasAlignGroup;
  return built;
}

void CRenderTreeAlignGroupBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                                   int32_t level) const {
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  const Ulvo::TEnumAttrVal<Ulvo::CGroupAlign>* value = nullptr;
  // Without a groupalign of its own the node keeps kAlignFromList, which CreateNode gave it.
  if (node.LookupAttributeAs(&AttrKw::GroupalignMaligngroup, value) == CMathMLNode::kDefaultValue) return;
  auto* group = dynamic_cast<CAlignGroupEqnNode*>(&eqn);
  if (group == nullptr || value == nullptr) return;
  group->SetGroupAlign(MapGroupAlign(value->GetValue()));
  group->InvalidateAncestors(nullptr);
}

CEqnNode* CRenderTreeAlignGroupBuilder::CreateNode(CMathMLNode& node, CEqnNode*, int32_t) const {
  return IsInsideCell(node, true) ? new CAlignGroupEqnNode(CAlignGroupEqnNode::kAlignFromList) : nullptr;
}

void CRenderTreeAlignMarkBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent,
                                                  int32_t level) const {
  CRenderTreeBuilder::ApplyAttributes(eqn, node, parent, level);
  const Ulvo::TEnumAttrVal<Ulvo::CEdge>* value = nullptr;
  // As for groups: a default value leaves the edge at kEdgeUnset.
  if (node.LookupAttributeAs(&AttrKw::Edge, value) == CMathMLNode::kDefaultValue) return;
  auto* mark = dynamic_cast<CAlignMarkEqnNode*>(&eqn);
  if (mark == nullptr || value == nullptr) return;
  mark->SetEdgeCode(MapEdge(value->GetValue()));
  mark->InvalidateAncestors(nullptr);
}

CEqnNode* CRenderTreeAlignMarkBuilder::CreateNode(CMathMLNode& node, CEqnNode*, int32_t) const {
  return IsInsideCell(node, false) ? new CAlignMarkEqnNode(CAlignMarkEqnNode::kEdgeUnset) : nullptr;
}
