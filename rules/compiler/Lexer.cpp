// rules/compiler/Lexer.cpp: the rule language's lexer, the first part of Ulvo::CRuleProgram.
// Characters come one at a time from the compiler context; "#include" directives at the start
// of a line splice a file into the character stream.

#include "rules/program/RuleProgram.h"

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/values/ErrorWording.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "framework/text/Stream.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {

// ORDER KEYWORDS
const char16_t* const kRuleKeywords[] = {
    u"input", u"manifest", u"namespaces", u"globals", u"patterns", u"rules", u"outputs",
    u"true",  u"false",    u"match",      u"this",    u"any",      u"call",  u"new",
    nullptr,
};
static_assert(sizeof(kRuleKeywords) / sizeof(kRuleKeywords[0]) == kRuleKeywordCount + 1);

namespace {

// A directive's own tokens may hold a further directive; beyond this depth "#" is an ordinary
// unexpected character, so that line after line of "#" cannot exhaust the stack.
constexpr int kMaxDirectiveNesting = 8;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Function objects rather than functions, so that the character runs inline them.
constexpr auto IsBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };
// The identifier characters, all ASCII: the lexer asks for every character of every word.
constexpr auto IsWordChar = [](char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigit(c) || c == u'_';
};

// The keyword's position in the table (ORDER KEYWORDS), or -1. The first letter, and for the
// three pairs that share one the length or the second letter, leave one candidate to compare.
int KeywordOf(std::u16string_view word) {
  int candidate = -1;
  switch (word[0]) {
    case u'a': candidate = 11; break;
    case u'c': candidate = 12; break;
    case u'f': candidate = 8; break;
    case u'g': candidate = 3; break;
    case u'i': candidate = 0; break;
    case u'm': candidate = word.size() == 5 ? 9 : 1; break;
    case u'n': candidate = word.size() == 3 ? 13 : 2; break;
    case u'o': candidate = 6; break;
    case u'p': candidate = 4; break;
    case u'r': candidate = 5; break;
    case u't': candidate = word.size() > 1 && word[1] == u'h' ? 10 : 7; break;
    default: return -1;
  }
  return word == std::u16string_view(kRuleKeywords[candidate]) ? candidate : -1;
}

// Characters gather here and reach the token text in one append, not one call each; Flush
// ends the token.
class CTokenChars {
 public:
  explicit CTokenChars(CWString& text) : m_text(text) { m_text.Clear(); }
  CTokenChars(const CTokenChars&) = delete;
  CTokenChars& operator=(const CTokenChars&) = delete;
  void Add(char16_t c) {
    if (m_count == kSize) Flush();
    m_chars[m_count++] = c;
  }
  void Add(std::u16string_view run) {
    if (run.empty()) return;
    if (m_count + run.size() > kSize) {
      Flush();
      m_text.Append(run.data(), static_cast<int>(run.size()));
      return;
    }
    std::copy(run.begin(), run.end(), m_chars + m_count);
    m_count += static_cast<int>(run.size());
  }
  /// The characters gathered so far, when they are all still here.
  std::u16string_view Whole() const { return m_text.IsEmpty() ? std::u16string_view(m_chars, m_count) : std::u16string_view(); }
  void Flush() {
    // The first flush assigns: an append measures what it is given, an assignment does not.
    if (m_count && m_text.IsEmpty()) {
      m_text.Assign(m_chars, m_count);
    } else if (m_count) {
      m_text.Append(m_chars, m_count);
    }
    m_count = 0;
  }

 private:
  static constexpr int kSize = 64;
  CWString& m_text;
  char16_t m_chars[kSize];
  int m_count = 0;
};

bool IsOctalDigit(char16_t c) { return c >= u'0' && c <= u'7'; }

