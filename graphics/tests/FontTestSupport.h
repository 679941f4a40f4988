// graphics/tests/FontTestSupport.h: fixture paths and the private font configurations of the
// font set-up tests.
#pragma once

#include <string>

namespace Ulvo::Testing {

enum EFontSet { kFontSetWithStix, kFontSetWithoutStix };

/// The project's test font configuration (Debian's font packages only); the second set leaves
/// the STIX fonts out. The font database is reset so that the next font call reads it.
void UseFontSet(EFontSet set);

/// A path below the source tree, and one of graphics/tests/testdata/<folder>/<name>.
std::string SourcePath(const char* relative);
std::string TestDataPath(const char* folder, const char* name);

}  // namespace Ulvo::Testing
