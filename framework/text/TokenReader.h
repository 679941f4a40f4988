// framework/text/TokenReader.h: Ulvo::CTokenReader, a reader of a JSON-like notation with
// comments: punctuation ":" "," "[" "]" "{" "}", quoted strings with backslash escapes,
// integers, optionally bare identifiers, and "//" and "/* */" comments. Errors throw
// Ulvo::CTokenError; the reader is not usable afterwards.
#pragma once

#include <cstdint>
#include <exception>

#include "framework/text/Stream.h"
#include "framework/text/String.h"

namespace Ulvo {

/// A token error; its text is also kept as the process-wide last token error.
class CTokenError : public std::exception {
 public:
  explicit CTokenError(const char* text) : m_text(text) {}
  const char* what() const noexcept override { return m_text.GetText(); }
  const CString& GetText() const { return m_text; }

 private:
  CString m_text;
};

class CTokenReader {
 public:
  /// Token kinds; a punctuation token is its character's code.
  enum : int32_t { kTokenNone = -1, kTokenEnd = 1, kTokenInteger = 2, kTokenString = 3 };

  /// Reads narrow characters from `stream` (not owned) and switches its line counting on, so
  /// that a caller can report the line of an error. With `identifiers`, bare words made of
  /// letters, digits and "_" (beginning with a letter) count as strings. Clears the last error.
  CTokenReader(CStream& stream, bool identifiers);

  /// Reads the next token and returns its kind; at the end of the input kTokenEnd, also for
  /// every later call. Throws CTokenError for an unexpected character, a malformed comment or
  /// string, or an integer outside the 32-bit range.
  int32_t NextToken();

  int32_t GetToken() const { return m_token; }
  /// The string or identifier of a string token.
  const CString& GetText() const { return m_text; }
  /// The number of an integer token.
  int32_t GetValue() const { return m_value; }
  CStream& GetStream() const { return *m_stream; }

  /// "EOF", "INTEGER(n)", "STRING(\"text\")" or "TOKEN('c')" for the current token.
  void DescribeToken(CString& text) const;
  /// "EOF", "INTEGER", "STRING" or "TOKEN('c')".
  static void TokenKindName(int32_t token, CString& text);
  /// The text of the last token error; empty when there was none since the last reader was made.
  static const CString& GetLastError();

 private:
  [[noreturn]] static void Fail(const char* text);
  void SkipComment();
  void ReadInteger(char first);
  void ReadString();
  void ReadIdentifier(char first);
  void PushBack(char c);
  char Next(int& status) { return m_stream->ReadChar(status); }

  CStream* m_stream;
  bool m_identifiers;
  int32_t m_token = kTokenNone;
  CString m_text;
  int32_t m_value = 0;
};

}  // namespace Ulvo
