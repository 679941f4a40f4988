// layout/nodes/AdornDir.cpp: the placement of an adornment node's groups: scripts on each side
// with slant, ink kerning and collision, stacks of limits and accents, centred overlays, and the
// node's box.

#include "layout/nodes/AdornDir.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/ink/BandProfile.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/MathStyle.h"
#include "layout/nodes/StretchyCharEqnNode.h"

namespace {

namespace RA = RenderAttr;
using A = CAdornEqnNode;

int32_t Half(int64_t sum) { return ClampLength(sum / 2); }

/// A script's size by default, in percent of its base's.
constexpr int64_t kScriptSizePercent = 71;

/// TeX sets the scripts of a character by its style's shifts alone, and those of an accented
/// character as the character's: a character drawn larger than its glyph, as an enlarged fence,
/// is a box as a row is.
bool IsSetAsCharacter(const CEqnNode& base) {
  const CEqnNode* node = &base;
  if (const CAdornEqnNode* adorn = base.AsAdorn()) {
    for (size_t i = 0; i < adorn->GetAttachmentCount(); ++i) {
      const SAdornAttachment& record = adorn->GetAttachment(i);
      const bool mark = record.position >= A::kFirstMark && record.position <= A::kLastMark;
      if (!mark && (record.position != A::kOver || (record.flags & A::kAccent) == 0)) return false;
    }
    node = adorn->GetBase();
  }
  if (dynamic_cast<const CCharEqnNode*>(node) == nullptr) return false;
  const auto* stretchy = dynamic_cast<const CStretchyCharEqnNode*>(node);
  return stretchy == nullptr || !stretchy->IsStretchedVertically();
}

}  // namespace

void CAdornDir::Add(const SAdornAttachment& record, CEqnNode* node) {
  if (m_count < m_items.GetCapacity()) m_items[m_count++] = {&record, node};
}

CEqnNode* CAdornDir::GetFirstNode() const {
  for (size_t i = 0; i < m_count; ++i) {
    if (m_items[i].node != nullptr) return m_items[i].node;
  }
  return nullptr;
}

int32_t CScriptAdornDir::GetCode() const {
  if ((m_layout.GetNode().GetKind() & A::kLargeOpBase) != 0) return m_superscript ? A::kDirLimitSup : A::kDirLimitSub;
  return GetSideCode();
}

int32_t CScriptAdornDir::GetSideCode() const {
  if (m_right) return m_superscript ? A::kDirRightSup : A::kDirRightSub;
  return m_superscript ? A::kDirLeftSup : A::kDirLeftSub;
}

void CScriptAdornDir::Prepare(bool paired) {
  // TeX's rule for scripts: the style's shift (or the one the MathML asks), and beside anything
  // but a lone character no nearer than the script's drop inside the base's box.
  const CAdornEqnNode& node = m_layout.GetNode();
  const CEqnNode& base = m_layout.GetBase();
  const int32_t size = node.GetFontSize();
  const CRenderAttrKey& key = m_superscript ? RA::SupShift : RA::SubShift;
  const SMathStyle style = GetMathStyle(node);
  int32_t styleShift = 0;
  if (!m_superscript) {
    styleShift = TexLength(size, paired ? TexParam::kSub2 : TexParam::kSub1);
  } else if (style.cramped) {
    styleShift = TexLength(size, TexParam::kSup3);
  } else {
    styleShift = TexLength(size, style.display ? TexParam::kSup1 : TexParam::kSup2);
  }
  // A prime's glyph at the base's size stands as high as the style's shift sets a script.
  const bool primes = m_superscript && node.GetRenderAttr(RA::PrimeSuperscripts).GetBool();
  const int32_t shift = node.Has(key) ? node.GetRenderAttrPixels(key) : primes ? 0 : styleShift;
  if ((node.GetKind() & A::kLargeOpBase) == 0 && IsSetAsCharacter(base)) {
    y = ClampLength(int64_t{base.GetBaseline()} + (m_superscript ? -int64_t{shift} : shift));
    return;
  }
  const CEqnNode* first = GetFirstNode();
  int32_t drop = 0;
  if (primes) {
    // Beside a box a prime rises as far above its place beside a character as a script of the
    // script size would.
    drop = ClampLength(int64_t{TexLength(ClampLength(int64_t{size} * kScriptSizePercent / 100), TexParam::kSupDrop)} +
                       styleShift);
  } else {
    drop = TexLength(first != nullptr ? first->GetFontSize() : size, m_superscript ? TexParam::kSupDrop : TexParam::kSubDrop);
  }
  y = base.GetAlignOffset(GetSideCode(), shift, drop);
}

