// layout/linebreak/LineIndent.cpp: where each line of a broken row starts, how the lines are
// stacked, and the warnings about tokens split by a break.

#include <algorithm>
#include <cmath>

#include "layout/base/MainEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/linebreak/LineBreaker.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "framework/text/String.h"

namespace RA = RenderAttr;

namespace {

// The values of the IndentAlign attributes as the switch in ComputeIndent reads them. AlignOf
// resolves kSameAsAlign for the first and last line, so it is not a placement of its own.
enum EIndentAlign : int32_t { kAuto = 0, kLeft = 1, kCentre = 2, kRight = 3, kId = 4, kLineBreakOp = 5, kSameAsAlign = 6 };

// Message numbers PlaceLines reports on the line-break node: a token whose ends landed on
// different baselines, and a line that holds a single token and nothing else.
constexpr int32_t kSplitToken = 4096;
constexpr int32_t kTokenAlone = 4097;

/// The shift in pixels of `key`, else of IndentShift when `key` holds no length.
int32_t ShiftOf(const CEqnNode& n, const CRenderAttrKey& key, int32_t width) {
  // A nonzero keyword means the key holds a word instead of a length, and the plain IndentShift
  // then decides. The address comparison keeps IndentShift from falling back to itself.
  int32_t keyword = 0;
  const int32_t shift = n.GetRenderAttrPixels(key, &keyword, width);
  if (&key != &RA::IndentShift && keyword != 0) return n.GetRenderAttrPixels(RA::IndentShift, nullptr, width);
  return shift;
}

int32_t AlignOf(const CEqnNode& n, const CRenderAttrKey& key) {
  const int32_t align = n.GetRenderAttr(key).GetInt();
  return align == kSameAsAlign ? n.GetRenderAttr(RA::IndentAlign).GetInt() : align;
}

// Compares by content; a null on either side never matches, so an absent target finds nothing.
bool SameText(const Ulvo::CWString* a, const Ulvo::CWString* b) {
  return a != nullptr && b != nullptr && a->View() == b->View();
}

}  // namespace

// Decides in ComputeIndent whether kLineBreakOp alignment applies: with a parent other than the
// main node or a table, such a line starts at 0.
bool CLineBreaker::IsTopLevel() const {
  const CEqnNode* parent = m_node.GetParent();
  return dynamic_cast<const CMainEqnNode*>(parent) != nullptr || dynamic_cast<const CTableEqnNode*>(parent) != nullptr;
}

std::pair<int32_t, int32_t> CLineBreaker::GetIndentAttributes(size_t at, bool last) {
  // The first line has no break before it, so the row itself supplies the attributes. `last` plays
  // no part here: a row of one line uses the first line's values.
  if (at == 0 || at >= m_items.size()) {
    const CEqnNode* row = m_node.GetFirstChild();
    if (row == nullptr) return {kAuto, 0};
    return {AlignOf(*row, RA::IndentAlignFirst), ShiftOf(*row, RA::IndentShiftFirst, m_width)};
  }
  CEqnNode* n = GetBaseNode(m_items[at]);
  if (n == nullptr) return {kAuto, 0};
  const int32_t align = last ? AlignOf(*n, RA::IndentAlignLast) : n->GetRenderAttr(RA::IndentAlign).GetInt();
  const int32_t shift = ShiftOf(*n, last ? RA::IndentShiftLast : RA::IndentShift, m_width);
  // ComputeIndent reads the target back from this same base node, so this method has to run before
  // it for the same `at`.
  if (align == kLineBreakOp) n->SetPointer(RA::IndentTarget, m_anchorId);
  return {align, shift};
}

