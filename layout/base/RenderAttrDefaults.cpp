// layout/base/RenderAttrDefaults.cpp: the defaults of every render attribute key, in one table,
// and the two process-wide lists built from it.

#include "layout/base/RenderAttrDefaults.h"

#include <cstdint>
#include <vector>

#include "layout/base/DefaultFonts.h"
#include "layout/base/RenderAttrKeys.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/Color.h"
#include "framework/text/String.h"

namespace {

using Ulvo::CDistanceUnit;
namespace RA = RenderAttr;

// Holds the default value of each render attribute in one table and serves it through two
// process-wide lists, one for node keys and one for table keys. Both are built from DefaultTable
// on first use, split by IsTableKey. The node list also has a hash index and font entries tied to
// the font list's rebuild count: the accessors compare that count on entry and, when it has
// changed, choose the fonts again and rebuild the index. FindRenderAttrDefault picks the right
// list for a key.
struct SDefault {
  const CRenderAttrKey* key;
  CRenderAttrData value;
};

CRenderAttrData Bool(bool b) { return CRenderAttrData::FromBool(b); }
CRenderAttrData Int(int32_t v) { return CRenderAttrData::FromInt(v); }
CRenderAttrData Colour(uint32_t c) { return CRenderAttrData::FromColor(c); }
CRenderAttrData Double(double d) { return CRenderAttrData::FromDouble(d); }
CRenderAttrData Pointer(const void* p) { return CRenderAttrData::FromPointer(p); }
CRenderAttrData Keyword(int32_t k) { return CRenderAttrData::FromKeyword(k); }
// A length in percent of the font, not a font record: Font(8) is 8 percent. Font records go in
// through Pointer.
CRenderAttrData Font(double percent) { return CRenderAttrData::FromLength(percent, &CDistanceUnit::kPercentFont); }
CRenderAttrData Pt(double n) { return CRenderAttrData::FromLength(n, &CDistanceUnit::kPt); }
CRenderAttrData Px(double n) { return CRenderAttrData::FromLength(n, &CDistanceUnit::kPx); }
CRenderAttrData Em(double n) { return CRenderAttrData::FromLength(n, &CDistanceUnit::kEm); }
CRenderAttrData Ex(double n) { return CRenderAttrData::FromLength(n, &CDistanceUnit::kEx); }

// Pointer defaults: shared objects that no list owns.
const Ulvo::CWString& EmptyAttrID() {
  // A function-local static exists by the time the table takes its address, whatever the order of
  // static initialization across source files. Entries hold only the address, so the object must
  // outlive the lists.
  static const Ulvo::CWString text;
  return text;
}
const Ulvo::CWString& EmptyIndentTarget() {
  static const Ulvo::CWString text;
  return text;
}
const std::vector<int32_t>& LeftGroupAlignList() {
  static const std::vector<int32_t> list{0};
  return list;
}

/// Every key once, node keys first in the order of the global list; the fonts are chosen by
/// SelectDefaultFonts. Table keys carry their table-wide default.
const std::vector<SDefault>& DefaultTable() {
  const uint32_t black = Ulvo::BlackColor().GetColorRef();
  const uint32_t white = Ulvo::WhiteColor().GetColorRef();
  // Built once, on the first call. The order of the node keys here is the order in which they
  // enter the global list, and a key's own IsTableKey flag, not its position, decides which list
  // it joins.
  static const std::vector<SDefault> table{
      {&RA::Font, Pointer(nullptr)},
      {&RA::MainFont, Pointer(nullptr)},
      {&RA::MathFont, Pointer(nullptr)},
      {&RA::SymbolFont, Pointer(nullptr)},
      {&RA::GreekFont, Pointer(nullptr)},
      {&RA::ExtraFont, Pointer(nullptr)},
      {&RA::BlackboardBoldFont, Pointer(nullptr)},
      {&RA::FrakturFont, Pointer(nullptr)},
      {&RA::ScriptFont, Pointer(nullptr)},
      // Text style and drawing.
      {&RA::FontSize, Pt(12)},
      {&RA::MinFontSize, Pt(5)},
      {&RA::CharStyle, Int(0)},
      {&RA::TextColor, Colour(black)},
      {&RA::IsSubSupScript, Bool(false)},
      {&RA::IsAccent, Bool(false)},
      // Display text style, uncramped.
      {&RA::MathStyle, Int(1)},
      {&RA::Draw, Bool(true)},
      {&RA::BkgndFill, Bool(false)},
      {&RA::BkgndFillColor, Colour(white)},
      {&RA::BkgndFrame, Bool(false)},
      {&RA::BkgndFrameColor, Colour(black)},
      {&RA::BkgndFrameThick, Px(1)},
      {&RA::RAttrID, Pointer(&EmptyAttrID())},
      {&RA::IsRTL, Bool(false)},
      {&RA::AlignIgnore, Bool(false)},
      {&RA::Mrow, Bool(false)},
      // Spacing.
      {&RA::VeryVeryThinSpace, Font(6)},
      {&RA::VeryThinSpace, Font(11)},
      {&RA::ThinSpace, Font(17)},
      {&RA::MediumSpace, Font(22)},
      {&RA::ThickSpace, Font(28)},
      {&RA::VeryThickSpace, Font(33)},
      {&RA::VeryVeryThickSpace, Font(39)},
      {&RA::MinGap, Font(8)},
      {&RA::LeftSideSpace, Px(0)},
      {&RA::RightSideSpace, Px(0)},
      {&RA::StdSideBearing, Font(8)},
      {&RA::LineLeading, Font(50)},
      {&RA::ScriptLineSpacing, Font(100)},
      {&RA::ScriptSpace, Font(7)},
      {&RA::SpaceWidth, Em(0)},
      {&RA::SpaceAscent, Ex(0)},
      {&RA::SpaceDescent, Ex(0)},
      // Line breaking.
      {&RA::LineBreak, Int(5)},
      {&RA::LineBreakStyle, Int(3)},
      {&RA::LineBreakMultChar, CRenderAttrData::FromChar(u'\u2062')},
      {&RA::MultCharLeftSideSpace, Px(0)},
      {&RA::MultCharRightSideSpace, Px(0)},
      {&RA::LineBreakingWidth, Ex(0)},
      {&RA::IndentAlign, Int(0)},
      {&RA::IndentAlignFirst, Int(6)},
      {&RA::IndentAlignLast, Int(6)},
      {&RA::IndentTarget, Pointer(&EmptyIndentTarget())},
      {&RA::IndentShift, Em(0)},
      {&RA::IndentShiftFirst, Keyword(kAutoKeyword)},
      {&RA::IndentShiftLast, Keyword(kAutoKeyword)},
      {&RA::IndentAmount, Em(1)},
      {&RA::FillPenaltyRatio, Double(0.2)},
      {&RA::LineBreakOp, Bool(false)},
      {&RA::Precedence, Int(0)},
      // Token roles.
      {&RA::Number, Bool(false)},
      {&RA::Operator, Bool(false)},
      {&RA::LargeOp, Bool(false)},
      {&RA::Identifier, Bool(false)},
      {&RA::InvisibleTimes, Bool(false)},
      {&RA::FunctionApplication, Bool(false)},
      {&RA::FunctionName, Bool(false)},
      // Scripts, limits, fractions, radicals, fences and boxes.
      {&RA::SubShift, Font(25)},
      {&RA::SupShift, Font(45)},
      {&RA::ScriptMaxKern, Font(24)},
      {&RA::MinLowerLimitGap, Font(12)},
      {&RA::MinUpperLimitGap, Font(12)},
      {&RA::MinLowerLimitShift, Font(105)},
      {&RA::MinUpperLimitShift, Font(38)},
      {&RA::MultiscriptAlignFactor, Int(50)},
      {&RA::ScriptsAtSameHeight, Bool(false)},
      {&RA::PrimeSuperscripts, Bool(false)},
      {&RA::ArrowOverhang, Font(15)},
      {&RA::ExtraBefore, Pt(0)},
      {&RA::ExtraAfter, Pt(0)},
      {&RA::BoxLeftSpacing, Font(8)},
      {&RA::BoxRightSpacing, Font(8)},
      {&RA::BoxBarThick, Font(5)},
      {&RA::FractBarThick, Font(5)},
      {&RA::SubFractBarThick, Font(3)},
      {&RA::FractBarOverhang, Font(8)},
      {&RA::RadicalHorizGap, Font(8)},
      {&RA::RadicalVertGap, Font(17)},
      {&RA::RadicalStrokeThick, Font(5)},
      {&RA::RadicalWidthFactor, Int(100)},
      {&RA::FenceOverhang, Font(10)},
      {&RA::FenceIsSymmetric, Bool(true)},
      {&RA::FenceMinSize, Pt(0)},
      {&RA::FenceMaxSize, Font(10000)},
      {&RA::FenceBarThick, Font(5)},
      {&RA::BoxTopSpacing, Font(8)},
      {&RA::BoxBottomSpacing, Font(8)},
      // Table keys, at whole-table scope.
      {&RA::EqualRows, Bool(false)},
      {&RA::RowHeight, Keyword(kAutoKeyword)},
      {&RA::RowAlign, Int(3)},
      {&RA::RowTopPadding, Ex(0.5)},
      {&RA::RowBottomPadding, Ex(0.5)},
      {&RA::RowLineStyle, Int(0)},
      {&RA::RowLineThick, Font(5)},
      {&RA::RowLineColor, Colour(black)},
      {&RA::EqualCols, Bool(false)},
      {&RA::ColWidth, Keyword(kAutoKeyword)},
      {&RA::ColAlign, Int(1)},
      {&RA::Alignmentscope, Bool(true)},
      {&RA::GroupAlignList, Pointer(&LeftGroupAlignList())},
      {&RA::ColLeftPadding, Em(0.4)},
      {&RA::ColRightPadding, Em(0.4)},
      {&RA::ColLineStyle, Int(0)},
      {&RA::ColLineThick, Font(5)},
      {&RA::ColLineColor, Colour(black)},
      {&RA::TableVertAlign, Int(4)},
      {&RA::TableAlignRow, Int(0)},
      {&RA::TableWidth, Keyword(kAutoKeyword)},
      {&RA::TableHeight, Keyword(kAutoKeyword)},
      {&RA::TableMaxShrink, CRenderAttrData::FromLength(20, &CDistanceUnit::kPercentNorm)},
  };
  return table;
}

// The node defaults together with the index into them. The slots hold positions in the list, so
// any change to the list must be followed by IndexDefaults before the next lookup.
struct SNodeDefaults {
  CRenderAttrList list;
  /// The font-list rebuild count at which the font entries were chosen.
  uint64_t fontRebuildCount = 0;
  /// Open addressing over the list's entry numbers + 1 (0 for an empty slot).
  std::vector<uint32_t> slots;
  // The slot count minus one; the count is a power of two, so masking a hash with this gives a
  // valid slot.
  size_t mask = 0;
};

// Keys are identified by address, so the address is what gets hashed. The low three bits are
// dropped because alignment makes them carry nothing on 64-bit platforms. The multiplication
// happens before the last shift, which keeps the upper 24 bits of the 64-bit product, where the
// address bits are well mixed.
size_t HashKey(const CRenderAttrKey* key) {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull >> 40);
}

