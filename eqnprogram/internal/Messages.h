// eqnprogram/internal/Messages.h: the equation program's message table (resources 41000 on,
// eqnprogram/resources/Ostrevel.strings) and the filling of its "%s" places.
#pragma once

#include <initializer_list>
#include <string_view>

#include "framework/text/String.h"

namespace Ostrevel {

// ORDER MESSAGES: the numbers of eqnprogram/resources/Ostrevel.strings minus 41000.
enum EMessage : int {
  // The number is the index MakeMessage hands to the string table it builds on 41000, so
  // kMsgParseError, 20, loads string 41020. A value changed here without the strings file loads
  // another message's text.
  kMsgLogTitle = 0,
  kMsgEmptyLogName = 1,
  kMsgLogOpenFailed = 2,
  kMsgFontTitle = 3,
  kMsgFontFileExists = 4,
  kMsgFontFileMissing = 5,
  kMsgNoFontInfo = 6,
  kMsgNoFontConfig = 7,
  kMsgFontsFailed = 8,
  kMsgLogWriteFailed = 9,
  kMsgNoSource = 10,
  kMsgNoSpeechRulesDir = 11,
  kMsgNoMathTag = 12,
  kMsgImageWritten = 13,
  kMsgSpeechStringWritten = 14,
  kMsgInternalError = 15,
  kMsgUnexpectedException = 16,
  kMsgAccessViolation = 17,
  kMsgCannotSaveOptions = 18,
  kMsgCannotReadOptions = 19,
  kMsgParseError = 20,
  kMsgImageError = 21,
  kMsgBadTTS = 22,
  // Logged when GetSpeechString fails with a code other than E_ABORT.
  kMsgSpeechError = 23,
  kMsgBadSpeechPath = 24,
  // Takes two arguments in this order: the path, then the reason the write failed.
  kMsgSpeechNotWritten = 25,
  kMsgNoSpeechLanguage = 26,
  kMsgRulesNotCompiled = 27,
  // Takes the path and the reason. GenerateImage picks it when a write failure reason is found,
  // and kMsgImageError otherwise.
  kMsgImageNotWritten = 28,
  kMsgServerNoRulesDir = 29,
  kMsgExpectedArgument = 30,
  kMsgExpectedArgumentFor = 31,
  kMsgBadBoolean = 32,
  kMsgBadVerbosity = 33,
  kMsgExpectedOpDict = 34,
  kMsgUnknownOption = 35,
  kMsgBadImageType = 36,
  kMsgBadAntialias = 37,
  kMsgBadForeground = 38,
  kMsgBadBackground = 39,
  kMsgBadPointSize = 40,
  kMsgBadDPI = 41,
  kMsgBadBaseFont = 42,
  kMsgFileNameCharacters = 43,
  kMsgOutputIsInput = 44,
  // For an E_ABORT result, unless the server has logged an internal error of its own.
  kMsgNoSpeechText = 45,
  kMsgOpDictTooLarge = 46,
  // A notice and no failure: GenerateSpeechString goes on and writes the file.
  kMsgNothingToSpeak = 47,
  kMsgNoSpeechStyle = 48,
  // Numbers are written out because the sequence has gaps: 49 is skipped here, and 55 to 59
  // further down.
  kMsgFileBadBackground = 50,
  kMsgFileBadForeground = 51,
  kMsgFileBadPointSize = 52,
  kMsgFileBadDPI = 53,
  kMsgFileZeroByte = 54,
  kMsgOutputIsOutput = 60,
  kMsgMathMLFileNotRead = 62,
  kMsgMathMLFileBinary = 63,
  kMsgMathMLFileEncoding = 64,
  kMsgZeroInMathML = 65,
  kMsgScreenDPI = 66,
  kMsgFileScreenDPI = 67,
  kMsgMathMLFileBeyondAscii = 68,
  kMsgMathMLFileNotUtf8 = 69,
  kMsgOpDictUnreadable = 70,
  kMsgFontFileUnreadable = 71,
  kMsgEntityNotApplied = 80,
  kMsgEntityElementTooLong = 81,
  kMsgDeclarationsNotRead = 82,
  kMsgImageFolderForeign = 83,
  kMsgOutputFolderForeign = 84,
  kMsgMathMLFileOddUtf16 = 85,
};

/// The message with each "%s" replaced by the next argument.
Ulvo::CString MakeMessage(EMessage message, std::initializer_list<std::string_view> arguments = {});

}  // namespace Ostrevel
