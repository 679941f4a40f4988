// mathml/input/MathTreeDump.cpp: the plain-line form of a MathML tree.

#include "mathml/input/MathTreeDump.h"

#include <cstdio>
#include <vector>

#include "framework/text/String.h"
#include "mathml/dictionaries/AttrKeyword.h"
#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MathNode.h"

namespace {

// Writes a MathML tree as text, each node's line ahead of its children's, with two more blanks of
// indent per level. One output string is handed down the recursion and only appended to, so the
// lines come in document order. UTF-16 values are narrowed first and then pass through the same
// quoting, which keeps a line feed inside a text from breaking the one-line-per-node form.
void AppendQuoted(std::string& out, const Ulvo::CWString& text) {
  Ulvo::CString narrow;
  narrow.AssignWide(text.GetText(), text.GetLength());
  out += QuoteText(narrow.View());
}

void DumpNode(std::string& out, const CMathMLNode& node, int level) {
  // The level must not be negative: the cast to an unsigned size would turn it into a huge count
  // of blanks.
  out.append(2 * static_cast<size_t>(level), ' ');
  const char16_t* tag = node.GetTag() != nullptr ? node.GetTag()->name : u"?";
  Ulvo::CString name;
  name.AssignWide(tag);
  out += name.GetText();
  out += " origin=" + std::to_string(node.GetOrigin());
  if (!node.GetText().IsEmpty()) {
    out += ' ';
    AppendQuoted(out, node.GetText());
  }
  if (const auto* content = dynamic_cast<const CContentNode*>(&node)) {
    // Position 0 is a real separator place and is printed; a negative one means there is nothing
    // to print.
    if (content->GetSeparatorPosition() >= 0) out += " sep=" + std::to_string(content->GetSeparatorPosition());
  }
  for (const Ulvo::CAttributeEntry& entry : node.GetOwnAttributes().GetEntries()) {
    Ulvo::CWString value;
    entry.value->ToText(value);
    name.AssignWide(entry.keyword->GetName());
    out += ' ';
    out += name.GetText();
    out += '=';
    AppendQuoted(out, value);
  }
  // Points at the node's own list, so nothing is copied; it stays null for other kinds of node,
  // which get no brackets.
  const std::vector<CMathMLError>* errors = nullptr;
  if (const auto* merror = dynamic_cast<const CMerrorNode*>(&node)) errors = &merror->GetErrors();
  if (const auto* root = dynamic_cast<const CMainMathMLNode*>(&node)) errors = &root->GetRepairs();
  if (errors != nullptr && !errors->empty()) {
    out += " [";
    bool first = true;
    for (const CMathMLError& error : *errors) {
      Ulvo::CWString message;
      error.FormatMessage(message);
      if (!first) out += ' ';
      first = false;
      AppendQuoted(out, message);
    }
    out += ']';
  }
  out += '\n';
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    DumpNode(out, *child, level + 1);
  }
}

}  // namespace

std::string DumpMathMLTree(const CMathMLNode& node, int level) {
  std::string out;
  DumpNode(out, node, level);
  return out;
}

std::string QuoteText(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass the test for control
    // characters below; unsigned, it reaches the last branch and is kept.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}
