// layout/builders/StackBuilders.cpp: the mstack builder (measuring the rows, placing their cells
// between padding cells, attaching the carries, the table attributes) and the builders of msrow,
// mscarries and msline. Long division is in LongDivBuilder.cpp.
#include "layout/builders/StackBuilders.h"

#include <algorithm>
#include <memory>

#include "layout/base/PadEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/BuilderMaps.h"
#include "layout/builders/TokenText.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/BoxEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/StackNodes.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/Enumerations.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

#include "graphics/fonts/CharClass.h"

using namespace Ulvo;
using BuilderLookup::FindOwn;
using BuilderLookup::IsTag;
namespace RA = RenderAttr;
using Scope = CTableAttrScope;

namespace {

constexpr char16_t kLineChar = 0x2015;
constexpr double kRowGap = 0.8;
// Holds unless the mscarries element itself sets a scriptsizemultiplier.
constexpr double kCarryScriptMultiplier = 0.6;

using CrossoutList = TListAttrVal<TEnumAttrVal<CCrossout>>;

// The frames of the stacks being built on this thread, the innermost last. The pointers own
// nothing: CStackFrameScope puts them in and takes them out again.
thread_local std::vector<SStackFrame*> t_frames;

/// The element whose cells a row builder adds is set while it is built.
class CPlacingScope {
 public:
  CPlacingScope(SStackFrame& frame, const CMathMLNode* row) : m_frame(frame), m_outer(frame.placing) {
    frame.placing = row;
  }
  // Puts the outer row back even when building the row throws.
  ~CPlacingScope() { m_frame.placing = m_outer; }
  CPlacingScope(const CPlacingScope&) = delete;
  CPlacingScope& operator=(const CPlacingScope&) = delete;

