// platform/tests/TestFonts.h: the private fontconfig configuration of the font tests. It lists
// only the folders of the Debian font packages the project depends on (fonts-liberation2,
// fonts-stix, fonts-urw-base35, fonts-dejavu-core), so that results do not depend on what else
// a machine has installed.
#pragma once

namespace Platform::Testing {

/// Writes the configuration (once per process) and points FONTCONFIG_FILE at it; the font
/// database is reset so that the next font call reads it. Fails the calling test when the
/// configuration cannot be written.
void UseTestFonts();
/// The same without the STIX fonts.
void UseTestFontsWithoutStix();
/// Only the STIX fonts (fonts-stix).
void UseTestFontsStixOnly();
/// Only the Liberation fonts: no symbol, STIX or wide-coverage font.
void UseTestFontsTextOnly();

/// The path of a file of an installed font package ("/usr/share/fonts/...").
const char* TestFontPath(const char* name);

}  // namespace Platform::Testing
