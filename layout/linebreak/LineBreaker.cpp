// layout/linebreak/LineBreaker.cpp: collecting the items, the cost of each line end, the greedy
// choice of lines and what happens to the tree at a break. Indentation and placement are in
// LineIndent.cpp.

#include "layout/linebreak/LineBreaker.h"

#include <algorithm>
#include <cmath>

#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/GlyphInk.h"
#include "layout/ink/GlyphInkCache.h"
#include "layout/linebreak/LayoutEqnNode.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/text/String.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"

namespace RA = RenderAttr;

namespace {

constexpr int32_t kRight = CEqnNode::kRightSide;
constexpr int32_t kLeft = CEqnNode::kLeftSide;
constexpr char16_t kInvisibleTimes = u'\u2062';

enum ELineBreak : int32_t { kNewline = 0, kNoBreak = 1, kGoodBreak = 2, kBadBreak = 3, kLineBreakOp = 4, kAuto = 5 };

// A missing neighbour counts as kAuto, so callers can pass null at either end of the row.
int32_t LineBreakOf(const CEqnNode* n) { return n != nullptr ? n->GetRenderAttr(RA::LineBreak).GetInt() : kAuto; }

int32_t RightClass(const CEqnNode* n) { return n != nullptr ? n->GetSpacingClass(kRight) : SpacingClass::kNone; }
int32_t LeftClass(const CEqnNode* n) { return n != nullptr ? n->GetSpacingClass(kLeft) : SpacingClass::kNone; }

bool IsOperatorNode(const CEqnNode* n) { return n != nullptr && n->Has(RA::Operator); }

template <class T>
bool Is(const CEqnNode* n) {
  return dynamic_cast<const T*>(n) != nullptr;
}

/// "+" and "−" fix the same kind of row.
bool SameOperatorChar(char16_t a, char16_t b) {
  auto plusMinus = [](char16_t c) { return c == u'+' || c == u'\u2212'; };
  return a == b || (plusMinus(a) && plusMinus(b));
}

/// What the row layout puts between two neighbours: the larger side space where either has one,
/// else the class spacing; 0 outside a spacing row.
int32_t SpacingBetween(const CEqnNode* a, const CEqnNode* b) {
  if (a == nullptr || b == nullptr) return 0;
  const auto* row = dynamic_cast<const CHRowEqnNode*>(a->GetParent());
  if (row == nullptr || !row->HasSpacing()) return 0;
  const bool hasRight = a->Has(RA::RightSideSpace);
  const bool hasLeft = b->Has(RA::LeftSideSpace);
  if (hasLeft || hasRight) {
    const int32_t r = hasRight ? a->GetRenderAttrPixels(RA::RightSideSpace) : 0;
    const int32_t l = hasLeft ? b->GetRenderAttrPixels(RA::LeftSideSpace) : 0;
    // With a space on one side only, the other term is 0 and the sum is that space; with both,
    // they overlap: 3 and 5 give 5, not 8.
    return hasLeft && hasRight ? std::max(l, r) : l + r;
  }
  return row->GetSpaceBetween(a->GetEffectiveSpacingClass(kRight), b->GetEffectiveSpacingClass(kLeft),
                              row->IsScriptStyle());
}

bool IsSpaceChar(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0' || (c >= u'\u2000' && c <= u'\u200B') ||
         c == u'\u205F' || c == u'\u3000';
}

const Ulvo::CWString* IdOf(const CEqnNode& n) { return n.GetRenderAttr(RA::RAttrID).GetPointerAs<Ulvo::CWString>(); }

/// Appends to `run` the siblings of an invisible times that its product holds, going forward or
/// back from it: up to an operator between terms or sides, or a fence the product is inside; a
/// fence it holds is passed with what it encloses. False once they reach further than `limit`.
bool CollectProductSiblings(const CEqnNode& times, bool forward, int64_t limit, std::vector<const CEqnNode*>& run) {
  // Counts the fences entered on the way. Going forward an opening fence enters and a closing one
  // leaves; going back the roles swap. At 0, a fence that leaves belongs to what surrounds the
  // product, and the walk ends there.
  int32_t open = 0;
  for (const CEqnNode* n = forward ? times.GetNext() : times.GetPrevious(); n != nullptr;
       n = forward ? n->GetNext() : n->GetPrevious()) {
    const CEqnNode* b = GetBaseNode(n);
    if (IsOperatorNode(b) && !b->Has(RA::InvisibleTimes) && !b->Has(RA::FunctionApplication)) {
      const int32_t k = RightClass(b);
      if (k == (forward ? SpacingClass::kOpening : SpacingClass::kClosing)) {
        ++open;
      } else if (k == (forward ? SpacingClass::kClosing : SpacingClass::kOpening)) {
        if (open == 0) break;
        --open;
      } else if (open == 0 && (k == SpacingClass::kBinary || k == SpacingClass::kRelation)) {
        break;
      }
    }
    // The distance runs from the far edge of the invisible times to the far edge of the sibling,
    // so a product too wide for a line is given up early, without walking the rest of a long row.
    if ((forward ? int64_t{n->right} - times.left : int64_t{times.right} - n->left) > limit) return false;
    run.push_back(n);
  }
  return true;
}

/// Whether an item is a factor of a product: an operand, a fence, or an invisible operator.
/// Text, characters inside a token, spaces and items with a line break of their own are none.
bool IsFactor(const CEqnNode* item) {
  const CEqnNode* b = GetBaseNode(item);
  if (b == nullptr) return false;
  if (IsOperatorNode(b)) {
    const int32_t k = RightClass(b);
    const bool factor = b->Has(RA::InvisibleTimes) || b->Has(RA::FunctionApplication) ||
                        k == SpacingClass::kOpening || k == SpacingClass::kClosing || k == SpacingClass::kOrdinary ||
                        k == SpacingClass::kUnary;
    if (!factor) return false;
  } else {
    if (Is<CSpaceEqnNode>(b)) return false;
    const CMathMLNode* source = b->GetMathNode();
    if (source != nullptr && source->GetTag() == &TagKw::Mtext) return false;
    const auto* parent = dynamic_cast<const CHRowEqnNode*>(b->GetParent());
    if (parent != nullptr && IsTokenRow(*parent)) return false;
  }
  // An item with a break value of its own keeps the ordinary choice, so that the value still
  // counts in ChooseBreak.
  return LineBreakOf(b) == kAuto;
}

}  // namespace