 private:
  SStackFrame& m_frame;
  const CMathMLNode* m_outer;
};

/// The frame of the stack whose row `node` is being placed into `parent`; null elsewhere (the
/// element then builds as an ordinary one).
SStackFrame* FindPlacingFrame(const CMathMLNode& node, const CEqnNode* parent) {
  // Having the table as parent is not enough. An msrow that is a cell of another msrow also gets
  // the table as its parent, but it is not the row being placed, so it builds as an ordinary
  // element.
  SStackFrame* frame = FindStackFrame(parent);
  return frame != nullptr && frame->placing == &node ? frame : nullptr;
}

int32_t OwnColumns(const CMathMLNode& node, const CAttrKeyword& keyword) {
  const auto* value = FindOwn<CSignedIntAttrVal>(node, keyword);
  // An absent or unset attribute moves nothing, and a set one is clamped to the column range.
  return value != nullptr && value->IsSet() ? ClampStackColumns(value->GetValue()) : 0;
}

/// Visits the rows from `first` on with their offsets and indexes; an msgroup's children are
/// rows, moved by its position and, row after row, by its shift.
template <class F>
void WalkRows(CMathMLNode* first, int32_t offset, int32_t shift, int32_t& index, const F& visit) {
  // For a group with position 1 and shift 2, the rows start at offsets 1, 3 and 5, each plus its
  // own position. The index is passed by reference, so numbering runs on through nested groups,
  // and a group itself takes no number.
  for (CMathMLNode* child = first; child != nullptr; child = child->GetNext()) {
    // Added in 64 bits, so the sum can't overflow before it is clamped.
    const int32_t rowOffset = ClampStackColumns(int64_t{offset} + OwnColumns(*child, AttrKw::Position));
    if (IsTag(*child, TagKw::Msgroup)) {
      WalkRows(child->GetFirstChild(), rowOffset, OwnColumns(*child, AttrKw::Shift), index, visit);
    } else {
      visit(*child, rowOffset, index);
      ++index;
    }
    // A nested group counts as one step of the outer shift, however many rows it holds.
    offset = ClampStackColumns(int64_t{offset} + shift);
  }
}

int32_t LineLength(const CMathMLNode& node) {
  const auto* line = dynamic_cast<const CMslineNode*>(&node);
  // For an msline, 0 stands for a line over the whole width; MeasureRows and the msline builder
  // both test for it.
  return line != nullptr ? line->GetLength() : 0;
}

uint32_t FoundLocation(const CMathMLNode& node) {
  const TEnumAttrVal<CLocation>* value = nullptr;
  node.LookupAttributeAs(&AttrKw::Location, value);
  // Without a set location the carries stand north of their digits.
  return value != nullptr && value->IsSet() ? value->GetValue() : CLocation::kN;
}

std::vector<uint32_t> CrossoutValues(const CrossoutList* list) {
  std::vector<uint32_t> values;
  // A missing or unset list means no strikes.
  if (list == nullptr || !list->IsSet()) return values;
  for (size_t i = 0; i < list->GetCount(); ++i) values.push_back(list->GetElement(i).GetValue());
  return values;
}

std::vector<uint32_t> FoundCrossouts(const CMathMLNode& node) {
  const CrossoutList* value = nullptr;
  node.LookupAttributeAs(&AttrKw::Crossout, value);
  return CrossoutValues(value);
}

/// The carry's own location and crossout, else those of its mscarries.
void GetCarryStyle(const CMathMLNode& carry, uint32_t& location, std::vector<uint32_t>& crossouts) {
  // On entry both outputs hold the values of the mscarries. Each is replaced separately, and an
  // own crossout list takes the place of the row's list instead of adding to it.
  if (const auto* own = FindOwn<TEnumAttrVal<CLocation>>(carry, AttrKw::Location); own != nullptr && own->IsSet()) {
    location = own->GetValue();
  }
  if (const auto* own = FindOwn<CrossoutList>(carry, AttrKw::Crossout); own != nullptr && own->IsSet()) {
    crossouts = CrossoutValues(own);
  }
}

/// The gap below a carries row: none without north carries, less when corner carries share it.
double CarriesGap(const CMathMLNode& carries) {
  const uint32_t found = FoundLocation(carries);
  bool north = false;
  bool corner = false;
  for (const CMathMLNode* child = carries.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    // A child that is not an mscarry keeps the location of the row.
    uint32_t location = found;
    std::vector<uint32_t> unused;
    if (IsTag(*child, TagKw::Mscarry)) GetCarryStyle(*child, location, unused);
    north = north || location == CLocation::kN;
    corner = corner || location == CLocation::kNW || location == CLocation::kNE;
  }
  // North carries alone give 0.5, a north and a north-east carry together 0.3, and corner carries
  // alone 0, since those are attached to the digits and leave the row's cells empty. An mscarries
  // without children also gives 0.
  if (!north) return 0;
  return corner ? 0.3 : 0.5;
}

uint16_t StrikeBits(const std::vector<uint32_t>& crossouts) {
  // The bits are joined by or, so a strike named twice is drawn once. A result of 0 tells
  // ApplyCarries that no box is needed.
  uint16_t bits = 0;
  for (const uint32_t value : crossouts) {
    switch (value) {
      case CCrossout::kUpDiagonalStrike: bits |= CBoxEqnNode::kUpDiagonal; break;
      case CCrossout::kDownDiagonalStrike: bits |= CBoxEqnNode::kDownDiagonal; break;
      case CCrossout::kVerticalStrike: bits |= CBoxEqnNode::kVerticalStrike; break;
      case CCrossout::kHorizontalStrike: bits |= CBoxEqnNode::kHorizontalStrike; break;
      default: break;
    }
  }
  return bits;
}

int32_t CarryPosition(uint32_t location) {
  // West shares the upper left corner with north-west, and whatever is not listed goes to the
  // upper right. The carries builder puts a north carry into a cell of its own row, so its records
  // carry no content to this position.
  switch (location) {
    case CLocation::kW:
    case CLocation::kNW: return CAdornEqnNode::kLeftSuperscript;
    case CLocation::kN: return CAdornEqnNode::kOver;
    case CLocation::kSE: return CAdornEqnNode::kRightSubscript;
    case CLocation::kS: return CAdornEqnNode::kUnder;
    case CLocation::kSW: return CAdornEqnNode::kLeftSubscript;
    default: return CAdornEqnNode::kRightSuperscript;
  }
}

/// A pad of no width around the node; with `shiftLeft` the node is drawn 0.3 of its width to
/// the left.
CEqnNode* MakeZeroWidth(CEqnNode* node, bool shiftLeft) {
  // With no width of its own, a carry wider than a digit does not widen the column. When shifted,
  // a carry 10 units wide is drawn 3 units to the left.
  CPadEqnNode::PadValues values;
  values[CPadEqnNode::kWidth] = CPadValue(CDistance(0, &CDistanceUnit::kPt), 0, false, CPadEqnNode::kWidth);
  if (shiftLeft) {
    values[CPadEqnNode::kLSpace] = CPadValue(CDistance(-0.3, &CDistanceUnit::kTimesNorm), 0, true, CPadEqnNode::kWidth);
  }
  return new CPadEqnNode(node, values);
}

/// The wrapper `make` builds around the table's child `cell` takes the cell's place.
template <class F>
CEqnNode* WrapInPlace(CTableEqnNode& table, CEqnNode* cell, const F& make) {
  // The neighbour must be read before `make` runs, because the wrapper takes the cell as its own
  // child and the cell's sibling link no longer leads through the table.
  CEqnNode* next = cell->GetNext();
  CEqnNode* wrapper = make(cell);
  table.InsertChildBefore(wrapper, next);
  return wrapper;
}

// Returns the address of the entry, so that the caller can put a wrapper in the cell's place. It
// holds only until rowCells changes. Padding has no entry, so its columns give null.
CEqnNode** FindRowCell(SStackFrame& frame, int32_t column) {
  for (auto& cell : frame.rowCells) {
    if (cell.first == column) return &cell.second;
  }
  return nullptr;
}

/// Each pending carry k on the cell of the current row at column s + k: its strikes box the
/// digit, its content becomes the digit's script. A carry over no cell is dropped.
void ApplyCarries(SStackFrame& frame, CTableEqnNode& table, int32_t s) {
  for (size_t k = 0; k < frame.carries.size(); ++k) {
    SCarryRecord& record = frame.carries[k];
    const uint16_t strikes = StrikeBits(record.crossouts);
    // Passes over the placeholders that stand for padding and the north carries without strikes.
    if (record.content == nullptr && strikes == 0) continue;
    // Record 0 belongs to the row's first column, padding included: with s = 0, the carry at k = 2
    // looks for a cell in column 2.
    CEqnNode** cell = FindRowCell(frame, s + static_cast<int32_t>(k));
    if (cell == nullptr) continue;
    // Strikes come before the content, so the box encloses the digit alone and the carry is
    // attached outside it. The entry is updated in between, which makes the second wrapper enclose
    // the box.
    if (strikes != 0) {
      *cell = WrapInPlace(table, *cell, [&](CEqnNode* c) {
        auto* box = new CBoxEqnNode(c, strikes, false, false);
        // Zero bearing and spacing keep a struck digit from standing wider than its neighbours.
        for (const CRenderAttrKey* key : {&RA::StdSideBearing, &RA::BoxLeftSpacing, &RA::BoxRightSpacing}) {
          box->SetLength(*key, 0, CDistanceUnit::kEm);
        }
        return box;
      });
    }
    if (record.content != nullptr) {
      *cell = WrapInPlace(table, *cell, [&](CEqnNode* c) {
        auto adorn = std::make_unique<CAdornEqnNode>(c, CAdornEqnNode::kMultiscript);
        std::unique_ptr<CEqnNode> carry(MakeZeroWidth(record.content.get(), false));
        // Let go only once the pad exists: if making it throws, the record still owns the content.
        record.content.release();
        // The carry now belongs to the table, so DropCarries must not clear the links of its
        // element.
        record.source = nullptr;
        adorn->Attach(CarryPosition(record.location), carry.release(), 0);
        return adorn.release();
      });
    }
  }
}

/// What the number's row set (colour, size, style) goes to a digit that leaves it; texts are
/// copied, for the row keeps its own.
void InheritRowAttributes(const CEqnNode& row, CEqnNode& digit) {
  for (const CRenderAttrValue& entry : static_cast<const CRenderAttrList&>(row)) {
    // What the digit set itself takes precedence over the row's value.
    if (digit.CRenderAttrList::Find(*entry.key) != nullptr) continue;
    // These two values are pointers to text. AddDigitCells deletes the row once it is emptied, so
    // a digit that took over the pointer could outlive its text.
    if (entry.key == &RA::RAttrID || entry.key == &RA::IndentTarget) {
      if (const auto* text = entry.value.GetPointerAs<CWString>()) {
        CRenderTreeBuilder::SetTextRenderAttr(digit, *entry.key, *text);
      }
      continue;
    }
    digit.Set(*entry.key, entry.value);
  }
}

/// The digits of a number one cell each; the number's element stands for its first digit.
void AddDigitCells(SStackFrame& frame, CMathMLNode& mn, CTableEqnNode& table, CEqnNode* node) {
  auto* row = dynamic_cast<CHRowEqnNode*>(node);
  // Text still waiting must become child nodes first, or the row would look empty or lose digits.
  // The cast is harmless when row is null.
  if (auto* text = dynamic_cast<CTokenTextRowEqnNode*>(row)) text->AppendAllPending();
  // Anything that is not a row with children goes in whole, as a single cell.
  if (row == nullptr || row->GetFirstChild() == nullptr) {
    mn.SetEqnNode(node);
    StackCells::Add(frame, table, node, 1, 1);
    return;
  }
  // From here on the row is owned locally and deleted on return, after its digits have moved out.
  std::unique_ptr<CEqnNode> emptied(node);
  // Moves the element's link off the row, which is about to go, and must come before the loop
  // takes the first digit away. For 123 the element then stands for the 1, and the digits fill
  // three columns.
  mn.SetEqnNode(emptied->GetFirstChild());
  while (CEqnNode* digit = emptied->RemoveFirstChild()) {
    InheritRowAttributes(*emptied, *digit);
    StackCells::Add(frame, table, digit, 1, 1);
  }
}

/// Builds a child of a row with the table as its parent.
CEqnNode* BuildInTable(CMathMLNode& child, CTableEqnNode& table, int32_t level) {
  uint32_t flags = BuildFlag::kCarried | BuildFlag::kUncramped;
  // The table has to be the parent, because FindPlacingFrame finds the stack's frame through it.
  return BuildElement(child, &table, level, flags);
}

/// A cell node of a row: a number's digits, else one cell linked to its element.
void AddBuiltCell(SStackFrame& frame, CMathMLNode& child, CTableEqnNode& table, CEqnNode* node, int32_t span) {
  // The span is ignored for a number, whose digits take one column each.
  if (IsTag(child, TagKw::Mn)) {
    AddDigitCells(frame, child, table, node);
    return;
  }
  StackCells::Add(frame, table, node, 1, span);
  // A link made while building is kept; only a node without one is tied to the element here.
  if (node->GetMathNode() == nullptr) child.SetEqnNode(node);
}

}  // namespace

