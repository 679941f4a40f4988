// graphics/fonts/FontErrorContext.h: how the font readers report. The font message table
// (resources 19000 on) and the two error contexts: one brackets the whole reading of the
// font-information file, one brackets one font-encoding file. Each pushes an input source and a
// heading on the error handler when made and pops both when destroyed, so reports name the file
// (and, for encoding files, the line).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {

class CErrorHandler;
class CResStringArray;

/// Numbers within the font message table (resource 19000 + n).
enum EFontMessage : int {
  kMsgZRCodeSyntax = 0,
  kMsgUnknownTokenType = 1,
  kMsgUnknownDefaultStyle = 2,
  kMsgProcessingFontInfo = 3,
  kMsgProcessingEncoding = 4,
  kMsgCannotOpenEncoding = 5,
  kMsgSyntaxError = 6,
  kMsgCannotRead = 7,
  kMsgExpectedFontEncoding = 8,
  kMsgExpectedVersion = 9,
  kMsgWrongEncodingName = 10,
  kMsgByteCodeRange = 11,
  kMsgCharacterRange = 12,
  kMsgOutOfOrder = 13,
  kMsgExpectedByteOrWord = 15,
  kMsgDuplicateFont = 16,
  kMsgMissingName = 17,
  kMsgUnknownEncoding = 18,
  kMsgDuplicateStyle = 19,
  kMsgUnknownStyle = 20,
  kMsgPSNameSyntax = 21,
};

/// Report flags of the font readers.
inline constexpr uint32_t kReportAsError = 0x200;
inline constexpr uint32_t kReportAtLine = 0x20000;

/// The process-wide table over resources 19000 on (at most 50 strings).
CResStringArray& GetFontMessageTable();
/// Message n of the table as loaded (placeholders unfilled); empty when there is none.
CString LoadFontMessage(int n);

/// Brackets the reading of one font-information file.
class CFontInfoErrorContext {
 public:
  /// Pushes the file as input source and heading 19003 "Processing font info: <ErrFile>".
  CFontInfoErrorContext(CErrorHandler& handler, const CFSPath& path);
  ~CFontInfoErrorContext();
  CFontInfoErrorContext(const CFontInfoErrorContext&) = delete;
  CFontInfoErrorContext& operator=(const CFontInfoErrorContext&) = delete;

  CErrorHandler& GetHandler() const { return m_handler; }

  /// Message n as loaded, with flags.
  void Report(int n, uint32_t flags);
  void ReportDuplicateFont(const char* fontName);
  void ReportMissingName(const char* sectionName);
  void ReportUnknownEncoding(const char* encodingName, const char* fontName);
  void ReportDuplicateStyle(const char* sectionName, const char* key);
  void ReportUnknownStyle(const char* styleName, const char* sectionName, const char* key);
  void ReportSyntaxError(const char* sectionName, const char* key);
  void ReportZRCodeSyntax(const char* key);
  void ReportUnknownTokenType(const char* tokenType, const char* key);
  void ReportUnknownDefaultStyle(const char* style, const char* key);

 private:
  /// Fills pairs of placeholder and value into message n and reports it as an error.
  void ReportFilled(int n, std::initializer_list<std::pair<const char*, const char*>> values);

  CErrorHandler& m_handler;
};

/// Brackets the reading of one font-encoding file, inside a font-information context.
class CEncodingErrorContext {
 public:
  /// Pushes the file as input source (line 1) and heading 19004 "Processing encoding: <ErrFile>".
  CEncodingErrorContext(CFontInfoErrorContext& parent, const CFSPath& path);
  ~CEncodingErrorContext();
  CEncodingErrorContext(const CEncodingErrorContext&) = delete;
  CEncodingErrorContext& operator=(const CEncodingErrorContext&) = delete;

  /// Message n with "<ErrFile>" filled with the file's path.
  void Report(int n, uint32_t flags);
  /// Message 10 with "<expect>" and "<got>", at the current line.
  void ReportWrongName(const char* expected, const char* got);
  /// The next line of the file is being read.
  void NextLine();

 private:
  CErrorHandler& m_handler;
  const CFSPath& m_path;
};

}  // namespace Ulvo
