// layout/nodes/StretchyTables.h: the constant tables behind the stretchy characters: the piece
// records (which font pieces build a fence, bar or arrow, and which simpler record to try when no
// font holds them), the class each stretchable code becomes, the accent forms of arrows and the
// variant lists of the wide accents. The stretchy-character factory and nodes read them.
//
// All of it is constant data, usable from any static initialiser; records live for the process,
// so a node keeps a pointer to its record.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

/// Bits of a stretchy node's stretch flags (also the flags a piece record gives its node).
namespace StretchFlag {
inline constexpr uint16_t kHorizontal = 1;
inline constexpr uint16_t kVertical = 2;
/// An overhang is added at both ends.
inline constexpr uint16_t kOverhang = 4;
/// The overhang is `ArrowOverhang` rather than `FenceOverhang`.
inline constexpr uint16_t kArrowOverhang = 8;
inline constexpr uint16_t kSymmetric = 16;
/// The pieces come from `ExtraFont` rather than `SymbolFont`.
inline constexpr uint16_t kExtraFont = 32;
}  // namespace StretchFlag

/// The factory flags of the character factory that the stretchy-character factory reads.
namespace StretchyFactoryFlag {
/// Arrows become their accent forms.
inline constexpr uint16_t kAccentForm = 2;
/// Glyph-based nodes may assemble themselves from pieces.
inline constexpr uint16_t kAssemble = 64;
}  // namespace StretchyFactoryFlag

/// How a glyph-based stretchy character is built from font pieces. Piece codes are UTF-16 codes,
/// mostly private-use codes of symbol and extra fonts; first is the top (vertical) or left
/// (horizontal) piece, last the bottom or right one.
struct StretchyPieceRecord {
  static constexpr int8_t kNoFallback = -1;

  /// The record's number; numbers have gaps, and a fallback names its record by number.
  int8_t number;
  /// Percent of the font size: a request no longer than font size × threshold / 100 scales the
  /// glyph instead of assembling pieces.
  int32_t threshold;
  /// 0 = none.
  char16_t first;
  /// Always present.
  char16_t extender;
  /// 0 = none.
  char16_t middle;
  /// 0 = none.
  char16_t last;
  /// Percent of the first and last pieces' ink length that extenders may reach into.
  int32_t endOverlap;
  /// Percent of the middle piece's ink length that extenders may reach into.
  int32_t middleOverlap;
  /// StretchFlag bits.
  int32_t flags;
  /// The record to try when no font holds all pieces of this one, or kNoFallback.
  int8_t fallback;
};

/// The record with that number, or null (the numbers run from 0 to 50 with gaps).
const StretchyPieceRecord* FindStretchyPieceRecord(int number);
/// The record's fallback, or null at the end of its chain. Every chain ends.
const StretchyPieceRecord* GetStretchyFallback(const StretchyPieceRecord& record);

/// True when `hasPiece`(code) holds for the extender and for each first, middle and last piece
/// the record has (absent pieces are not asked about).
template <class HasPiece>
bool StretchyRecordHasAllPieces(const StretchyPieceRecord& record, HasPiece&& hasPiece) {
  for (char16_t code : {record.first, record.middle, record.last})
    if (code != 0 && !hasPiece(code)) return false;
  return hasPiece(record.extender);
}

/// The first record of the chain from `record` along its fallbacks that `accept`(record) takes,
/// or null (also for a null `record`).
template <class Accept>
const StretchyPieceRecord* FindInFallbackChain(const StretchyPieceRecord* record, Accept&& accept) {
  for (; record != nullptr; record = GetStretchyFallback(*record))
    if (accept(*record)) return record;
  return nullptr;
}

/// The first record of the chain from `record` whose pieces all satisfy `hasPiece`(code) (say,
/// "some installed font has this code"), or null when none does.
template <class HasPiece>
const StretchyPieceRecord* FindCompleteStretchyRecord(const StretchyPieceRecord* record, HasPiece&& hasPiece) {
  return FindInFallbackChain(record, [&](const StretchyPieceRecord& r) { return StretchyRecordHasAllPieces(r, hasPiece); });
}