// ---- frames and cells

SStackFrame::~SStackFrame() { DropCarries(); }

void SStackFrame::DropCarries() {
  for (SCarryRecord& record : carries) {
    // Content still held here never reached the table and is deleted by the clear below. The links
    // from its markup must go first, or they would point to deleted nodes.
    if (record.content != nullptr && record.source != nullptr) CRenderTreeBuilder::ClearLayoutLinks(*record.source);
  }
  carries.clear();
}

CStackFrameScope::CStackFrameScope(SStackFrame& frame) { t_frames.push_back(&frame); }

// Scopes must end in the reverse order of their start, since this takes off the last frame
// whichever it is.
CStackFrameScope::~CStackFrameScope() { t_frames.pop_back(); }

SStackFrame* FindStackFrame(const CEqnNode* table) {
  // Null never matches, not even a frame whose table is still to be set.
  if (table == nullptr) return nullptr;
  // Searched from the innermost stack outwards.
  for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it) {
    if ((*it)->table == table) return *it;
  }
  return nullptr;
}

int32_t StackCells::Add(SStackFrame& frame, CTableEqnNode& table, CEqnNode* node, int32_t rowSpan,
                        int32_t columnSpan) {
  // A span over a cell of another row would make no record and shift every later cell.
  if (table.IsSpanBlocked(rowSpan, columnSpan)) columnSpan = 1;
  const int32_t column = table.AddCell(node, rowSpan, columnSpan);
  // An empty cell gets no record, so a carry above it finds nothing to attach to.
  if (node != nullptr) frame.rowCells.emplace_back(column, node);
  return column;
}

