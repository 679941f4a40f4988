// layout/nodes/StretchyTables.cpp: the piece records, the code-to-class table, the accent forms
// of arrows and the wide-accent variant lists, with their look-ups. The tables are checked at
// compile time: records by number, fallbacks that exist and end, a sorted code table whose
// records exist, accent forms that have records.

#include "layout/nodes/StretchyTables.h"

#include <algorithm>

namespace {

// Answers which kind of stretchy node a character code gets, with its piece record, variant list
// and starting flags. ChooseStretchyChar swaps the code for an accent form when the factory flags
// ask for one, and LookupStretchyChar then searches kCodeClasses and turns the row's detail into a
// pointer to static data. Records refer to each other by number, not by array position, and
// kIndexOfNumber translates. The compile-time checks hold up the run-time look-ups, which use the
// order and the references of the tables without testing them again.
constexpr int8_t kNone = StretchyPieceRecord::kNoFallback;

// Fields: number, threshold, first, extender, middle, last, end overlap, middle overlap, flags,
// fallback. Sorted by number.
constexpr StretchyPieceRecord kRecords[] = {
    {0, 220, 0xF8EB, 0xF8EC, 0, 0xF8ED, 30, 0, 22, kNone},         // (
    {1, 220, 0xF8F6, 0xF8F7, 0, 0xF8F8, 30, 0, 22, kNone},         // )
    {2, 240, 0xEC9D, 0xEC0B, 0, 0xEC9F, 33, 23, 53, kNone},        // top parenthesis
    {3, 240, 0xECA1, 0xEC9C, 0, 0xECA3, 33, 23, 53, kNone},        // bottom parenthesis
    {4, 125, 0xF8EE, 0xF8EF, 0, 0xF8F0, 80, 0, 22, kNone},         // [
    {5, 125, 0xF8F9, 0xF8FA, 0, 0xF8FB, 80, 0, 22, kNone},         // ]
    {6, 125, 0xEC0E, 0xEC0B, 0, 0xEC0F, 50, 0, 37, kNone},         // bottom bracket
    {7, 125, 0xEC10, 0xEC0B, 0, 0xEC11, 50, 0, 37, kNone},         // top bracket (U+0346 is a bridge above)
    {9, 240, 0xF8F1, 0xF8F4, 0xF8F2, 0xF8F3, 50, 23, 22, kNone},   // {
    {10, 240, 0xF8FC, 0xF8F4, 0xF8FD, 0xF8FE, 50, 23, 22, kNone},  // }
    {11, 240, 0xEC00, 0xEC9C, 0xEC01, 0xEC02, 30, 23, 53, kNone},  // bottom brace
    {12, 240, 0xEC04, 0xEC0B, 0xEC05, 0xEC06, 30, 23, 53, kNone},  // top brace
    {13, 240, 0xEC00, 0xEC03, 0xEC01, 0xEC02, 30, 23, 53, 11},
    {14, 240, 0xEC04, 0xEC03, 0xEC05, 0xEC06, 30, 23, 53, 12},
    {15, 150, 0x2320, 0xF8F5, 0, 0x2321, 35, 0, 22, kNone},        // integral
    {16, 50, 0xEE0E, 0xEE10, 0, 0xEE0F, 82, 0, 37, kNone},
    {17, 0, 0xF8EF, 0xF8EF, 0, 0xF8F0, 83, 0, 22, kNone},          // floors and ceilings
    {18, 0, 0xF8FA, 0xF8FA, 0, 0xF8FB, 83, 0, 22, kNone},
    {19, 0, 0xF8EE, 0xF8EF, 0, 0xF8EF, 83, 0, 22, kNone},
    {20, 0, 0xF8F9, 0xF8FA, 0, 0xF8FA, 83, 0, 22, kNone},
    {21, 100, 0x2190, 0xF8E7, 0, 0xF8E7, 50, 0, 13, kNone},        // horizontal arrows
    {22, 100, 0xF8E7, 0xF8E7, 0, 0x2192, 50, 0, 13, kNone},
    {23, 100, 0x2190, 0xF8E7, 0, 0x2192, 50, 0, 13, kNone},
    {24, 0, 0x2191, 0xF8E6, 0, 0xF8E6, 90, 0, 22, kNone},          // vertical arrows
    {25, 0, 0xF8E6, 0xF8E6, 0, 0x2193, 90, 0, 22, kNone},
    {26, 0, 0x2191, 0xF8E6, 0, 0x2193, 90, 0, 22, kNone},
    {27, 0, 0x21BC, 0xF8E7, 0, 0xF8E7, 50, 0, 37, kNone},          // harpoons
    {28, 0, 0x21BD, 0xF8E7, 0, 0xF8E7, 50, 0, 37, kNone},
    {29, 0, 0xF8E7, 0xF8E7, 0, 0x21C0, 50, 0, 37, kNone},
    {30, 0, 0xF8E7, 0xF8E7, 0, 0x21C1, 50, 0, 37, kNone},
    {33, 50, 0xEB1A, 0xEB00, 0, 0xEB00, 50, 0, 33, 28},            // over-arrows and harpoons
    {34, 50, 0x20D0, 0xEB00, 0, 0xEB00, 50, 0, 33, 27},
    {35, 50, 0xEB00, 0xEB00, 0, 0xEB19, 50, 0, 33, 30},
    {36, 50, 0xEB00, 0xEB00, 0, 0x20D1, 50, 0, 33, 29},
    {37, 50, 0x20D6, 0xEB00, 0, 0xEB00, 50, 0, 33, 21},
    {38, 50, 0xEB00, 0xEB00, 0, 0x20D7, 50, 0, 33, 22},
    {39, 50, 0x20D6, 0xEB00, 0, 0x20D7, 50, 0, 33, 23},
    {40, 50, 0xEB79, 0xEB8C, 0, 0xEB7A, 50, 0, 1, kNone},          // paired arrows and harpoons
    {41, 50, 0xEB7C, 0xEB8C, 0, 0xEB7B, 50, 0, 1, kNone},
    {42, 50, 0xEB4A, 0x003D, 0, 0xEB49, 50, 0, 1, kNone},
    {43, 50, 0xEB48, 0x003D, 0, 0xEB4B, 50, 0, 1, kNone},
    {44, 50, 0xEB6F, 0xEB8C, 0, 0xEB70, 50, 0, 1, 42},
    {45, 50, 0xEB71, 0xEB8C, 0, 0xEB72, 50, 0, 1, 43},
    {46, 50, 0x21D0, 0x003D, 0, 0x003D, 50, 0, 1, kNone},          // double arrows
    {47, 50, 0x003D, 0x003D, 0, 0x21D2, 50, 0, 1, kNone},
    {48, 100, 0x21D0, 0x003D, 0, 0x21D2, 50, 0, 1, kNone},
    {49, 125, 0xEC22, 0xEC23, 0, 0xEC24, 80, 0, 54, kNone},        // white square brackets
    {50, 125, 0xEC25, 0xEC26, 0, 0xEC27, 80, 0, 54, kNone},
};

constexpr int kRecordCount = static_cast<int>(std::size(kRecords));
// One past the highest record number, 50. It exceeds the record count by three because the numbers
// 8, 31 and 32 are unused.
constexpr int kNumberLimit = 51;
// Adding or removing a record means changing this count; a new highest number also needs a larger
// kNumberLimit.
static_assert(kRecordCount == 48);

// Inverts kRecords from number to array position. Positions fall behind the numbers after a gap:
// number 9 sits at position 8 and number 50 at position 47. Unused numbers keep -1.
constexpr std::array<int8_t, kNumberLimit> kIndexOfNumber = [] {
  std::array<int8_t, kNumberLimit> index{};
  index.fill(-1);
  for (int i = 0; i < kRecordCount; ++i) index[static_cast<size_t>(kRecords[i].number)] = static_cast<int8_t>(i);
  return index;
}();

// Negative numbers, numbers from 51 up and the unused ones all give null. The range test has to
// come before the array access.
constexpr const StretchyPieceRecord* RecordByNumber(int number) {
  if (number < 0 || number >= kNumberLimit) return nullptr;
  const int i = kIndexOfNumber[static_cast<size_t>(number)];
  return i < 0 ? nullptr : &kRecords[i];
}

constexpr bool RecordsAreWellFormed() {
  for (int i = 0; i < kRecordCount; ++i) {
    const StretchyPieceRecord& r = kRecords[i];
    if (r.number < 0 || r.number >= kNumberLimit) return false;
    // Strictly ascending numbers also rule out duplicates, of which the later would silently
    // replace the earlier in kIndexOfNumber.
    if (i > 0 && r.number <= kRecords[i - 1].number) return false;
    // The middle piece may be 0, as in the parentheses and arrows, but the extender may not.
    if (r.extender == 0) return false;
    // A chain longer than the table would have a cycle.
    int steps = 0;
    // Follows the fallbacks to their end: 44 leads to 42, whose kNone stops the walk after one
    // step. The step limit makes a cycle fail the check instead of looping without end.
    for (const StretchyPieceRecord* p = &r; p->fallback != kNone; ++steps) {
      p = RecordByNumber(p->fallback);
      if (p == nullptr || steps > kRecordCount) return false;
    }
  }
  return true;
}
static_assert(RecordsAreWellFormed(), "records sorted by number, with extenders and fallbacks that exist and end");

// The first code of each list is a standard Unicode character; the other three lie in the private
// use area, so they depend on a font that assigns them these shapes.
constexpr WideAccentVariants kHat{{0x0302, 0xEE07, 0xEE08, 0xEE09}};
constexpr WideAccentVariants kTilde{{0x223C, 0xEE04, 0xEE05, 0xEE06}};
constexpr WideAccentVariants kFrown{{0x2322, 0xEE0A, 0xEE0B, 0xEE0C}};

// Searched in order.
constexpr char16_t kAccentForms[][2] = {
    {0x2190, 0x20D6}, {0x2192, 0x20D7}, {0x2194, 0x20E1}, {0x21BD, 0xEB1A},
    {0x21C0, 0x20D1}, {0x21BC, 0x20D0}, {0x21C1, 0xEB19},
};

// Gives 0 when the code has no accent form, which is unambiguous because no form in the table is
// 0.
constexpr char16_t AccentFormOf(char16_t code) {
  for (const auto& pair : kAccentForms)
    if (pair[0] == code) return pair[1];
  return 0;
}

// What `detail` means depends on the kind: the record number of a glyph-based character, the
// variant list of a wide accent, 1 for an opening angle bracket.
struct SCodeClass {
  char16_t code;
  EStretchyKind kind;
  int8_t detail;
};

// These values index kLists in LookupStretchyChar, so the order must be the same there.
// CodeClassesAreWellFormed takes kHatList and kFrownList as the ends of the valid range.
enum : int8_t { kHatList, kTildeList, kFrownList };
constexpr int8_t kClosing = 0;
constexpr int8_t kOpening = 1;

using enum EStretchyKind;

// Sorted by code.
constexpr SCodeClass kCodeClasses[] = {
    {0x0028, kGlyph, 0},          {0x0029, kGlyph, 1},
    {0x002F, kDiagonal, 0},       {0x003C, kAngleBracket, kOpening},
    {0x003E, kAngleBracket, kClosing},
    {0x005B, kGlyph, 4},          {0x005C, kDiagonal, 0},
    {0x005D, kGlyph, 5},          {0x005E, kWideAccent, kHatList},
    {0x005F, kHorizBar, 0},       {0x007B, kGlyph, 9},
    {0x007C, kVertBar, 0},        {0x007D, kGlyph, 10},
    {0x007E, kWideAccent, kTildeList},
    {0x00AF, kHorizBar, 0},       {0x02DC, kWideAccent, kTildeList},
    {0x0302, kWideAccent, kHatList},
    {0x0303, kWideAccent, kTildeList},
    {0x0305, kHorizBar, 0},       {0x0331, kHorizBar, 0},
    {0x0332, kHorizBar, 0},       {0x0333, kDblHorizBar, 0},
    {0x033F, kDblHorizBar, 0},    {0x0346, kGlyph, 7},
    {0x0347, kDblHorizBar, 0},    {0x2015, kHorizBar, 0},
    {0x2016, kDblVertBar, 0},     {0x2017, kDblHorizBar, 0},
    {0x203E, kHorizBar, 0},       {0x20D0, kGlyph, 34},
    {0x20D1, kGlyph, 36},         {0x20D6, kGlyph, 37},
    {0x20D7, kGlyph, 38},         {0x20E1, kGlyph, 39},
    {0x2190, kGlyph, 21},         {0x2191, kGlyph, 24},
    {0x2192, kGlyph, 22},         {0x2193, kGlyph, 25},
    {0x2194, kGlyph, 23},         {0x2195, kGlyph, 26},
    {0x2196, kArrow, 0},          {0x2197, kArrow, 0},
    {0x2198, kArrow, 0},          {0x2199, kArrow, 0},
    {0x21BC, kGlyph, 27},         {0x21BD, kGlyph, 28},
    {0x21C0, kGlyph, 29},         {0x21C1, kGlyph, 30},
    {0x21C4, kGlyph, 40},         {0x21C6, kGlyph, 41},
    {0x21CB, kGlyph, 45},         {0x21CC, kGlyph, 44},
    {0x21D0, kGlyph, 46},         {0x21D1, kDblVertArrow, 0},
    {0x21D2, kGlyph, 47},         {0x21D3, kDblVertArrow, 0},
    {0x21D4, kGlyph, 48},         {0x21D5, kDblVertArrow, 0},
    {0x2223, kVertBar, 0},        {0x2225, kDblVertBar, 0},
    {0x222B, kGlyph, 15},         {0x223C, kWideAccent, kTildeList},
    {0x2308, kGlyph, 19},         {0x2309, kGlyph, 20},
    {0x230A, kGlyph, 17},         {0x230B, kGlyph, 18},
    {0x2322, kWideAccent, kFrownList},
    {0x2329, kAngleBracket, kOpening},
    {0x232A, kAngleBracket, kClosing},
    {0x23B4, kHorizBar, 0},
    {0x23B5, kHorizBar, 0},
    {0x27E8, kAngleBracket, kOpening},
    {0x27E9, kAngleBracket, kClosing},
    {0x27F5, kGlyph, 21},         {0x27F6, kGlyph, 22},
    {0x27F7, kGlyph, 23},         {0x301A, kGlyph, 49},
    {0x301B, kGlyph, 50},         {0xEB05, kArrow, 0},
    {0xEB06, kArrow, 0},          {0xEB19, kGlyph, 35},
    {0xEB1A, kGlyph, 33},         {0xEC07, kVertBar, 0},
    {0xEC08, kVertBar, 0},        {0xEC09, kDblVertBar, 0},
    {0xEC0A, kDblVertBar, 0},     {0xEC0C, kGlyph, 6},
    {0xEC0D, kGlyph, 7},          {0xEE0D, kGlyph, 16},
    {0xF8EE, kGlyph, 19},         {0xF8F0, kGlyph, 17},
    {0xF8F9, kGlyph, 20},         {0xF8FB, kGlyph, 18},
    {0xFE35, kGlyph, 2},          {0xFE36, kGlyph, 3},
    {0xFE37, kGlyph, 14},         {0xFE38, kGlyph, 13},
};

constexpr const SCodeClass* FindCodeClass(char16_t code) {
  const auto* end = std::end(kCodeClasses);
  const auto* it = std::lower_bound(std::begin(kCodeClasses), end, code,
                                    [](const SCodeClass& e, char16_t c) { return e.code < c; });
  // The search stops at the first code that is not smaller, so a missing code lands on its
  // successor: 0x0041 stops at 0x005B and must be rejected. The end test comes first, as the end
  // cannot be dereferenced.
  return it != end && it->code == code ? it : nullptr;
}

constexpr bool CodeClassesAreWellFormed() {
  for (size_t i = 0; i < std::size(kCodeClasses); ++i) {
    const SCodeClass& e = kCodeClasses[i];
    // The binary search in FindCodeClass relies on this order, and a repeated code would leave one
    // of its rows unreachable.
    if (i > 0 && e.code <= kCodeClasses[i - 1].code) return false;
    // Guarantees that a listed kGlyph code gets a record that is not null from LookupStretchyChar.
    if (e.kind == kGlyph && RecordByNumber(e.detail) == nullptr) return false;
    if (e.kind == kWideAccent && (e.detail < kHatList || e.detail > kFrownList)) return false;
  }
  for (const auto& pair : kAccentForms) {
    // A form must not have a form itself, so that a single swap is final and asking again for a
    // swapped code leaves it alone.
    if (AccentFormOf(pair[1]) != 0) return false;
    const SCodeClass* form = FindCodeClass(pair[1]);
    if (form == nullptr || form->kind != kGlyph) return false;
  }
  return true;
}
static_assert(CodeClassesAreWellFormed(),
              "codes sorted, with existing records and variant lists; accent forms are records without forms");

}  // namespace