// Steps through adornments, such as scripts around a base, down to the node that carries the
// operator or identifier attributes. The answer is null for null and for an adornment without
// children.
const CEqnNode* GetBaseNode(const CEqnNode* n) {
  while (n != nullptr && Is<CAdornEqnNode>(n)) n = n->GetFirstChild();
  return n;
}

CEqnNode* GetBaseNode(CEqnNode* n) {
  while (n != nullptr && Is<CAdornEqnNode>(n)) n = n->GetFirstChild();
  return n;
}

bool IsTokenRow(const CEqnNode& n) { return n.Has(RA::Identifier) || n.Has(RA::Operator) || n.Has(RA::Number); }

// The static string has one address for the whole run. IsAnchor compares id pointers and not their
// text, so that address has to stay the same.
const Ulvo::CWString& CLineBreaker::DefaultAnchorId() {
  static const Ulvo::CWString id(u"%%qxi-linebreakop");
  return id;
}

CLineBreaker::CLineBreaker(CLineBreakEqnNode& node, int32_t width, bool nested, int32_t indentAmount,
                           double fillRatio, double fillPenaltyRatio, double depthIndentLimit,
                           double targetIndentLimit, double anchorFraction)
    : m_node(node), m_width(width), m_nested(nested), m_fillRatio(fillRatio), m_fillPenaltyRatio(fillPenaltyRatio),
      m_indentAmount(indentAmount), m_depthIndentLimit(depthIndentLimit), m_targetIndentLimit(targetIndentLimit),
      m_anchorFraction(anchorFraction), m_anchorId(&DefaultAnchorId()) {}

CLineBreaker::~CLineBreaker() {
  // The last change first: a node changed twice gets its first value back.
  for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
    // An empty value means that the attribute was absent before, so it is removed and not set to
    // some default.
    if (it->restore) {
      it->node->SetInt(RA::LineBreak, *it->restore);
    } else {
      it->node->Remove(RA::LineBreak);
    }
  }
}

// To be called before LineBreak is set, since it saves the value found now, or the fact that there
// is none.
void CLineBreaker::RecordLineBreak(CEqnNode& n) {
  std::optional<int32_t> restore;
  if (n.Has(RA::LineBreak)) restore = n.GetRenderAttr(RA::LineBreak).GetInt();
  m_undo.push_back({&n, restore});
}

// Moves the node's break value down to its children and forbids a break at the node itself: a name
// marked kGoodBreak becomes kNoBreak while its characters get kGoodBreak. The value is read first
// because the next steps overwrite it.
void CLineBreaker::KeepTogether(CEqnNode& f) {
  const int32_t v = LineBreakOf(&f);
  RecordLineBreak(f);
  f.SetInt(RA::LineBreak, kNoBreak);
  for (CEqnNode* c = f.GetFirstChild(); c != nullptr; c = c->GetNext()) {
    RecordLineBreak(*c);
    c->SetInt(RA::LineBreak, v);
  }
}

// Tells whether the operators of a row differ, so that CollectItems has to rank them by
// precedence. With plain operator characters, a+b−c is not mixed, while a+b=c is. A fence anywhere
// but at its own end of the row makes it mixed too.
bool CLineBreaker::IsMixedRow(const CEqnNode& row) const {
  if (!row.Has(RA::Mrow)) return false;
  bool fixed = false;
  char16_t reference = 0;
  for (const CEqnNode* child = row.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    const CEqnNode* b = GetBaseNode(child);
    if (!IsOperatorNode(b)) continue;
    const int32_t k = RightClass(b);
    const auto* character = dynamic_cast<const CCharEqnNode*>(b);
    const char16_t c = character != nullptr ? character->GetCharInfo().code : 0;
    // The first operator with a spacing class becomes the reference; until then each one found
    // replaces it. An opening fence can be that reference, so in (a+b) the plus differs from it
    // and the row counts as mixed.
    if (!fixed) {
      reference = c;
      fixed = k != SpacingClass::kNone;
    }
    if (k == SpacingClass::kOpening && child != row.GetFirstChild()) return true;
    if (k == SpacingClass::kClosing && child != row.GetLastChild()) return true;
    if (k != SpacingClass::kOpening && k != SpacingClass::kClosing && !SameOperatorChar(c, reference)) return true;
  }
  return false;
}

