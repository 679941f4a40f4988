// layout/base/EqnNodeAttrs.cpp: how a layout node reads its render attributes: the inherited
// lookup, lengths in pixels against the node's resolution and font size, the font size itself,
// the size table, and the spacing between neighbouring classes.

#include "layout/base/EqnNode.h"

#include <algorithm>

#include "layout/base/LayoutContext.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrDefaults.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/nodes/AdornEqnNode.h"

namespace {

using Ulvo::CDistanceUnit;
namespace RA = RenderAttr;

/// The keys of the named spaces 3 to 9.
const CRenderAttrKey* NamedSpaceKey(int32_t index) {
  // Entries stand in index order from kFirstNamedSpace, so index 5 gives keys[2], ThinSpace. A key
  // added or moved here shifts the meaning of every keyword after it.
  static const CRenderAttrKey* const keys[] = {
      &RA::VeryVeryThinSpace, &RA::VeryThinSpace,  &RA::ThinSpace,          &RA::MediumSpace,
      &RA::ThickSpace,        &RA::VeryThickSpace, &RA::VeryVeryThickSpace,
  };
  if (index < kFirstNamedSpace || index > kLastNamedSpace) return nullptr;
  return keys[index - kFirstNamedSpace];
}

// Keys are compared by address, not by content: a copy of a named space's key would not be
// recognised.
bool IsNamedSpaceKey(const CRenderAttrKey& key) {
  for (int32_t i = kFirstNamedSpace; i <= kLastNamedSpace; ++i) {
    if (NamedSpaceKey(i) == &key) return true;
  }
  return false;
}

// Units that scale the attribute's own value further out, or a base the caller gives, rather than
// the font size. A null unit (a keyword) answers false.
bool IsNormRelative(const CDistanceUnit* unit) {
  return unit == &CDistanceUnit::kPercentNorm || unit == &CDistanceUnit::kTimesNorm;
}

// The static object lets GetRenderAttr return a reference that outlives the call when an attribute
// has neither a setting nor a default.
const CRenderAttrData& ZeroValue() {
  static const CRenderAttrData zero;
  return zero;
}

// Spacing between neighbours by class, 1-11: 0 none, 1 VeryVeryThinSpace, 2 ThinSpace,
// 3 MediumSpace, 4 ThickSpace. A binary operator that stays one after a function name stands
// between two operands: the name is spaced from it as an ordinary is.
constexpr uint8_t kSpacing[11][11] = {
    {0, 0, 2, 2, 3, 4, 0, 0, 0, 0, 2}, {0, 0, 2, 2, 3, 4, 0, 0, 0, 0, 2}, {2, 2, 2, 2, 3, 4, 2, 0, 0, 0, 2},
    {2, 2, 2, 2, 0, 4, 2, 0, 0, 0, 2}, {3, 3, 3, 3, 0, 0, 3, 3, 0, 0, 3}, {4, 4, 4, 4, 0, 0, 4, 4, 0, 0, 4},
    {0, 0, 2, 2, 3, 4, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 2, 2, 3, 4, 0, 0, 0, 0, 2},
    {2, 2, 2, 2, 0, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 3, 4, 2, 2, 0, 2, 2},
};
// The same codes inside a script, rows by left class and columns by right: class 1 before class 6
// drops from 4 (ThickSpace) to 1 (VeryVeryThinSpace), while class 1 before class 3 keeps its 2.
constexpr uint8_t kScriptSpacing[11][11] = {
    {0, 0, 2, 2, 1, 1, 0, 0, 0, 0, 1}, {0, 0, 2, 2, 1, 1, 0, 0, 0, 0, 1}, {2, 2, 2, 2, 1, 1, 2, 0, 0, 0, 1},
    {2, 2, 2, 2, 0, 1, 2, 0, 0, 0, 1}, {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1},
    {0, 0, 2, 2, 1, 1, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 2, 2, 1, 1, 0, 0, 0, 0, 1},
    {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1}, {1, 1, 2, 2, 1, 1, 1, 1, 0, 1, 1},
};

}  // namespace

// The nearest node that sets the key wins, starting with this one; a key that is not inherited is
// looked up on this node alone. The owner is the parent of the setting node, since a relative
// value refers to what holds outside that node. It stays null when the root sets the value or a
// global default is used. The result may be null.
const CRenderAttrValue* CEqnNode::FindRenderAttr(const CRenderAttrKey& key, const CEqnNode*& owner) const {
  owner = nullptr;
  for (const CEqnNode* node = this; node != nullptr; node = node->GetParent()) {
    if (const CRenderAttrValue* entry = node->Find(key)) {
      owner = node->GetParent();
      return entry;
    }
    if (!key.IsInherited()) break;
  }
  return FindGlobalRenderAttrDefault(key);
}

const CRenderAttrData& CEqnNode::GetRenderAttr(const CRenderAttrKey& key) const {
  const CEqnNode* owner = nullptr;
  const CRenderAttrValue* entry = FindRenderAttr(key, owner);
  return entry ? entry->value : ZeroValue();
}