// The lists under external names, whose addresses go into SStretchyCharChoice and on to nodes that
// keep references. Static storage keeps those references valid, and constinit has them filled
// before any dynamic initialisation runs.
constinit const WideAccentVariants kHatVariants = kHat;
constinit const WideAccentVariants kTildeVariants = kTilde;
constinit const WideAccentVariants kFrownVariants = kFrown;

const StretchyPieceRecord* FindStretchyPieceRecord(int number) {
  return RecordByNumber(number);
}

// Goes one link down the chain; the caller repeats it for more. Record 13 leads to 11, which has
// the same ends and middle but the extender 0xEC9C instead of 0xEC03. Flags can differ between the
// two, as with 33 in record 38 and 13 in its fallback 22.
const StretchyPieceRecord* GetStretchyFallback(const StretchyPieceRecord& record) {
  return RecordByNumber(record.fallback);
}

// A record and its fallback, such as 13 and 11 or 44 and 42, give the same shape, so a node that
// moves down the chain keeps its drawing. For parentheses, brackets and braces true marks the top
// one; for the pairs it marks the one with the rightward arrow or harpoon above, as 40 does for
// U+21C4.
SHorizontalFenceShape GetHorizontalFenceShape(const StretchyPieceRecord& record) {
  using enum EHorizontalFence;
  switch (record.number) {
    case 2: return {kParenthesis, true};
    case 3: return {kParenthesis, false};
    case 6: return {kBracket, false};
    case 7: return {kBracket, true};
    case 11:
    case 13: return {kBrace, false};
    case 12:
    case 14: return {kBrace, true};
    case 40: return {kPairedArrows, true};
    case 41: return {kPairedArrows, false};
    case 42:
    case 44: return {kPairedHarpoons, true};
    case 43:
    case 45: return {kPairedHarpoons, false};
    default: return {};
  }
}