const char16_t* TwoCharacterTokenName(int code) {
  switch (code) {
    case kTokenArrow: return u"'=>'";
    case kTokenEqual: return u"'=='";
    case kTokenNotEqual: return u"'!='";
    case kTokenAndAnd: return u"'&&'";
    case kTokenOrOr: return u"'||'";
    case kTokenLessEqual: return u"'<='";
    case kTokenGreaterEqual: return u"'>='";
    case kTokenScope: return u"'::'";
    default: return nullptr;
  }
}

}  // namespace

// Asked for every character of every rule file: inline, so that the common case is a few loads.
inline char16_t CRuleProgram::NextChar() { return m_context ? m_context->NextChar() : char16_t{0}; }

template <class FTake>
std::u16string_view CRuleProgram::TakePlainWhile(FTake take) {
  return m_context ? m_context->TakePlainWhile(take) : std::u16string_view();
}

void CRuleProgram::UngetChar(char16_t c) {
  if (m_context) m_context->UngetChar(c);
}

void CRuleProgram::ReportError(const CWString& message) {
  if (m_context) m_context->ReportError(message.GetText());
}

bool CRuleProgram::IsTextToken(int code) {
  return code == kTokenIdentifier || code == kTokenString || (code >= kTokenInput && code < kTokenInput + kRuleKeywordCount);
}

int CRuleProgram::ScanToken() {
  // The text being replaced stays readable until the next text token is replaced, so that the
  // parser need not copy a name before looking at the token after it.
  if (IsTextToken(m_token)) std::swap(m_tokenText, m_previousText);
  return ScanNextToken();
}

int CRuleProgram::ScanNextToken() {
  for (;;) {
    char16_t c = NextChar();
    switch (c) {
      case 0:
        return SetToken(kTokenEnd);
      case u' ':
      case u'\t':
        TakePlainWhile(IsBlank);
        continue;
      case u'\n': {
        TakePlainWhile(IsBlank);
        char16_t d = NextChar();
        while (d == u' ' || d == u'\t') d = NextChar();
        if (d == u'#' && m_directiveDepth < kMaxDirectiveNesting) {
          HandleDirective();
        } else {
          UngetChar(d);
        }
        continue;
      }
      case u'!': {
        char16_t d = NextChar();
        if (d == u'=') return SetToken(kTokenNotEqual);
        UngetChar(d);
        return SetToken(u'!');
      }
      case u'&': {
        char16_t d = NextChar();
        if (d == u'&') return SetToken(kTokenAndAnd);
        // A single "&" is dropped like white space.
        UngetChar(d);
        continue;
      }
      case u'|':
      case u':':
      case u'<':
      case u'>': {
        char16_t second = c == u'|' ? u'|' : c == u':' ? u':' : u'=';
        int twoCharacterToken = c == u'|' ? kTokenOrOr : c == u':' ? kTokenScope : c == u'<' ? kTokenLessEqual
                                                                                               : kTokenGreaterEqual;
        char16_t d = NextChar();
        if (d == second) return SetToken(twoCharacterToken);
        UngetChar(d);
        return SetToken(c);
      }
      case u'=': {
        char16_t d = NextChar();
        if (d == u'>') return SetToken(kTokenArrow);
        if (d == u'=') return SetToken(kTokenEqual);
        UngetChar(d);
        return SetToken(u'=');
      }
      case u'/': {
        char16_t d = NextChar();
        if (d == u'/') {
          do {
            TakePlainWhile([](char16_t) { return true; });
            d = NextChar();
          } while (d != 0 && d != u'\n');
          if (d == 0) return SetToken(kTokenEnd);
          // The line break still starts the next line (directives).
          UngetChar(d);
          continue;
        }
        if (d == u'*') {
          if (!SkipBlockComment()) return SetToken(kTokenEnd);
          continue;
        }
        UngetChar(d);
        return SetToken(u'/');
      }
      case u'$': case u'%': case u'(': case u')': case u'*': case u'+': case u',': case u'-':
      case u'.': case u';': case u'?': case u'@': case u'[': case u']': case u'^': case u'{':
      case u'}':
        return SetToken(c);
      case u'"':
      case u'`':
        return ScanQuoted(c);
      case u'\'':
        return ScanCharConstant();
      default:
        break;
    }
    if (IsDigit(c)) return ScanNumber(c);
    if (IsWordChar(c) && !IsDigit(c)) return ScanWord(c);
    ReportError(MakeWrappedString(u"Unexpected character: '%C' (0x%02X).", static_cast<unsigned>(c),
                                  static_cast<unsigned>(c)));
    return SetToken(kTokenEnd);
  }
}