// After every change of the list: entries may have been added or moved.
void IndexDefaults(SNodeDefaults& defaults) {
  // At least twice as many slots as entries, so an empty slot always remains and every probe ends.
  // With 100 entries the size goes from 64 through 128 to 256.
  size_t size = 64;
  while (size < 2 * defaults.list.GetCount()) size *= 2;
  // Clears the old positions as well as resizing, since entries may have moved.
  defaults.slots.assign(size, 0);
  defaults.mask = size - 1;
  for (size_t i = 0; i < defaults.list.GetCount(); ++i) {
    // On a collision the entry goes into the next free slot, wrapping at the end; the lookup must
    // walk the same way.
    size_t slot = HashKey(defaults.list.GetAt(i).key) & defaults.mask;
    while (defaults.slots[slot] != 0) slot = (slot + 1) & defaults.mask;
    // Stored one higher than the position because 0 marks an empty slot: entry 0 is stored as 1,
    // and the lookup subtracts it again.
    defaults.slots[slot] = static_cast<uint32_t>(i + 1);
  }
}

// Sets the font entries for the current state of the font list, then indexes the result. It runs
// once while the defaults are built and again whenever the rebuild count has moved on.
void ChooseDefaultFonts(SNodeDefaults& defaults) {
  Ulvo::CSystemFontList& fonts = Ulvo::GetSystemFontList();
  // Taken before the fonts are chosen: if the list were rebuilt during the choice, the counts
  // would differ at the next access and the fonts would be chosen again.
  defaults.fontRebuildCount = Ulvo::CSystemFontList::GetRebuildCount();
  SelectDefaultFonts(defaults.list, fonts.GetFontForClass(1));
  IndexDefaults(defaults);
}