void StackCells::AddEmpty(CTableEqnNode& table, int32_t count) {
  // A long run is split into cells of at most kMaxSpan columns. A count of zero or less adds
  // nothing, which PlaceRow relies on for its right padding.
  while (count > 0) {
    int32_t span = std::min(count, CTableEqnNode::kMaxSpan);
    // Falls back to one column at a time where a cell of another row stands in the way; the loop
    // then adds the rest.
    if (table.IsSpanBlocked(1, span)) span = 1;
    table.AddCell(nullptr, 1, span);
    count -= span;
  }
}

// ---- mstack

CEqnNode* CRenderTreeStackBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  flags = 0;
  SStackFrame frame(level);
  // Declared after the frame, so it ends first and the list never holds a frame that is gone.
  CStackFrameScope scope(frame);
  BeginStack(frame, node);
  // All rows are measured before any is placed, because the padding of the first row depends on
  // the widest one.
  MeasureRows(frame, node, node.GetFirstChild());
  auto table = std::make_unique<CTableEqnNode>(0, 0);
  node.SetEqnNode(table.get());
  // From here FindStackFrame can find this stack, which the row builders and ApplyAttributes need.
  frame.table = table.get();
  try {
    PlaceRows(frame, *table, node, node.GetFirstChild(), 0);
    // Carries that no later row took up, as when mscarries comes last, are dropped here together
    // with their links.
    frame.DropCarries();
    ApplyAttributes(*table, node, parent, level);
  } catch (...) {
    // The table is deleted as the exception leaves, so the links from the markup into it are
    // cleared first.
    ClearLayoutLinks(node);
    throw;
  }
  return table.release();
}

void CRenderTreeStackBuilder::BeginStack(SStackFrame& frame, CMathMLNode& node) const {
  frame.maxLeft = 0;
  frame.maxRight = 0;
  frame.leftExtents.clear();
  frame.rightExtents.clear();
  frame.rowGaps.clear();
  frame.DropCarries();
  const auto* align = FindOwn<TEnumAttrVal<CGroupAlign>>(node, AttrKw::Stackalign);
  // Without an own stackalign the rows line up at the decimal point.
  frame.stackAlign = align != nullptr && align->IsSet() ? align->GetValue() : CGroupAlign::kDecimalPoint;
}

