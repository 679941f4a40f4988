// fuzz/RuleLexerFuzz.cpp: the rule-language lexer over arbitrary text. The first byte chooses
// the error sink (a stopping sink that throws, or one that goes on), whether Unicode is
// required and whether messages name positions; the rest is split at "\x01\x02" into the main
// file "main" and include files named "a", "b", "c", ... served from memory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/RuleFuzzSupport.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/program/RuleProgram.h"

#include "framework/text/ErrorMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  if (size < 1) return 0;
  const uint8_t options = data[0];
  CMemoryInputSource source;
  Fuzz::AddRuleFiles(source, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  CIgnoreErrors ignore;
  Fuzz::CGoOnSink goOn;
  bool stopping = options & 1;
  Fuzz::CRuleFuzzContext context(source, stopping, options & 2, stopping ? static_cast<ICompileError*>(&ignore) : &goOn);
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