// Builds the node defaults on the first call and returns the same object afterwards. It does not
// look at the rebuild count itself, so a caller must compare it before relying on the font
// entries.
SNodeDefaults& NodeDefaults() {
  static SNodeDefaults defaults = [] {
    SNodeDefaults d;
    for (const SDefault& entry : DefaultTable()) {
      if (!entry.key->IsTableKey()) d.list.Set(*entry.key, entry.value);
    }
    // A MathML tree exists before any layout: these are never inherited once it does.
    RenderAttr::FractBarThick.SetInherited(false);
    // The flag is in the shared key record, not in this list, so the change applies to lookups of
    // the key throughout the process.
    RenderAttr::SubShift.SetInherited(false);
    RenderAttr::SupShift.SetInherited(false);
    RenderAttr::PrimeSuperscripts.SetInherited(false);
    // Comes last because it also builds the index, which has to cover all entries set above;
    // FindGlobalRenderAttrDefault reads the slots without checking that there are any.
    ChooseDefaultFonts(d);
    return d;
  }();
  return defaults;
}

}  // namespace

// The reference stays valid, but the list behind it is updated in place when the fonts are chosen
// again.
const CRenderAttrList& GetGlobalRenderAttrDefaults() {
  SNodeDefaults& defaults = NodeDefaults();
  if (defaults.fontRebuildCount != Ulvo::CSystemFontList::GetRebuildCount()) ChooseDefaultFonts(defaults);
  return defaults.list;
}

