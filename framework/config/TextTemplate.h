// framework/config/TextTemplate.h: text templates, texts with named placeholders "<name>" or
// "<name:format>" that callers fill one name at a time (messages with "<ErrFile>" and
// "<ErrLine>", output lines with numbers). A new template first fills in the global variables.
//
// Format: an optional '0' (pad with zeros), a minimum width, and one conversion character of
// d, u, x, X, o, c; at most 10 characters. A width alone converts as unsigned decimal; an
// empty or invalid format as signed decimal. Values are padded on the left, never cut.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CFSPath;

/// Flags of the constructors and SetDelimiters.
enum : uint32_t {
  /// Leave the global variables' placeholders in the text.
  kTemplateNoGlobals = 1,
};

/// A formatter appends the value's text by the field format to `out`; false leaves the
/// placeholder's place empty.
using FTemplateFormatter = bool (*)(const char* format, const void* value, CString& out);
using FWTemplateFormatter = bool (*)(const char16_t* format, const void* value, CWString& out);

/// `value` points at an int32_t.
bool FormatNumberField(const char* format, const void* value, CString& out);
/// `value` is a terminated narrow text.
bool FormatTextField(const char* format, const void* value, CString& out);
bool FormatNumberFieldWide(const char16_t* format, const void* value, CWString& out);
/// `value` is a terminated wide text.
bool FormatTextFieldWide(const char16_t* format, const void* value, CWString& out);

class CTextTemplate {
 public:
  /// `delimiters` is two characters, "<>" when null.
  explicit CTextTemplate(const char* text, const char* delimiters = nullptr, uint32_t flags = 0);
  /// A template over the text of a string resource of the program.
  static CTextTemplate FromResource(int32_t resourceNumber, const char* delimiters = nullptr, uint32_t flags = 0);

  void SetDelimiters(const char* delimiters, uint32_t flags = 0);
  /// Replaces every placeholder of `name`; true when at least one was replaced. The inserted
  /// text is searched again, at most a bounded number of times.
  bool Replace(const char* name, const void* value, FTemplateFormatter formatter);
  bool ReplaceInt(const char* name, int32_t value);
  /// As ReplaceInt, but a signed conversion ('d' or none) shows the number unsigned.
  bool ReplaceUInt(const char* name, uint32_t value);
  bool ReplaceText(const char* name, const char* value);
  /// "%g" of the number.
  bool ReplaceNumber(const char* name, double value);
  /// The path's native text, or "(bad path)" when it has none.
  bool ReplacePath(const char* name, const CFSPath& path, uint32_t pathFlags = 0);

  const CString& GetString() const { return m_text; }
  CString& GetString() { return m_text; }
  const char* GetText() const { return m_text.GetText(); }

 private:
  CString m_text;
  char m_open = '<';
  char m_close = '>';
};

class CWTextTemplate {
 public:
  explicit CWTextTemplate(const char16_t* text, const char16_t* delimiters = nullptr, uint32_t flags = 0);
  /// The resource text converted to UTF-16.
  static CWTextTemplate FromResource(int32_t resourceNumber, const char16_t* delimiters = nullptr,
                                     uint32_t flags = 0);

  void SetDelimiters(const char16_t* delimiters, uint32_t flags = 0);
  bool Replace(const char16_t* name, const void* value, FWTemplateFormatter formatter);
  bool ReplaceInt(const char16_t* name, int32_t value);
  bool ReplaceUInt(const char16_t* name, uint32_t value);
  bool ReplaceText(const char16_t* name, const char16_t* value);
  bool ReplaceNumber(const char16_t* name, double value);
  bool ReplacePath(const char16_t* name, const CFSPath& path, uint32_t pathFlags = 0);

  const CWString& GetString() const { return m_text; }
  CWString& GetString() { return m_text; }
  const char16_t* GetText() const { return m_text.GetText(); }

 private:
  CWString m_text;
  char16_t m_open = u'<';
  char16_t m_close = u'>';
};

}  // namespace Ulvo
