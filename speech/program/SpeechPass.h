// speech/program/SpeechPass.h: one pass of the speech program: a rule file compiled on demand
// into a rule program, run over the previous pass's tree.
//
// A pass compiles the first time it is asked to, and again only when one of its source files
// (the rule file or a file it includes) has a last-write time other than the one recorded at
// the last compile; a pass whose compile failed tries again at every request, so a mended file
// takes effect at the next expression.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "speech/inspection/RuleInspection.h"

#include "rules/compiler/CompilerContext.h"
#include "rules/program/RuleProgram.h"

#include "framework/files/FSPath.h"
#include "framework/text/String.h"

namespace Ulvo {
class CAttrTreeNode;
class CInputSource;
class CRuleEngineTree;
class CStream;
class IInputSource;
class IRuleEngineFunction;
}  // namespace Ulvo

/// Writes every compile error to the speech debug log and lets the compiler go on, so that all
/// of a file's errors are reported.
class CLogErrors : public Ulvo::ICompileError {
 public:
  bool ReportError(const char16_t* message) override;
  /// The log (not owned); null drops the messages.
  void SetStream(Ulvo::CStream* stream) { m_stream = stream; }

 private:
  Ulvo::CStream* m_stream = nullptr;
};

/// A pass's compiled program.
class CSpeechRuleProgram : public Ulvo::CRuleProgram {
 public:
  using CRuleProgram::CRuleProgram;
  virtual ~CSpeechRuleProgram() = default;

  /// The assignments of the "RuleRefValues" rules, in rule order: read once after the compile,
  /// since every computation starts with them and the rules do not change until the next.
  const SRuleValueList& GetRuleRefValues() const { return m_ruleRefValues; }
  void ReadRuleRefValues();

 private:
  SRuleValueList m_ruleRefValues;
};

/// Compiles with every error reported (the sink decides) and Unicode sources only; includes
/// are opened through the pass's input source relative to the including file.
class CSpeechPassCompilerContext : public Ulvo::CCompilerContext {
 public:
  CSpeechPassCompilerContext(Ulvo::ICompileError* sink, Ulvo::IInputSource& input);
  Ulvo::CSourceEntry* OpenSource(const char* name, const Ulvo::CSourceEntry* from) override;

 private:
  Ulvo::IInputSource& m_input;
};

class CSpeechPass {
 public:
  /// `name` is what the input source opens as the main file; the pass owns `input`; `sink`
  /// (not owned) receives the compile errors.
  CSpeechPass(const char* name, std::unique_ptr<Ulvo::CInputSource> input, Ulvo::ICompileError* sink);
  virtual ~CSpeechPass();
  CSpeechPass(const CSpeechPass&) = delete;
  CSpeechPass& operator=(const CSpeechPass&) = delete;

  /// Whether `offered`, made for the same slot, should take this pass's place.
  virtual bool ShouldReplaceWith(const CSpeechPass& offered) const = 0;
  /// A source file changed since the last compile.
  virtual bool IsOutOfDate() const = 0;
  /// Compiles unless compiled and up to date (then only lists the program when its manifest
  /// asks for "log_show_program"). `functions` is the null-terminated extra function table.
  virtual void Compile(Ulvo::IRuleEngineFunction* const* functions, Ulvo::CStream* log);
  /// Copies the globals into the program's globals as texts and runs it from `input` into
  /// `output`. The run log goes to `log` when the manifest asks for logs; otherwise only a
  /// failed run's error is written there. False when the run stopped before its end (an error
  /// or a limit: time, depth, nodes); the output is then partial.
  virtual bool Run(Ulvo::CRuleEngineTree& input, Ulvo::CRuleEngineTree& output, const Ulvo::CAttrTreeNode& globals,
                   Ulvo::CStream* log);

  const Ulvo::CString& GetName() const { return m_name; }
  /// The file to name when the pass failed to compile: the native path where known.
  virtual Ulvo::CString GetFileText() const { return m_name; }
  bool IsCompiled() const { return m_compiled; }
  /// Null before the first compile and after one that could not open the file.
  CSpeechRuleProgram* GetProgram() const { return m_program.get(); }
  /// The main file and every file it included, as read by the last compile.
  const std::vector<Ulvo::CString>& GetSourceFiles() const { return m_sourceFiles; }
  /// Their last-write times then (kUnsetFileTime for one that could not be read).
  const std::vector<int64_t>& GetSourceTimes() const { return m_sourceTimes; }
  /// A manifest switch of the program, false when absent or not a boolean.
  bool GetManifestFlag(const char16_t* name) const;
  /// The manifest switches on a log of the program or of its runs.
  bool WantsRunLog() const;
  /// The number of full compiles begun (a source file opened) so far.
  int GetCompileCount() const { return m_compileCount; }

 protected:
  Ulvo::IInputSource& GetInput() const;

 private:
  Ulvo::CString m_name;
  std::vector<Ulvo::CString> m_sourceFiles;
  std::vector<int64_t> m_sourceTimes;
  std::unique_ptr<Ulvo::CInputSource> m_input;
  std::unique_ptr<CSpeechRuleProgram> m_program;
  Ulvo::ICompileError* m_sink;
  std::unique_ptr<CSpeechPassCompilerContext> m_context;
  bool m_compiled = false;
  int m_compileCount = 0;
};

/// The pass of a rule file on disk.
class CFileSpeechPass : public CSpeechPass {
 public:
  /// Reads the file's last-write time now.
  CFileSpeechPass(const char* name, const Ulvo::CFSPath& path, std::unique_ptr<Ulvo::CInputSource> input,
                  Ulvo::ICompileError* sink);

  /// True for another kind of pass, another path, or a rule file whose time cannot be read or
  /// differs from the one this pass knows.
  bool ShouldReplaceWith(const CSpeechPass& offered) const override;
  /// The rule file's time differs from the one of the last compile (or of the pass's making),
  /// or an included file's differs from its record. A file whose time cannot be read changes
  /// nothing.
  bool IsOutOfDate() const override;
  void Compile(Ulvo::IRuleEngineFunction* const* functions, Ulvo::CStream* log) override;

  Ulvo::CString GetFileText() const override;
  const Ulvo::CFSPath& GetPath() const { return m_path; }
  int64_t GetFileTime() const { return m_fileTime; }

 private:
  Ulvo::CFSPath m_path;
  int64_t m_fileTime;
};
