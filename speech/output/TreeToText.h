// speech/output/TreeToText.h: the speech text of the last pass's tree. The rules decide every
// word, including any speech-engine markup; this step only collects the texts of the leaves and
// escapes words where the rules say they stand inside markup.
//
// "string" nodes carry their words in "text"; a "markup" node carries markup for a speech engine
// in "text", written as it is; a "concat" node joins the texts of its direct "string" and
// "markup" children without blanks; every other node is structure. A node whose "escape"
// attribute is "xml" or "sapi4" has the words of its subtree escaped for that markup. Names
// compare exactly.
#pragma once

#include "framework/text/String.h"

namespace Ulvo {
class CAttrTreeNode;
}

/// The speech text of a subtree: each "string" leaf gives its text and one blank, each "markup"
/// leaf its text alone, each "concat" its joined texts and one blank. Blanks in a row, markup
/// between them or not, are one, and the words start with none. A null node gives the empty
/// text.
Ulvo::CWString TreeToText(const Ulvo::CAttrTreeNode* node);
