// speech/output/TreeToText.h: the speech text of the last pass's tree. The rules decide every
// word, including any speech-engine markup; this step only collects the texts of the leaves.
//
// "string" nodes carry their words in "text"; a "concat" node joins the texts of its direct
// "string" children without blanks; every other node is structure. Names compare exactly.
#pragma once

#include "framework/text/String.h"

namespace Ulvo {
class CAttrTreeNode;
}

/// The speech text of a subtree: each "string" leaf gives its text and one blank, each "concat"
/// its joined texts and one blank; not trimmed. A null node gives the empty text.
Ulvo::CWString TreeToText(const Ulvo::CAttrTreeNode* node);