void CScriptAdornDir::ComputeStart(int32_t slantOffset) {
  CEqnNode& base = m_layout.GetBase();
  const int64_t widthPart = (int64_t{base.right} - base.left) * 35 / 100;
  int64_t kern = std::min<int64_t>(base.GetRenderAttrPixels(RA::ScriptMaxKern), widthPart);
  kern = m_right ? kern - slantOffset : kern + slantOffset;
  const int32_t limit = ClampLength(std::max<int64_t>(kern, 0));

  const int32_t side = m_right ? CEqnNode::kRightSide : CEqnNode::kLeftSide;
  const int32_t facing = m_right ? CEqnNode::kLeftSide : CEqnNode::kRightSide;
  CEqnNode* kernNode = base.GetCoreNode(GetCode());
  if (kernNode == nullptr) kernNode = &base;
  int32_t edge = 0;
  if (const CEqnNode* item = GetNode(0)) {
    // The item's ink where it would stand: its facing edge on the kern node's edge, on the
    // group's baseline.
    Ulvo::BandProfile profile;
    item->GetBounds(facing, profile);
    const int64_t dx = int64_t{kernNode->GetEdge(side, 0, nullptr)} - item->GetEdge(facing, 0, nullptr);
    const int64_t dy = int64_t{y} - item->GetBaseline();
    profile.Offset(ClampLength(dx), ClampLength(dy));
    edge = kernNode->GetEdge(side, limit, &profile);
  } else {
    edge = kernNode->GetEdge(side, limit, nullptr);
  }
  const int32_t gap = base.GetRenderAttrPixels(RA::MinGap);
  x = ClampLength(m_right ? int64_t{edge} + gap : int64_t{edge} - gap);
}

int32_t CScriptAdornDir::PlaceItem(size_t i) {
  CEqnNode* item = GetNode(i);
  if (item == nullptr) return x;
  int64_t pen = x;
  if (i > 0) {
    const int32_t space = m_layout.GetNode().GetRenderAttrPixels(RA::ScriptSpace);
    pen += m_right ? space : -space;
    item->MoveTo(m_right ? CGlyph::kOriginX : CGlyph::kAdvanceEnd, CGlyph::kBaseline, ClampLength(pen), y);
    pen += m_right ? item->advance : -int64_t{item->advance};
  } else if (m_right) {
    item->MoveTo(CGlyph::kLeftEdge, CGlyph::kBaseline, x, y);
    pen += int64_t{item->originX} + item->advance - item->left;
  } else {
    item->MoveTo(CGlyph::kRightEdge, CGlyph::kBaseline, x, y);
    pen -= int64_t{item->right} - item->originX;
  }
  x = ClampLength(pen);
  return m_right ? Half(int64_t{item->originX} + item->left)
                 : Half(int64_t{item->right} + item->originX + item->advance);
}

void CScriptAdornDir::ShiftItem(size_t i, int32_t dx) {
  if (CEqnNode* item = GetNode(i)) item->Offset(dx, 0);
  x = ClampLength(int64_t{x} + dx);
}

int32_t CScriptAdornDir::GetMaxOfItems(int32_t (CEqnNode::*measure)() const) const {
  bool any = false;
  int32_t most = 0;
  for (size_t i = 0; i < m_count; ++i) {
    if (const CEqnNode* item = m_items[i].node) {
      const int32_t value = (item->*measure)();
      most = any ? std::max(most, value) : value;
      any = true;
    }
  }
  return most;
}

int32_t CScriptAdornDir::GetMaxDescent() const { return GetMaxOfItems(&CEqnNode::GetDescent); }

int32_t CScriptAdornDir::GetMaxAscent() const { return GetMaxOfItems(&CEqnNode::GetAscent); }

