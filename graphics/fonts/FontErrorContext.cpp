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
  CString out;
  const char* p = text.GetText();
  while (*p) {
    bool filled = false;
    if (*p == '<') {
      for (const auto& [placeholder, value] : values) {
        size_t n = std::strlen(placeholder);
        if (std::strncmp(p, placeholder, n) == 0) {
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

}  // namespace

CResStringArray& GetFontMessageTable() {
  static CResStringArray table(19000, 50, nullptr);
  return table;
}

CString LoadFontMessage(int n) {
  CString text;
  GetFontMessageTable().GetString(n, text, kResThirdPart);
  return text;
}

CFontInfoErrorContext::CFontInfoErrorContext(CErrorHandler& handler, const CFSPath& path) : m_handler(handler) {
  m_handler.PushSourceFile(path);
  m_handler.PushContext(LoadFontMessage(kMsgProcessingFontInfo).GetText());
}

CFontInfoErrorContext::~CFontInfoErrorContext() {
  m_handler.PopContext();
  m_handler.PopSource();
}

void CFontInfoErrorContext::Report(int n, uint32_t flags) {
  (void)m_handler.Report(LoadFontMessage(n).GetText(), flags, true, 0);
}

void CFontInfoErrorContext::ReportFilled(int n, std::initializer_list<std::pair<const char*, const char*>> values) {
  (void)m_handler.Report(Fill(LoadFontMessage(n), values).GetText(), kReportAsError, true, 0);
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

CEncodingErrorContext::CEncodingErrorContext(CFontInfoErrorContext& parent, const CFSPath& path)
    : m_handler(parent.GetHandler()), m_path(path) {
  m_handler.PushSourceFile(path);
  m_handler.PushContext(LoadFontMessage(kMsgProcessingEncoding).GetText());
}

CEncodingErrorContext::~CEncodingErrorContext() {
  m_handler.PopContext();
  m_handler.PopSource();
}

void CEncodingErrorContext::Report(int n, uint32_t flags) {
  CString display;
  (void)m_path.GetDisplayText(display, 0, nullptr);
  CString text = Fill(LoadFontMessage(n), {{"<ErrFile>", display.GetText()}});
  (void)m_handler.Report(text.GetText(), flags, true, 0);
}

void CEncodingErrorContext::ReportWrongName(const char* expected, const char* got) {
  CString text = Fill(LoadFontMessage(kMsgWrongEncodingName), {{"<expect>", expected}, {"<got>", got}});
  (void)m_handler.Report(text.GetText(), kReportAtLine, true, 0);
}

void CEncodingErrorContext::NextLine() { m_handler.NextLine(); }

}  // namespace Ulvo