// Flattens the tree into m_items, in reading order, with a nesting depth for each item in
// m_depths; the two vectors stay of equal length. Deeper items cost more to break at, through
// DepthPenalty. Nested rows are entered recursively, while a token such as a name or number
// normally stays one item.
void CLineBreaker::CollectItems(CEqnNode& row, int32_t depth) {
  m_rows.push_back(&row);
  if (row.GetChildCount() > 1 && row.Has(RA::Mrow)) ++depth;
  const bool mixed = IsMixedRow(row);
  std::vector<int32_t> precedence;
  // In a mixed row the precedence stack below gives the depth, so the step just added for the row
  // is taken back. The 0 at the bottom lets the first operator of positive precedence open a
  // level.
  if (mixed) {
    --depth;
    precedence.push_back(0);
  }
  for (CEqnNode* p = row.GetFirstChild(); p != nullptr; p = p->GetNext()) {
    auto* r = dynamic_cast<CHRowEqnNode*>(p);
    // Hands the mark on to the item that follows the function application, where Penalty finds it
    // and makes a break four times as costly.
    if (r != nullptr && r->Has(RA::FunctionApplication)) {
      CEqnNode* s = p->GetNext();
      if (s != nullptr && s->Has(RA::Identifier)) {
        s->SetBool(RA::FunctionApplication, true);
      } else if (CEqnNode* first = r->GetFirstChild()) {
        first->SetBool(RA::FunctionApplication, true);
      }
    }
    // A token is opened into its characters once it takes up the given share of the width: with a
    // limit of 0.5 and a width of 400, from an advance of 200 on. Its characters then lie one
    // level deeper than the token would.
    if (r != nullptr && (!IsTokenRow(*r) || r->advance >= m_width * m_depthIndentLimit)) {
      CollectItems(*r, depth + (IsTokenRow(*r) ? 1 : 0));
    } else {
      const CEqnNode* b = GetBaseNode(p);
      if (mixed && IsOperatorNode(b) && !b->Has(RA::IsAccent)) {
        const int32_t k = RightClass(b);
        if (k == SpacingClass::kOpening) {
          ++depth;
        } else if (k == SpacingClass::kClosing) {
          --depth;
        } else if (!precedence.empty()) {
          const int32_t q = b->GetRenderAttr(RA::Precedence).GetInt();
          // Leaves the levels of tighter operators before entering a new one. For a = b + c with
          // precedences 260 and 270, starting at depth 0, the equals sign comes to depth 1 and the
          // plus to depth 2, so the break at the equals sign is cheaper.
          while (!precedence.empty() && q < precedence.back()) {
            --depth;
            precedence.pop_back();
          }
          if (!precedence.empty() && q > precedence.back()) {
            ++depth;
            precedence.push_back(q);
            // The operand before a tighter operator belongs to it, so its depth is raised as well:
            // in the example above, b moves from depth 1 to 2 once the plus is met.
            if ((k == SpacingClass::kBinary || k == SpacingClass::kRelation) && !m_items.empty() &&
                !IsOperatorNode(GetBaseNode(m_items.back()))) {
              m_depths.back() = depth;
            }
          }
        }
      }
      m_items.push_back(p);
      m_depths.push_back(depth);
    }
    // Runs after the item, or the items of its row, have been collected; it changes attributes of
    // the neighbours but not the item list.
    if (const auto [found, after] = IsFunctionGroupStart(*p); found) BindFunctionArgument(*p, after);
  }
}

// Answers whether a function name and its argument meet at this node, and on which side: with true
// as the second value the node is the name and the argument follows; with false the node is the
// opening fence of the argument and the name comes before.
std::pair<bool, bool> CLineBreaker::IsFunctionGroupStart(const CEqnNode& p) const {
  constexpr std::pair<bool, bool> kNone{false, false};
  if (RightClass(&p) != SpacingClass::kOpening) {
    const CEqnNode* n = p.GetNext();
    if (n == nullptr) return kNone;
    // One space may stand between the name and its argument, but not one that asks for a break, as
    // binding would then work against it.
    if (!n->Has(RA::Operator) && Is<CSpaceEqnNode>(n)) {
      const int32_t lb = LineBreakOf(n);
      if (lb == kNewline || lb == kGoodBreak) return kNone;
      n = n->GetNext();
      if (n == nullptr) return kNone;
    }
    const CEqnNode* f = GetBaseNode(&p);
    // In this direction a name needs at least two characters: "sin x" is bound, "f x" is not,
    // because two single letters side by side may as well be a product.
    if (f == nullptr || !f->Has(RA::Identifier) || f->GetFirstChild() == f->GetLastChild()) return kNone;
    const CEqnNode* bn = GetBaseNode(n);
    const bool operand = bn != nullptr && (bn->Has(RA::Identifier) || bn->Has(RA::Number));
    if (operand || LeftClass(n) == SpacingClass::kOrdinary) return {true, true};
    const bool fenced = n->Has(RA::Mrow) && n->GetFirstChild() != nullptr &&
                        LeftClass(n->GetFirstChild()) == SpacingClass::kOpening &&
                        RightClass(n->GetLastChild()) == SpacingClass::kClosing;
    return {fenced, true};
  }
  const CEqnNode* name = p.GetPrevious();
  // A fence that opens a row of its own has no sibling before it; the name is then the sibling
  // before that row.
  if (name == nullptr && p.GetParent() != nullptr) name = p.GetParent()->GetPrevious();
  if (name == nullptr) return kNone;
  const CEqnNode* b = GetBaseNode(name);
  if (b == nullptr || !b->Has(RA::Identifier)) return kNone;
  if (b->GetFirstChild() != b->GetLastChild()) return {true, false};
  // A single letter before a fence counts as a function only if the first operator after the fence
  // closes it: f(x) is bound, while in f(x+y) the plus comes first and nothing is bound.
  for (const CEqnNode* s = p.GetNext(); s != nullptr; s = s->GetNext()) {
    if (s->Has(RA::Operator) && !s->Has(RA::IsAccent)) return {RightClass(s) == SpacingClass::kClosing, false};
  }
  return kNone;
}

