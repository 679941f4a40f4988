// framework/config/TextTemplate.cpp: the narrow and wide text templates and their field
// formatters.

#include "framework/config/TextTemplate.h"

#include <cstring>

#include "framework/app/ResString.h"
#include "framework/config/VarList.h"
#include "framework/files/FSPath.h"
#include "framework/internal/TextTemplateImpl.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

using namespace TextTemplateImpl;

// Takes the place of a path whose text cannot be had, in the narrow and the wide template alike.
constexpr char kBadPath[] = "(bad path)";

// The unsigned twin of FormatNumberField: a signed conversion shows the number as unsigned, so
// that a value above 2^31 never comes out negative.
template <class Str, class Ch>
bool FormatUnsigned(const Ch* format, const void* value, Str& out) {
  SFieldFormat field = ParseFieldFormat(format);
  // Only 'd' is exchanged, so any other conversion given in the placeholder stays as it is.
  if (field.conversion == 'd') field.conversion = 'u';
  AppendNumber<Str, Ch>(field, *static_cast<const int32_t*>(value), out);
  return true;
}

CString ResourceText(int32_t resourceNumber) {
  CString text;
  // Loads an array of one string beginning at the resource number and takes its first entry.
  CResStringArray(resourceNumber, 1, nullptr).GetString(0, text, 0);
  return text;
}

}  // namespace

// `value` must point to an int32_t. Null gives false and leaves `out` alone, whereas the text
// formatters treat null as empty text.
bool FormatNumberField(const char* format, const void* value, CString& out) {
  if (!value) return false;
  AppendNumber<CString, char>(ParseFieldFormat(format), *static_cast<const int32_t*>(value), out);
  return true;
}

bool FormatTextField(const char* format, const void* value, CString& out) {
  const char* text = value ? static_cast<const char*>(value) : "";
  // Even empty text goes through the padding, so a field with a width keeps its column.
  AppendPadded<CString, char>(ParseFieldFormat(format), text, static_cast<int>(std::strlen(text)), out);
  return true;
}

bool FormatNumberFieldWide(const char16_t* format, const void* value, CWString& out) {
  if (!value) return false;
  AppendNumber<CWString, char16_t>(ParseFieldFormat(format), *static_cast<const int32_t*>(value), out);
  return true;
}

bool FormatTextFieldWide(const char16_t* format, const void* value, CWString& out) {
  const char16_t* text = value ? static_cast<const char16_t*>(value) : u"";
  AppendPadded<CWString, char16_t>(ParseFieldFormat(format), text, static_cast<int>(WcsLen(text)), out);
  return true;
}

// m_text must be filled before the delimiters are set, because SetDelimiters may already replace
// placeholders in it.
CTextTemplate::CTextTemplate(const char* text, const char* delimiters, uint32_t flags) : m_text(text) {
  SetDelimiters(delimiters, flags);
}

CTextTemplate CTextTemplate::FromResource(int32_t resourceNumber, const char* delimiters, uint32_t flags) {
  // The temporary string lives until the constructor has returned, so its text pointer is valid
  // throughout the call.
  return CTextTemplate(ResourceText(resourceNumber).GetText(), delimiters, flags);
}

void CTextTemplate::SetDelimiters(const char* delimiters, uint32_t flags) {
  // Both characters are needed: "{}" is taken, while "{" alone or null falls back to "<>".
  // Characters after the second are ignored.
  const char* pair = delimiters && delimiters[0] && delimiters[1] ? delimiters : "<>";
  m_open = pair[0];
  m_close = pair[1];
  // Global variables are filled in at once, on each call, and so before any Replace. A placeholder
  // that a global has already filled is no longer there for a later Replace of the same name.
  if (!(flags & kTemplateNoGlobals)) {
    const char both[3] = {m_open, m_close, 0};
    GetGlobalVariables().Substitute(m_text, both);
  }
}

// The common path of all the Replace methods. ReplaceAll finds the placeholders and passes the
// format of each to the lambda, which adds `value`. The formatter casts the pointer blindly, so
// the two must agree on the type.
bool CTextTemplate::Replace(const char* name, const void* value, FTemplateFormatter formatter) {
  if (!name || !*name || !formatter) return false;
  return ReplaceAll(m_text, name, static_cast<int>(std::strlen(name)), m_open, m_close,
                    [&](const char* format, CString& out) { return formatter(format, value, out); });
}

