// graphics/fonts/FontErrorContext.cpp: the font message table and the error contexts of the
// font-information and font-encoding readers.

#include "graphics/fonts/FontErrorContext.h"

#include "framework/app/ErrorHandler.h"
#include "framework/app/ResString.h"

#include <cstring>

namespace Ulvo {

namespace {

using SFill = std::pair<const char*, const char*>;

// One pass over the text, so that a filled value is never searched for placeholders again.
CString Fill(const CString& text, std::initializer_list<SFill> values) {
  // Copies the text character by character and tries the placeholders only at a '<'. With "<key>"
  // given as "Bold", the text "<key> in <x>" becomes "Bold in <x>", because a '<' that starts no
  // listed placeholder is copied as it stands.
  CString out;
  const char* p = text.GetText();
  while (*p) {
    bool filled = false;
    if (*p == '<') {
      for (const auto& [placeholder, value] : values) {
        size_t n = std::strlen(placeholder);
        if (std::strncmp(p, placeholder, n) == 0) {
          // A null value makes the placeholder vanish instead of being passed on to Append.
          out.Append(value ? value : "");
          p += n;
          filled = true;
          break;
        }
      }
    }
    if (!filled) out.AppendChar(*p++);
  }
  return out;
}

// Message n with its placeholders filled, reported through the handler.
void ReportMessage(CErrorHandler& handler, int n, uint32_t flags, std::initializer_list<SFill> values) {
  (void)handler.Report(Fill(LoadFontMessage(n), values).GetText(), flags, true, 0);
}

// A file's reports name it and come under heading n until LeaveFile.
void EnterFile(CErrorHandler& handler, const CFSPath& path, int heading) {
  // The heading goes on after the source, and LeaveFile takes them off in the opposite order. Each
  // call here needs exactly one LeaveFile, which the destructors of the two contexts provide.
  handler.PushSourceFile(path);
  handler.PushContext(LoadFontMessage(heading).GetText());
}

void LeaveFile(CErrorHandler& handler) {
  handler.PopContext();
  handler.PopSource();
}

}  // namespace

CResStringArray& GetFontMessageTable() {
  // Built on the first call and shared from then on, so the table does not depend on the
  // initialization order of other static objects.
  static CResStringArray table(19000, 50, nullptr);
  return table;
}

CString LoadFontMessage(int n) {
  CString text;
  GetFontMessageTable().GetString(n, text, kResThirdPart);
  return text;
}

// Only a reference to the handler is kept, and the destructor still uses it, so the handler must
// outlive this context.
CFontInfoErrorContext::CFontInfoErrorContext(CErrorHandler& handler, const CFSPath& path) : m_handler(handler) {
  EnterFile(m_handler, path, kMsgProcessingFontInfo);
}

CFontInfoErrorContext::~CFontInfoErrorContext() { LeaveFile(m_handler); }

// No values are passed, so any placeholder in the message appears in the report unfilled.
void CFontInfoErrorContext::Report(int n, uint32_t flags) { ReportMessage(m_handler, n, flags, {}); }

// The flags are fixed to kReportAsError, so the named reports below do not ask for a line
// position. The values are used only during the call, so callers may pass pointers to temporary
// text.
void CFontInfoErrorContext::ReportFilled(int n, std::initializer_list<std::pair<const char*, const char*>> values) {
  ReportMessage(m_handler, n, kReportAsError, values);
}

void CFontInfoErrorContext::ReportDuplicateFont(const char* fontName) {
  ReportFilled(kMsgDuplicateFont, {{"<fontName>", fontName}});
}

void CFontInfoErrorContext::ReportMissingName(const char* sectionName) {
  ReportFilled(kMsgMissingName, {{"<sectName>", sectionName}});
}

void CFontInfoErrorContext::ReportUnknownEncoding(const char* encodingName, const char* fontName) {
  ReportFilled(kMsgUnknownEncoding, {{"<encName>", encodingName}, {"<fontName>", fontName}});
}

void CFontInfoErrorContext::ReportDuplicateStyle(const char* sectionName, const char* key) {
  ReportFilled(kMsgDuplicateStyle, {{"<sectName>", sectionName}, {"<key>", key}});
}

void CFontInfoErrorContext::ReportUnknownStyle(const char* styleName, const char* sectionName, const char* key) {
  ReportFilled(kMsgUnknownStyle, {{"<styleName>", styleName}, {"<sectName>", sectionName}, {"<key>", key}});
}

void CFontInfoErrorContext::ReportSyntaxError(const char* sectionName, const char* key) {
  ReportFilled(kMsgPSNameSyntax, {{"<sectName>", sectionName}, {"<key>", key}});
}

void CFontInfoErrorContext::ReportZRCodeSyntax(const char* key) { ReportFilled(kMsgZRCodeSyntax, {{"<key>", key}}); }

void CFontInfoErrorContext::ReportUnknownTokenType(const char* tokenType, const char* key) {
  ReportFilled(kMsgUnknownTokenType, {{"<tktype>", tokenType}, {"<key>", key}});
}

void CFontInfoErrorContext::ReportUnknownDefaultStyle(const char* style, const char* key) {
  ReportFilled(kMsgUnknownDefaultStyle, {{"<style>", style}, {"<key>", key}});
}

// Works on the parent's handler, placing this file on top of the font-information file. It must be
// destroyed before the parent, or the pops would take off the wrong entries. The path is kept by
// reference too and is read at each report, so the caller's object must live as long as this
// context.
CEncodingErrorContext::CEncodingErrorContext(CFontInfoErrorContext& parent, const CFSPath& path)
    : m_handler(parent.GetHandler()), m_path(path) {
  EnterFile(m_handler, path, kMsgProcessingEncoding);
}

CEncodingErrorContext::~CEncodingErrorContext() { LeaveFile(m_handler); }

void CEncodingErrorContext::Report(int n, uint32_t flags) {
  // Holds the path text until ReportMessage returns, since the list below carries just a pointer
  // into it.
  CString display;
  (void)m_path.GetDisplayText(display, 0, nullptr);
  ReportMessage(m_handler, n, flags, {{"<ErrFile>", display.GetText()}});
}

void CEncodingErrorContext::ReportWrongName(const char* expected, const char* got) {
  // Only these two placeholders are filled here; unlike Report, this call does not supply
  // "<ErrFile>".
  ReportMessage(m_handler, kMsgWrongEncodingName, kReportAtLine, {{"<expect>", expected}, {"<got>", got}});
}

// The count is kept by the handler and not here, so call this once for each line read, before
// reporting anything about that line.
void CEncodingErrorContext::NextLine() { m_handler.NextLine(); }

}  // namespace Ulvo
