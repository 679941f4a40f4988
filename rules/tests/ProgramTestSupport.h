// rules/tests/ProgramTestSupport.h: test helpers that compile rule text served from memory and
// build small input trees from a compact form such as "r(x, x, y(z))".
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "rules/compiler/InputSource.h"
#include "rules/program/RuleProgram.h"
#include "rules/tests/RuleTestSupport.h"
#include "rules/tree/RuleEngineTree.h"

namespace Ulvo::Test {

/// Parses "name(child, child(...))" into a new tree; names are letters, digits and "_".
inline CAttrTreeNode* BuildTree(const std::string& text) {
  size_t at = 0;
  std::function<CAttrTreeNode*()> node = [&]() -> CAttrTreeNode* {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t start = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_' || text[at] == '#')) ++at;
    auto* result = new CAttrTreeNode(W(text.substr(start, at - start)).GetText());
    if (at < text.size() && text[at] == '(') {
      ++at;
      while (at < text.size() && text[at] != ')') {
        result->InsertChild(node());
        while (at < text.size() && (text[at] == ',' || text[at] == ' ')) ++at;
      }
      ++at;
    }
    return result;
  };
  return node();
}

/// The tree in the compact form (names only).
inline std::string Shape(const CAttrTreeNode* node) {
  std::string text = U8(node->GetName());
  if (!node->GetChildCount()) return text;
  text += "(";
  for (int i = 0; i < node->GetChildCount(); ++i) text += (i ? ", " : "") + Shape(node->GetChild(i));
  return text + ")";
}

/// Compiles rule text named "main.tdl" (further files through `source`).
class ProgramFixture : public ::testing::Test {
 protected:
  /// Compiles into `program`; the sink's answer decides whether compiling goes on.
  bool Compile(const std::string& text, bool goOn = true, bool manifestOnly = false, CStream* log = nullptr) {
    source.Add("main.tdl", text);
    sink = std::make_unique<CRecordingSink>(goOn);
    context = std::make_unique<CTestContext>(source, sink.get(), true, false);
    EXPECT_TRUE(context->OpenMain("main.tdl"));
    program = std::make_unique<CRuleProgram>(functions);
    return program->Compile(*context, log, manifestOnly);
  }
  /// Runs the compiled program over a tree in the compact form; the output tree's root is "out".
  bool Run(const std::string& tree, CStream* log = nullptr) {
    input = std::make_unique<CRuleEngineTree>(BuildTree(tree));
    output = std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"out"));
    return program->Run(*input, *output, false, log);
  }
  std::string Messages() const {
    std::string all;
    for (const std::string& message : sink->messages) all += message + "\n--\n";
    return all;
  }

  IRuleEngineFunction* const* functions = nullptr;
  CMemoryInputSource source;
  std::unique_ptr<CRecordingSink> sink;
  std::unique_ptr<CTestContext> context;
  std::unique_ptr<CRuleProgram> program;
  std::unique_ptr<CRuleEngineTree> input;
  std::unique_ptr<CRuleEngineTree> output;
};

}  // namespace Ulvo::Test
