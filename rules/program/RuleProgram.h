// rules/program/RuleProgram.h: Ulvo::CRuleProgram, one rule program: its sections (manifest,
// namespaces, globals, patterns, bottom-up rules, top-down rules), the state of its
// compilation, and its runs.
//
// Compiling: the lexer keeps one token of look-ahead and reads characters through the compiler
// context, which splices included files into the stream; a recursive-descent parser builds the
// syntax trees. Errors go through the context, whose sink decides whether to go on; there is
// no resynchronisation, and any error fails the compilation. Every syntax tree is at most
// kMaxSyntaxDepth levels deep ("expression nested too deeply"), so that parsing, evaluating,
// matching, printing and deleting it cannot exhaust the stack.
//
// Running: the manifest run fills the manifest node once after compiling; each full run copies
// the input tree's extension data to the output tree, executes the globals section, rewrites
// the input tree bottom-up and translates it top-down into the output tree, within a time
// limit. A run reports its errors to its log and answers false; nothing is written without a
// log.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/match/NamedPattern.h"
#include "rules/program/BottomUpRule.h"
#include "rules/program/Statements.h"
#include "rules/program/SyntaxArena.h"
#include "rules/program/TopDownRule.h"
#include "rules/tree/RuleEngineTree.h"

#include "framework/text/String.h"

namespace Ulvo {

class CCompilerContext;
class CMatchExpr;
class CNodeRange;
class CRuleRunContext;
class CStream;
class CValueExpr;
class CValueExprList;
class IRuleEngineFunction;

class CRuleProgram {
 public:
  enum EState : int32_t {
    kConstructed = 0,
    kManifestCompiled = 1,
    kCompiled = 2,
    kCompileFailed = 3,
    kRunning = 4,
    kRan = 5,
  };
  /// Syntax trees deeper than this are refused.
  static constexpr int kMaxSyntaxDepth = 256;

  /// `extraFunctions`: a null-terminated table the program may call besides the built-in
  /// functions (not owned; may be null).
  explicit CRuleProgram(IRuleEngineFunction* const* extraFunctions = nullptr);
  ~CRuleProgram();
  CRuleProgram(const CRuleProgram&) = delete;
  CRuleProgram& operator=(const CRuleProgram&) = delete;

  // ---- Compiling ---------------------------------------------------------------------------
  /// Compiles what the context delivers (its main source is installed beforehand). With
  /// `manifestOnly` nothing after the manifest section is read. Logs to `log` when given.
  /// True unless the compilation failed (state 3). Called once per program.
  bool Compile(CCompilerContext& context, CStream* log, bool manifestOnly);
  /// The whole program; statements with their syntax trees when asked.
  void Dump(CStream& log, bool withSyntaxTrees) const;
  int32_t GetState() const { return m_state; }
  bool IsCompiled() const;
  bool IsRunnable() const;

  // ---- Running -----------------------------------------------------------------------------
  /// The full run. False when an error aborted it (the output keeps what was built); the state
  /// is 5 afterwards. `resetGlobals` first gives the program fresh globals.
  bool Run(CRuleEngineTree& input, CRuleEngineTree& output, bool resetGlobals, CStream* log);
  /// Replaces the manifest node and executes the manifest section into it (200 ms limit).
  bool ExecuteManifest(CStream* log);
  /// Replaces the globals by a new empty node "globals".
  void ResetGlobals();
  /// Limits of later full runs: milliseconds (default 6000; 0 or less: none) and nodes made
  /// (default 1,000,000; 0: none).
  void SetRunLimits(int32_t milliseconds, uint32_t nodes);
  uint32_t GetRunNodeLimit() const { return m_runNodeLimit; }
  /// The run in progress, or null.
  CRuleRunContext* GetCurrentRun() const { return m_run; }
  /// The error that ended the last full run, empty when it ran through; kept with or without a
  /// log, so that a caller may log a failure without logging every run.
  const CWString& GetLastRunError() const { return m_lastRunError; }

  // ---- Program data ------------------------------------------------------------------------
  /// The node "manifest" that the manifest section fills; null before the manifest run.
  CAttrTreeNode* GetManifestNode() const { return m_manifest.GetRoot(); }
  /// The node "globals" that the globals section works on; made afresh by each compilation.
  CAttrTreeNode* GetGlobalsNode() const { return m_globals.GetRoot(); }
  const CStatementList& GetManifestStatements() const { return m_manifestStatements; }
  const CStatementList& GetGlobalStatements() const { return m_globalStatements; }
  const CNamedPatternList& GetNamedPatterns() const { return m_patterns; }
  const CBottomUpRuleList& GetBottomUpRules() const { return m_bottomUpRules; }
  /// The outputs section in source order.
  const CTopDownRuleList& GetTopDownRules() const { return m_topDownRules; }
  /// The URI of a declared prefix, or null.
  const CWString* FindNamespace(const char16_t* prefix) const;
  /// Declares a prefix (an existing one keeps its URI).
  void AddNamespace(const char16_t* prefix, const char16_t* uri);
  /// "namespaces {", one line "namespace <prefix> = \"<uri>\";" per prefix in prefix order, "}".
  void DumpNamespaces(CStream& stream) const;
  /// The built-in function of that name first, then the extra table's; exact names.
  IRuleEngineFunction* FindFunction(const char16_t* name) const;
  /// The table given at construction (may be null).
  IRuleEngineFunction* const* GetExtraFunctions() const { return m_extraFunctions; }
  /// Every file opened by an include directive, in the order opened (the main file is not in it).
  const std::vector<CString>& GetIncludedFiles() const { return m_includedFiles; }

