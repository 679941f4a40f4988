// layout/tests/LayoutTestFonts.h: the fonts of the layout tests: the shipped font-information
// and font configuration files over the private fontconfig configuration, in the process-wide
// font list, as the programs set them up.
#pragma once

namespace Ulvo::Testing {

/// Runs the set-up into the process-wide list (again on every call: each call rebuilds the list,
/// which empties every cache keyed by font records). Fails the calling test when the list is not
/// usable.
void UseShippedFonts();

}  // namespace Ulvo::Testing
