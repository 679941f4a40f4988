// layout/builders/LongDivBuilder.cpp: the mlongdiv builder. The stack's grid with a block of
// columns on the left and one on the right for the divisor, the result, the bracket or bar and
// their lines, as the longdivstyle draws them; some styles insert a row of their own.
#include <algorithm>
#include <memory>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/StackBuilders.h"
#include "layout/nodes/CharFactory.h"
#include "layout/tables/TableEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/Enumerations.h"

#include "graphics/fonts/CharClass.h"

using namespace Ulvo;
namespace RA = RenderAttr;
using Scope = CTableAttrScope;
using Style = CLongDivStyle;

namespace {

// Lays out a long division as one table: the dividend's rows, with leftBlock columns before them
// and rightBlock columns after. Build first measures, which fixes both block widths, then places
// rows from top to bottom; PlaceRow inserts the style's extra rows, while OnRowPart and OnRowKind
// fill the left and right blocks. All of them share one SStackFrame. A row's cells, counting those
// covered by a bar from above, must add up to leftBlock + width + rightBlock.
constexpr char16_t kDivides = 0x2223;
/// The gap below a line row that the result follows.
constexpr double kResultGap = 0.6000000000000001;
/// Rows of the style-0 and style-9 heading: the result, its line, the bracket's first row.
constexpr int32_t kHeadingEntries = 3;

bool IsHeadingStyle(uint32_t style) { return style == Style::kLeftTop || style == Style::kStackedLeftLineTop; }

bool IsStackedRight(uint32_t style) {
  return style == Style::kStackedRightRight || style == Style::kMediumStackedRightRight ||
         style == Style::kShortStackedRightRight;
}

bool IsEnclosing(uint32_t style) { return style == Style::kLeftSlashRight || style == Style::kLeftParenRight; }

uint32_t ReadStyle(const CMathMLNode& node) {
  const auto* value = BuilderLookup::FindOwn<TEnumAttrVal<Style>>(node, AttrKw::Longdivstyle);
  if (value == nullptr || !value->IsSet()) return Style::kLeftTop;
  const uint32_t style = value->GetValue();
  // kRightTop and values above kStackedLeftLineTop are drawn as kLeftTop, so the rest of the code
  // needs no branch for them.
  return style <= Style::kStackedLeftLineTop && style != Style::kRightTop ? style : Style::kLeftTop;
}

CEqnNode* MakeSymbol(char16_t code) { return CreateCharNodeForCode(code, kVariantPUA, 0, 1, 100); }

CEqnNode* MakeLine() { return CreateCharNodeForCode(u'_', kVariantPUA, CharFactoryFlag::kStretchy, 1, 100); }

/// A stretchy bracket or bar that keeps to its cell.
CEqnNode* MakeBar(char16_t code) {
  CEqnNode* bar = CreateCharNodeForCode(code, kVariantPUA, CharFactoryFlag::kStretchy, 1, 100);
  if (bar != nullptr) bar->SetLength(RA::FenceOverhang, 0, CDistanceUnit::kEx);
  return bar;
}

CEqnNode* MakeSpace() { return new CDistSpaceEqnNode(CDistance(0.1, &CDistanceUnit::kEm)); }

void AddOne(SStackFrame& frame, CTableEqnNode& table, CEqnNode* node) { StackCells::Add(frame, table, node, 1, 1); }

/// A line row right after the first row: the gap above it is a line's, the one below leads to
/// the result.
void EndResultLineRow(SStackFrame& frame, CTableEqnNode& table, int32_t row, int32_t align) {
  table.AddInt(Scope::Row(row), RA::RowAlign, align);
  // The last gap belongs to the row above, already placed; the push adds this row's own, so
  // rowGaps keeps one entry per table row.
  if (!frame.rowGaps.empty()) frame.rowGaps.back() = kStackLineGap;
  frame.rowGaps.push_back(kResultGap);
}

}  // namespace

CEqnNode* CRenderTreeLongDivBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level,
                                           uint32_t& flags) const {
  flags = 0;
  SStackFrame frame(level);
  CStackFrameScope scope(frame);
  // The parts stay in the MathML tree: the rows simply start after them.
  frame.divisor = node.GetFirstChild();
  frame.result = frame.divisor != nullptr ? frame.divisor->GetNext() : nullptr;
  CMathMLNode* firstRow = frame.result != nullptr ? frame.result->GetNext() : nullptr;
  // Must precede Measure, which chooses the block widths by the style read here.
  BeginStack(frame, node);
  Measure(frame, node, firstRow);
  const auto entries = static_cast<int32_t>(IsHeadingStyle(frame.style) ? kHeadingEntries : 0);
  // Without a dividend an empty row stands for it, so that divisor and result still appear.
  const bool noRows = static_cast<int32_t>(frame.leftExtents.size()) == entries;
  if (noRows) frame.RecordExtents(0, 0);
  auto table = std::make_unique<CTableEqnNode>(0, 0);
  node.SetEqnNode(table.get());
  frame.table = table.get();
  try {
    if (noRows) {
      PlaceRow(frame, *table, nullptr, 0, entries);
    } else {
      PlaceRows(frame, *table, node, firstRow, entries);
    }
    // The styles that put the result below a line need a second row.
    if (frame.leftExtents.size() == 1) {
      // Heading styles never get here, having at least four extents by now. In the stacked styles
      // the added row becomes table row 2, below the line, which is where their result goes.
      frame.RecordExtents(0, 0);
      PlaceRow(frame, *table, nullptr, 0, 1);
    }
    frame.DropCarries();
    ApplyAttributes(*table, node, parent, level);
  } catch (...) {
    // The table is destroyed as the exception leaves, so the MathML nodes must drop their pointers
    // into it first.
    ClearLayoutLinks(node);
    throw;
  }
  return table.release();
}

void CRenderTreeLongDivBuilder::BeginStack(SStackFrame& frame, CMathMLNode& node) const {
  CRenderTreeStackBuilder::BeginStack(frame, node);
  // Measure sets only the blocks its style uses, so both start at zero.
  frame.leftBlock = 0;
  frame.rightBlock = 0;
  frame.style = ReadStyle(node);
}

void CRenderTreeLongDivBuilder::Measure(SStackFrame& frame, CMathMLNode& node, CMathMLNode* firstRow) {
  const int32_t wd = GetRowWidth(frame.divisor);
  const int32_t wr = GetRowWidth(frame.result);
  const uint32_t style = frame.style;
  if (IsHeadingStyle(style)) {
    // The divisor's columns plus one for the bracket: a divisor two wide gives 3.
    frame.leftBlock = wd + 1;
    // Three extents in table row order: the result, its line, the bracket's first row. They must
    // stay as many as kHeadingEntries, on which the index arithmetic here and in Build depends.
    MeasureRow(frame, frame.result, 0);
    int32_t l = 0;
    int32_t r = 0;
    GetRowExtents(frame.result, l, r);
    frame.RecordExtents(l, r);
    frame.RecordExtents(1, 0);
  } else if (IsStackedRight(style)) {
    // Two columns beyond the wider part, for the bar and the small space: widths 2 and 3 give 5.
    // kStackedLeftLeft mirrors this on the left.
    frame.rightBlock = std::max(wd, wr) + 2;
  } else if (IsEnclosing(style)) {
    frame.leftBlock = wd + 1;
    frame.rightBlock = wr + 1;
  } else if (style == Style::kColonRightEqualsRight) {
    frame.rightBlock = wr + wd + 2;
  } else if (style == Style::kStackedLeftLeft) {
    frame.leftBlock = std::max(wd, wr) + 2;
  }
  MeasureRows(frame, node, firstRow);
  if (IsHeadingStyle(style)) {
    // The line covers the wider of the result and the first stack row.
    const size_t first = frame.leftExtents.size() > kHeadingEntries ? kHeadingEntries : 0;
    // Left and right maxima are taken separately, as either row may be the longer on each side.
    // Without stack rows `first` is 0 and the line keeps the result's extents.
    frame.leftExtents[1] = std::max(frame.leftExtents[0], frame.leftExtents[first]);
    frame.rightExtents[1] = std::max(frame.rightExtents[0], frame.rightExtents[first]);
  }
}