/// The shape of a horizontal fence, for drawing one with strokes when no font completes it.
/// The paired arrows and harpoons are drawn so too.
enum class EHorizontalFence : uint8_t { kNone, kParenthesis, kBracket, kBrace, kPairedArrows, kPairedHarpoons };

struct SHorizontalFenceShape {
  EHorizontalFence shape = EHorizontalFence::kNone;
  /// True for a fence over its content (it opens downwards), false for one under it; for paired
  /// arrows and harpoons, true when the upper one points right.
  bool over = false;
};

/// The shape of the horizontal parentheses, brackets and braces (records 2, 3, 6, 7 and 11-14)
/// and of the paired arrows and harpoons (records 40-45); kNone for every other record.
SHorizontalFenceShape GetHorizontalFenceShape(const StretchyPieceRecord& record);

/// The glyph variants of a wide accent, tried in order.
struct WideAccentVariants {
  std::array<char16_t, 4> codes;
};

extern const WideAccentVariants kHatVariants;
extern const WideAccentVariants kTildeVariants;
extern const WideAccentVariants kFrownVariants;

/// The node class a stretchable code becomes.
enum class EStretchyKind : uint8_t {
  kGlyph,          ///< CSegStretchyCharEqnNode: scaled glyph, or pieces when it has a record
  kHorizBar,       ///< CHorizBarStretchyCharEqnNode
  kDblHorizBar,    ///< CDblHorizBarStretchyCharEqnNode
  kVertBar,        ///< CVertBarStretchyCharEqnNode
  kDblVertBar,     ///< CDblVertBarStretchyCharEqnNode
  kAngleBracket,   ///< CAngleBracketStretchyCharEqnNode
  kDblVertArrow,   ///< CDblVertArrowStretchyCharEqnNode
  kArrow,          ///< CArrowStretchyCharEqnNode (the diagonal arrows)
  kDiagonal,       ///< CDiagonalStretchyCharEqnNode (slash and backslash)
  kWideAccent,     ///< CMultiStretchyCharEqnNode
};

/// What a code becomes as a stretchy character.
struct SStretchyCharChoice {
  /// The code the node shows: the accent form of an arrow under StretchyFactoryFlag::kAccentForm,
  /// else the code asked about.
  char16_t code = 0;
  EStretchyKind kind = EStretchyKind::kGlyph;
  /// kGlyph only; null: the glyph stretches by scaling.
  const StretchyPieceRecord* record = nullptr;
  /// kWideAccent only.
  const WideAccentVariants* variants = nullptr;
  /// kAngleBracket only: true for the left-pointing brackets.
  bool opening = false;
  /// The node's stretch flags after construction.
  uint16_t initialFlags = 0;
};

/// The accent form of an arrow, 0 when the code has none. Accent forms have none themselves.
char16_t FindArrowAccentForm(char16_t code);

/// The spacing accent drawn for the ASCII circumflex and tilde as accents (U+02C6, U+02DC) and
/// the macron's bar for the overline, 0 for any other code: the ASCII shapes are characters of a
/// line, a caret set high.
char16_t FindSpacingAccentShape(char16_t code);

/// The class, record, variants and initial flags of `code` itself (no accent form); every code
/// has an answer: one not in the table is a glyph-based character without a record.
SStretchyCharChoice LookupStretchyChar(char16_t code);

/// LookupStretchyChar of the code's accent form when `factoryFlags` has
/// StretchyFactoryFlag::kAccentForm and the code has one, else of the code; with the flag, the
/// code of an ASCII accent is its spacing accent, which it is drawn as until it stretches.
SStretchyCharChoice ChooseStretchyChar(char16_t code, uint16_t factoryFlags);

/// The stretch flags a node of that kind starts with: the record's flags for a glyph-based node
/// with a record, else the constant of its class.
uint16_t GetInitialStretchFlags(EStretchyKind kind, const StretchyPieceRecord* record);