// Keeps a function name on the line of its argument. The name gets kNoBreak through KeepTogether,
// a space between them too unless it has a value, and the first node of the argument gets the
// style kAfter, so that a break there falls behind it and not between it and the name. The flag
// has to be the second value from IsFunctionGroupStart.
void CLineBreaker::BindFunctionArgument(CEqnNode& p, bool after) {
  CEqnNode* name = after ? &p : p.GetPrevious();
  CEqnNode* argument = after ? p.GetNext() : &p;
  if (name == nullptr && p.GetParent() != nullptr) name = p.GetParent()->GetPrevious();
  CEqnNode* space = nullptr;
  if (argument != nullptr && Is<CSpaceEqnNode>(argument)) {
    space = argument;
    argument = argument->GetNext();
  }
  if (argument != nullptr && argument->Has(RA::Mrow)) argument = argument->GetFirstChild();
  if (CEqnNode* f = GetBaseNode(name)) KeepTogether(*f);
  if (space != nullptr && !space->Has(RA::LineBreak)) space->SetInt(RA::LineBreak, kNoBreak);
  if (CEqnNode* b = GetBaseNode(argument)) b->SetInt(RA::LineBreakStyle, kAfter);
}

// Goes through the line break operators from left to right. The first becomes the anchor and keeps
// its own break value; the later ones are forced onto new lines when the row is too wide, and
// those with alignment 5 are aligned to the anchor's id.
void CLineBreaker::PrepareLineBreakOps() {
  const CEqnNode* row = m_node.GetFirstChild();
  const bool tooWide = row != nullptr && int64_t{row->right} - row->originX >= m_width;
  for (CEqnNode* item : m_items) {
    CEqnNode* b = GetBaseNode(item);
    if (b == nullptr || !b->Has(RA::Operator) || !b->Has(RA::LineBreakOp)) continue;
    if (!m_hasAnchor) {
      const Ulvo::CWString* id = IdOf(*b);
      // Without an id of its own the anchor gets the default one, so that later operators have a
      // target to point to.
      if (id == nullptr || id->GetLength() == 0) {
        b->SetPointer(RA::RAttrID, m_anchorId);
      } else {
        m_anchorId = id;
      }
      m_hasAnchor = true;
      continue;
    }
    if (tooWide && LineBreakOf(b) == kLineBreakOp) {
      RecordLineBreak(*b);
      b->SetInt(RA::LineBreak, kNewline);
    }
    if (b->GetRenderAttr(RA::IndentAlign).GetInt() == 5) {
      b->SetInt(RA::IndentAlign, 4);
      b->SetPointer(RA::IndentTarget, m_anchorId);
    }
  }
}

bool CLineBreaker::IsAnchor(const CEqnNode& n) const {
  return LineBreakOf(&n) == kLineBreakOp && n.Has(RA::RAttrID) && IdOf(n) == m_anchorId;
}

// Gives the position of an item's edge relative to the first item of its line, plus the given
// amount. With line ends 4 and 9, item 7 lies on the line that starts at item 5. The item list
// must not be empty.
int32_t CLineBreaker::GetItemOffset(int32_t add, size_t index, bool rightEdge) const {
  const size_t line = static_cast<size_t>(std::upper_bound(m_lineEnds.begin(), m_lineEnds.end(), index) - m_lineEnds.begin());
  const size_t first = line == 0 ? 0 : m_lineEnds[line - 1] + 1;
  const CEqnNode* item = m_items[index];
  return (rightEdge ? item->right : item->left) + add - m_items[std::min(first, m_items.size() - 1)]->left;
}

// Tells on which side of an item a break falls: before it, after it, or after it with the operator
// repeated on the next line. kNotOperator marks an item with no side of its own. A node passed in
// is taken as the base already; otherwise the base at the index is used.
int32_t CLineBreaker::GetBreakStyle(size_t index, const CEqnNode* n) const {
  if (n == nullptr) n = index < m_items.size() ? GetBaseNode(m_items[index]) : nullptr;
  if (n == nullptr) return kNotOperator;
  int32_t s = n->GetRenderAttr(RA::LineBreakStyle).GetInt();
  if (!n->Has(RA::Operator)) {
    if (Is<CAttrSpaceEqnNode>(n)) return kAfter;
    if (const auto* parent = dynamic_cast<const CHRowEqnNode*>(n->GetParent()); parent != nullptr && IsTokenRow(*parent)) {
      return n == parent->GetLastChild() ? kBefore : kAfter;
    }
    if (!n->Has(RA::LineBreakStyle)) return kNotOperator;
  } else if (IsAnchor(*n)) {
    // An anchor close to the line's start breaks after itself, since breaking before it would
    // leave a very short line. With a fraction of 0.3 and a width of 1000 the bound is 200.
    if (index == 0 || GetItemOffset(0, index - 1, true) < RoundHalfAway(m_anchorFraction * 0.6666 * m_width)) s = kAfter;
  }
  // Style 3 leaves the side to the spacing class: classes 4 to 8 break before the operator, the
  // others after it.
  if (s == 3) {
    const int32_t k = RightClass(n);
    return k < 4 || k > 8 ? kAfter : kBefore;
  }
  // "infixlinebreakstyle" carries before, after or duplicate as 4, 5 or 6.
  if (s >= 4 && s <= 6) return s - 4;
  return s;
}

// Tells whether the line may end at this item at all, before a penalty is worked out. The last
// item of the row qualifies in any case, as the line has to end there.
bool CLineBreaker::IsCandidate(bool atLineStart, int32_t style, size_t index) const {
  const CEqnNode* item = m_items[index];
  if (index + 1 >= m_items.size()) return true;
  // The first item of a line cannot break before itself, as that would leave the line empty.
  if (atLineStart && (style != kAfter || Is<CAlignGroupEqnNode>(item))) return false;
  const CEqnNode* base = GetBaseNode(item);
  const CEqnNode* nextBase = GetBaseNode(m_items[index + 1]);
  // In a + b with a plus that breaks before itself, ending at a is the same place as breaking at
  // the plus. It is left to the plus, whose own depth and break value then decide.
  if (base != nullptr && !base->Has(RA::Operator) && !base->Has(RA::LineBreak) && IsOperatorNode(nextBase) &&
      GetBreakStyle(index + 1, nextBase) == kBefore) {
    return false;
  }
  return true;
}

