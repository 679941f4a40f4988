// Helpers of the content conversion tests: MathML text built into a tree (conversion runs as
// it is built) and written back in one compact line, presentation side or content side.
//
// The line form: a token is its tag and quoted text (mi"x"), any other node its tag and its
// children in parentheses (mrow(mi"a" mo"+" mi"b")); an merror adds its codes and details
// (merror[4:divide](...)); own attributes follow the tag in braces ({id=a}); on the content
// side a proxy is "~" and the node it stands for, "~()" when it stands for nothing.
#pragma once

#include <string>

#include "framework/text/StringStream.h"
#include "mathml/dictionaries/AttrKeyword.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/tests/MathTreeTestSupport.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"

namespace ContentTesting {

using MathTreeTesting::Narrow;

inline std::string Line(const CMathMLNode* node);

inline std::string Children(const CMathMLNode* node) {
  std::string out;
  for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (!out.empty()) out += ' ';
    out += Line(child);
  }
  return out;
}

inline std::string Line(const CMathMLNode* node) {
  if (const auto* proxy = dynamic_cast<const CContentProxyNode*>(node)) {
    return proxy->GetRepresentedNode() != nullptr ? "~" + Line(proxy->GetRepresentedNode()) : "~()";
  }
  std::string out = node->GetTag() != nullptr ? Narrow(std::u16string_view(node->GetTag()->name)) : "?";
  if (const auto* error = dynamic_cast<const CMerrorNode*>(node)) {
    for (const CMathMLError& record : error->GetErrors()) {
      out += "[" + std::to_string(record.GetCode());
      if (!record.GetDetail().IsEmpty()) out += ":" + Narrow(record.GetDetail());
      out += "]";
    }
  }
  const auto& entries = node->GetOwnAttributes().GetEntries();
  if (!entries.empty()) {
    out += "{";
    for (size_t i = 0; i < entries.size(); ++i) {
      Ulvo::CWString value;
      entries[i].value->ToText(value);
      if (i > 0) out += ' ';
      out += Narrow(std::u16string_view(entries[i].keyword->GetName())) + "=" + Narrow(value);
    }
    out += "}";
  }
  const bool token = node->GetTag() != nullptr && node->GetTag()->IsToken();
  if (token && node->GetFirstChild() == nullptr) return out + "\"" + Narrow(node->GetText()) + "\"";
  if (!node->GetText().IsEmpty()) out += "\"" + Narrow(node->GetText()) + "\"";
  return out + "(" + Children(node) + ")";
}

/// Builds `<math>` + body + `</math>` and keeps the tree for the checks.
class ContentFixture : public MathTreeTesting::ValidationScope {
 protected:
  /// The children of the math node's row, presentation side.
  std::string Convert(const std::string& body, bool validate = false) {
    SetMathMLValidation(validate);
    CMathTreeEquationRecord equation;
    m_built = BuildMathMLFromText(MathTreeTesting::Wide("<math>" + body + "</math>"), equation,
                                  Ulvo::CAttributeCollection());
    if (m_built.root == nullptr) return "failed " + std::to_string(m_built.status);
    return Children(Row());
  }
  /// The tree written compact in the content mode, entity style 2.
  std::string Written(uint32_t contentMode) const {
    MMLOutputOptions options;
    options.entityStyle = 2;
    options.compact = 1;
    options.contentMode = contentMode;
    Ulvo::CString text;
    Ulvo::CStringStream stream(text);
    EXPECT_TRUE(WriteMathML(*m_built.root->GetFirstChild(), stream, options));
    return std::string(text.GetText(), static_cast<size_t>(text.GetLength()));
  }
  /// The math node's inferred row.
  CMathMLNode* Row() const { return m_built.root->GetFirstChild()->GetFirstChild(); }
  /// The first node of the row.
  CMathMLNode* Top() const { return Row()->GetFirstChild(); }
  /// The content tree behind the first node of the row.
  std::string Content() const {
    const CMathMLNode* link = Top()->GetContentLink();
    if (link == nullptr && Top()->GetFirstChild() != nullptr) link = Top()->GetFirstChild()->GetContentLink();
    return link != nullptr ? Line(link) : "(no content)";
  }

  CMathMLBuildResult m_built;
};

/// One conversion: MathML (without its math element), the expected line, and whether the
/// build validates.
struct SConversionCase {
  const char* name;
  const char* input;
  const char* expected;
  bool validate = false;
};

/// The parameterised suite of conversions; its test (in ContentConversionTest.cpp) converts the
/// input and compares the line. Each test file instantiates its own groups.
class ConversionCases : public ContentFixture, public ::testing::WithParamInterface<SConversionCase> {};

inline std::string CaseName(const ::testing::TestParamInfo<SConversionCase>& info) { return info.param.name; }

}  // namespace ContentTesting
