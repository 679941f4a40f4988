// layout/nodes/StretchyCharFactory.h: CreateStretchyCharNode, the factory of stretchy characters
// that the character factory asks first when a token may stretch.
#pragma once

#include <cstdint>

struct CharFontInfo;
class CEqnNode;

/// The stretchy node of a character for the factory flags, the stretch level and the cross-axis
/// percent of a scaled glyph; null when the character is not made stretchy here (then the
/// character factory goes on with its other kinds). No stretchy kind exists yet: always null.
CEqnNode* CreateStretchyCharNode(const CharFontInfo& record, uint32_t factoryFlags, int32_t stretchLevel,
                                 int32_t sizePercent);
