// layout/nodes/StretchyCharFactory.h: CreateStretchyCharNode, the factory of stretchy characters
// that the character factory asks first when a token may stretch.
#pragma once

#include <cstdint>

struct CharFontInfo;
class CEqnNode;

/// The stretchy node of a character for the factory flags, the stretch level and the cross-axis
/// percent of a scaled glyph; null only when memory runs out (then the
/// character factory goes on with its other kinds). Every code gets a node: one without a piece
/// record stretches by scaling its glyph.
CEqnNode* CreateStretchyCharNode(const CharFontInfo& record, uint32_t factoryFlags, int32_t stretchLevel,
                                 int32_t sizePercent);
