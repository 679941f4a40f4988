// layout/tests/LayoutTestFonts.h: the fonts of the layout tests: the shipped font-information
// and font configuration files over the private fontconfig configuration, in the process-wide
// font list, as the programs set them up.
#pragma once

namespace Ulvo::Testing {

/// Runs the set-up into the process-wide list (again on every call: each call rebuilds the list,
/// which empties every cache keyed by font records). Fails the calling test when the list is not
/// usable.
void UseShippedFonts();
/// The same over another private configuration of platform/tests/TestFonts.h; without `usable`
/// a list that the programs would refuse (no symbol fonts) is accepted.
void UseShippedFontsOver(void (*useConfiguration)(), bool usable = true);

}  // namespace Ulvo::Testing
