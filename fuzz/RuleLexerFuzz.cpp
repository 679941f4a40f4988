// fuzz/RuleLexerFuzz.cpp: the rule-language lexer over arbitrary text. The first byte chooses
// the error sink (a stopping sink that throws, or one that goes on), whether Unicode is
// required and whether messages name positions; the rest is split at "\x01\x02" into the main
// file "main" and include files named "a", "b", "c", ... served from memory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/InputSource.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/program/RuleProgram.h"

#include "framework/text/ErrorMessage.h"

namespace {

class CCountingSink : public Ulvo::ICompileError {
 public:
  bool ReportError(const char16_t* message) override {
    m_length += message ? std::char_traits<char16_t>::length(message) : 0;
    return true;
  }

 private:
  size_t m_length = 0;
};

class CFuzzContext : public Ulvo::CCompilerContext {
 public:
  CFuzzContext(Ulvo::IInputSource& source, bool stop, bool unicode, Ulvo::ICompileError* sink)
      : CCompilerContext(stop, unicode, sink), m_source(source) {}
  Ulvo::CSourceEntry* OpenSource(const char* name, const Ulvo::CSourceEntry* from) override {
    return m_source.Open(name, from);
  }

 private:
  Ulvo::IInputSource& m_source;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  if (size < 1) return 0;
  const uint8_t options = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  CMemoryInputSource source;
  std::string name = "main";
  for (size_t start = 0, part = 0;; ++part) {
    size_t end = text.find("\x01\x02", start);
    source.Add(name.c_str(), text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
    name = std::string(1, static_cast<char>('a' + part % 26));
  }
  CIgnoreErrors ignore;
  CCountingSink counting;
  bool stopping = options & 1;
  CFuzzContext context(source, stopping, options & 2, stopping ? static_cast<ICompileError*>(&ignore) : &counting);
  context.SetReportPositions(options & 4);
  CRuleProgram program;
  try {
    if (!context.SetMainSource(source.Open("main", nullptr)) && stopping) return 0;
    program.BeginScanning(context);
    // Every token or error consumes a character, so the input bounds the loop.
    for (size_t steps = 0; steps < 4 * size + 16; ++steps) {
      if (program.ScanToken() != kTokenEnd) continue;
      char16_t c = context.NextChar();
      if (c == 0) break;
      context.UngetChar(c);
    }
  } catch (const CErrorMessage&) {
  }
  program.EndScanning();
  return 0;
}