// Finds a node key's default through the hash index, or returns null when the key has none, as for
// a table key. The result points into the list, so it should not be kept across a font list
// rebuild: choosing the fonts again may replace or move entries.
const CRenderAttrValue* FindGlobalRenderAttrDefault(const CRenderAttrKey& key) {
  // Every inherited lookup that no node answers ends here: one guard, not a call, per lookup.
  static SNodeDefaults& defaults = NodeDefaults();
  if (defaults.fontRebuildCount != Ulvo::CSystemFontList::GetRebuildCount()) ChooseDefaultFonts(defaults);
  // An empty slot proves the key absent, because entries are never removed singly: the index is
  // only rebuilt as a whole.
  for (size_t slot = HashKey(&key) & defaults.mask; defaults.slots[slot] != 0; slot = (slot + 1) & defaults.mask) {
    const CRenderAttrValue& entry = defaults.list.GetAt(defaults.slots[slot] - 1);
    // Different keys can share a slot run, so the address has to match before the entry counts.
    if (entry.key == &key) return &entry;
  }
  return nullptr;
}

// The first call also turns inheritance off for the four keys in NodeDefaults, so it has to come
// before lookups that depend on those flags.
void InitGlobalRenderAttrDefaults() { (void)GetGlobalRenderAttrDefaults(); }

// Built once and never refreshed: unlike the node list it holds no font records, so a font list
// rebuild leaves it valid.
const CTableAttrList& GetTableRenderAttrDefaults() {
  static const CTableAttrList defaults = [] {
    CTableAttrList list;
    for (const SDefault& entry : DefaultTable()) {
      if (entry.key->IsTableKey()) list.Add(CTableAttrScope::WholeTable(), *entry.key, entry.value);
    }
    // One sort after all entries are in, before the list becomes const and is searched.
    list.Sort();
    return list;
  }();
  return defaults;
}

void InitTableRenderAttrDefaults() { (void)GetTableRenderAttrDefaults(); }

// Routes the key by its table flag, since each key is in just one of the two lists. Table keys are
// looked up at whole-table scope, the only scope the defaults are stored under. Null means that
// the key has no default.
const CRenderAttrData* FindRenderAttrDefault(const CRenderAttrKey& key) {
  if (key.IsTableKey()) {
    const CTableAttrValue* entry = GetTableRenderAttrDefaults().Find(CTableAttrScope::WholeTable(), key);
    return entry ? &entry->value : nullptr;
  }
  const CRenderAttrValue* entry = FindGlobalRenderAttrDefault(key);
  // Points into the global list, so the limit on keeping the result of FindGlobalRenderAttrDefault
  // holds here too.
  return entry ? &entry->value : nullptr;
}