double CLineBreaker::DepthPenalty(int32_t depth) {
  static constexpr double kTable[16] = {0.05,     0.0909091, 0.173554, 0.248685, 0.316987, 0.379079,
                                        0.435526, 0.486842,  0.533493, 0.575902, 0.614457, 0.649506,
                                        0.681369, 0.710336,  0.736669, 0.760608};
  if (depth < 0) depth = 0;
  // Past the table the cost keeps growing towards 1 without reaching it: depth 16 gives about
  // 0.782.
  return depth < 16 ? kTable[depth] : 1 - 3.482066 / depth;
}

// Works out the cost of ending a line at this item, for a line of width w; lower is better and
// kForbidden rules the break out. A forced break answers 0 and also sets the caller's best to 0,
// which ends the scan in ChooseBreak. The neighbours may be null at the ends of a line or row.
double CLineBreaker::Penalty(const CEqnNode* previous, const CEqnNode* item, const CEqnNode* next, int32_t depth,
                             int32_t w, int32_t style, double& best) const {
  const CEqnNode* P = GetBaseNode(previous);
  const CEqnNode* K = GetBaseNode(item);
  const CEqnNode* N = GetBaseNode(next);
  if (K == nullptr) return kForbidden;
  int32_t lb = LineBreakOf(K);
  const double f = w / (m_width * m_fillRatio) - 1;
  // Weighs depth against fill. At width 400, fill ratio 1.0 and w 200, f is -0.5 and its square
  // 0.25; with depth 1 and a fill weight of 0.5 the cost is 0.0909 * 0.5 + 0.25 * 0.5, about 0.17.
  // A line that is too full costs as much as one equally short.
  double m = DepthPenalty(depth) * (1 - m_fillPenaltyRatio) + f * f * m_fillPenaltyRatio;

  const int32_t kr = RightClass(K);
  const int32_t kl = LeftClass(K);
  const bool besideInvisibleTimes = (style == kBefore && P != nullptr && P->Has(RA::InvisibleTimes)) ||
                                    (style == kAfter && N != nullptr && N->Has(RA::InvisibleTimes));
  const bool tableFromFence = (kr == SpacingClass::kOpening && style == kAfter && Is<CTableEqnNode>(N)) ||
                              (kl == SpacingClass::kClosing && style == kBefore && Is<CTableEqnNode>(P)) ||
                              (Is<CTableEqnNode>(K) && RightClass(P) == SpacingClass::kOpening && N != nullptr &&
                               LeftClass(N) == SpacingClass::kClosing);
  double result = 0;
  bool decided = false;
  // These places are ruled out whatever break value the item has: next to an invisible times the
  // break belongs at the times itself, and a table stays with the fences around it.
  if (besideInvisibleTimes || tableFromFence || kr == SpacingClass::kPunctuation) {
    lb = kNoBreak;
  } else {
    // After a row that was itself broken into lines, the break is forced and costs nothing.
    if (style == kBefore && Is<CLineBreakEqnNode>(P)) {
      best = 0;
      return 0;
    }
    const bool insideFence = (N != nullptr && ((style == kAfter && kr == SpacingClass::kOpening) ||
                                               (P != nullptr && RightClass(P) == SpacingClass::kOpening))) ||
                             (P != nullptr && ((style == kBefore && kl == SpacingClass::kClosing) ||
                                               (N != nullptr && LeftClass(N) == SpacingClass::kClosing)));
    // Breaking just inside a fence costs three times as much, so that a fence is not parted from
    // its content; otherwise a break right behind a large operator costs 1.7 times as much.
    if (insideFence) {
      m *= 3;
    } else if (P != nullptr && P->Has(RA::LargeOp)) {
      m *= 1.7;
    }
    if (K->Has(RA::FunctionApplication)) m *= 4;
    const CEqnNode* row = m_node.GetFirstChild();
    if (row != nullptr && int64_t{row->right} - row->left > m_width && lb == kLineBreakOp && K->Has(RA::RAttrID) &&
        IdOf(*K) == m_anchorId) {
      // The anchor in an overflowing row is judged by where it stands. With a fraction of 0.3 and
      // a width of 1000, below 200 it costs four times as much, above 300 the break is forced, and
      // in between the normal cost applies.
      if (w < RoundHalfAway(m_anchorFraction * 0.6666 * m_width)) {
        m *= 4;
      } else if (w > m_anchorFraction * m_width) {
        lb = kNewline;
      }
    }
    // An item with no side of its own respects its neighbours. Ending the line at it would part
    // the same gap as a break after the previous item or before the next one, so their kNoBreak or
    // kBadBreak holds here too.
    if (style == kNotOperator) {
      const int32_t u = P != nullptr ? LineBreakOf(P) : kAuto;
      const int32_t v = N != nullptr ? LineBreakOf(N) : kAuto;
      const int32_t su = u == kNoBreak || u == kBadBreak ? GetBreakStyle(0, P) : kNotOperator;
      const int32_t sv = v == kNoBreak || v == kBadBreak ? GetBreakStyle(0, N) : kNotOperator;
      if ((u == kNoBreak && su == kAfter) || (v == kNoBreak && sv == kBefore)) {
        result = kForbidden;
        decided = true;
      } else if ((u == kBadBreak && su == kAfter) || (v == kBadBreak && sv == kBefore)) {
        result = m * 4;
        decided = true;
      }
    }
  }
  if (!decided) {
    switch (lb) {
      case kNewline:
        best = 0;
        result = 0;
        break;
      case kNoBreak: result = kForbidden; break;
      case kGoodBreak: result = m * 0.25; break;
      case kBadBreak: result = m * 4; break;
      case kLineBreakOp:
      case kAuto: {
        // No break inside a token but at a space.
        const auto* parent = dynamic_cast<const CHRowEqnNode*>(item->GetParent());
        const auto* character = dynamic_cast<const CCharEqnNode*>(item);
        // The item itself is tested and not its base, because the characters of an opened token
        // are items in their own right. Breaking between two of them costs eight times as much, so
        // it happens when little else fits.
        const bool insideToken = parent != nullptr && IsTokenRow(*parent) && character != nullptr &&
                                 !IsSpaceChar(character->GetCharInfo().code);
        result = insideToken ? m * 8 : m;
        break;
      }
      default: result = m; break;
    }
  }
  // Operators are preferred to other items by a quarter. kForbidden is left as it is, since
  // callers compare with it for equality.
  if (style == kNotOperator && result != kForbidden) result *= 1.25;
  return result;
}