void CRenderTreeStackBuilder::GetRowExtents(const CMathMLNode* row, int32_t& left, int32_t& right) {
  // A missing row still counts as one column wide.
  left = 1;
  right = 0;
  if (row == nullptr) return;
  left = 0;
  row->GetDigitExtents(left, right);
}

void CRenderTreeStackBuilder::MeasureRow(SStackFrame& frame, const CMathMLNode* row, int32_t offset) {
  int32_t l = 0;
  int32_t r = 0;
  GetRowExtents(row, l, r);
  // Records are kept in walking order, and PlaceRow finds them again by the row's index.
  frame.RecordExtents(l, r);
  int32_t& maxLeft = frame.maxLeft;
  int32_t& maxRight = frame.maxRight;
  switch (frame.stackAlign) {
    // All columns are counted on the left side here: three digits at offset -2 need 3 + 2 = 5
    // columns.
    case CGroupAlign::kLeft: maxLeft = std::max({maxLeft, offset, l + r - offset}); break;
    case CGroupAlign::kCenter:
      // The odd column goes to the left half: three digits at offset 0 need 2 on the left and 1 on
      // the right.
      maxLeft = std::max(maxLeft, (l + r + 1) / 2 + offset);
      maxRight = std::max(maxRight, (l + r) / 2 - offset);
      break;
    case CGroupAlign::kRight:
      maxLeft = std::max(maxLeft, l + r + offset);
      maxRight = std::max(maxRight, -offset);
      break;
    default:
      // A positive offset moves the row to the left. With l = 3, r = 0 and offset 1 the row needs
      // 4 columns on the left and none on the right.
      maxLeft = std::max(maxLeft, l + offset);
      maxRight = std::max(maxRight, r - offset);
      break;
  }
}

void CRenderTreeStackBuilder::MeasureRows(SStackFrame& frame, CMathMLNode&, CMathMLNode* first) {
  // Starts at the records already there, so rows measured by a further call are appended and keep
  // matching indexes.
  const auto start = static_cast<int32_t>(frame.leftExtents.size());
  int32_t index = start;
  WalkRows(first, 0, 0, index, [&](CMathMLNode& row, int32_t offset, int32_t) { MeasureRow(frame, &row, offset); });
  index = start;
  // A line over the whole width can only be sized once the maxima of all these rows are known,
  // including those below it. Hence the second walk, with the index set back so that it meets the
  // same records.
  WalkRows(first, 0, 0, index, [&](CMathMLNode& row, int32_t, int32_t i) {
    if (!IsTag(row, TagKw::Msline) || LineLength(row) > 0) return;
    frame.leftExtents[static_cast<size_t>(i)] = frame.maxLeft;
    frame.rightExtents[static_cast<size_t>(i)] = frame.maxRight;
  });
}

void CRenderTreeStackBuilder::PlaceRows(SStackFrame& frame, CTableEqnNode& table, CMathMLNode&, CMathMLNode* first,
                                        int32_t index) const {
  // Walks in the same order as MeasureRows, so each index leads to the extents measured for that
  // row.
  WalkRows(first, 0, 0, index,
           [&](CMathMLNode& row, int32_t offset, int32_t i) { PlaceRow(frame, table, &row, offset, i); });
}

void CRenderTreeStackBuilder::PlaceRow(SStackFrame& frame, CTableEqnNode& table, CMathMLNode* row, int32_t offset,
                                       int32_t index) const {
  int32_t l = 0;
  int32_t r = 0;
  // A row with no record is placed as having no width.
  if (index >= 0 && static_cast<size_t>(index) < frame.leftExtents.size()) {
    l = frame.leftExtents[static_cast<size_t>(index)];
    r = frame.rightExtents[static_cast<size_t>(index)];
  }
  const int32_t w = l + r;
  const int32_t free = frame.Width() - w;
  // Called before the row has any cells; OnRowKind follows once they are in. Both come before
  // EndRow, so they see the same table row.
  OnRowPart(frame, table, table.GetCurrentRow(), offset);
  int32_t pl = 0;
  int32_t pr = 0;
  switch (frame.stackAlign) {
    case CGroupAlign::kLeft:
      // For three digits at offset -2 in a width of 5, this pads 2 on the left, and 2 - 2 = 0
      // remain on the right.
      pl = offset < 0 ? -offset : 0;
      pr = free + offset;
      break;
    case CGroupAlign::kCenter:
      // One digit in a width of 3 gets 1 column on each side. Two digits leave a single free
      // column, which goes to the right.
      pl = std::max(free / 2 - offset, 0);
      pr = offset + (free + 1) / 2;
      break;
    case CGroupAlign::kRight:
      // With maxLeft 4, maxRight 0 and three digits at offset 1, this gives no padding on the left
      // and 1 on the right.
      pl = std::max(frame.maxLeft - w - offset, 0);
      pr = offset + frame.maxRight;
      break;
    default:
      // With maxLeft 4, maxRight 2, l = 2, r = 1 and offset 1, the padding is 1 and 2, and 1 + 3 +
      // 2 fills the six columns.
      pl = std::max(frame.maxLeft - l - offset, 0);
      pr = frame.maxRight - r + offset;
      break;
  }
  AddRowCells(frame, table, row, w, pl, pr);
  OnRowKind(frame, table, table.GetCurrentRow());
  // The last entry is the gap above this line, set when the previous row was placed, so it is
  // replaced afterwards. A line in the first row has no gap to change.
  if (row != nullptr && IsTag(*row, TagKw::Msline) && !frame.rowGaps.empty()) frame.rowGaps.back() = kStackLineGap;
  // Exactly one entry per row, so that ApplyRowGaps can use the position in the list as the table
  // row.
  frame.rowGaps.push_back(row != nullptr && IsTag(*row, TagKw::Mscarries) ? CarriesGap(*row) : kRowGap);
  EndRow(frame, table);
}

