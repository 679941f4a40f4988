// graphics/fonts/EncodingFile.cpp: reading font-encoding files into byte and word encodings.

#include "graphics/fonts/EncodingFile.h"

#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontErrorContext.h"
#include "graphics/internal/FontFileText.h"
#include "framework/text/FileStream.h"
#include "framework/text/Stream.h"

#include <cstring>

namespace Ulvo {

namespace {

using Internal::IsFontTokenSeparator;
using Internal::ReadHexValue;
using Internal::SHexValue;

// The next token of a line, terminated in place; null when the line has no more.
char* NextToken(char*& p) {
  while (*p && IsFontTokenSeparator(*p)) ++p;
  // The cursor now rests on the line's terminator, so every further call on it returns null as
  // well.
  if (!*p) return nullptr;
  char* token = p;
  while (*p && !IsFontTokenSeparator(*p)) ++p;
  // Ending the token overwrites its separator, so the cursor must step past it or the next call
  // would take it for the end of the line. With "41 0391" the first call returns "41" and leaves
  // the cursor at "0391". At the real end of the line the cursor stays put.
  if (*p) *p++ = '\0';
  return token;
}

// The line with its leading white space skipped; null for a blank or comment line.
char* MappingText(char* line) {
  while (*line == ' ' || *line == '\t' || *line == '\v' || *line == '\f' || *line == '\r' || *line == '\n') ++line;
  // A '#' marks a comment only as the first visible character. Text after a mapping, as in "41
  // 0391 # alpha", gets by because the line parsers read just two tokens.
  return *line == '\0' || *line == '#' ? nullptr : line;
}

}  // namespace

// Takes the four tokens in order and stops at the first mismatch. Comments and blank lines are not
// skipped here, so the header must be the very first line. isByte is set before the name is
// checked and may therefore have changed even when the result is false.
bool ReadFontEncodingHeader(const char* expectedName, CStream& stream, bool& isByte, CEncodingErrorContext& context) {
  char line[kEncodingLineLength + 1];
  int count = 0;
  if (!stream.ReadUntil(line, '\n', kEncodingLineLength, count)) {
    context.Report(kMsgCannotRead, kReportAtLine);
    return false;
  }
  char* p = line;
  const char* magic = NextToken(p);
  // The comma expression reports first and then yields false as the result; the checks below use
  // the same form.
  if (!magic) return context.Report(kMsgSyntaxError, kReportAtLine), false;
  if (std::strcmp(magic, "FontEncoding") != 0) return context.Report(kMsgExpectedFontEncoding, kReportAtLine), false;
  const char* version = NextToken(p);
  if (!version) return context.Report(kMsgSyntaxError, kReportAtLine), false;
  // The version is compared as text, so "1" or "1.00" is refused too.
  if (std::strcmp(version, "1.0") != 0) return context.Report(kMsgExpectedVersion, kReportAtLine), false;
  const char* kind = NextToken(p);
  if (!kind) return context.Report(kMsgSyntaxError, kReportAtLine), false;
  if (std::strcmp(kind, "Byte") == 0) {
    isByte = true;
  } else if (std::strcmp(kind, "Word") == 0) {
    isByte = false;
  } else {
    return context.Report(kMsgExpectedByteOrWord, kReportAtLine), false;
  }
  const char* name = NextToken(p);
  if (!name) return context.Report(kMsgSyntaxError, kReportAtLine), false;
  if (std::strcmp(name, expectedName) != 0) return context.ReportWrongName(expectedName, name), false;
  return true;
}

bool CFontEncoding::ReadMapLines(CStream& stream, CEncodingErrorContext& context) {
  char line[kEncodingLineLength + 1];
  while (!stream.IsEOF()) {
    int count = 0;
    // A last line without a line end is still a line; nothing at all means the end, also on
    // streams that cannot tell their end beforehand.
    if (!stream.ReadUntil(line, '\n', kEncodingLineLength, count) && count == 0 && !stream.IsFailed()) break;
    context.NextLine();
    // The loop's end test lets a failed stream through even with nothing read, so that a failure
    // is reported here and not mistaken for the end of the file.
    if (stream.IsFailed()) {
      context.Report(kMsgCannotRead, kReportAtLine);
      return false;
    }
    char* text = MappingText(line);
    if (text && !ParseMapLine(text, context)) return false;
  }
  return true;
}

bool CByteEncoding::ParseMapLine(char* line, CEncodingErrorContext& context) {
  char* p = line;
  const char* codeToken = NextToken(p);
  if (!codeToken) return context.Report(kMsgSyntaxError, kReportAtLine), false;
  SHexValue code = ReadHexValue(codeToken);
  // Code 0 is refused because FromUnicode answers 0 for "no code". Passing this test also means
  // the narrowing cast below loses nothing.
  if (!code.InRange(0x01, 0xFF)) return context.Report(kMsgByteCodeRange, kReportAtLine), false;
  const char* charToken = NextToken(p);
  if (!charToken) return context.Report(kMsgSyntaxError, kReportAtLine), false;
  SHexValue character = ReadHexValue(charToken);
  // The lower bound keeps out control characters and also 0, which in the table means that a code
  // has no character.
  if (!character.InRange(0x20, 0xFFFF)) return context.Report(kMsgCharacterRange, kReportAtLine), false;
  // StoreMapping makes each stored code the last one, so codes must strictly ascend: after 41,
  // both 40 and a second 41 are refused and 42 is accepted. A new encoding starts with last code
  // 0, which lets 01 through.
  if (code.low <= GetLastCode()) return context.Report(kMsgOutOfOrder, kReportAtLine), false;
  StoreMapping(static_cast<uint8_t>(code.low), static_cast<char16_t>(character.low));
  return true;
}

bool CWordEncoding::ParseMapLine(char* line, CEncodingErrorContext& context) {
  char* p = line;
  const char* codeToken = NextToken(p);
  if (!codeToken) return context.Report(kMsgSyntaxError, kReportAtLine), false;
  uint16_t code = ReadHexValue(codeToken).Low16();
  const char* charToken = NextToken(p);
  if (!charToken) return context.Report(kMsgSyntaxError, kReportAtLine), false;
  SHexValue character = ReadHexValue(charToken);
  if (!character.InRange(0x20, 0xFFFF)) return context.Report(kMsgCharacterRange, kReportAtLine), false;
  // GetLastPairCode also answers 0 when there are no pairs, so without the count test a first pair
  // with code 0 would be refused as out of order.
  if (GetPairCount() > 0 && code <= GetLastPairCode()) return context.Report(kMsgOutOfOrder, kReportAtLine), false;
  AppendPair(code, static_cast<char16_t>(character.low));
  return true;
}

namespace {

// Reads the mapping lines into a new registered encoding and finishes it; a faulty file takes
// the encoding out again.
template <class TEncoding, class Finish>
CFontEncoding* ReadMappings(TEncoding* encoding, CStream& stream, CEncodingErrorContext& context, Finish finish) {
  // Remove goes by name and takes the first match, which is this encoding because its constructor
  // put it at the front. It owns its data, so it is deleted and the pointer must not be used
  // afterwards.
  if (!encoding->ReadMapLines(stream, context)) {
    GetEncodingList().Remove(encoding);
    return nullptr;
  }
  // Finishing has to wait for the last line, since the character count and a word encoding's
  // character-ordered copy are built from the complete table.
  finish(*encoding);
  return encoding;
}

}  // namespace

CFontEncoding* ReadEncodingBody(const char* name, bool isByte, CStream& stream, CEncodingErrorContext& context) {
  if (isByte) {
    // The constructor registers the new object and the registry deletes owning encodings, so the
    // bare pointer needs no other owner.
    return ReadMappings(new CByteEncoding(name), stream, context, [](CByteEncoding& e) { e.CountCharacters(); });
  }
  return ReadMappings(new CWordEncoding(name), stream, context, [](CWordEncoding& e) { e.FinishPairs(); });
}

// The context is made before the file is opened, so that a failed open is already reported under
// this file's heading. A bad header gives E_BadSyntax, a bad mapping line E_BadData.
RStatus LoadEncodingFile(const char* name, const CFSPath& path, CFontInfoErrorContext& infoContext) {
  CEncodingErrorContext context(infoContext, path);
  CFileStream stream;
  if (stream.Open(path, CStream::kReadOnly | CStream::kTranslateLineEnds).Failed()) {
    context.Report(kMsgCannotOpenEncoding, kReportAsError);
    return E_NotFound;
  }
  bool isByte = false;
  if (!ReadFontEncodingHeader(name, stream, isByte, context)) return E_BadSyntax;
  return ReadEncodingBody(name, isByte, stream, context) ? Ok : E_BadData;
}

}  // namespace Ulvo