void CNonScriptAdornDir::Widen(const CEqnNode& item, int32_t skew) {
  plainMinLeft = std::min<int64_t>(plainMinLeft, int64_t{item.left} - skew);
  plainMaxRight = std::max<int64_t>(plainMaxRight, int64_t{item.right} - skew);
}

int32_t CUnderOverAdornDir::GetCode() const { return m_over ? A::kDirOver : A::kDirUnder; }

void CUnderOverAdornDir::Prepare() {
  const CEqnNode& base = m_layout.GetBase();
  y = m_over ? base.top : base.bottom;
  x = base.GetHorizAnchor(GetCode(), y);
  plainMinLeft = plainMaxRight = x;
}

void CUnderOverAdornDir::PlaceItem(size_t i) {
  CEqnNode* item = GetNode(i);
  if (item == nullptr) return;
  const bool accent = (m_items[i].record->flags & A::kAccent) != 0;
  int64_t step = 0;
  const CAdornEqnNode& node = m_layout.GetNode();
  if (accent) {
    step = item->GetRenderAttrPixels(RA::MinGap);
  } else if ((node.GetKind() & A::kLargeOpBase) != 0) {
    // TeX's spacing of a large operator's limits, of an em of the operator's style.
    const int32_t size = node.GetFontSize();
    step = m_over ? std::max<int64_t>(int64_t{TexLength(size, TexParam::kBigOpSpacing3)} - item->GetDescent(),
                                      TexLength(size, TexParam::kBigOpSpacing1))
                  : std::max<int64_t>(int64_t{TexLength(size, TexParam::kBigOpSpacing4)} - item->GetAscent(),
                                      TexLength(size, TexParam::kBigOpSpacing2));
  } else if (m_over) {
    step = std::max<int64_t>(int64_t{item->GetRenderAttrPixels(RA::MinUpperLimitShift)} - item->GetDescent(),
                             item->GetRenderAttrPixels(RA::MinUpperLimitGap));
  } else {
    step = std::max<int64_t>(int64_t{item->GetRenderAttrPixels(RA::MinLowerLimitShift)} - item->GetAscent(),
                             item->GetRenderAttrPixels(RA::MinLowerLimitGap));
  }
  y = ClampLength(m_over ? int64_t{y} - step : int64_t{y} + step);
  const CEqnNode& base = m_layout.GetBase();
  x = base.GetHorizAnchor(GetCode(), y);
  item->MoveTo(CGlyph::kBoxCentre, m_over ? CGlyph::kBottomEdge : CGlyph::kTopEdge, x, y);
  const int64_t height = int64_t{item->bottom} - item->top;
  // How far the anchor moves an accent from the middle of the base's box.
  const int32_t skew = accent ? ClampLength(int64_t{x} - Ulvo::RoundedMidpoint(base.left, base.right)) : 0;
  y = ClampLength(m_over ? int64_t{y} - height : int64_t{y} + height);
  Widen(*item, skew);
}

int32_t CCenterAdornDir::GetCode() const { return A::kDirCentred; }

void CCenterAdornDir::Prepare() {
  const CEqnNode& base = m_layout.GetBase();
  x = Ulvo::RoundedMidpoint(base.left, base.right);
  // The base's baseline: the base keeps its place when the node is laid out again.
  y = base.originY;
  plainMinLeft = plainMaxRight = x;
}

void CCenterAdornDir::PlaceItem(size_t i) {
  CEqnNode* item = GetNode(i);
  if (item == nullptr) return;
  item->MoveTo(CGlyph::kBoxCentre, CGlyph::kBaseline, x, y);
  Widen(*item);
}