char16_t FindArrowAccentForm(char16_t code) {
  return AccentFormOf(code);
}

// The values match GetInitialFlags of the node classes, which is what the factory applies, so
// change both together. They are sums of bits: 22 is 16 + 4 + 2, where 4 allows the overhang and
// 16 the centring on the math axis. The double vertical bar's 6 is the same without 16.
uint16_t GetInitialStretchFlags(EStretchyKind kind, const StretchyPieceRecord* record) {
  switch (kind) {
    case kGlyph:
      return record != nullptr ? static_cast<uint16_t>(record->flags) : 23;
    case kHorizBar:
    case kDblHorizBar:
    case kWideAccent:
      return 1;
    case kVertBar:
    case kAngleBracket:
      return 22;
    case kDblVertBar:
      return 6;
    case kDblVertArrow:
      return 2;
    case kArrow:
    case kDiagonal:
      return 3;
  }
  return 0;
}

// A code missing from the table keeps the defaults of SStretchyCharChoice, apart from its code and
// the initial flags.
SStretchyCharChoice LookupStretchyChar(char16_t code) {
  SStretchyCharChoice choice;
  choice.code = code;
  if (const SCodeClass* e = FindCodeClass(code)) {
    choice.kind = e->kind;
    if (e->kind == kGlyph) choice.record = RecordByNumber(e->detail);
    if (e->kind == kWideAccent) {
      static constexpr const WideAccentVariants* kLists[] = {&kHatVariants, &kTildeVariants, &kFrownVariants};
      // Needs no range test here, since CodeClassesAreWellFormed has limited the detail to the
      // three lists.
      choice.variants = kLists[e->detail];
    }
    // The kind must be tested too, because 1 is also the record number of the right parenthesis
    // and the value of kTildeList.
    choice.opening = e->kind == kAngleBracket && e->detail == kOpening;
  }
  // Comes last because it reads the kind and record just set: 0x2192 has record 22 and so starts
  // with 13.
  choice.initialFlags = GetInitialStretchFlags(choice.kind, choice.record);
  return choice;
}

// Gives 0 when the code keeps its own glyph.
char16_t FindSpacingAccentShape(char16_t code) {
  switch (code) {
    case u'^': return 0x02C6;
    case u'~': return 0x02DC;
    // The overline's glyph is a hairline beside the macron's bar; as an accent both are that bar.
    case 0x203E: return 0x00AF;
    default: return 0;
  }
}

SStretchyCharChoice ChooseStretchyChar(char16_t code, uint16_t factoryFlags) {
  if ((factoryFlags & StretchyFactoryFlag::kAccentForm) == 0) return LookupStretchyChar(code);
  // The arrow form replaces the character entirely, its class included: 0x2192 becomes 0x20D7,
  // with record 38 and flags 33 instead of record 22 and flags 13.
  if (const char16_t form = FindArrowAccentForm(code); form != 0) return LookupStretchyChar(form);
  SStretchyCharChoice choice = LookupStretchyChar(code);
  // Only the code to draw changes; kind and variants stay those of the original. Looking up the
  // shape instead would lose them: '^' becomes 0x02C6, which has no row in kCodeClasses, yet it
  // must remain a wide accent with the hat list.
  if (const char16_t shape = FindSpacingAccentShape(code); shape != 0) choice.code = shape;
  return choice;
}
