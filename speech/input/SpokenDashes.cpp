// speech/input/SpokenDashes.cpp: an en dash read as the minus sign, a hyphen, a range or a bar by
// its token and its neighbours.

#include "speech/input/SpokenDashes.h"

#include <string>

#include "mathml/dictionaries/ScriptElements.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/tree/NeutralWrapper.h"

namespace {

constexpr char16_t kEnDash = 0x2013;
constexpr char16_t kEmDash = 0x2014;
constexpr char16_t kMinus = 0x2212;
constexpr char16_t kMacron = 0x00AF;
constexpr char16_t kJoiner = 0x2060;  // word joiner

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

/// Whether the token, in groups that hold only it, is the script under or over a base.
bool IsLimitScript(const CMathMLNode& token) {
  const CMathMLNode* at = &token;
  const CMathMLNode* parent = at->GetParent();
  while (parent != nullptr && IsGroup(*parent) && parent->GetFirstChild() == parent->GetLastChild()) {
    at = parent;
    parent = at->GetParent();
  }
  if (parent == nullptr || parent->GetFirstChild() == at) return false;
  const SScriptElement* script = FindScriptElement(parent->GetTag());
  return script != nullptr && script->limits;
}

/// Whether the element beside the token in its row, with no space between, is a number.
bool NumberBeside(const CMathMLNode& token, bool after) {
  bool spaced = false;
  const CMathMLNode* beside = ThroughWrappers(RowNeighbour(&token, after, &spaced), EWrapperReader::kSpeech);
  return !spaced && beside != nullptr && beside->GetTag() == &TagKw::Mn;
}

/// An en dash of a text at `i`: what it stands for by the characters beside it.
char16_t TextDash(const CMathMLNode& token, const std::u16string& text, size_t i) {
  size_t first = i;
  while (first > 0 && text[first - 1] == kJoiner) --first;
  size_t end = i + 1;
  while (end < text.size() && text[end] == kJoiner) ++end;
  const char16_t before = first > 0 ? text[first - 1] : 0;
  const char16_t after = end < text.size() ? text[end] : 0;
  if (IsDigit(before) && IsDigit(after)) return kEnDash;
  if (IsLetter(before) && IsLetter(after)) return u'-';
  if (before == 0 && after == 0 && NumberBeside(token, false) && NumberBeside(token, true)) return kEnDash;
  return kMinus;
}

}  // namespace

Ulvo::CWString SpokenDashes(const CMathMLNode& token, const Ulvo::CWString& written) {
  if (written.View().find(kEnDash) == std::u16string_view::npos && written.View().find(u"--") == std::u16string_view::npos) {
    return written;
  }
  std::u16string text(written.View());
  const bool isText = token.GetTag() == &TagKw::Mtext;
  // TeX's dashes in a text; the text keeps its length, as the roles of its points go by place, a
  // silent joiner standing for the hyphens after the first.
  for (size_t i = 0; isText && i < text.size(); ++i) {
    size_t run = 0;
    while (i + run < text.size() && text[i + run] == u'-') ++run;
    if (run == 2 || run == 3) {
      text[i] = run == 2 ? kEnDash : kEmDash;
      for (size_t k = 1; k < run; ++k) text[i + k] = kJoiner;
    }
    if (run > 0) i += run - 1;
  }
  bool dashes = true;
  for (const char16_t c : text) dashes = dashes && (c == kEnDash || c == kEmDash || c == kJoiner);
  // Without points to keep in place, the joiners go.
  if (dashes && IsLimitScript(token)) {
    std::u16string bar;
    for (const char16_t c : text) {
      if (c != kJoiner) bar += kMacron;
    }
    return Ulvo::CWString(bar);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kEnDash) text[i] = isText ? TextDash(token, text, i) : kMinus;
  }
  return Ulvo::CWString(text);
}