// Measures the visible sign that would replace an invisible times at a break, so that ChooseBreak
// can reserve room for it before the sign exists.
int32_t CLineBreaker::MultCharWidth(const CEqnNode& item) const {
  const char16_t c = item.GetRenderAttr(RA::LineBreakMultChar).GetChar();
  Ulvo::CSystemFont* font = Ulvo::GetSystemFontList().FindFontForChar(c);
  // Without a font for the sign the item's own font measures it, else it takes no room.
  if (font == nullptr) font = item.GetRenderAttr(RA::MainFont).GetFont();
  if (font == nullptr) return 0;
  const Ulvo::CFontSpec spec(font, item.GetFontSize(), 0, 0, 0);
  const int32_t dpi = item.GetDpi() != 0 ? static_cast<int32_t>(item.GetDpi()) : 96;
  return Ulvo::LookupGlyphInk(spec, c, dpi).advance;
}

// A row that consists of a single operator is exempt, as there is nothing to keep it company.
bool CLineBreaker::LeavesOperatorAlone(size_t start, size_t end) const {
  return end == start && m_items.size() > 1 && IsOperatorNode(m_items[start]);
}

// Scans from the given item for the cheapest end of the line that begins at start, and records its
// penalty. It answers the last item on the line and the item the break is made at. The two differ
// for a break before an operator: breaking before item 5 gives 4 and 5. Both arguments have to be
// valid indices, with from not below start.
std::pair<size_t, size_t> CLineBreaker::ChooseBreak(size_t start, size_t from, int32_t indent) {
  const size_t count = m_items.size();
  const int64_t l0 = m_items[start]->left;
  double best = kForbidden;
  size_t end = from;
  size_t next = from;
  size_t lastFinite = start;
  // The cheapest end that gives the line more than a lone operator.
  double shared = kForbidden;
  size_t sharedEnd = from;
  size_t sharedNext = from;
  // As TeX breaks, between two factors only when no end at an operator fits: the cheapest such end.
  double between = kForbidden;
  size_t betweenEnd = from;
  size_t betweenNext = from;
  int64_t w = m_items[from]->right - l0 + indent;
  for (size_t i = from;;) {
    // Being too wide stops the scan only after an allowed end was found. Until then it goes on
    // past the width, so a line without a good break overflows and does not fail.
    if (w > m_width && lastFinite != start) break;
    const CEqnNode* previous = i > start ? m_items[i - 1] : nullptr;
    const CEqnNode* nextItem = i + 1 < count ? m_items[i + 1] : nullptr;
    const int32_t s = GetBreakStyle(i);
    if (IsCandidate(i == start, s, i)) {
      double p = Penalty(previous, m_items[i], nextItem, m_depths[i], ClampLength(w), s, best);
      // A break before item i ends the line one item earlier; e is the item the line would really
      // end with.
      const size_t e = s == kBefore && i > start ? i - 1 : i;
      // Parting a product that would fit on a line of its own costs four times as much, unless the
      // item has a break value that asks for something else.
      if (p != kForbidden && m_splitsProduct[e] && LineBreakOf(GetBaseNode(m_items[i])) == kAuto) p *= 4;
      if (p != kForbidden) lastFinite = i;
      // The item itself first: at an operator it answers at once.
      const bool factors = p > 0 && p != kForbidden && e + 1 < count && IsFactor(m_items[i]) &&
                           IsFactor(m_items[i == e ? e + 1 : e]);
      // Between factors the rows a writer grouped them in are no reason to prefer one end: the
      // same product breaks alike however it was grouped.
      if (factors) {
        p = Penalty(previous, m_items[i], nextItem, 0, ClampLength(w), s, best);
        if (m_splitsProduct[e] && LineBreakOf(GetBaseNode(m_items[i])) == kAuto) p *= 4;
        // On equal cost the later end wins, here and below, which puts more on the line.
        if (p <= between) {
          between = p;
          betweenNext = i;
          betweenEnd = e;
        }
      } else if (p <= best) {
        best = p;
        next = i;
        end = e;
      }
      if (!factors && p != kForbidden && p <= shared && !LeavesOperatorAlone(start, e)) {
        shared = p;
        sharedNext = i;
        sharedEnd = e;
      }
    }
    ++i;
    if (i >= count) {
      // The rest of the row fits, so no break is needed and whatever was found before is dropped.
      if (m_items[count - 1]->right - l0 + indent <= m_width) {
        best = 0;
        end = next = count - 1;
      }
      break;
    }
    // The width for the next item follows its style: a break before it leaves it off the line, any
    // other includes it. An invisible times also needs room for its visible sign and a thin space
    // on both sides.
    if (GetBreakStyle(i) == kBefore) {
      w = m_items[i - 1]->right - l0 + indent;
    } else {
      w = m_items[i]->right - l0 + indent;
      if (m_items[i]->Has(RA::InvisibleTimes)) {
        w += MultCharWidth(*m_items[i]) + 2 * int64_t{m_items[i]->GetRenderAttrPixels(RA::VeryVeryThinSpace)};
      }
    }
    // A cost of 0 is a forced break, and nothing further along may replace it.
    if (!(best > 0)) break;
  }
  if (best == kForbidden && between != kForbidden) {
    best = between;
    end = betweenEnd;
    next = betweenNext;
  }
  if (best == kForbidden && w > m_width && lastFinite != start) end = next = lastFinite;
  // A forced break (penalty 0) may leave an operator alone; a chosen one does not when another
  // end was found.
  if (best > 0 && LeavesOperatorAlone(start, end) && shared != kForbidden) {
    best = shared;
    end = sharedEnd;
    next = sharedNext;
  }
  // One penalty is recorded per line, at the index of that line; JoinPreviousLine relies on this
  // when it removes the newest entry.
  m_node.LinePenalties().push_back(best);
  return {end, next};
}