void CRenderTreeLongDivBuilder::PlaceRow(SStackFrame& frame, CTableEqnNode& table, CMathMLNode* row, int32_t offset,
                                         int32_t index) const {
  // The rows already in the table decide when a style's own row is due. The requested row is
  // placed by the last line, after the inserted ones.
  const int32_t made = table.GetCurrentRow();
  const int32_t width = frame.Width();
  const int32_t lb = frame.leftBlock;
  const int32_t rb = frame.rightBlock;
  const uint32_t style = frame.style;
  if (IsHeadingStyle(style) && made == 0) {
    // Called on the base class directly, since a call to this override would come back into this
    // branch with no row made yet.
    CRenderTreeStackBuilder::PlaceRow(frame, table, frame.result, 0, 0);
    // The line over the dividend, from the bracket's column on.
    StackCells::AddEmpty(table, lb - 1);
    // The line starts in the bracket's column, hence one column more than w1. With leftBlock 3,
    // width 5 and w1 4 the cells are 2 empty, 5 line and 1 empty: 8 in all.
    const int32_t w1 = frame.leftExtents[1] + frame.rightExtents[1];
    StackCells::Add(frame, table, MakeLine(), 1, w1 + 1);
    if (width > w1) StackCells::AddEmpty(table, width - w1);
    OnRowKind(frame, table, 1);
    frame.rowGaps.back() = kStackLineGap;
    frame.rowGaps.push_back(0);
    EndRow(frame, table);
    // The bracket reaches down into the first stack row.
    StackCells::AddEmpty(table, lb - 1);
    // Spans this row and the first stack row, so there the divisor fills only leftBlock - 1
    // columns.
    StackCells::Add(frame, table, MakeBar(style == Style::kLeftTop ? u')' : kDivides), 2, 1);
    StackCells::AddEmpty(table, width);
    OnRowKind(frame, table, 2);
    frame.rowGaps.push_back(0);
    EndRow(frame, table);
  } else if (style == Style::kStackedLeftLineTop && made == 4) {
    // The line under the divisor takes the gap of the row above.
    StackCells::Add(frame, table, MakeLine(), 1, lb);
    StackCells::AddEmpty(table, rb + width);
    table.AddInt(Scope::Row(made), RA::RowAlign, 0);
    // Row 4 follows the three heading rows and the first stack row, which holds the divisor. The
    // gap moves from above the line to below it, leaving the total unchanged.
    const double gap = frame.rowGaps.empty() ? 0 : frame.rowGaps.back();
    if (!frame.rowGaps.empty()) frame.rowGaps.back() = 0;
    frame.rowGaps.push_back(gap);
    EndRow(frame, table);
  } else if (IsStackedRight(style) && made == 1) {
    StackCells::AddEmpty(table, lb + width);
    // One column short of the block, because the bar from row 0 still covers the first one; even
    // the short bar spans two rows.
    StackCells::Add(frame, table, MakeLine(), 1, rb - 1);
    EndResultLineRow(frame, table, 1, 1);
    EndRow(frame, table);
  } else if (style == Style::kStackedLeftLeft && made == 1) {
    StackCells::Add(frame, table, MakeLine(), 1, lb - 1);
    StackCells::AddEmpty(table, rb + width);
    EndResultLineRow(frame, table, 1, 1);
    EndRow(frame, table);
  }
  CRenderTreeStackBuilder::PlaceRow(frame, table, row, offset, index);
}

// Fills the left block of a row, where `type` is the row's number in the table. Styles with no
// left block add nothing.
void CRenderTreeLongDivBuilder::OnRowPart(SStackFrame& frame, CTableEqnNode& table, int32_t type, int32_t) const {
  const int32_t lb = frame.leftBlock;
  const uint32_t style = frame.style;
  if (IsHeadingStyle(style)) {
    if (type == 3) {
      AddRowCells(frame, table, frame.divisor, lb - 1, 0, 0, false);
    } else {
      StackCells::AddEmpty(table, lb);
    }
  } else if (IsEnclosing(style)) {
    if (type == 0) {
      AddRowCells(frame, table, frame.divisor, lb - 1, 0, 0, false);
      AddOne(frame, table, MakeSymbol(style == Style::kLeftSlashRight ? u'/' : u')'));
    } else {
      StackCells::AddEmpty(table, lb);
    }
  } else if (style == Style::kStackedLeftLeft) {
    // One more than the stack's rows, for the inserted line row, and at least three so that the
    // bar passes divisor, line and result: four stack rows give 5.
    const auto rows = static_cast<int32_t>(std::max<size_t>(frame.leftExtents.size() + 1, 3));
    if (type == 0) {
      const int32_t wd = GetRowWidth(frame.divisor);
      // The padding pushes the divisor against the space and the bar. With leftBlock 5 and a
      // divisor two wide: 1 padding, 2 divisor, 1 space, 1 bar.
      AddRowCells(frame, table, frame.divisor, wd, lb - wd - 2, 0, false);
      AddOne(frame, table, MakeSpace());
      StackCells::Add(frame, table, MakeBar(kDivides), rows, 1);
    } else if (type == 2) {
      // No bar cell here or in later rows: the bar begun in row 0 covers that column.
      const int32_t wr = GetRowWidth(frame.result);
      AddRowCells(frame, table, frame.result, wr, lb - wr - 2, 0, false);
      AddOne(frame, table, MakeSpace());
    } else if (type != 1) {
      StackCells::AddEmpty(table, lb - 1);
    }
  }
}

