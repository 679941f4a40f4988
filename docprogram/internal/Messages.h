// docprogram/internal/Messages.h: the document program's message table (resources 40000 on,
// docprogram/resources/Lumidrax.strings) and the filling of its "%s" places.
#pragma once

#include <initializer_list>
#include <string_view>

#include "framework/text/String.h"

namespace Lumidrax {

// ORDER MESSAGES: the numbers of docprogram/resources/Lumidrax.strings minus 40000.
enum EMessage : int {
  kMsgLogTitle = 0,
  kMsgEmptyLogName = 1,
  kMsgLogOpenFailed = 2,
  kMsgLogWriteFailed = 3,
  kMsgNoInputDoc = 10,
  kMsgCannotParseInputDoc = 11,
  kMsgSummary = 12,
  kMsgCannotWriteOutputDoc = 13,
  kMsgUnknownEncoding = 14,
  kMsgOutputIsInput = 15,
  kMsgInputDocCutOff = 16,
  kMsgOpDictTooLarge = 17,
  kMsgNotConvertedWhole = 18,
  kMsgExpectedArgument = 20,
  kMsgExpectedFileName = 21,
  kMsgExpectedVerbosity = 22,
  kMsgBadVerbosity = 23,
  kMsgUnknownOption = 25,
  kMsgInputDocRequired = 26,
  kMsgBadSaveOptions = 27,
  kMsgBadColorOption = 28,
  kMsgBadPointSizeOption = 29,
  kMsgBadDPIOption = 30,
  kMsgBadScriptsOption = 31,
  kMsgBadAntialiasOption = 32,
  kMsgBadBreakWidthOption = 33,
  kMsgFileNameCharacters = 40,
  kMsgFileBadPointSize = 50,
  kMsgFileBadDPI = 51,
  kMsgFileBadColor = 52,
  kMsgFileBadBreakWidth = 53,
  kMsgFileZeroByte = 54,
  kMsgFontLogTitle = 60,
  kMsgNoFontInfo = 61,
  kMsgNoFontConfig = 62,
  kMsgFontFileExists = 63,
  kMsgFontFileMissing = 64,
  kMsgFontsFailed = 65,
  kMsgBadBaseFont = 66,
  kMsgCannotCreateImage = 70,
  kMsgCannotCreateEPS = 71,
  kMsgCannotCreatePNG = 72,
  kMsgCannotCreateGIF = 73,
  kMsgCannotWriteEPS = 74,
  kMsgMathMLNotRead = 75,
  kMsgEntityNotApplied = 76,
  kMsgNoSpeechText = 77,
  kMsgNothingToSpeak = 78,
  kMsgImageNotWritten = 79,
  kMsgNoSpeechRulesDir = 80,
  kMsgNoSpeechLanguage = 81,
  kMsgSpeechBuildFailed = 82,
  kMsgRulesNotCompiled = 83,
  kMsgNoSpeechStyle = 84,
  kMsgOutputIsOutput = 90,
  kMsgImageFolderNotMade = 92,
  kMsgImageNotMade = 93,
  kMsgReadOptionsUnreadable = 94,
  kMsgInputDocNotUsable = 95,
  kMsgEntityElementTooLong = 96,
  kMsgEntityDocumentTooLong = 97,
  kMsgDeclarationsNotRead = 98,
  kMsgImageFolderForeign = 99,
  kMsgOpDictUnreadable = 100,
  kMsgFontFileUnreadable = 101,
  kMsgNotUtf8 = 102,
  kMsgZeroByteInMath = 103,
  kMsgOddUtf16 = 104,
  kMsgDPIPastImages = 105,
  kMsgBeyondAscii = 106,
  kMsgTooWide = 107,
  kMsgSpeechKeptAsAlttext = 110,
  kMsgSpeechKeptAsAlt = 111,
  kMsgElementPlace = 112,
  kMsgElementNumber = 113,
  kMsgSpeechRefused = 114,
  kMsgDrawnInvalid = 120,
  kMsgCharacterNotFound = 121,
};

/// The message with each "%s" replaced by the next argument, in order; the arguments are
/// copied, never read as a format, and nothing is cut.
Ulvo::CString MakeMessage(EMessage message, std::initializer_list<std::string_view> arguments = {});

}  // namespace Lumidrax