CAdornLayout::CAdornLayout(CAdornEqnNode& node, CEqnNode& base)
    : rightSup(*this, node.GetAttachmentCount(), true, true),
      leftSup(*this, node.GetAttachmentCount(), false, true),
      rightSub(*this, node.GetAttachmentCount(), true, false),
      leftSub(*this, node.GetAttachmentCount(), false, false),
      over(*this, node.GetAttachmentCount(), true),
      under(*this, node.GetAttachmentCount(), false),
      centre(*this, node.GetAttachmentCount()),
      m_node(node),
      m_base(base) {
  CEqnNode* cursor = base.GetNext();
  for (size_t i = 0; i < node.GetAttachmentCount(); ++i) {
    const SAdornAttachment& record = node.GetAttachment(i);
    CEqnNode* item = nullptr;
    // Only records that were given a node own one of the children.
    if ((record.flags & (A::kNodelessMark | A::kEmptySlot)) == 0 && cursor != nullptr) {
      item = cursor;
      cursor = cursor->GetNext();
    }
    CAdornDir* group = &rightSup;
    switch (record.position) {
      case A::kOver: group = &over; break;
      case A::kLeftSuperscript: group = &leftSup; break;
      case A::kLeftSubscript: group = &leftSub; break;
      case A::kUnder: group = &under; break;
      case A::kRightSubscript: group = &rightSub; break;
      case A::kCentred: group = &centre; break;
      default: break;
    }
    group->Add(record, item);
  }
}

void CAdornLayout::Place() {
  PlaceScriptSide(rightSup, rightSub, true);
  PlaceScriptSide(leftSup, leftSub, false);
  for (CNonScriptAdornDir* group : {static_cast<CNonScriptAdornDir*>(&over), static_cast<CNonScriptAdornDir*>(&under),
                                    static_cast<CNonScriptAdornDir*>(&centre)}) {
    if (group->IsEmpty()) continue;
    group->Prepare();
    for (size_t i = 0; i < group->GetCount(); ++i) group->PlaceItem(i);
  }
  SetNodeBox();
}

void CAdornLayout::PlaceScriptSide(CScriptAdornDir& sup, CScriptAdornDir& sub, bool right) {
  if (sup.IsEmpty() && sub.IsEmpty()) return;
  sup.Prepare(!sub.IsEmpty());
  sub.Prepare(!sup.IsEmpty());
  const bool multiscript = (m_node.GetKind() & A::kMultiscript) != 0;
  int32_t slant = 0;
  if (m_base.FindAnchorPart(right ? 5 : 0)) {
    slant = ClampLength(std::llabs(int64_t{m_base.ScaleSpacing(ClampLength(int64_t{sub.y} - sup.y))}));
    if (multiscript) {
      slant = ClampLength(int64_t{slant} * m_node.GetRenderAttr(RA::MultiscriptAlignFactor).GetInt() / 100);
    }
  }
  sup.ComputeStart(slant);
  // The subscript sits a third of the slant further in.
  sub.ComputeStart(slant / -3);
  ResolveScriptCollision(sup, sub, right);

  if (!multiscript && !sup.IsEmpty() && !sub.IsEmpty() && (sup.GetItem(0).record->flags & A::kAccent) == 0) {
    const int64_t v = int64_t{sub.x} - sup.x + slant;
    const bool integral = m_base.IsIntegral();
    const bool moveSup = (!integral && ((!right && v <= 0) || (right && v > 0))) || (integral && !right);
    if (moveSup) {
      sup.x = ClampLength(sup.x + v);
    } else {
      sub.x = ClampLength(sub.x - v);
    }
  }

  const size_t count = std::max(sup.GetCount(), sub.GetCount());
  for (size_t i = 0; i < count; ++i) {
    const int32_t refSup = sup.PlaceItem(i);
    const int32_t refSub = sub.PlaceItem(i);
    if (!multiscript || sup.IsEmpty() || sub.IsEmpty()) continue;
    const int32_t v = ClampLength(int64_t{refSub} - refSup + slant);
    if ((right && v <= 0) || (!right && v > 0)) {
      sub.ShiftItem(i, -v);
    } else {
      sup.ShiftItem(i, v);
    }
  }
}