void CRenderTreeStackBuilder::OnRowPart(SStackFrame&, CTableEqnNode&, int32_t, int32_t) const {}

void CRenderTreeStackBuilder::OnRowKind(SStackFrame&, CTableEqnNode&, int32_t) const {}

void CRenderTreeStackBuilder::AddRowCells(SStackFrame& frame, CTableEqnNode& table, CMathMLNode* row, int32_t w,
                                          int32_t pl, int32_t pr, bool stackRow) {
  // Taken before the padding, so that it matches record 0 of the pending carries.
  const int32_t s = table.NextFreeColumn();
  const bool carriesRow = row != nullptr && IsTag(*row, TagKw::Mscarries);
  if (pl > 0) {
    StackCells::AddEmpty(table, pl);
    if (carriesRow) {
      // Its records must start at the row's first column, padding included.
      frame.DropCarries();
      // Placeholders without content or strikes: with two padding columns, the first real carry
      // becomes record 2.
      for (int32_t i = 0; i < pl; ++i) frame.carries.push_back(SCarryRecord{nullptr, CLocation::kN, {}, nullptr});
    }
  }
  if (row != nullptr) {
    CEqnNode* node = nullptr;
    {
      CPlacingScope placing(frame, row);
      // The builders of msrow and mscarries, and of an msline with a length, add their cells
      // themselves and return null. Any node that does come back is still to be added here.
      node = BuildInTable(*row, table, frame.level);
    }
    // A line returned at this point spans the row's whole measured width.
    if (node != nullptr) AddBuiltCell(frame, *row, table, node, IsTag(*row, TagKw::Msline) ? w : 1);
  } else {
    StackCells::AddEmpty(table, w);
  }
  // Returns before the carries are applied, so the records just made wait for the next row.
  if (carriesRow) {
    StackCells::AddEmpty(table, pr);
    return;
  }
  // Carries serve one row only and are dropped once applied. A caller that passes stackRow as
  // false leaves them pending.
  if (stackRow && !frame.carries.empty()) {
    ApplyCarries(frame, table, s);
    frame.DropCarries();
  }
  StackCells::AddEmpty(table, pr);
}

void CRenderTreeStackBuilder::EndRow(SStackFrame& frame, CTableEqnNode& table) {
  // Fills the row up to the table's last column. The next free column is asked anew each time, as
  // adding a cell moves it.
  for (int32_t next = table.NextFreeColumn(); next < table.GetColumnCount(); next = table.NextFreeColumn()) {
    int32_t span = std::min(table.GetColumnCount() - next, CTableEqnNode::kMaxSpan);
    if (table.IsSpanBlocked(1, span)) span = 1;
    table.AddCell(nullptr, 1, span);
  }
  table.NextRow();
  // The records hold columns of the finished row, and the next row would find the wrong cells
  // through them.
  frame.rowCells.clear();
}

// ---- stack attributes

void CRenderTreeStackBuilder::ApplyElementAttributes(CEqnNode& eqn, const CMathMLNode& node) const {
  for (const CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) ApplyAttribute(*entry.keyword, *entry.value, eqn);
}

void CRenderTreeStackBuilder::ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode*, int32_t) const {
  ApplyElementAttributes(eqn, node);
  auto* table = dynamic_cast<CTableEqnNode*>(&eqn);
  const SStackFrame* frame = FindStackFrame(table);
  // Without an open frame, only the element's own attributes are applied; the widths and gaps
  // below are known to the frame alone.
  if (frame == nullptr) return;
  const int32_t width = frame->Width();
  ApplyColumnAlign(*table, node, 0, width);
  const CDistance sp = GetCharSpacing(node);
  // Half the spacing goes on each side of a column boundary: 0.2em becomes 0.1em to the right of
  // one column and 0.1em to the left of the next.
  PadBetween(*table, 0, width - 1, CDistance(sp.GetValue() / 2, sp.GetUnit()));
  ApplyRowGaps(*frame, *table, node);
}