bool CRuleProgram::SkipBlockComment() {
  bool star = false;
  for (;;) {
    // Neither can end the comment; a '/' may, after a '*'.
    if (!TakePlainWhile([](char16_t c) { return c != u'*' && c != u'/'; }).empty()) star = false;
    char16_t c = NextChar();
    if (c == 0) {
      ReportError(MakeWrappedString(u"Unexpected end-of-file inside /*...*/ comment."));
      return false;
    }
    if (star && c == u'/') return true;
    star = c == u'*';
  }
}

int CRuleProgram::ScanNumber(char16_t first) {
  uint32_t value = 0;
  char16_t c = first;
  if (first == u'0') {
    c = NextChar();
    if (c == u'x') {
      for (c = NextChar(); HexValue(c) >= 0; c = NextChar()) value = value * 16u + static_cast<uint32_t>(HexValue(c));
      UngetChar(c);
      m_number = value;
      return SetToken(kTokenNumber);
    }
  }
  for (; IsDigit(c); c = NextChar()) value = value * 10u + static_cast<uint32_t>(c - u'0');
  UngetChar(c);
  m_number = value;
  return SetToken(kTokenNumber);
}

int CRuleProgram::ScanWord(char16_t first) {
  CTokenChars word(*m_tokenText);
  char16_t c = first;
  for (; IsWordChar(c); c = NextChar()) {
    word.Add(c);
    word.Add(TakePlainWhile(IsWordChar));
  }
  UngetChar(c);
  // Every word is tried: the first character rules out nearly all keywords at once.
  // A word too long to be still gathered is no keyword.
  std::u16string_view text = word.Whole();
  word.Flush();
  int keyword = text.empty() ? -1 : KeywordOf(text);
  return SetToken(keyword >= 0 ? kTokenInput + keyword : kTokenIdentifier);
}

char16_t CRuleProgram::ReadEscape() {
  char16_t c = NextChar();
  switch (c) {
    case 0:
      ReportError(MakeWrappedString(u"Unexpected end-of-file inside character escape."));
      return 0;
    case u'a': return 7;
    case u'b': return 8;
    case u'f': return 12;
    case u'n': return 10;
    case u'r': return 13;
    case u't': return 9;
    case u'v': return 11;
    default: break;
  }
  bool hex = c == u'x';
  if (!hex && !IsOctalDigit(c)) return c;  // \" \? \\ \' and any other character stand for themselves
  uint32_t value = 0;
  bool tooBig = false;
  if (!hex) UngetChar(c);
  for (c = NextChar(); hex ? HexValue(c) >= 0 : IsOctalDigit(c); c = NextChar()) {
    value = value * (hex ? 16u : 8u) + static_cast<uint32_t>(hex ? HexValue(c) : c - u'0');
    // Any count of digits is read; a value once too big stays too big.
    if (value > 0xFFFF) {
      tooBig = true;
      value = 0x10000;
    }
  }
  UngetChar(c);
  if (tooBig) {
    ReportError(MakeWrappedString(u"Bad character escape."));
    return 0;
  }
  return static_cast<char16_t>(value);
}

