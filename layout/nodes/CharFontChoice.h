// layout/nodes/CharFontChoice.h: how a character node finds the font that draws it: the eight
// font attributes read once per choice, the coverage test of a font in a style (with the face
// exceptions and the cache of styled STIX faces), the search through every installed font, and
// the groups of characters that may stand in for one another.
//
// CFontCharEqnNode::ChooseFont, the ten-step choice, is defined in CharFontChoice.cpp beside them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Ulvo {
class CSystemFont;
}

class CEqnNode;
class CRenderAttrKey;

/// The font attributes in slot order.
enum EFontSlot : int32_t {
  kMainFontSlot = 0,
  kMathFontSlot = 1,
  kSymbolFontSlot = 2,
  kGreekFontSlot = 3,
  kExtraFontSlot = 4,
  kBlackboardBoldFontSlot = 5,
  kFrakturFontSlot = 6,
  kScriptFontSlot = 7,
  kFontSlotCount = 8,
};

/// The key of a slot (MainFont ... ScriptFont).
const CRenderAttrKey& GetFontSlotKey(int32_t slot);

/// The eight font attributes of a node, each looked up on first use and kept for one choice.
struct FontSlotCache {
  explicit FontSlotCache(const CEqnNode& node_) : node(node_) {}

  /// Null for a slot outside 0-7 or an attribute without a font.
  Ulvo::CSystemFont* Get(int32_t slot);

  const CEqnNode& node;
  Ulvo::CSystemFont* fonts[kFontSlotCount] = {};
  bool read[kFontSlotCount] = {};
};

/// Whether the font shows the character in a style (bits 1 bold, 2 italic; 5 automatic): faces
/// known to lack a styled phi do not; a styled STIX face answers from its styled face's coverage;
/// others as the font's encoding says. A null font shows nothing.
bool FontHasCharInStyle(Ulvo::CSystemFont* font, char16_t code, int32_t style);
/// The first of the eight font attributes, then of the installed fonts in list order, that shows
/// the character in the style; null when none does.
Ulvo::CSystemFont* FindFontForCharAnywhere(FontSlotCache& cache, char16_t code, int32_t style);

/// Calibri, Consolas, Constantia and Corbel: their italic phi is not swapped.
bool IsItalicPhiExceptionFace(const char* face);
/// "Tiger" and "Tiger Expert", drawn at 36 pt plain whatever the node asks.
bool IsTigerFace(const char* face);
/// The code the font draws for a Greek character in the style: the phi swap of some faces.
char16_t MapCharForFont(const Ulvo::CSystemFont* font, char16_t code, int32_t style);
/// The code the font draws for the character in the style: the full backslash of TeX's
/// \setminus, the reverse solidus operator, for a face whose set minus is the small one.
char16_t MapSetMinusForFont(Ulvo::CSystemFont* font, char16_t code, int32_t style);

/// The letter-like alphabets, styled private-use letters included.
bool IsDoubleStruckCode(char16_t code);
bool IsFrakturCode(char16_t code);
bool IsScriptCode(char16_t code);

/// The characters that may stand in for a character: those of the first group holding it, in the
/// group's order, without the character itself.
class AltCharIterator {
 public:
  /// Starts on the group of `code` (none for a character in no group).
  void Start(char16_t code);
  /// The next alternative, or 0 after the last.
  char16_t Next();

 private:
  const char16_t* m_group = nullptr;
  char16_t m_code = 0;
};

/// The slot of the styled-face coverage cache that holds (font, style), or -1.
int32_t FindStyledCoverageSlot(const Ulvo::CSystemFont* font, int32_t style);
/// The entries in use (at most kStyledCoverageSlots).
size_t GetStyledCoverageCount();
inline constexpr size_t kStyledCoverageSlots = 8;