void CRenderTreeStackBuilder::ApplyColumnAlign(CTableEqnNode& table, const CMathMLNode& node, int32_t first,
                                               int32_t count) {
  // An empty column range is never passed to the table.
  if (count < 1) return;
  const TEnumAttrVal<CHAlign>* align = nullptr;
  node.LookupAttributeAs(&AttrKw::Charalign, align);
  const uint32_t value = align != nullptr && align->IsSet() ? align->GetValue() : CHAlign::kCenter;
  table.AddInt({Scope::kColumn, 0, -1, first, first + count - 1}, RA::ColAlign, MapColumnAlign(value));
}

CDistance CRenderTreeStackBuilder::GetCharSpacing(const CMathMLNode& node) {
  const TDistanceAndNumberEnumAttrVal<CCharSpacing, 0, 0>* spacing = nullptr;
  node.LookupAttributeAs(&AttrKw::Charspacing, spacing);
  // A keyword, a bare number or a value without a unit gives no spacing.
  if (spacing == nullptr || spacing->IsKeyword() || !spacing->IsDistance() || spacing->GetUnit() == nullptr) {
    return CDistance(0, &CDistanceUnit::kEm);
  }
  return CDistance(spacing->GetNumber(), spacing->GetUnit());
}

void CRenderTreeStackBuilder::PadBetween(CTableEqnNode& table, int32_t first, int32_t last, const CDistance& space) {
  // For columns 0 to 3, the right padding goes on 0 to 2 and the left padding on 1 to 3, so the
  // outer edges stay free. A single column has nothing between and gets none.
  if (last <= first) return;
  const int32_t right = std::max(first, 0);
  if (last - 1 >= right) table.AddDistance({Scope::kColumn, 0, -1, right, last - 1}, RA::ColRightPadding, space);
  const int32_t left = std::max(first + 1, 0);
  if (last >= left) table.AddDistance({Scope::kColumn, 0, -1, left, last}, RA::ColLeftPadding, space);
}

void CRenderTreeStackBuilder::ApplyRowGaps(const SStackFrame& frame, CTableEqnNode& table,
                                           const CMathMLNode& node) const {
  for (size_t i = 0; i < frame.rowGaps.size(); ++i) {
    const CDistance half(frame.rowGaps[i] / 2, &CDistanceUnit::kEx);
    const auto row = static_cast<int32_t>(i);
    table.AddDistance(Scope::Row(row), RA::RowBottomPadding, half);
    table.AddDistance(Scope::Row(row + 1), RA::RowTopPadding, half);
  }
  ApplyStackAlign(table, node);
}

void CRenderTreeStackBuilder::ApplyStackAlign(CTableEqnNode& table, const CMathMLNode& node) const {
  const CTableAlignAttrVal* align = nullptr;
  // An align left at its default sets nothing on the table.
  if (node.LookupAttributeAs(&AttrKw::Align, align) == CMathMLNode::kDefaultValue) return;
  if (align == nullptr || !align->IsSet()) return;
  table.AddInt(Scope::WholeTable(), RA::TableVertAlign, MapRowAlign(align->GetValue()));
  // Row 0 means that no particular row was named.
  if (align->GetRow() != 0) table.AddInt(Scope::WholeTable(), RA::TableAlignRow, align->GetRow());
}

// ---- msrow

CEqnNode* CRenderTreeMSRowBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  SStackFrame* frame = FindPlacingFrame(node, parent);
  // Outside the row being placed, an msrow builds as an ordinary element.
  if (frame == nullptr) return CRenderTreeBuilder::Build(node, parent, level, flags);
  flags = 0;
  CTableEqnNode& table = *frame->table;
  for (CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    // A none is not built at all; it takes the same path as a child that builds nothing.
    CEqnNode* built = IsTag(*child, TagKw::None) ? nullptr : BuildInTable(*child, table, level);
    // Whatever builds nothing still holds its column.
    if (built == nullptr) {
      StackCells::Add(*frame, table, nullptr, 1, 1);
      continue;
    }
    AddBuiltCell(*frame, *child, table, built, 1);
  }
  // The cells are already in the table, so null tells AddRowCells that there is nothing left to
  // add.
  return nullptr;
}

// ---- mscarries

CEqnNode* CRenderTreeCarriesBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level,
                                           uint32_t& flags) const {
  SStackFrame* frame = FindPlacingFrame(node, parent);
  if (frame == nullptr) return CRenderTreeBuilder::Build(node, parent, level, flags);
  flags = 0;
  CTableEqnNode& table = *frame->table;
  // AddRowCells has put in the left padding by now, so this is the column of the first carry.
  const int32_t s = table.NextFreeColumn();
  const uint32_t rowLocation = FoundLocation(node);
  const std::vector<uint32_t> rowCrossouts = FoundCrossouts(node);
  double m1 = kCarryScriptMultiplier;
  double m2 = kCarryScriptMultiplier;
  // Only a multiplier on the element itself replaces the default; one set further out does not.
  if (BuilderLookup::HasOwn(node, AttrKw::Scriptsizemultiplier)) GetScriptSizeMultipliers(node, m1, m2);
  for (CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    SCarryRecord record{nullptr, rowLocation, rowCrossouts, nullptr};
    const bool isCarry = IsTag(*child, TagKw::Mscarry);
    if (isCarry) GetCarryStyle(*child, record.location, record.crossouts);
    std::unique_ptr<CEqnNode> built(BuildInTable(*child, table, level));
    // A carry holding none shows nothing: its node is thrown away and the links into it are
    // cleared. Its crossouts stay in the record, so it can still strike the digit below.
    if (isCarry && child->GetFirstChild() != nullptr && IsTag(*child->GetFirstChild(), TagKw::None)) {
      built.reset();
      ClearLayoutLinks(*child);
    }
    CEqnNode* carry = nullptr;
    if (built == nullptr) {
      StackCells::Add(*frame, table, nullptr, 1, 1);
    } else if (record.location == CLocation::kN) {
      // A north carry is drawn in this row, so its record keeps the strikes but no content.
      carry = MakeZeroWidth(built.get(), true);
      built.release();
      StackCells::Add(*frame, table, carry, 1, 1);
    } else {
      // A carry at any other place leaves its cell here empty and travels in the record until
      // ApplyCarries attaches it to its digit.
      StackCells::Add(*frame, table, nullptr, 1, 1);
      carry = built.get();
      record.content = std::move(built);
      // Lets DropCarries clear the element's links if the carry finds no digit.
      record.source = child;
    }
    if (carry != nullptr) {
      ApplyScriptLevel(*carry, *child, level, level + 1, m1, m2);
      child->SetEqnNode(carry);
    }
    // One record for each child, empty ones included, keeps the record number in step with the
    // column.
    frame->carries.push_back(std::move(record));
  }
  const int32_t last = table.GetCurrentColumn() - 1;
  // Covers the carries of this row alone, without the left padding; the test leaves out an
  // mscarries without children.
  if (last >= s) table.AddInt({Scope::kCell, table.GetCurrentRow(), table.GetCurrentRow(), s, last}, RA::ColAlign, 1);
  return nullptr;
}

// ---- msline

CEqnNode* CRenderTreeLineBuilder::Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const {
  SStackFrame* frame = FindPlacingFrame(node, parent);
  if (frame == nullptr) return CRenderTreeBuilder::Build(node, parent, level, flags);
  flags = 0;
  std::unique_ptr<CEqnNode> line(CreateCharNodeForCode(kLineChar, kVariantPUA, CharFactoryFlag::kStretchy, 1, 100));
  if (line == nullptr) return nullptr;
  struct SLineAttr {
    const CAttrKeyword* keyword;
    const CRenderAttrKey* key;
  };
  for (const SLineAttr& attr : {SLineAttr{&AttrKw::Mslinethickness, &RA::FenceBarThick},
                                SLineAttr{&AttrKw::Leftoverhang, &RA::ExtraBefore},
                                SLineAttr{&AttrKw::Rightoverhang, &RA::ExtraAfter}}) {
    const CAttrValue* value = nullptr;
    // Only values that are not defaults are set, so the line otherwise keeps what the character
    // node came with.
    if (node.LookupAttribute(attr.keyword, value) != CMathMLNode::kDefaultValue && value != nullptr) {
      SetDistanceRenderAttr(*line, *attr.key, *value);
    }
  }
  node.SetEqnNode(line.get());
  // This path does not go through ApplyAttributes, so the colour has to be put on the line here.
  if (const auto* color = FindOwn<CAttrValue>(node, AttrKw::Mathcolor)) ApplyAttribute(AttrKw::Mathcolor, *color, *line);
  const int32_t length = LineLength(node);
  // A line without a length goes back to AddRowCells, which spans it over the width that
  // MeasureRows recorded.
  if (length == 0) return line.release();
  // A line of length 3 becomes one cell over three columns. The null returned afterwards keeps
  // AddRowCells from adding it again.
  StackCells::Add(*frame, *frame->table, line.release(), 1, length);
  return nullptr;
}