int CRuleProgram::ScanQuoted(char16_t quote) {
  CTokenChars text(*m_tokenText);
  for (;;) {
    char16_t c = NextChar();
    if (c == 0) {
      text.Flush();
      ReportError(MakeWrappedString(u"Unexpected end-of-file inside string constant."));
      return SetToken(kTokenEnd);
    }
    if (c == quote) break;
    if (c == u'\\') c = ReadEscape();
    // A zero character cannot live in a text; an escape that gives one adds nothing.
    if (c != 0) text.Add(c);
    text.Add(TakePlainWhile([quote](char16_t d) { return d != quote && d != u'\\'; }));
  }
  text.Flush();
  return SetToken(quote == u'"' ? kTokenString : kTokenIdentifier);
}

int CRuleProgram::ScanCharConstant() {
  m_tokenText->Clear();
  m_number = 0;
  SetToken(kTokenNumber);
  char16_t c = NextChar();
  if (c == 0) {
    ReportError(MakeWrappedString(u"Unexpected end-of-file inside character constant."));
    return m_token;
  }
  if (c == u'\'') {
    ReportError(MakeWrappedString(u"Bad character constant."));
    return m_token;
  }
  char16_t value = c == u'\\' ? ReadEscape() : c;
  char16_t d = NextChar();
  if (d == u'\'') {
    m_number = value;
    return m_token;
  }
  if (d == 0) {
    ReportError(MakeWrappedString(u"Unexpected end-of-file inside character constant."));
    return m_token;
  }
  ReportError(MakeWrappedString(u"Bad character constant."));
  while (d != u'\'' && d != 0 && d != u'\n') d = NextChar();
  if (d == u'\n') UngetChar(d);
  return m_token;
}

void CRuleProgram::HandleDirective() {
  ++m_directiveDepth;
  struct SDepth {
    int& depth;
    ~SDepth() { --depth; }
  } depthGuard{m_directiveDepth};
  ScanNextToken();
  if (!Expect(kTokenIdentifier)) return;
  if (*m_tokenText != u"include") {
    ReportError(MakeWrappedString(u"unknown preprocessor command."));
    return;
  }
  ScanNextToken();
  if (!Expect(kTokenString)) return;
  CString name;
  name.AssignWide(m_tokenText->GetText(), m_tokenText->GetLength());
  if (!m_context) return;
  if (const char* opened = m_context->OpenInclude(name.GetText())) m_includedFiles.emplace_back(opened);
}

void CRuleProgram::GetTokenName(int code, CWString& text) {
  text.Clear();
  if (code >= 0 && code < kTokenEnd) {
    text.Format(u"'%C'", static_cast<unsigned>(code));
  } else if (code == kTokenEnd) {
    text = u"end-of-file";
  } else if (const char16_t* name = TwoCharacterTokenName(code)) {
    text = name;
  } else if (code == kTokenIdentifier) {
    text = u"identifier";
  } else if (code == kTokenNumber) {
    text = u"number";
  } else if (code == kTokenString) {
    text = u"string";
  } else if (code >= kTokenInput && code < kTokenInput + kRuleKeywordCount) {
    text.Format(u"'%S'", kRuleKeywords[code - kTokenInput]);
  }
}

bool CRuleProgram::Expect(int code) {
  if (m_token == code) return true;
  CWString wanted;
  CWString got;
  GetTokenName(code, wanted);
  GetTokenName(m_token, got);
  ReportError(MakeWrappedString(u"Syntax: wanted %S, but got %S", wanted.GetText(), got.GetText()));
  return false;
}

const char16_t* CRuleProgram::GetTokenText() const { return IsTextToken(m_token) ? m_tokenText->GetText() : u"(error)"; }

bool CRuleProgram::IsIdentifier(const char16_t* text) const {
  return m_token == kTokenIdentifier && *m_tokenText == text;
}

void CRuleProgram::DumpTokens(CStream& log) {
  CWString name;
  while (ScanToken() != kTokenEnd) {
    GetTokenName(m_token, name);
    log.PrintfW(u"token = %S\n", name.GetText());
  }
  GetTokenName(m_token, name);
  log.PrintfW(u"token = %S\n", name.GetText());
}

}  // namespace Ulvo
