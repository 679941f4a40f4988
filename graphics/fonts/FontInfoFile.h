// graphics/fonts/FontInfoFile.h: the readers of the font-information file's sections, over the
// registry tree it was loaded into (registry text or INI-style):
//
//   [Encoding]  encoding name = file in the font-encodings folder
//   [Font...]   Name, Encoding, PSName... = style and PostScript name; one entry per section
//   [ZRCode]    M+<hex code> = token type, default style, name
//
// Each reader reports through the font-information error context and goes on with the next
// entry or section; what it accepts is registered process-wide (encodings, font-information
// entries, character definitions) and stays until exit.
#pragma once

namespace Ulvo {

class CErrorHandler;
class CFontInfoErrorContext;
class CFSPath;
class CRegDir;

/// Reads a whole font-information file, inside its error context: the character definitions,
/// the encodings, then the font sections; their counts in that order. False, silently, when the
/// file cannot be loaded.
bool ReadFontInformationFile(const CFSPath& file, const CFSPath& encodingsFolder, CErrorHandler& handler, int counts[3]);
/// Loads every encoding file named in "Encoding"; the number of entries visited (0 without the
/// section), whether or not their files loaded.
int ReadEncodingSection(CRegDir& registry, const CFSPath& encodingsFolder, CFontInfoErrorContext& context);
/// One font-information entry per section whose name begins with "Font"; the number of such
/// sections, whether or not their entries were accepted.
int ReadFontSections(CRegDir& registry, CFontInfoErrorContext& context);
/// Reads one section; the entry goes to the front of the font-information list, or is dropped
/// whole after a report.
void ReadFontInfoSection(CRegDir& section, const char* sectionName, CFontInfoErrorContext& context);
/// Appends the character definitions of "ZRCode"; the number accepted.
int ReadZRCodeSection(CRegDir& registry, CFontInfoErrorContext& context);

/// Default styles of character definitions ("None" 0 ... "Ctrl" 9), ASCII case ignored; -1
/// when absent.
int DefaultStyleFromName(const char* name);

}  // namespace Ulvo