// Resolves on this node even when an ancestor holds the entry; the owner goes along so that
// self-referring values can be read one level further out.
int32_t CEqnNode::GetRenderAttrPixels(const CRenderAttrKey& key, int32_t* keyword, std::optional<int32_t> base) const {
  const CEqnNode* owner = nullptr;
  const CRenderAttrValue* entry = FindRenderAttr(key, owner);
  if (entry == nullptr) {
    if (keyword) *keyword = kNoKeyword;
    return 0;
  }
  return RenderAttrToPixels(key, entry->value, owner, keyword, base);
}

// Four kinds of value are told apart: a keyword (no unit), an absolute length, a multiple of the
// same attribute, and a length relative to a font size. The keyword output is reset first, so a
// caller can tell a real 0 from a keyword that has no length.
int32_t CEqnNode::RenderAttrToPixels(const CRenderAttrKey& key, const CRenderAttrData& value, const CEqnNode* owner,
                                     int32_t* keyword, std::optional<int32_t> base) const {
  if (keyword) *keyword = kNoKeyword;
  const CDistanceUnit* unit = value.GetUnit();
  int32_t pixels = 0;
  if (unit == nullptr) {
    const int32_t index = value.GetKeyword();
    if (keyword) *keyword = index;
    // This returns ahead of the thickness minimum, so an automatic thickness stays 0 and the
    // caller has to act on the keyword.
    if (index == kAutoKeyword || index == kFitKeyword) return 0;
    // The font size and the named spaces themselves refer to the named space of the parent of
    // the node that sets them: on the node itself they would be read in terms of themselves.
    if (&key == &RA::FontSize || IsNamedSpaceKey(key)) {
      // Without an owner no outer node is left to ask, and the built-in defaults stand in.
      pixels = owner ? owner->GetNamedSpacePixels(index) : NamedSpaceAtDefaultSize(index);
    } else {
      pixels = GetNamedSpacePixels(index);
    }
  } else if (!unit->IsRelative()) {
    pixels = AbsoluteToPixels(value.GetDistance());
  } else if (IsNormRelative(unit)) {
    int64_t reference = 0;
    // A base from the caller takes precedence over the inherited value; the line leading, for one,
    // is measured against a line width this way. Otherwise the owner resolves the same key, and as
    // each such step starts higher in the tree, the recursion ends.
    if (base) {
      reference = *base;
    } else if (owner) {
      reference = owner->GetRenderAttrPixels(key);
    } else if (const CRenderAttrData* fallback = FindRenderAttrDefault(key)) {
      // A default relative to itself has nothing to be relative to.
      if (!IsNormRelative(fallback->GetUnit())) reference = RenderAttrToPixels(key, *fallback, nullptr, nullptr, {});
    }
    const double factor = unit == &CDistanceUnit::kPercentNorm ? 0.01 : 1.0;
    // With a reference of 40, both 150 percent and 1.5 times give 60.
    pixels = RoundLength(static_cast<double>(reference) * factor * value.GetNumber());
  } else {
    int32_t size = 0;
    // The font size cannot ask this node's GetFontSize, which is what is being computed, so it
    // scales the owner's. A size of 50 percent under a parent at 40 gives 20, and descendants that
    // inherit the entry also get 20, because they use the same owner.
    if (&key != &RA::FontSize) {
      size = GetFontSize();
    } else if (owner) {
      size = owner->GetFontSize();
    } else if (const CRenderAttrData* fallback = FindRenderAttrDefault(RA::FontSize)) {
      size = fallback->GetUnit() && !fallback->GetUnit()->IsRelative() ? AbsoluteToPixels(fallback->GetDistance()) : 0;
    }
    pixels = RelativeToPixels(size, value.GetDistance());
  }
  // Thin lines would round away to nothing; a thickness of 0 or below also becomes 1 here.
  if (key.IsThickness() && pixels < 1) pixels = 1;
  return ClampLength(pixels);
}

// Works from the defaults alone and asks no node for a size, so it cannot run back into the font
// size being computed. A default space that is itself a keyword gives 0, and a default font size
// that is not absolute counts as 0.
int32_t CEqnNode::NamedSpaceAtDefaultSize(int32_t index) const {
  const CRenderAttrKey* key = NamedSpaceKey(index);
  const CRenderAttrData* space = key ? FindRenderAttrDefault(*key) : nullptr;
  const CRenderAttrData* size = FindRenderAttrDefault(RA::FontSize);
  if (space == nullptr || space->GetUnit() == nullptr || size == nullptr) return 0;
  if (!space->GetUnit()->IsRelative()) return AbsoluteToPixels(space->GetDistance());
  const int32_t fontSize = size->GetUnit() && !size->GetUnit()->IsRelative() ? AbsoluteToPixels(size->GetDistance()) : 0;
  return RelativeToPixels(fontSize, space->GetDistance());
}

// The space is resolved at this node, so one given in em follows this node's font size. An index
// outside the named range gives 0.
int32_t CEqnNode::GetNamedSpacePixels(int32_t index) const {
  const CRenderAttrKey* key = NamedSpaceKey(index);
  return key ? GetRenderAttrPixels(*key) : 0;
}

