// fuzz/RuleFuzzSupport.h: what the rule-engine fuzz targets share: the input split into rule
// files served from memory, and a compiler context over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/InputSource.h"

namespace Ulvo::Fuzz {

/// Splits `text` at "\x01\x02" into the main file "main" and include files "a", "b", ...
inline void AddRuleFiles(CMemoryInputSource& source, const std::string& text) {
  std::string name = "main";
  for (size_t start = 0, part = 0;; ++part) {
    size_t end = text.find("\x01\x02", start);
    source.Add(name.c_str(), text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return;
    start = end + 2;
    name = std::string(1, static_cast<char>('a' + part % 26));
  }
}

/// Includes are found in the same memory source, beside the including file.
class CRuleFuzzContext : public CCompilerContext {
 public:
  CRuleFuzzContext(IInputSource& source, bool stop, bool unicode, ICompileError* sink)
      : CCompilerContext(stop, unicode, sink), m_source(source) {}
  CSourceEntry* OpenSource(const char* name, const CSourceEntry* from) override { return m_source.Open(name, from); }

 private:
  IInputSource& m_source;
};

/// Takes every message and goes on.
class CGoOnSink : public ICompileError {
 public:
  bool ReportError(const char16_t*) override { return true; }
};

}  // namespace Ulvo::Fuzz
