// graphics/fonts/EncodingFile.h: the reader of font-encoding files. A file defines, as text, a
// byte encoding (codes 0x01-0xFF) or a word encoding (16-bit codes) under a name:
//
//   FontEncoding 1.0 Byte MySymbols      header: magic, version, kind, name
//   # a comment                          comments and blank lines are skipped
//   41 0391                              code and character, hexadecimal
//
// Tokens are separated by blanks, tabs and commas; lines are read 100 characters at a time.
// Every error is reported with the file and line and stops the file; nothing of a faulty file
// stays registered.
#pragma once

#include "framework/app/Status.h"

namespace Ulvo {

class CEncodingErrorContext;
class CFontEncoding;
class CFontInfoErrorContext;
class CFSPath;
class CStream;

/// Characters read per line; the rest of a longer line is read as the next line.
inline constexpr int kEncodingLineLength = 100;

/// Loads one file whose header must carry `name`; the encoding registers itself under it.
/// Returns Ok, or the failure after its report (the file could not be opened or is faulty).
RStatus LoadEncodingFile(const char* name, const CFSPath& path, CFontInfoErrorContext& context);

/// Reads and checks the header line (line 1); false after a report.
bool ReadFontEncodingHeader(const char* expectedName, CStream& stream, bool& isByte, CEncodingErrorContext& context);

/// Makes a byte or word encoding named `name` from the mapping lines that follow the header;
/// the encoding is registered. Null after a report, with nothing left registered.
CFontEncoding* ReadEncodingBody(const char* name, bool isByte, CStream& stream, CEncodingErrorContext& context);

}  // namespace Ulvo