// Moves a lone operator from the start of a new line to the end of the line before. It runs after
// the new line's indent and penalty were pushed, so the previous line's indent is the last but
// one. Nothing is changed until the width and the penalty allow the move, so a false answer leaves
// the state as it was.
bool CLineBreaker::JoinPreviousLine(size_t start, size_t previousStart, size_t previousAt) {
  CEqnNode* item = m_items[start];
  // A visible sign or repeated operator that a break made belongs where it was put.
  if (start == 0 || dynamic_cast<CLayoutEqnNode*>(item) != nullptr) return false;
  const auto [align, shift] = GetIndentAttributes(previousAt, false);
  int32_t indent = m_indents[m_indents.size() - 2];
  // Alignments 2 and 3 depend on where the line ends, so the indent is worked out again with the
  // operator included.
  if (align == 2 || align == 3) indent = ComputeIndent(previousStart, start, previousAt, align, shift);
  const int64_t w = int64_t{item->right} - m_items[previousStart]->left + indent;
  if (w > m_width) return false;
  const CEqnNode* nextItem = start + 1 < m_items.size() ? m_items[start + 1] : nullptr;
  double best = kForbidden;
  // The operator now ends the line, so it is priced as a break after it, whatever its own style.
  // The best value is a scratch variable here.
  const double p = Penalty(m_items[start - 1], item, nextItem, m_depths[start], ClampLength(w), kAfter, best);
  if (p == kForbidden) return false;
  m_indents[m_indents.size() - 2] = indent;
  // The line just begun goes away: its indent and penalty are removed, and the previous line takes
  // the new end and the new cost.
  m_indents.pop_back();
  std::vector<double>& penalties = m_node.LinePenalties();
  penalties.pop_back();
  penalties.back() = p;
  m_lineEnds.back() = start;
  return true;
}

// Marks the items after which a break would split a product that fits on one line; ChooseBreak
// makes those ends dearer. A product wider than the line stays unmarked, since it has to be split
// somewhere.
void CLineBreaker::MarkKeptProducts() {
  m_splitsProduct.assign(m_items.size(), false);
  // A row that fits is not broken automatically.
  if (m_items.empty() || int64_t{m_items.back()->right} - m_items.front()->left <= m_width) return;
  std::vector<const CEqnNode*> siblings;
  // The product last measured, which the invisible times up to its end share.
  const CEqnNode* measuredRow = nullptr;
  size_t measuredEnd = 0;
  for (size_t at = 0; at < m_items.size(); ++at) {
    const CEqnNode* times = m_items[at];
    const CEqnNode* row = times->GetParent();
    if (row == nullptr || !times->Has(RA::InvisibleTimes) || LineBreakOf(times) != kAuto) continue;
    if (row == measuredRow && at <= measuredEnd) continue;
    siblings.clear();
    if (!CollectProductSiblings(*times, false, m_width, siblings) ||
        !CollectProductSiblings(*times, true, m_width, siblings)) {
      continue;
    }
    // Items can lie deeper than the children of this row, so the test climbs from the item to its
    // ancestor in the row before comparing it with the product's siblings.
    const auto inside = [&](const CEqnNode* n) {
      while (n != nullptr && n->GetParent() != row) n = n->GetParent();
      return n == times || (n != nullptr && std::find(siblings.begin(), siblings.end(), n) != siblings.end());
    };
    size_t first = at;
    while (first > 0 && inside(m_items[first - 1])) --first;
    size_t last = at;
    while (last + 1 < m_items.size() && inside(m_items[last + 1])) ++last;
    measuredRow = row;
    measuredEnd = last;
    // Where the product would start a line: after the break before it, with that line's indent.
    size_t lineStart = first;
    int64_t indent = 0;
    if (first > 0) {
      const size_t breakAt = first - 1;
      // An operator that breaks before itself would open the new line, so its width counts along
      // with the product's.
      if (GetBreakStyle(breakAt) == kBefore) lineStart = breakAt;
      const auto [align, shift] = GetIndentAttributes(breakAt, false);
      indent = ComputeIndent(lineStart, 0, breakAt, align, shift);
    }
    if (int64_t{m_items[last]->right} - m_items[lineStart]->left + indent > m_width) continue;
    // The last item is left out because a break after it lies outside the product: for items 3 to
    // 6 the marks go to 3, 4 and 5.
    for (size_t e = first; e < last; ++e) m_splitsProduct[e] = true;
  }
}