int32_t CLineBreaker::ComputeIndent(size_t first, size_t last, size_t at, int32_t align, int32_t shift) {
  const size_t count = m_items.size();
  if (count == 0) return 0;
  first = std::min(first, count - 1);
  last = std::min(last, count - 1);
  at = std::min(at, count - 1);
  CEqnNode* n = GetBaseNode(m_items[at]);
  // Taken from the items' current positions; only the difference counts, so it holds both before
  // and after the lines are placed.
  const int64_t lineWidth = int64_t{m_items[last]->right} - m_items[first]->left;
  int32_t amount = m_indentAmount;
  if (m_items[at]->Has(RA::IndentAmount)) amount = m_items[at]->GetRenderAttrPixels(RA::IndentAmount, nullptr, m_width);

  const int64_t depth = std::max(m_depths[at], 0);
  int64_t indent = depth * amount;
  // Caps deep nesting at a share of the width: with width 1000, a limit of 0.5, depth 4 and amount
  // 200, the indent is 500 and not 800.
  if (indent > m_width * m_depthIndentLimit) indent = RoundHalfAway(m_width * m_depthIndentLimit);
  // `last` equal to `first`, short of the row's final item, stands for an end not chosen yet. A
  // nested row's width is not final either, so centring and right alignment wait for RealignLines.
  const bool endKnown = (last > first || last == count - 1) && !m_nested;
  switch (align) {
    case kAuto:
      if (first == 0) indent = 0;
      break;
    case kLeft: indent = 0; break;
    case kCentre: indent = endKnown ? (m_width - lineWidth) / 2 : 0; break;
    case kRight: indent = endKnown ? m_width - lineWidth : 0; break;
    case kId:
    case kLineBreakOp: {
      if (first == 0) {
        indent = 0;
        break;
      }
      const Ulvo::CWString* target = n != nullptr ? n->GetRenderAttr(RA::IndentTarget).GetPointerAs<Ulvo::CWString>() : nullptr;
      // `t` tells where the target was found: an item's index, -1 for a node outside this row, or
      // the item count for nowhere, in which case `offset` is the depth indent passed in.
      const auto [offset, t] = FindIndentTarget(target, at, ClampLength(indent));
      if (align == kId) {
        indent = offset;
      } else if (!IsTopLevel()) {
        indent = 0;
      } else if (t != -1) {
        // A target in an earlier item puts the line one indent amount to its right. When the
        // target is the breaking item itself or is not found, the line falls back to one amount,
        // or to two if the row has an anchor and this item is not a line-break operator.
        if (t < static_cast<int64_t>(at) && t < static_cast<int64_t>(count)) {
          indent = int64_t{offset} + amount;
        } else if (n != nullptr && n->Has(RA::LineBreakOp)) {
          indent = amount;
        } else {
          indent = m_hasAnchor ? int64_t{amount} * 2 : amount;
        }
      } else {
        indent = offset;
      }
      if (indent > m_width * m_targetIndentLimit) indent = RoundHalfAway(m_width * m_targetIndentLimit);
      break;
    }
    default: break;
  }
  if (n == nullptr) return ClampLength(indent);
  return ClampIndent(*n, ClampLength(indent), shift, ClampLength(lineWidth));
}

// Adds the shift and keeps the line within the width. With width 1000, a line of 700 at indent 400
// is pulled back to 300; a line of 1200 starts at 0 and overflows on the right.
int32_t CLineBreaker::ClampIndent(CEqnNode& n, int32_t indent, int32_t shift, int32_t lineWidth) const {
  const int64_t x = int64_t{indent} + shift;
  // Only a broken row directly in a script or limit node may start left of its origin.
  if (x < 0 && dynamic_cast<const CAdornEqnNode*>(m_node.GetParent()) == nullptr) return 0;
  if (x + lineWidth <= m_width) return ClampLength(x);
  if (n.GetRenderAttr(RA::IndentAlign).GetInt() == kLineBreakOp) n.ReportMessage(CMainEqnNode::kTooWide, nullptr);
  return std::max(m_width - lineWidth, 0);
}

std::pair<int32_t, int64_t> CLineBreaker::FindIndentTarget(const Ulvo::CWString* target, size_t at, int32_t start) const {
  const int64_t count = static_cast<int64_t>(m_items.size());
  if (m_lineEnds.empty()) return {start, count};
  // Items of this row come first, up to and including the breaking one; later items have no place
  // yet that a line could align to.
  for (size_t i = 0; i <= at && i < m_items.size(); ++i) {
    const int32_t o = FindTargetOffset(*m_items[i], target, i);
    if (o >= 0) return {o, static_cast<int64_t>(i)};
  }
  // Then outwards through the ancestors, looking only at what precedes each, nearest first. A
  // table whose LineBreak is 4 ends the search.
  for (const CEqnNode* m = &m_node; m != nullptr; m = m->GetParent()) {
    if (dynamic_cast<const CTableEqnNode*>(m) != nullptr && m->GetRenderAttr(RA::LineBreak).GetInt() == 4) {
      return {start, count};
    }
    for (const CEqnNode* s = m->GetPrevious(); s != nullptr; s = s->GetPrevious()) {
      // The item count as index marks a node outside the row, whose originX is used without any
      // line correction.
      const int32_t o = FindTargetOffset(*s, target, m_items.size());
      if (o >= 0) return {o, -1};
    }
  }
  return {start, count};
}

int32_t CLineBreaker::FindTargetOffset(const CEqnNode& m, const Ulvo::CWString* target, size_t index) const {
  const auto* id = m.GetRenderAttr(RA::RAttrID).GetPointerAs<Ulvo::CWString>();
  if (id != nullptr && id->GetLength() > 0 && SameText(id, target)) {
    if (index == m_items.size()) return m.originX;
    if (m_lineEnds.empty() || index > m_lineEnds.back()) return -1;
    const size_t j = static_cast<size_t>(std::lower_bound(m_lineEnds.begin(), m_lineEnds.end(), index) - m_lineEnds.begin());
    int64_t x = int64_t{m.originX} + m_indents[j];
    if (j > 0) x -= m_items[m_lineEnds[j - 1] + 1]->originX;
    return ClampLength(x);
  }
  for (const CEqnNode* c = m.GetFirstChild(); c != nullptr; c = c->GetNext()) {
    const int32_t o = FindTargetOffset(*c, target, index);
    if (o >= 0) return o;
  }
  return -1;
}

