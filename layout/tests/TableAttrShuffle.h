// layout/tests/TableAttrShuffle.h: a check of table-scoped lookups over 300 entries added in many
// orders. It is shared by the unit tests and by a small program built in the standard library's
// debug mode, which checks the sort's use of its comparison.
#pragma once

#include <string>

namespace Ulvo::Testing {

/// Empty when every lookup found the most specific entry in every insertion order; else what
/// went wrong first.
std::string CheckShuffledTableLookups();

}  // namespace Ulvo::Testing
