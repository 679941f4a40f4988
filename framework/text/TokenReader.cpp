// framework/text/TokenReader.cpp: the token reader of the JSON-like notation.

#include "framework/text/TokenReader.h"

#include "framework/internal/TextAppend.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

CString& LastError() {
  static CString text;
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

CTokenReader::CTokenReader(CStream& stream, bool identifiers) : m_stream(&stream), m_identifiers(identifiers) {
  LastError().Clear();
  stream.EnableLineCounting();
}

const CString& CTokenReader::GetLastError() { return LastError(); }

void CTokenReader::Fail(const char* text) {
  LastError() = text;
  throw CTokenError(text);
}

int32_t CTokenReader::NextToken() {
  if (m_token == kTokenEnd) return m_token;
  for (;;) {
    int status = 0;
    char c = Next(status);
    if (status < 0) return m_token = kTokenEnd;
    switch (c) {
      case '\t':
      case '\n':
      case ' ':
        continue;
      case '/':
        SkipComment();
        continue;
      case ':':
      case ',':
      case '[':
      case ']':
      case '{':
      case '}':
        return m_token = c;
      case '"':
        ReadString();
        return m_token = kTokenString;
      default:
        break;
    }
    if (c == '-' || IsDigit(c)) {
      ReadInteger(c);
      return m_token = kTokenInteger;
    }
    if (m_identifiers && IsLetter(c)) {
      ReadIdentifier(c);
      return m_token = kTokenString;
    }
    auto code = static_cast<unsigned char>(c);
    CString message;
    if (code >= 32 && code <= 126) {
      message.Format("Unexpected character '%c', %d", c, code);
    } else {
      message.Format("Unexpected character %d", code);
    }
    Fail(message.GetText());
  }
}

// A pushed-back line feed is counted again when it is read, so its first count is taken back
// here: the line counter must name the line of an error.
void CTokenReader::PushBack(char c) {
  if (c == '\n' && m_stream->HasFlag(CStream::kCountLines)) m_stream->SetLineCount(m_stream->GetLineCount() - 1);
  m_stream->PushBack(c);
}

void CTokenReader::SkipComment() {
  int status = 0;
  char c = Next(status);
  if (status < 0) Fail("unexpected EOF");
  if (c == '/') {
    do {
      c = Next(status);
    } while (status == 0 && c != '\n');
    return;
  }
  if (c != '*') Fail("unexpected character after '/'");
  bool star = false;
  for (;;) {
    c = Next(status);
    if (status < 0) return;  // an unterminated block comment runs to the end
    if (star && c == '/') return;
    star = c == '*';
  }
}

// Accumulated in 64 bits and refused beyond the 32-bit range, instead of wrapping.
void CTokenReader::ReadInteger(char first) {
  bool negative = first == '-';
  int64_t value = negative ? 0 : first - '0';
  const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
  for (;;) {
    int status = 0;
    char c = Next(status);
    if (status < 0) break;
    if (!IsDigit(c)) {
      PushBack(c);
      break;
    }
    value = value * 10 + (c - '0');
    if (value > limit) Fail("integer out of range");
  }
  m_value = static_cast<int32_t>(negative ? -value : value);
}

void CTokenReader::ReadString() {
  m_text.Clear();
  for (;;) {
    int status = 0;
    char c = Next(status);
    if (status < 0) Fail("unexpected EOF in string");
    if (c == '"') return;
    if (c == '\\') {
      c = Next(status);
      if (status < 0) Fail("unexpected EOF");
      switch (c) {
        case '"':
        case '/':
        case '\\':
          break;
        case 'b':
          c = 8;
          break;
        case 'f':
          c = 12;
          break;
        case 'n':
          c = 10;
          break;
        case 'r':
          c = 13;
          break;
        case 't':
          c = 9;
          break;
        case 'u':
          // No code point follows: the letter stands for itself and the digits are ordinary text.
          break;
        default:
          Fail("unexpected character escape in string");
      }
    }
    Internal::AppendCharGrowing(m_text, c);
  }
}

void CTokenReader::ReadIdentifier(char first) {
  m_text.Clear();
  m_text.AppendChar(first);
  for (;;) {
    int status = 0;
    char c = Next(status);
    if (status < 0) return;
    if (!IsIdentifierChar(c, false)) {
      PushBack(c);
      return;
    }
    Internal::AppendCharGrowing(m_text, c);
  }
}

void CTokenReader::DescribeToken(CString& text) const {
  switch (m_token) {
    case kTokenInteger:
      text.Format("INTEGER(%d)", m_value);
      break;
    case kTokenString:
      text.Format("STRING(\"%s\")", m_text.GetText());
      break;
    default:
      TokenKindName(m_token, text);
      break;
  }
}

void CTokenReader::TokenKindName(int32_t token, CString& text) {
  switch (token) {
    case kTokenEnd:
      text = "EOF";
      break;
    case kTokenInteger:
      text = "INTEGER";
      break;
    case kTokenString:
      text = "STRING";
      break;
    default:
      text.Format("TOKEN('%c')", token > 0 ? static_cast<char>(token) : '?');
      break;
  }
}

}  // namespace Ulvo