// Needs the line ends and indents already chosen. `s` is the running top from which each line's
// baseline is derived. With font size 1000, row baseline 0, a first line from -800 to 200 and
// leading 100, the first baseline stays at 0 and `s` becomes 300; a second line of the same size
// gets baseline 1300.
Ulvo::CRect CLineBreaker::PlaceLines(CEqnNode& row) {
  const int64_t lead = row.GetRenderAttrPixels(RA::LineLeading, nullptr, m_width);
  const int64_t f = row.GetFontSize();
  const int32_t x0 = row.originX;
  const int64_t baseline = row.GetBaseline();
  Ulvo::CRect box(-x0, 0, 0, 0);
  std::vector<Ulvo::CRect>& lineBoxes = m_node.LineBoxes();
  std::vector<int32_t>& baselines = m_node.LineBaselines();
  lineBoxes.resize(m_lineEnds.size());
  baselines.resize(m_lineEnds.size());

  int64_t s = 0;
  size_t first = 0;
  bool alone = false;
  for (size_t i = 0; i < m_lineEnds.size() && first < m_items.size(); ++i) {
    const size_t e = std::min(m_lineEnds[i], m_items.size() - 1);
    CEqnNode* head = m_items[first];
    const int32_t dx = ClampLength(int64_t{m_indents[i]} - x0 - head->originX);
    const CEqnNode* parent = head->GetParent();
    // A token may be one item or a row whose children were collected singly; the second test
    // catches a line spanning exactly all children of such a row.
    alone = alone || (first == e && IsTokenRow(*head)) ||
            (parent != nullptr && parent == m_items[e]->GetParent() && IsTokenRow(*parent) &&
             parent->GetFirstChild() == head && parent->GetLastChild() == m_items[e]);
    Ulvo::CRect u = head->GetBox();
    // The union must be taken before the items move, while they still share the unbroken row's
    // coordinates.
    for (size_t j = first + 1; j <= e; ++j) u = Ulvo::RectUnion(u, m_items[j]->GetBox());
    const int64_t t = u.top;
    const int64_t b = u.bottom;
    box.left = std::min(box.left, ClampLength(int64_t{u.left} + dx));
    box.right = std::max(box.right, ClampLength(int64_t{u.right} + dx));
    if (i == 0) {
      s = std::min(t, -f);
      box.top = ClampLength(s);
    }
    const int64_t a = s + std::max(f, baseline - t);
    if (i + 1 == m_lineEnds.size()) box.bottom = ClampLength(b + std::max(f, -t) + s);
    for (size_t j = first; j <= e; ++j) {
      CEqnNode* item = m_items[j];
      item->MoveTo(CGlyph::kOriginX, CGlyph::kBaseline, ClampLength(int64_t{item->originX} + dx), ClampLength(a));
    }
    lineBoxes[i] = {ClampLength(int64_t{u.left} + dx), ClampLength(a + t), ClampLength(int64_t{u.right} + dx),
                    ClampLength(a + b)};
    baselines[i] = ClampLength(a);
    s += b + std::max(f, -t) + lead;
    first = e + 1;
  }
  if (m_lineEnds.size() > 1 && alone) m_node.ReportMessage(kTokenAlone, nullptr);

  // Each box is built from the children's boxes, so an inner row has to be refreshed before the
  // row that holds it.
  for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
    CEqnNode* r = *it;
    if (auto* hrow = dynamic_cast<CHRowEqnNode*>(r)) {
      hrow->UpdateBoxFromChildren();
    } else {
      r->SetBoxToChildren();
    }
    // Children of one token on different baselines now mean that a break went through it.
    if (IsTokenRow(*r) && r->GetFirstChild() != nullptr &&
        r->GetFirstChild()->GetBaseline() != r->GetLastChild()->GetBaseline()) {
      m_node.ReportMessage(kSplitToken, nullptr);
    }
  }
  return box;
}

void CLineBreaker::RealignLines(int32_t newWidth) {
  // Clearing the nested flag lets ComputeIndent treat the line ends as known and use the new
  // width.
  m_width = newWidth;
  m_nested = false;
  size_t first = 0;
  size_t at = 0;
  for (size_t i = 0; i < m_lineEnds.size() && first < m_items.size(); ++i) {
    const size_t e = m_lineEnds[i];
    const auto [align, shift] = GetIndentAttributes(at, i + 1 == m_lineEnds.size());
    // Other alignments do not depend on the line's free space and stay put. Items are already
    // placed, so they move only by the difference: a centred 400 line set at 0 moves by 100 in a
    // width of 600.
    if (align == kCentre || align == kRight) {
      const int32_t indent = ComputeIndent(first, e, at, align, shift);
      for (size_t j = first; j <= e && j < m_items.size(); ++j) m_items[j]->Offset(indent - m_indents[i], 0);
      m_indents[i] = indent;
    }
    // The next line takes its attributes from the operator at the break: the item ending this line
    // if it is an operator, else the item that starts the next one.
    at = GetBreakStyle(e) == kNotOperator ? e + 1 : e;
    first = e + 1;
  }
}