void CAdornLayout::ResolveScriptCollision(CScriptAdornDir& sup, CScriptAdornDir& sub, bool right) {
  int64_t b = m_base.GetBaseline();
  if (const auto* lines = dynamic_cast<const CLineBreakEqnNode*>(&m_base); lines && lines->GetLineCount() > 1) {
    b = lines->GetLineBaseline(right ? lines->GetLineCount() - 1 : 0);
  }
  // TeX's clearances, by the style's x-height: a superscript's bottom a quarter of it above the
  // baseline, a lone subscript's top no higher than four fifths of it, and between the two
  // scripts four rule widths, the superscript's bottom raised to four fifths when it must.
  const int32_t size = m_node.GetFontSize();
  const int64_t x = m_node.GetSizeMetrics(size).xHeight;
  const int64_t d = sup.GetMaxDescent();
  const int64_t a = sub.GetMaxAscent();
  if (!sup.IsEmpty()) sup.y = ClampLength(std::min<int64_t>(sup.y, b - x / 4 - d));
  if (sup.IsEmpty() || sub.IsEmpty()) {
    if (!sub.IsEmpty()) sub.y = ClampLength(std::max<int64_t>(sub.y, b + a - x * 4 / 5));
    return;
  }
  // Rounded once: four rules rounded one by one stand a pixel closer than TeX's 0.16 em.
  const int64_t clearance = TexLength(size, 4 * TexParam::kRuleThickness);
  const int64_t gap = (int64_t{sub.y} - a) - (int64_t{sup.y} + d);
  if (gap < clearance) sub.y = ClampLength(sub.y + clearance - gap);
  const int64_t rise = x * 4 / 5 - (b - (int64_t{sup.y} + d));
  if (rise > 0) {
    sup.y = ClampLength(sup.y - rise);
    sub.y = ClampLength(sub.y - rise);
  }
}

void CAdornLayout::SetNodeBox() {
  int64_t start = m_base.originX;
  int64_t end = int64_t{m_base.originX} + m_base.advance;
  for (const CScriptAdornDir* group : {&leftSup, &leftSub}) {
    if (!group->IsEmpty()) start = std::min<int64_t>(start, group->x);
  }
  for (const CScriptAdornDir* group : {&rightSup, &rightSub}) {
    if (!group->IsEmpty()) end = std::max<int64_t>(end, group->x);
  }
  // The box holds every part's ink; what accents add beyond the base with their skew, rows
  // leave out when they place the node (its overhang), and with nothing but accents beside it the
  // base's ink beyond its origin and advance too (its bearing): the base stands as alone.
  bool accents = false;
  for (const CUnderOverAdornDir* group : {&over, &under}) {
    for (size_t i = 0; i < group->GetCount(); ++i) accents = accents || (group->GetItem(i).record->flags & A::kAccent) != 0;
  }
  int64_t plainLeft = m_base.left, plainRight = m_base.right;
  for (const CScriptAdornDir* group : {&leftSup, &leftSub, &rightSup, &rightSub}) {
    for (size_t i = 0; i < group->GetCount(); ++i) {
      if (const CEqnNode* item = group->GetNode(i)) {
        plainLeft = std::min<int64_t>(plainLeft, item->left);
        plainRight = std::max<int64_t>(plainRight, item->right);
      }
    }
  }
  for (const CNonScriptAdornDir* group : {static_cast<const CNonScriptAdornDir*>(&over),
                                          static_cast<const CNonScriptAdornDir*>(&under),
                                          static_cast<const CNonScriptAdornDir*>(&centre)}) {
    if (group->IsEmpty()) continue;
    start = std::min<int64_t>(start, group->plainMinLeft);
    end = std::max<int64_t>(end, group->plainMaxRight);
    plainLeft = std::min<int64_t>(plainLeft, group->plainMinLeft);
    plainRight = std::max<int64_t>(plainRight, group->plainMaxRight);
  }
  m_node.SetOrigin(ClampLength(start), m_base.originY);
  m_node.advance = ClampLength(end - start);
  m_node.SetBoxToChildren();
  const int64_t bearingLeft = accents && plainLeft == m_base.left ? int64_t{m_base.originX} - m_base.left : 0;
  const int64_t bearingRight =
      accents && plainRight == m_base.right ? int64_t{m_base.right} - (int64_t{m_base.originX} + m_base.advance) : 0;
  m_node.SetAccentInsets({ClampLength(std::max<int64_t>(plainLeft - m_node.left, 0)),
                          ClampLength(std::max<int64_t>(int64_t{m_node.right} - plainRight, 0)),
                          ClampLength(std::max<int64_t>(bearingLeft, 0)), ClampLength(std::max<int64_t>(bearingRight, 0))});
}