bool CTextTemplate::ReplaceInt(const char* name, int32_t value) { return Replace(name, &value, FormatNumberField); }

bool CTextTemplate::ReplaceUInt(const char* name, uint32_t value) {
  // The formatters read an int32_t, so the bits travel as signed: 4000000000 becomes -294967296
  // here and FormatUnsigned shows it as 4000000000 again.
  int32_t bits = static_cast<int32_t>(value);
  return Replace(name, &bits, FormatUnsigned<CString, char>);
}

bool CTextTemplate::ReplaceText(const char* name, const char* value) {
  return Replace(name, value ? value : "", FormatTextField);
}

bool CTextTemplate::ReplaceNumber(const char* name, double value) {
  CString text;
  // "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06". The result is then
  // inserted as text, and a format in the placeholder is applied to text and not to a number.
  text.Format("%g", value);
  return ReplaceText(name, text.GetText());
}

bool CTextTemplate::ReplacePath(const char* name, const CFSPath& path, uint32_t /*pathFlags*/) {
  CString native;
  // The condition runs first and fills `native` before its text is taken. A bad path is still
  // inserted as a note, so the result tells about the replacement and not about the path.
  return ReplaceText(name, path.CopyTextAfterPrefix(native).Succeeded() ? native.GetText() : kBadPath);
}

CWTextTemplate::CWTextTemplate(const char16_t* text, const char16_t* delimiters, uint32_t flags) : m_text(text) {
  SetDelimiters(delimiters, flags);
}

CWTextTemplate CWTextTemplate::FromResource(int32_t resourceNumber, const char16_t* delimiters, uint32_t flags) {
  // The resource is read as narrow text and widened before the placeholders are looked for.
  return CWTextTemplate(ToWString(ResourceText(resourceNumber).GetText()).GetText(), delimiters, flags);
}

// Follows the same rules as the narrow version, including the fallback to "<>" when either
// character is missing; a change to one should be made in both.
void CWTextTemplate::SetDelimiters(const char16_t* delimiters, uint32_t flags) {
  const char16_t* pair = delimiters && delimiters[0] && delimiters[1] ? delimiters : u"<>";
  m_open = pair[0];
  m_close = pair[1];
  if (!(flags & kTemplateNoGlobals)) {
    const char16_t both[3] = {m_open, m_close, 0};
    GetGlobalVariables().SubstituteWide(m_text, both);
  }
}

// Wide counterpart of the narrow Replace: an empty name or a null formatter is refused before the
// text is touched.
bool CWTextTemplate::Replace(const char16_t* name, const void* value, FWTemplateFormatter formatter) {
  if (!name || !*name || !formatter) return false;
  return ReplaceAll(m_text, name, static_cast<int>(WcsLen(name)), m_open, m_close,
                    [&](const char16_t* format, CWString& out) { return formatter(format, value, out); });
}

bool CWTextTemplate::ReplaceInt(const char16_t* name, int32_t value) {
  return Replace(name, &value, FormatNumberFieldWide);
}

bool CWTextTemplate::ReplaceUInt(const char16_t* name, uint32_t value) {
  // Same detour through signed bits as in the narrow template, undone by FormatUnsigned.
  int32_t bits = static_cast<int32_t>(value);
  return Replace(name, &bits, FormatUnsigned<CWString, char16_t>);
}

bool CWTextTemplate::ReplaceText(const char16_t* name, const char16_t* value) {
  return Replace(name, value ? value : u"", FormatTextFieldWide);
}

bool CWTextTemplate::ReplaceNumber(const char16_t* name, double value) {
  CString text;
  text.Format("%g", value);
  // The number is formatted as narrow text first, so both templates show the same digits.
  return ReplaceText(name, ToWString(text.GetText()).GetText());
}

bool CWTextTemplate::ReplacePath(const char16_t* name, const CFSPath& path, uint32_t /*pathFlags*/) {
  CString native;
  // The outcome is kept because `native` may be used only if the copy succeeded.
  bool good = path.CopyTextAfterPrefix(native).Succeeded();
  return ReplaceText(name, ToWString(good ? native.GetText() : kBadPath).GetText());
}

}  // namespace Ulvo
