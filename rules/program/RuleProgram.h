// rules/program/RuleProgram.h: Ulvo::CRuleProgram, one rule program: the state of its
// compilation and, while it compiles, the lexer's token state.
//
// The lexer keeps one token of look-ahead, the current token, and reads characters one at a
// time through the compiler context, which splices included files into the character stream.
// Lexical errors go through the context's ReportError (which may throw when the sink says
// stop) and leave the end-of-file token for that one token.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {

class CCompilerContext;
class CStream;
class IRuleEngineFunction;

class CRuleProgram {
 public:
  /// `extraFunctions`: a null-terminated table the program may call besides the built-in
  /// functions (not owned; may be null).
  explicit CRuleProgram(IRuleEngineFunction* const* extraFunctions = nullptr);
  ~CRuleProgram();
  CRuleProgram(const CRuleProgram&) = delete;
  CRuleProgram& operator=(const CRuleProgram&) = delete;

  /// The table given at construction (may be null).
  IRuleEngineFunction* const* GetExtraFunctions() const { return m_extraFunctions; }
  /// Every file opened by an include directive, in the order opened (the main file is not in it).
  const std::vector<CString>& GetIncludedFiles() const { return m_includedFiles; }

  // ---- Lexer ----------------------------------------------------------------------------------
  /// Binds a context for scanning outside a compilation (token dumps, tests); EndScanning
  /// unbinds it.
  void BeginScanning(CCompilerContext& context) { m_context = &context; }
  void EndScanning() { m_context = nullptr; }
  /// Scans the next token, makes it the current token and returns its code.
  int ScanToken();
  /// The printed name of a token code, as messages show it.
  static void GetTokenName(int code, CWString& text);
  /// True when the current token has `code`; otherwise reports "Syntax: wanted ..., but got
  /// ..." and returns false. Never consumes a token.
  bool Expect(int code);
  /// The text of an identifier, string or keyword token; "(error)" for any other token.
  const char16_t* GetTokenText() const;
  bool ScanAndTest(int code) { return ScanToken() == code; }
  bool ScanAndExpect(int code) {
    ScanToken();
    return Expect(code);
  }
  /// Scans to the end of file, one line "token = <name>\n" per token.
  void DumpTokens(CStream& log);
  int GetToken() const { return m_token; }
  uint32_t GetNumberValue() const { return m_number; }
  bool IsToken(int code) const { return m_token == code; }
  bool IsIdentifier(const char16_t* text) const;

 private:
  char16_t NextChar();
  void UngetChar(char16_t c);
  void ReportError(const CWString& message);
  int SetToken(int code) { return m_token = code; }
  int ScanQuoted(char16_t quote);
  int ScanCharConstant();
  int ScanNumber(char16_t first);
  int ScanWord(char16_t first);
  bool SkipBlockComment();
  char16_t ReadEscape();
  void HandleDirective();

  IRuleEngineFunction* const* m_extraFunctions;
  CCompilerContext* m_context = nullptr;
  std::vector<CString> m_includedFiles;

  // Token state.
  int m_token = 255;
  CWString m_tokenText;
  uint32_t m_number = 0;
  int m_directiveDepth = 0;
};

}  // namespace Ulvo
