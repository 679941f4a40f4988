// framework/text/String.h: the framework's value strings. Ulvo::CString holds narrow text in the
// system code page (UTF-8 here), Ulvo::CWString UTF-16 code units; both are copies that own
// their characters (see StringBuffer.h for storage and growth).
#pragma once

#include <compare>
#include <cstdarg>
#include <cstdint>
#include <string_view>

#include "framework/app/Status.h"
#include "framework/text/StringBuffer.h"

namespace Ulvo {

class CWString;

class CString : public TStringBuffer<char> {
 public:
  CString() noexcept = default;
  CString(const char* text) { Assign(text); }
  CString(const char* text, int n) { TStringBuffer::Assign(text, n); }
  CString(std::string_view text) { TStringBuffer::Assign(text.data(), static_cast<int>(text.size())); }
  CString(const CString& other) = default;
  CString(CString&& other) noexcept : TStringBuffer(std::move(other)) {}

  CString& operator=(const CString& other) {
    Assign(other);
    return *this;
  }
  CString& operator=(CString&& other) noexcept {
    MoveFrom(other);
    return *this;
  }
  CString& operator=(const char* text) {
    Assign(text);
    return *this;
  }
  CString& operator+=(const char* text) {
    Append(text);
    return *this;
  }
  CString& operator+=(const CString& other) {
    Append(other);
    return *this;
  }
  CString& operator+=(char c) {
    AppendChar(c);
    return *this;
  }

  std::string_view View() const { return {GetText(), static_cast<size_t>(GetLength())}; }

  /// Replaces the text by the system-code-page form of a wide text (UTF-8; lone surrogates
  /// become U+FFFD).
  void AssignWide(const char16_t* text);
  void AssignWide(const char16_t* text, int n);

  // Conversions of text into and out of escaped forms; each builds the string anew and works
  // on a copy when the source is this string's own buffer.

  /// 2n upper-case hex digits, two per byte, high nibble first.
  void AssignHex(const void* bytes, int n);
  /// Entity escaping of each byte (codes 0-255) with the entity table `table` (0 XML, 1 HTML,
  /// 2 full) and the escape option bits; returns Ok.
  RStatus AssignEscapeEntities(const char* source, int table, uint32_t options);
  /// Code units below 256 become that byte; every other unit becomes "&#x%x;".
  void AssignLatin1WithRefs(const char16_t* source);
  /// Resolves C backslash escapes.
  void AssignUnescapeC(const char* source);
  /// Writes C backslash escapes.
  void AssignEscapeC(const char* source, bool escapeHigh, bool named, bool octal);
  /// Percent-decoding; each character of `from` becomes the one at the same index of `to`.
  void AssignUrlDecoded(const char* source, const char* from, const char* to);
  /// Option bit 1 maps "+" to " ".
  void AssignUrlDecoded(const char* source, uint32_t options);
  /// Percent-encoding of every byte that is not URL-safe (strict: not a name character).
  void AssignUrlEncoded(const char* source, bool strict, const char* from, const char* to);
  /// Option bit 1 maps " " to "+".
  void AssignUrlEncoded(const char* source, bool strict, uint32_t options);
};

class CWString : public TStringBuffer<char16_t> {
 public:
  CWString() noexcept = default;
  CWString(const char16_t* text) { Assign(text); }
  CWString(const char16_t* text, int n) { TStringBuffer::Assign(text, n); }
  CWString(std::u16string_view text) { TStringBuffer::Assign(text.data(), static_cast<int>(text.size())); }
  CWString(const CWString& other) = default;
  CWString(CWString&& other) noexcept : TStringBuffer(std::move(other)) {}

  CWString& operator=(const CWString& other) {
    Assign(other);
    return *this;
  }
  CWString& operator=(CWString&& other) noexcept {
    MoveFrom(other);
    return *this;
  }
  CWString& operator=(const char16_t* text) {
    Assign(text);
    return *this;
  }
  CWString& operator+=(const char16_t* text) {
    Append(text);
    return *this;
  }
  CWString& operator+=(const CWString& other) {
    Append(other);
    return *this;
  }
  CWString& operator+=(char16_t c) {
    AppendChar(c);
    return *this;
  }

  std::u16string_view View() const { return {GetText(), static_cast<size_t>(GetLength())}; }

  /// Encodings of AssignMultiByte.
  enum EMultiByte : int { kSystemCodePage = 0, kUtf8 = 1 };
  /// Replaces the text by the UTF-16 form of a narrow text; encoding 0 is the system code page
  /// and 1 UTF-8 (the same here); any other encoding leaves the string empty.
  void AssignMultiByte(const char* text, int encoding = kSystemCodePage);
  void AssignMultiByte(const char* text, int n, int encoding);

  /// Appends a formatted item to a list: ", " before every item but the first, and a line feed
  /// with two blanks before an item that would pass column 80.
  void AppendListItem(const char16_t* format, va_list args);
  void AppendListItemFormat(const char16_t* format, ...);

  /// Appends to `destination` each code unit of `source` replaced by its one-level decomposition
  /// (base, then the mark when there is one), or the unit itself (CombiningMarks.cpp).
  static void Decompose(const CWString& source, CWString& destination);
};

// Comparisons by content (a string converts to a pointer, so these must be spelled out).
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
std::strong_ordering operator<=>(const CString& a, const CString& b);
bool operator==(const CWString& a, const CWString& b);
bool operator==(const CWString& a, const char16_t* b);
std::strong_ordering operator<=>(const CWString& a, const CWString& b);

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CWString operator+(const CWString& a, const CWString& b);
CWString operator+(const CWString& a, const char16_t* b);

/// Convenience conversions between the two widths.
CWString ToWString(const char* text);
CString ToCString(const char16_t* text);

}  // namespace Ulvo
