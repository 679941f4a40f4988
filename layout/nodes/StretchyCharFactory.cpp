// layout/nodes/StretchyCharFactory.cpp: the stretchy-character factory; the stretchy node kinds
// are not built yet, so every character goes on to the other kinds.

#include "layout/nodes/StretchyCharFactory.h"

CEqnNode* CreateStretchyCharNode(const CharFontInfo&, uint32_t, int32_t, int32_t) { return nullptr; }