// The right block's counterpart of OnRowPart. Heading styles have no right block, so PlaceRow's
// own calls for the heading rows add no cells.
void CRenderTreeLongDivBuilder::OnRowKind(SStackFrame& frame, CTableEqnNode& table, int32_t type) const {
  const int32_t rb = frame.rightBlock;
  const uint32_t style = frame.style;
  if (IsStackedRight(style)) {
    if (type == 0) {
      int32_t rows = static_cast<int32_t>(std::max<size_t>(frame.leftExtents.size() + 1, 3));
      // The medium bar covers divisor, line and result, the short one only the first two.
      if (style == Style::kMediumStackedRightRight) rows = 3;
      if (style == Style::kShortStackedRightRight) rows = 2;
      StackCells::Add(frame, table, MakeBar(kDivides), rows, 1);
      AddOne(frame, table, MakeSpace());
      const int32_t wd = GetRowWidth(frame.divisor);
      AddRowCells(frame, table, frame.divisor, wd, 0, rb - wd - 2, false);
    } else if (type == 2) {
      // Below a short bar the bar's column is free.
      if (style == Style::kShortStackedRightRight) AddOne(frame, table, nullptr);
      AddOne(frame, table, MakeSpace());
      const int32_t wr = GetRowWidth(frame.result);
      AddRowCells(frame, table, frame.result, wr, 0, rb - wr - 2, false);
    } else if (type > 2) {
      // From row 3 on only the full-height bar still covers its column; under the other two that
      // cell must be filled as well.
      StackCells::AddEmpty(table, style == Style::kStackedRightRight ? rb - 1 : rb);
    }
  } else if (IsEnclosing(style)) {
    if (type == 0) {
      AddOne(frame, table, MakeSymbol(style == Style::kLeftSlashRight ? u'\\' : u'('));
      AddRowCells(frame, table, frame.result, rb - 1, 0, 0, false);
    } else {
      StackCells::AddEmpty(table, rb);
    }
  } else if (style == Style::kColonRightEqualsRight) {
    if (type == 0) {
      // All in row 0: the colon, the divisor's wd columns, the equals sign and the result's wr
      // columns fill the block exactly.
      AddOne(frame, table, MakeSymbol(u':'));
      AddRowCells(frame, table, frame.divisor, GetRowWidth(frame.divisor), 0, 0, false);
      AddOne(frame, table, MakeSymbol(u'='));
      AddRowCells(frame, table, frame.result, GetRowWidth(frame.result), 0, 0, false);
    } else {
      StackCells::AddEmpty(table, rb);
    }
  }
}

void CRenderTreeLongDivBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode*, int32_t) const {
  ApplyElementAttributes(eqn, node);
  auto* table = dynamic_cast<CTableEqnNode*>(&eqn);
  const SStackFrame* frame = FindStackFrame(table);
  if (frame == nullptr) return;
  const int32_t width = frame->Width();
  const int32_t lb = frame->leftBlock;
  const int32_t columns = table->GetColumnCount();
  ApplyColumnAlign(*table, node, lb, width);
  const CDistance sp = GetCharSpacing(node);
  const CDistance half(sp.GetValue() / 2, sp.GetUnit());
  const CDistance wide(sp.GetValue() + 0.1, sp.GetUnit());
  const CDistance none(0, sp.GetUnit());
  if (IsStackedRight(frame->style)) {
    // The bar stands in column `width`, close to the divisor on its right.
    if (width > 1) PadBetween(*table, 0, width - 1, half);
    // With width 4 and 9 columns: half spacing within columns 0 to 3, wide between 3 and 4, none
    // between 4 and 5, half within 5 to 8. That last range is skipped when it would hold a single
    // column.
    PadBetween(*table, width - 1, width, wide);
    PadBetween(*table, width, width + 1, none);
    if (columns - 3 >= width) PadBetween(*table, width + 1, columns - 1, half);
  } else if (frame->style == Style::kStackedLeftLeft) {
    // The bar stands in column lb - 1.
    if (lb > 2) PadBetween(*table, 0, lb - 2, half);
    PadBetween(*table, lb - 2, lb - 1, none);
    PadBetween(*table, lb - 1, lb, wide);
    if (lb < columns - 2) PadBetween(*table, lb, columns - 1, half);
  } else {
    PadBetween(*table, 0, columns - 1, half);
  }
  // Uses the gaps gathered during placing, so it can run only once all rows exist.
  ApplyRowGaps(*frame, *table, node);
}
