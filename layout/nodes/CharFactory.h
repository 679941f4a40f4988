// layout/nodes/CharFactory.h: the factory that turns one character code into its layout node: a
// stretchy character, a large operator, a space, a composed letter with its combining marks
// attached, or a plain character; and the character records and rows of plain characters that
// the token builders make.
//
// Every factory returns a new node owned by the caller, or null when memory runs out (a partly
// built node is freed).
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/nodes/CharEqnNode.h"

namespace Ulvo {
class CSystemFont;
}

class CAdornEqnNode;
class CHRowEqnNode;

/// Factory flags.
namespace CharFactoryFlag {
/// Try a stretchy character first.
inline constexpr uint32_t kStretchy = 1;
/// A stretchy arrow takes its accent form.
inline constexpr uint32_t kAccentForm = 2;
/// Try a large operator.
inline constexpr uint32_t kLargeOp = 4;
/// A node of a space character is space-like.
inline constexpr uint32_t kSpaceLike = 8;
/// Mirror the character first.
inline constexpr uint32_t kMirror = 16;
/// Keep a letter and its marks apart.
inline constexpr uint32_t kNoCompose = 32;
/// Glyph-based stretchy nodes may assemble themselves from pieces.
inline constexpr uint32_t kAssemble = 64;
/// Exact sizing (the token builders'); no effect here.
inline constexpr uint32_t kExactSize = 128;
}  // namespace CharFactoryFlag

/// The record of a character for the lookup flags (Ulvo::kVariant...): the fonts' space
/// characters, the italic-letter and invisible-operator substitutes, styled letters split into
/// plain letter, style and font class. `charStyle` gets the style the node must take (5: none
/// given), `fontClass` the font class (0: none).
CharFontInfo MakeCharFontInfo(char16_t code, uint32_t lookupFlags, int32_t& charStyle, int32_t& fontClass);

/// The node of a code: MakeCharFontInfo, CreateCharNode, then the invisible operators' roles
/// (InvisibleTimes or FunctionApplication, no side spaces) and the style and font class of the
/// record. `stretchLevel` and `sizePercent` go to the stretchy factory.
CEqnNode* CreateCharNodeForCode(char16_t code, uint32_t lookupFlags, uint32_t factoryFlags, int32_t stretchLevel,
                                int32_t sizePercent);
/// The node of a record: mirrored first with kMirror; then a stretchy character (kStretchy), a
/// large operator (kLargeOp), a space, a decomposed letter with its marks, or a plain character.
CEqnNode* CreateCharNode(const CharFontInfo& record, uint32_t factoryFlags, int32_t stretchLevel, int32_t sizePercent);
/// A base followed by combining marks: the marks that compose with it into a character some
/// font has are composed (unless kNoCompose), the rest attached in turn.
CEqnNode* CreateComposedCharNode(const char16_t* codes, size_t count, uint32_t lookupFlags, uint32_t factoryFlags,
                                 int32_t stretchLevel, int32_t sizePercent);
/// A new adornment node with `base` and the mark placed by its combining class (Ulvo::
/// ECombiningClass): centred for enclosing and overlay marks, under for those below, as a
/// superscript for those above right, over for the others. The mark becomes plain.
CAdornEqnNode* AttachCombiningMark(CEqnNode* base, CEqnNode* mark, int32_t combiningClass);
/// Each code made into a node and attached to the node in turn; answers the outermost node.
CEqnNode* AttachMarkRun(CEqnNode* node, const char16_t* codes, size_t count, uint32_t lookupFlags,
                        uint32_t factoryFlags, int32_t stretchLevel, int32_t sizePercent);
/// The space node of a space character (U+2002-U+2009 and the fonts' spaces U+EF01-U+EF29);
/// null for any other code.
CEqnNode* CreateSpaceCharNode(char16_t code);
/// Sums and products become their n-ary forms drawn plainly (the builders size them), the big
/// operators U+2210 and U+22C0-U+22C3 too; any other code a large-operator node.
CEqnNode* CreateLargeOpCharNode(const CharFontInfo& record, uint32_t factoryFlags);
/// The node of glyph `glyphCode` of a font (mglyph): its Unicode character in the font's
/// encoding, or the byte code U+F700 + glyphCode in a font without a known encoding; the node's
/// Font is the font.
CSimpleCharEqnNode* CreateGlyphCharNode(Ulvo::CSystemFont* font, uint16_t glyphCode);
/// A row (with the spacing flag) of plain characters of a null-terminated text, with the spacing
/// class as its override and the character style unless it is 5.
CHRowEqnNode* MakeSimpleCharRow(const char16_t* text, bool spacing, int32_t spacingClass, int32_t charStyle);
