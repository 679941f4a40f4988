// speech/tests/FunctionTestSupport.h: one-rule programs over the speech function table: a call
// evaluated on the top node of a small tree, the answer or the run's error text, and trees
// written compactly with attributes and characters.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "speech/functions/SpeechFunctionTable.h"

#include "rules/tests/ProgramTestSupport.h"
#include "rules/tree/AttrTreeNode.h"

namespace Ulvo::Test {

/// "name[a=1;b=x](child, ...)"; a quoted letter 'A' is a "char" node with that "unicode", and
/// #NNN one with the code NNN.
inline CAttrTreeNode* BuildSpeechTree(const std::string& text, size_t& at) {
  auto skip = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
  };
  skip();
  CAttrTreeNode* node = nullptr;
  if (at < text.size() && (text[at] == '\'' || text[at] == '#')) {
    int code = 0;
    if (text[at] == '\'') {
      code = static_cast<unsigned char>(text[at + 1]);
      at += 3;
    } else {
      size_t used = 0;
      code = std::stoi(text.substr(at + 1), &used, 0);
      at += 1 + used;
    }
    node = new CAttrTreeNode(u"char");
    node->SetNumberAttribute(u"unicode", code);
  } else {
    const size_t start = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
    node = new CAttrTreeNode(W(text.substr(start, at - start)).GetText());
  }
  if (at < text.size() && text[at] == '[') {
    const size_t end = text.find(']', at);
    std::string pairs = text.substr(at + 1, end - at - 1);
    at = end + 1;
    size_t from = 0;
    while (from < pairs.size()) {
      size_t stop = pairs.find(';', from);
      if (stop == std::string::npos) stop = pairs.size();
      const std::string pair = pairs.substr(from, stop - from);
      const size_t eq = pair.find('=');
      node->SetStringAttribute(W(pair.substr(0, eq)).GetText(), W(pair.substr(eq + 1)).GetText());
      from = stop + 1;
    }
  }
  if (at < text.size() && text[at] == '(') {
    ++at;
    skip();
    while (at < text.size() && text[at] != ')') {
      node->InsertChild(BuildSpeechTree(text, at));
      skip();
    }
    ++at;
  }
  return node;
}

inline CAttrTreeNode* BuildSpeechTree(const std::string& text) {
  size_t at = 0;
  return BuildSpeechTree(text, at);
}

/// The tree as names with the listed attributes in brackets: "mfrac[fnl=1](mi[fnl=0], ...)";
/// "char" nodes show as their code, with their attributes only when `charAttributes` is set.
inline std::string Annotated(const CAttrTreeNode* node, const std::vector<const char16_t*>& names,
                             bool charAttributes = true) {
  std::string text;
  int32_t code = 0;
  const bool isChar = node->GetName() == u"char" && node->GetNumberAttribute(u"unicode", code);
  text = isChar ? "#" + std::to_string(code) : U8(node->GetName());
  std::string shown;
  for (const char16_t* name : isChar && !charAttributes ? std::vector<const char16_t*>() : names) {
    CWString value;
    if (node->GetStringAttribute(name, value)) shown += (shown.empty() ? "" : ";") + U8(name) + "=" + U8(value);
  }
  if (!shown.empty()) text += "[" + shown + "]";
  if (node->GetChildCount()) {
    text += "(";
    for (int i = 0; i < node->GetChildCount(); ++i) {
      text += (i ? ", " : "") + Annotated(node->GetChild(i), names, charAttributes);
    }
    text += ")";
  }
  return text;
}

class SpeechFunctionFixture : public ProgramFixture {
 protected:
  SpeechFunctionFixture() { functions = SpeechFunctionTable(); }

  /// Evaluates `call` on the top node of `tree` ("match" is that node): the answer as text, or
  /// "error: " and the run's error text.
  std::string Call(const std::string& call, const std::string& tree = "top") {
    if (!Compile("outputs { any => s { v = " + call + "; }; }")) return "compile: " + Messages();
    input = std::make_unique<CRuleEngineTree>(BuildSpeechTree(tree));
    output = std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"out"));
    CTestLog log;
    if (!program->Run(*input, *output, false, &log.Stream())) return "error: " + log.Text();
    const CAttrTreeNode* s = output->GetRoot()->GetChild(0);
    CWString value;
    if (!s || !s->GetStringAttribute(u"v", value)) return "error: " + log.Text();
    // A node answer shows as its name.
    if (const CAttrTreeNode* node = s->FindAttribute(u"v")->GetNode()) return "node " + U8(node->GetName());
    return U8(value);
  }
  /// The input tree after the last Call.
  std::string Tree(const std::vector<const char16_t*>& names, bool charAttributes = true) const {
    return Annotated(input->GetTopNode(), names, charAttributes);
  }
};

}  // namespace Ulvo::Test