  // ---- Lexer -------------------------------------------------------------------------------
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
  class CNesting;

  // Lexer (Lexer.cpp).
  char16_t NextChar();
  /// The context's TakePlainWhile (Lexer.cpp only).
  template <class FTake>
  std::u16string_view TakePlainWhile(FTake take);
  void UngetChar(char16_t c);
  void ReportError(const CWString& message);
  int SetToken(int code) { return m_token = code; }
  /// Identifiers, strings and keywords.
  static bool IsTextToken(int code);
  /// ScanToken without keeping the text: a directive's tokens leave the parser's texts alone.
  int ScanNextToken();
  /// The text of the text token before the current one, until the next text token is replaced.
  const CWString& GetPreviousText() const { return *m_previousText; }
  int ScanQuoted(char16_t quote);
  int ScanCharConstant();
  int ScanNumber(char16_t first);
  int ScanWord(char16_t first);
  bool SkipBlockComment();
  char16_t ReadEscape();
  void HandleDirective();

  // Sections (ParseSections.cpp).
  void ParseProgram(bool manifestOnly);
  /// Scans on inside a braced section; false once it has ended ("}" scanned past, or the end of
  /// file reported with `endOfFileMessage`).
  bool NextInSection(const char16_t* endOfFileMessage);
  /// Each statement goes to `add`, which takes ownership.
  void ParseStatementBlock(const std::function<void(CImperativeStatement*)>& add);
  void ParseNamespaces();
  void ParsePatterns();
  void ParseRulesSection();
  void ParseBottomUpRule();
  void ParseOutputsSection();
  void ParseTopDownRule();
  void ParseOutputList(const std::function<void(COutputExpr*)>& add);
  COutputExpr* ParseOutput();
  CNodeRange* ParseRange();
  /// Reports a run's failure (error messages and escaped silent aborts); true when `body` ran
  /// through.
  bool RunReportingErrors(CRuleRunContext& run, const std::function<void()>& body);
  /// The phases of a full run: switches, extension data, globals, bottom-up, top-down.
  void RunPhases(CRuleRunContext& run, CRuleEngineTree& input, CRuleEngineTree& output, CStream* log);
  /// Each argument goes to `add` as it is parsed; without one the arguments are parsed and
  /// discarded.
  void ParseArgumentList(const std::function<void(CValueExpr*)>& add);
  /// Reports "expression nested too deeply" when `depth` passes the limit.
  bool TooDeep(int depth);

  // Value expressions (ParseExpressions.cpp), lowest precedence first.
  CValueExpr* ParseExpression();
  CValueExpr* ParseConditional();
  CValueExpr* ParseBinaryLevel(int level);
  CValueExpr* ParseUnary();
  CValueExpr* ParsePostfix();
  CValueExpr* ParseReference();
  CValueExpr* ParsePrimary();
  CValueExpr* Checked(CValueExpr* expression);

  // Match expressions (ParseMatch.cpp).
  CMatchExpr* ParseAlternatives();
  CMatchExpr* ParseSequence();
  CMatchExpr* ParseRepetition();
  CMatchExpr* ParseMatchPrimary();
  CMatchExpr* ParseMatchItem();
  CMatchExpr* Checked(CMatchExpr* expression);

  // First, so that it goes last: the syntax trees below live in it.
  CSyntaxArena m_syntaxArena;
  int32_t m_state = kConstructed;
  IRuleEngineFunction* const* m_extraFunctions;
  /// FindFunction's index of both tables, made at its first call: every identifier of a rule
  /// file is looked up.
  mutable std::unordered_map<std::u16string_view, IRuleEngineFunction*> m_functionIndex;
  /// The (length, first character) pairs of the indexed names, so that most identifiers, which
  /// name no function, are turned away without a hash.
  mutable std::bitset<64 * 64> m_functionShapes;
  CStatementList m_manifestStatements;
  std::map<CWString, CWString> m_namespaces;
  CStatementList m_globalStatements;
  CNamedPatternList m_patterns;
  CBottomUpRuleList m_bottomUpRules;
  CTopDownRuleList m_topDownRules;
  CCompilerContext* m_context = nullptr;
  CStream* m_log = nullptr;
  std::vector<CString> m_includedFiles;

  // Token state.
  int m_token = 255;
  /// The current and the previous text token's texts, in two buffers that change places.
  CWString m_tokenTexts[2];
  CWString* m_tokenText = &m_tokenTexts[0];
  CWString* m_previousText = &m_tokenTexts[1];
  uint32_t m_number = 0;
  int m_directiveDepth = 0;
  int m_nesting = 0;

  CRuleEngineTree m_manifest;
  CRuleEngineTree m_globals;
  CRuleRunContext* m_run = nullptr;
  CWString m_lastRunError;
  int32_t m_runTimeLimit;
  uint32_t m_runNodeLimit;
};

}  // namespace Ulvo