int32_t CEqnNode::DistanceToPixels(const Ulvo::CDistance& length) const {
  const CDistanceUnit* unit = length.GetUnit();
  if (unit == nullptr) return 0;
  return unit->IsRelative() ? RelativeToPixels(GetFontSize(), length) : AbsoluteToPixels(length);
}

int32_t CEqnNode::AbsoluteToPixels(const Ulvo::CDistance& length) const {
  if (length.GetUnit() == nullptr) return 0;
  const double hpt = length.ValueIn(CDistanceUnit::kHpt);
  // The divisor is the number of hpt in one pixel: at 96 dpi it is 2304 / 96 = 24, so 288 hpt make
  // 12 pixels.
  return RoundLength(hpt / (2304.0 / EffectiveDpi(m_dpi)));
}

// At a font size of 20, 1.5 em and 150 percent both give 30. Only ex needs the font metrics. A
// unit not handled here, norm-relative ones included, gives 0.
int32_t CEqnNode::RelativeToPixels(int32_t fontSize, const Ulvo::CDistance& length) const {
  const CDistanceUnit* unit = length.GetUnit();
  const double number = length.GetValue();
  if (unit == &CDistanceUnit::kEm) return RoundLength(fontSize * number);
  if (unit == &CDistanceUnit::kPercentFont) return RoundLength(fontSize * 0.01 * number);
  if (unit == &CDistanceUnit::kEx) return RoundLength(GetSizeMetrics(fontSize).xHeight * number);
  return 0;
}

// 0 in m_fontSize means not yet computed. The layout run hears of a size only when it is computed,
// not when the stored one is returned.
int32_t CEqnNode::GetFontSize() const {
  if (m_fontSize != 0) return m_fontSize;
  const int32_t size = ComputeFontSize();
  m_fontSize = size;
  if (CLayoutContext* context = CLayoutContext::GetCurrent()) context->NoteFontSize(size);
  return size;
}

int32_t CEqnNode::ComputeFontSize() const {
  int32_t size = GetRenderAttrPixels(RA::FontSize);
  if (GetRenderAttr(RA::IsSubSupScript).GetBool() && Has(RA::IsAccent)) {
    // An accent inside a script is drawn at the size from before the script's reduction.
    for (const CEqnNode* node = this; node != nullptr; node = node->GetParent()) {
      const CRenderAttrValue* own = node->Find(RA::FontSize);
      if (own == nullptr) continue;
      const CDistanceUnit* unit = own->value.GetUnit();
      if (unit == nullptr || !unit->IsRelative()) break;
      if (unit == &CDistanceUnit::kPercentFont && CAdornEqnNode::IsScript(*node)) {
        const int32_t percent = RoundHalfAway(own->value.GetNumber());
        // Reverses the percentage: 14 pixels in a 70 percent script become 14 * 100 / 70 = 20. The
        // test also keeps a percentage that rounds to 0 from becoming a divisor.
        if (percent > 0) size = Ulvo::MulDivRound(size, 100, percent);
        break;
      }
    }
  }
  // A minimum relative to the font reads this provisional size instead of recomputing it.
  m_fontSize = ClampFontSize(size);
  // Without the provisional size, a minimum in em would call GetFontSize and come back here
  // without end. With 20 provisional, a minimum of 0.5 em reads 10 and the size stays 20.
  size = std::max(size, GetRenderAttrPixels(RA::MinFontSize));
  m_fontSize = 0;
  return ClampFontSize(size);
}

// During a layout run the record comes from the shared table, built with the context's fonts and
// resolution, whatever fonts this node has. Outside a run it is computed anew on each call from
// the node's own attributes.
Ulvo::SizeMetrics CEqnNode::GetSizeMetrics(int32_t size) const {
  if (CLayoutContext* context = CLayoutContext::GetCurrent()) return context->GetSizeMetrics(size);
  return ComputeSizeMetrics(size, m_dpi, GetRenderAttr(RA::MainFont).GetFont(), GetRenderAttr(RA::MathFont).GetFont());
}

int32_t CEqnNode::GetSpaceBetween(int32_t leftClass, int32_t rightClass, bool inScript) const {
  constexpr int32_t kFirst = SpacingClass::kDigit;
  constexpr int32_t kLast = SpacingClass::kInner;
  // Classes index the tables directly after subtracting kFirst, so anything outside the range must
  // stop here and gets no space.
  if (leftClass < kFirst || leftClass > kLast || rightClass < kFirst || rightClass > kLast) return 0;
  // Class 1 before class 5 reads entry [0][4]: 3, MediumSpace, in normal text and 1,
  // VeryVeryThinSpace, in a script. The width then comes from this node's attributes.
  const uint8_t v = (inScript ? kScriptSpacing : kSpacing)[leftClass - kFirst][rightClass - kFirst];
  switch (v) {
    case 1: return GetRenderAttrPixels(RA::VeryVeryThinSpace);
    case 2: return GetRenderAttrPixels(RA::ThinSpace);
    case 3: return GetRenderAttrPixels(RA::MediumSpace);
    case 4: return GetRenderAttrPixels(RA::ThickSpace);
    default: return 0;
  }
}
