// layout/nodes/StretchyCharFactory.cpp: the stretchy-character factory: the node kind, piece
// record, variants and starting flags of a code from the stretchy tables.

#include "layout/nodes/StretchyCharFactory.h"

#include <memory>
#include <new>

#include "layout/nodes/StretchyCharEqnNode.h"
#include "layout/nodes/StretchyTables.h"
#include "graphics/fonts/CharClass.h"
#include "graphics/fonts/CharTables.h"

namespace {

// Turns a character code into the stretchy node that draws it. ChooseStretchyChar supplies the
// kind and its data, MakeStretchyNode maps the kind to a class, and CreateStretchyCharNode sets
// the starting flags and hands out the raw pointer, which the caller then owns. A kind without a
// class of its own becomes a CSegStretchyCharEqnNode, with or without a piece record.
std::unique_ptr<CBaseStretchyCharEqnNode> MakeStretchyNode(const SStretchyCharChoice& choice, CharFontInfo info,
                                                           uint32_t factoryFlags, int32_t level, int32_t sizePercent) {
  switch (choice.kind) {
    case EStretchyKind::kHorizBar: return std::make_unique<CHorizBarStretchyCharEqnNode>(std::move(info), level);
    case EStretchyKind::kDblHorizBar: return std::make_unique<CDblHorizBarStretchyCharEqnNode>(std::move(info), level);
    case EStretchyKind::kVertBar: return std::make_unique<CVertBarStretchyCharEqnNode>(std::move(info), level);
    case EStretchyKind::kDblVertBar: return std::make_unique<CDblVertBarStretchyCharEqnNode>(std::move(info), level);
    case EStretchyKind::kAngleBracket:
      return std::make_unique<CAngleBracketStretchyCharEqnNode>(std::move(info), level, choice.opening);
    case EStretchyKind::kDblVertArrow:
      return std::make_unique<CDblVertArrowStretchyCharEqnNode>(std::move(info), level);
    case EStretchyKind::kArrow: return std::make_unique<CArrowStretchyCharEqnNode>(std::move(info), level);
    case EStretchyKind::kDiagonal: return std::make_unique<CDiagonalStretchyCharEqnNode>(std::move(info), level);
    case EStretchyKind::kWideAccent:
      // The node keeps a reference to the list, so without one the character falls through to the
      // glyph node below.
      if (choice.variants != nullptr) {
        return std::make_unique<CMultiStretchyCharEqnNode>(std::move(info), level, *choice.variants);
      }
      break;
    case EStretchyKind::kGlyph: break;
  }
  return std::make_unique<CSegStretchyCharEqnNode>(std::move(info), level, choice.record, factoryFlags, sizePercent);
}

}  // namespace

CEqnNode* CreateStretchyCharNode(const CharFontInfo& record, uint32_t factoryFlags, int32_t stretchLevel,
                                 int32_t sizePercent) {
  try {
    // Only the low 16 bits of the flags choose the character; the glyph node receives all 32.
    const SStretchyCharChoice choice = ChooseStretchyChar(record.code, static_cast<uint16_t>(factoryFlags));
    // A swapped code needs its own font information, since the record describes the character
    // asked for.
    CharFontInfo info =
        choice.code != record.code ? CharFontInfo::FromClass(Ulvo::LookupCharFontClass(choice.code, 0)) : record;
    std::unique_ptr<CBaseStretchyCharEqnNode> node =
        MakeStretchyNode(choice, std::move(info), factoryFlags, stretchLevel, sizePercent);
    // Set after construction, because GetInitialFlags is virtual and m_flags starts at 0.
    node->SetStretchFlags(node->GetInitialFlags());
    return node.release();
  } catch (const std::bad_alloc&) {
    // Only memory exhaustion becomes null; other exceptions pass through.
    return nullptr;
  }
}
