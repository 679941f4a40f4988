// layout/base/PadEqnNode.cpp: the padded box.

#include "layout/base/PadEqnNode.h"

#include <algorithm>

#include "layout/base/PixelRounding.h"
#include "layout/base/SpacingClass.h"

using Ulvo::CDistanceUnit;

// Passes stretch queries through to a child and lays out a box whose size and child position
// differ from the child's own. CPadEqnNode::Layout measures the child, has GetPadChange turn each
// pad value into a pixel change, and applies the changes to the box, the advance and the child's
// place. It also records whether all changes were zero; GetEdge and GetBounds then answer with the
// child's outline instead of the box, so their answers reflect the last layout.
bool CHiddenToStretchEqnNode::IsStretchable() const {
  const CEqnNode* child = GetFirstChild();
  return child != nullptr && child->IsStretchable();
}

CPadEqnNode::CPadEqnNode(CEqnNode* child, const PadValues& values) : m_values(values) {
  if (child != nullptr) AppendChild(child);
}

void CPadEqnNode::SetPadValue(int32_t dimension, const Ulvo::CPadValue& value) {
  if (dimension < 0 || dimension >= kDimensionCount) return;
  m_values[static_cast<size_t>(dimension)] = value;
  // m_unchanged still describes the previous layout until Layout runs again.
  InvalidateAncestors(nullptr);
}

// Computes the value's length v, then returns v itself for a signed value or v minus the current
// dimension for an unsigned one. For a height of 20, an unsigned 150% gives 30 and so a change of
// 10, while a signed 150% gives a change of 30.
int32_t CPadEqnNode::GetPadChange(int32_t dimension, const std::array<int32_t, kDimensionCount>& reference) const {
  const Ulvo::CPadValue& pad = GetPadValue(dimension);
  if (pad.referenceDimension < 0 || pad.referenceDimension >= kDimensionCount) return 0;
  // A named space replaces the child's dimension as the base, which matters only for the percent
  // and times units below.
  const int64_t base = pad.namedSpace != 0 ? GetNamedSpacePixels(static_cast<int32_t>(pad.namedSpace))
                                           : reference[static_cast<size_t>(pad.referenceDimension)];
  const CDistanceUnit* unit = pad.amount.GetUnit();
  const double number = pad.amount.GetValue();
  int32_t v = 0;
  // These two units scale the base, so they are tested before the general relative case, which
  // scales by the font size.
  if (unit == &CDistanceUnit::kPercentNorm) {
    v = RoundLength(static_cast<double>(base) * number * 0.01);
  } else if (unit == &CDistanceUnit::kTimesNorm) {
    v = RoundLength(static_cast<double>(base) * number);
  } else if (unit != nullptr && unit->IsRelative()) {
    v = RelativeToPixels(GetFontSize(), pad.amount);
  } else if (unit != nullptr) {
    v = AbsoluteToPixels(pad.amount);
  }
  // A signed value adds to the dimension; an unsigned one sets it.
  return pad.increment ? v : ClampLength(int64_t{v} - reference[static_cast<size_t>(dimension)]);
}

bool CPadEqnNode::Layout(int32_t) {
  CEqnNode* child = GetFirstChild();
  if (child == nullptr) return false;
  // Indexed by EDimension. The lspace and voffset entries are 0, so for them a signed and an
  // unsigned value give the same shift.
  const std::array<int32_t, kDimensionCount> reference{child->advance, 0, child->GetAscent(), child->GetDescent(), 0};
  const int32_t dw = GetPadChange(kWidth, reference);
  const int32_t dl = GetPadChange(kLSpace, reference);
  const int32_t dh = GetPadChange(kHeight, reference);
  const int32_t dd = GetPadChange(kDepth, reference);
  const int32_t dv = GetPadChange(kVOffset, reference);
  // Read before MoveTo changes it: the padded box takes over the child's old origin, and the child
  // is shifted relative to that.
  const Ulvo::CPoint origin = child->GetOrigin();
  const int32_t childLeft = child->left;
  // The clamps keep the baseline inside the box and the width from going negative: a top of -10
  // with dh -15 would give 5 and becomes 0.
  SetBox({childLeft, std::min(child->top - dh, 0), std::max(child->right + dw, childLeft),
          std::max(child->bottom + dd, 0)});
  SetOrigin(origin.x, origin.y);
  advance = std::max(child->advance + dw, 0);
  // y grows downwards, so a positive voffset is subtracted to raise the child.
  child->MoveTo(kOriginX, kBaseline, origin.x + dl, origin.y - dv);
  m_unchanged = dw == 0 && dl == 0 && dh == 0 && dd == 0 && dv == 0;
  SetSpaceLike(GetSpacingClass(kLeftSide) == SpacingClass::kSpace);
  SetAlwaysDraw(true);
  return false;
}

int32_t CPadEqnNode::GetSpacingClass(int32_t side) const {
  if (side == kLeftSide) {
    const CEqnNode* first = GetFirstChild();
    return first ? first->GetEffectiveSpacingClass(kLeftSide) : CEqnNode::GetSpacingClass(side);
  }
  const CEqnNode* last = GetLastChild();
  return last ? last->GetEffectiveSpacingClass(kRightSide) : CEqnNode::GetSpacingClass(side);
}

bool CPadEqnNode::FindAnchorPart(int32_t kind) const {
  const CEqnNode* child = GetFirstChild();
  return child != nullptr && child->FindAnchorPart(kind);
}

int32_t CPadEqnNode::GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const {
  if (const CEqnNode* child = UnchangedChild()) return child->GetEdge(side, limit, neighbour);
  return CEqnNode::GetEdge(side, limit, neighbour);
}

void CPadEqnNode::GetBounds(int32_t side, Ulvo::BandProfile& outline) const {
  if (const CEqnNode* child = UnchangedChild()) {
    child->GetBounds(side, outline);
  } else {
    CEqnNode::GetBounds(side, outline);
  }
}
