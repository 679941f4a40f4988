// rules/tree/SharedNames.h: one copy of each node and attribute name for every node that
// bears it, and of each short attribute value. Trees are rebuilt on every run of every pass, and each of their names would
// otherwise cost an allocation of its own (a CWString rounds up to a hundred characters).
//
// A shared name stays for the rest of the process. Names are few: the tags, the attribute
// names of the rule files and of the input, and short values; the table stops taking names at a fixed count, so
// that input of ever new names cannot make it grow without end, and values at half of it.
// Safe from any thread.
#pragma once

#include <string_view>

#include "framework/text/String.h"

namespace Ulvo {

/// The shared copy of `name`, or null when the table keeps no copy of it (too long, or the
/// table is full).
const CWString* FindSharedName(std::u16string_view name);
/// The same for a terminated text (null: the empty name), measured on the way.
const CWString* FindSharedName(const char16_t* name);
/// The same for an attribute value, which the table takes only while it holds fewer than
/// half the names it can: an input of many numbers (a large table's cells, their positions)
/// leaves room for the names of the rules and the engine that come after it.
const CWString* FindSharedValue(std::u16string_view text);

}  // namespace Ulvo