// Builds the lines one after another, without going back further than one operator. In the loop,
// start is the line's first item, from the first item to test as its end, and at the item the
// previous break was made at, whose attributes give this line's indent.
void CLineBreaker::AssignLines() {
  m_node.LinePenalties().clear();
  MarkKeptProducts();
  const size_t count = m_items.size();
  int64_t previousEnd = -1;
  size_t at = 0;
  size_t from = 0;
  size_t lastStart = 0;
  size_t lastAt = 0;
  // Until every item is on a line: a last item that would start a line of its own after the
  // scan ended still gets that line.
  while (previousEnd + 1 < static_cast<int64_t>(count)) {
    const size_t start = static_cast<size_t>(previousEnd + 1);
    // The scan begins behind the operator that opened the line, which can lie past the last item.
    // If a break before the last item leaves it for a line of its own, this brings the index back
    // to it.
    from = std::clamp(from, start, count - 1);
    const auto [align, shift] = GetIndentAttributes(at, false);
    m_indents.push_back(ComputeIndent(start, 0, at, align, shift));
    auto [end, next] = ChooseBreak(start, from, m_indents.back());
    // An operator that no end of its own line keeps company ends the line before, when it fits
    // there: the break moves one item on.
    if (LeavesOperatorAlone(start, end) && !m_lineEnds.empty() && JoinPreviousLine(start, lastStart, lastAt)) {
      previousEnd = static_cast<int64_t>(start);
      from = start + 1;
      continue;
    }
    // Alignments 2 and 3 need the line's end, which is known only now; until here the indent was
    // an estimate for the scan.
    if (align == 2 || align == 3) m_indents.back() = ComputeIndent(start, end, at, align, shift);
    lastStart = start;
    lastAt = at;
    at = next;
    if (next + 1 < m_items.size()) {
      // May replace the item at the break and insert a repeated operator behind it. In that case
      // it moves next on to the copy, which starts the following line, so at and from are set from
      // the new value.
      ApplyBreak(next);
      at = next;
    }
    m_lineEnds.push_back(end);
    previousEnd = static_cast<int64_t>(end);
    from = next + 1;
  }
  if (m_lineEnds.size() > 1) {
    // The last line may have indent attributes of its own, so its indent is worked out once more
    // with the flag for the last line. A row on one line is left alone.
    const auto [align, shift] = GetIndentAttributes(lastAt, true);
    m_indents.back() = ComputeIndent(lastStart, m_lineEnds.back(), lastAt, align, shift);
  }
}

// Changes the tree where a break was chosen: an invisible times gets its visible sign, and an
// operator with the duplicate style gets a copy for the next line. The temporary nodes take their
// places in m_items, so that the later steps work on what is shown.
void CLineBreaker::ApplyBreak(size_t& next) {
  const size_t a = next;
  CEqnNode* n = m_items[a];
  const int32_t s = GetBreakStyle(a, n);
  const char16_t c = n->GetRenderAttr(RA::LineBreakMultChar).GetChar();
  if (n->Has(RA::InvisibleTimes) && c != kInvisibleTimes && n->GetParent() != nullptr) {
    int32_t sl = 0;
    int32_t sr = 0;
    if (IsTokenRow(*n)) {
      sl = SpacingBetween(n->GetPrevious(), n);
      sr = SpacingBetween(n, n->GetNext());
    }
    const bool hl = n->Has(RA::MultCharLeftSideSpace);
    const bool hr = n->Has(RA::MultCharRightSideSpace);
    const int32_t ml = hl ? n->GetRenderAttrPixels(RA::MultCharLeftSideSpace) : 0;
    int32_t mr = hr ? n->GetRenderAttrPixels(RA::MultCharRightSideSpace) : 0;
    // The position and advance are saved before the substitute is made, since its constructor
    // takes the node out of its place.
    const int32_t x0 = n->originX;
    const int32_t y0 = n->GetBaseline();
    const int32_t oldAdvance = n->advance;
    auto* t = new CSubstitutionLayoutEqnNode(n, CreateCharNodeForCode(c, 64, 0, 1, 70), m_width);
    // The substitute took over the attributes of the node it replaces; without this step it would
    // still be treated as an invisible times.
    t->Remove(RA::InvisibleTimes);
    int32_t e = 0;
    if (s == kAfter || s == kDuplicate) {
      // An explicit side space for the sign goes before the class spacing. The sign moves by the
      // difference between its new left gap and the one the hidden operator had.
      const int32_t g = hl || hr || t->IsSpaceLike() ? ml : SpacingBetween(t->GetPrevious(), t);
      t->MoveTo(CGlyph::kOriginX, CGlyph::kBaseline, x0 + g - sl, y0);
      e = g - sl;
    }
    if (s == kBefore || s == kDuplicate) {
      if (!hl && !hr) mr = SpacingBetween(t, t->GetNext());
      if (s == kBefore) {
        // Sets the sign so that it ends where the hidden operator and its gap ended, and what
        // follows need not move. With x0 100, an old advance of 0 and gap of 4, and a sign 8 wide
        // with a gap of 3, it starts at 93, and the next item stays at 104.
        t->MoveTo(CGlyph::kOriginX, CGlyph::kBaseline, x0 + (oldAdvance + sr) - (t->advance + mr), y0);
      } else {
        // With the duplicate style the sign widens the row, so the items behind it move right by
        // what it and its gaps take beyond the old ones.
        const int32_t dx = e + t->advance + mr - oldAdvance - sr;
        for (size_t j = a + 1; j < m_items.size(); ++j) m_items[j]->Offset(dx, 0);
      }
    }
    // The replaced node is no longer in the tree, so the item list has to point to the substitute
    // from here on.
    m_items[a] = t;
    n = t;
  }
  if (s == kDuplicate && n->Has(RA::Operator) && n->GetParent() != nullptr) {
    auto* copy = new CTempCopyLayoutEqnNode(n, m_width);
    // The item, depth and product vectors share their indices, so the copy goes into the three of
    // them at the same place. It takes the operator's depth and is not marked as splitting a
    // product.
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(a) + 1, copy);
    m_depths.insert(m_depths.begin() + static_cast<std::ptrdiff_t>(a) + 1, m_depths[a]);
    m_splitsProduct.insert(m_splitsProduct.begin() + static_cast<std::ptrdiff_t>(a) + 1, false);
    ++next;
  }
}
