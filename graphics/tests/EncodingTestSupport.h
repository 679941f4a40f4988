// graphics/tests/EncodingTestSupport.h: helpers for tests that register encodings of their own.
#pragma once

#include "graphics/fonts/Encoding.h"
#include "framework/app/ErrorHandler.h"

#include <string>
#include <vector>

namespace Ulvo::Testing {

/// Takes a test encoding out of the registry at the end of its scope; an owning encoding is
/// deleted by that, so create it with new and do not delete it yourself.
class CUnregister {
 public:
  explicit CUnregister(const CEncoding* encoding) : m_encoding(encoding) {}
  ~CUnregister() { GetEncodingList().Remove(m_encoding); }
  CUnregister(const CUnregister&) = delete;
  CUnregister& operator=(const CUnregister&) = delete;

 private:
  const CEncoding* m_encoding;
};

/// Keeps every report as the handler formats it, and the heading under which it came.
class CRecordingHandler : public CErrorHandler {
 public:
  bool DoReport(const char* text, uint32_t flags, bool defaultAnswer, int32_t) override {
    CString out;
    FormatMessage(text, flags, out);
    reports.push_back(out.GetText());
    CString heading;
    GetContextText(heading);
    headings.push_back(heading.GetText());
    return defaultAnswer;
  }
  std::string Joined() const {
    std::string all;
    for (const std::string& r : reports) all += r + "\n";
    return all;
  }

  std::vector<std::string> reports;
  std::vector<std::string> headings;
};

}  // namespace Ulvo::Testing
