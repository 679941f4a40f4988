// rules/tests/RuleTestSupport.h: test helpers for the rule engine: texts as UTF-8, the text a
// log stream received, the message of a thrown rule error, and small trees built from a
// compact description.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/InputSource.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/TextCaptureStream.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"
#include "framework/text/String.h"

namespace Ulvo::Test {

inline std::string U8(const char16_t* text) {
  CString narrow;
  narrow.AssignWide(text ? text : u"");
  return std::string(narrow.GetText(), static_cast<size_t>(narrow.GetLength()));
}
inline std::string U8(const CWString& text) {
  CString narrow;
  narrow.AssignWide(text.GetText(), text.GetLength());
  return std::string(narrow.GetText(), static_cast<size_t>(narrow.GetLength()));
}
inline CWString W(const std::string& utf8) {
  CWString wide;
  wide.AssignMultiByte(utf8.c_str());
  return wide;
}

/// A log stream whose text (UTF-8, one tab per indentation level) can be read back.
class CTestLog {
 public:
  CStream& Stream() { return m_stream; }
  std::string Text() const { return m_stream.GetBytes(); }

 private:
  CTextCaptureStream m_stream;
};

/// The message of the CErrorMessage that `action` throws, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const CErrorMessage& error) {
    return U8(error.GetMessage());
  }
  return "(no error)";
}

/// The serial number as it appears in messages.
inline std::string Serial(const CAttrTreeNode* node) { return std::to_string(static_cast<int>(node->GetSerial())); }

/// An error sink that keeps every framed message and gives a fixed answer.
class CRecordingSink : public ICompileError {
 public:
  explicit CRecordingSink(bool answer = true) : m_answer(answer) {}
  bool ReportError(const char16_t* message) override {
    messages.push_back(U8(message));
    return m_answer;
  }
  std::vector<std::string> messages;

 private:
  bool m_answer;
};

/// A compiler context over any input source, passing the including entry on (includes are
/// found beside the including file).
class CTestContext : public CCompilerContext {
 public:
  CTestContext(IInputSource& source, ICompileError* sink, bool throwOnStop = false, bool requireUnicode = false)
      : CCompilerContext(throwOnStop, requireUnicode, sink), m_source(source) {}
  CSourceEntry* OpenSource(const char* name, const CSourceEntry* from) override { return m_source.Open(name, from); }
  /// Opens `name` through the source and installs it as the main source.
  bool OpenMain(const char* name) { return SetMainSource(m_source.Open(name, nullptr)); }

 private:
  IInputSource& m_source;
};

}  // namespace Ulvo::Test
