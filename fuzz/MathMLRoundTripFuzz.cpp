// fuzz/MathMLRoundTripFuzz.cpp: MathML text (UTF-8) built into the repaired MathML tree and
// written back, with validation off and on, in every entity style and content mode, compact
// and indented. Of the texts written, one per validation setting (the input picks it) must
// parse again (unless it is nested too deeply) and, built and written once more, give the same
// text again and again: a repaired tree writes as MathML that needs no further repair.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>
#include <string>

#include "framework/text/String.h"
#include "framework/text/StringStream.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathTreeDump.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/Validation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "platform/ComWrappers.h"
#include "platform/SaxReader.h"

namespace {

using namespace Ulvo;

std::string Write(CMathMLNode& math, const MMLOutputOptions& options) {
  CString written;
  CStringStream stream(written);
  stream.SetIndentWidth(2);
  if (!WriteMathML(math, stream, options)) std::abort();
  return std::string(written.GetText(), static_cast<size_t>(written.GetLength()));
}

// The text built and written; false when it builds no tree.
bool RoundTrip(const CWString& text, const MMLOutputOptions& options, std::string& out) {
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(text, equation, CAttributeCollection());
  if (built.root == nullptr) return false;
  out = Write(*built.root->GetFirstChild(), options);
  return true;
}

CWString Wide(const std::string& text) {
  CWString wide;
  wide.AssignMultiByte(text.data(), static_cast<int>(text.size()), CWString::kUtf8);
  return wide;
}

std::string Utf8(const CWString& text) {
  CString narrow;
  narrow.AssignWide(text.GetText(), text.GetLength());
  return std::string(narrow.GetText(), static_cast<size_t>(narrow.GetLength()));
}

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second) {
  std::fprintf(stderr, "%s\n--- first:\n%s\n--- second:\n%s\n", what, first.c_str(), second.c_str());
  std::abort();
}

// The tree of the whole element tree, dumped: what the build made while parsing must be it.
std::string WholeTreeDump(const CWString& text) {
  CComPtr<KvContentHandler> handler;
  handler.Attach(ParseMathMLText(text));
  if (!handler || handler->GetParseResult() < 0 || handler->GetRootElement() == nullptr) return "";
  IHTMLElement* math = FindMathElement(handler->GetRootElement());
  CMathTreeEquationRecord equation;
  std::unique_ptr<CMainMathMLNode> root;
  if (BuildMathMLElement(math, nullptr, false, equation, CAttributeCollection(), nullptr, root) != S_OK || !root)
    return "";
  return DumpMathMLTree(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CWString text;
  text.AssignMultiByte(reinterpret_cast<const char*>(data), static_cast<int>(size), CWString::kUtf8);
  for (const bool validating : {false, true}) {
    SetMathMLValidation(validating);
    CMathTreeEquationRecord equation;
    CMathMLBuildResult built = BuildMathMLFromText(text, equation, CAttributeCollection());
    const std::string whole = WholeTreeDump(text);
    const std::string streamed = built.root ? DumpMathMLTree(*built.root) : "";
    if (streamed != whole) Fail("built while parsing, the tree is not the whole element tree's", streamed, whole);
    if (built.root == nullptr) break;
    // Every option set is written; to keep each run short, one of the texts that differ is
    // checked, the one the input picks.
    std::vector<std::pair<std::string, MMLOutputOptions>> texts;
    for (uint32_t style = 0; style <= 3; ++style) {
      for (uint32_t mode = 0; mode <= 2; ++mode) {
        MMLOutputOptions options;
        options.entityStyle = style;
        options.contentMode = mode;
        options.compact = (style + mode) % 2;
        std::string written = Write(*built.root->GetFirstChild(), options);
        bool seen = false;
        for (const auto& text : texts) seen = seen || text.first == written;
        if (!seen) texts.emplace_back(std::move(written), options);
      }
    }
    size_t pick = size + (validating ? 7 : 0);
    for (size_t i = 0; i < size; ++i) pick = pick * 31 + data[i];
    const std::string& first = texts[pick % texts.size()].first;
    const MMLOutputOptions& options = texts[pick % texts.size()].second;
    std::string second;
    if (!RoundTrip(Wide(first), options, second)) {
      CComPtr<KvContentHandler> handler;
      handler.Attach(ParseMathMLText(Wide(first)));
      if (handler && handler->GetParseResult() == SAX_E_TOO_DEEP) continue;
      Fail("the written MathML does not build", first, handler ? Utf8(handler->GetErrorMessage()) : "");
    }
    std::string third;
    if (!RoundTrip(Wide(second), options, third) || third != second)
      Fail("no fixed point", second, third);
  }
  SetMathMLValidation(false);
  return 0;
}
