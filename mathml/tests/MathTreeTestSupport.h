// Helpers of the tree building and writing tests: text conversions, a tree built from MathML
// text as plain lines, and a fixture that restores the validation switch.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "framework/text/String.h"
#include "mathml/input/EntityMark.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeDump.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/Validation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"

namespace MathTreeTesting {

inline Ulvo::CWString Wide(const std::string& text) { return Ulvo::ToWString(text.c_str()); }

inline std::string Narrow(std::u16string_view text) {
  Ulvo::CString narrow;
  narrow.AssignWide(text.data(), static_cast<int>(text.size()));
  return std::string(narrow.GetText(), static_cast<size_t>(narrow.GetLength()));
}
inline std::string Narrow(const Ulvo::CWString& text) { return Narrow(text.View()); }

inline std::string Dump(const CMathMLNode& node) { return DumpMathMLTree(node); }

/// The text built without ambient attributes; the equation's fields go to `equation`.
inline CMathMLBuildResult Build(const std::string& text, CMathTreeEquationRecord& equation) {
  return BuildMathMLFromText(Wide(text), equation, Ulvo::CAttributeCollection());
}
inline CMathMLBuildResult Build(const std::string& text) {
  CMathTreeEquationRecord equation;
  return Build(text, equation);
}

/// The math node of the text's tree as plain lines, or the failure.
inline std::string BuildDump(const std::string& text) {
  CMathMLBuildResult built = Build(text);
  if (built.root == nullptr) return "failed " + std::to_string(built.status) + ": " + Narrow(built.message);
  return Dump(*built.root->GetFirstChild());
}

/// Restores the validation switch after the test.
class ValidationScope : public ::testing::Test {
 protected:
  ValidationScope() : m_saved(GetMathMLValidation()) {}
  ~ValidationScope() override { SetMathMLValidation(m_saved); }

 private:
  bool m_saved;
};

}  // namespace MathTreeTesting
