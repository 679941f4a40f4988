// speech/output/TreeToText.cpp: collecting the words of a speech tree, without recursion so that
// no tree depth can exhaust the stack.

#include "speech/output/TreeToText.h"

#include <utility>
#include <vector>

#include "rules/tree/AttrTreeNode.h"

using Ulvo::CAttrTreeNode;
using Ulvo::CWString;

namespace {

enum class EEscape { kNone, kXml, kSapi4 };

EEscape EscapeOf(const CAttrTreeNode& node, EEscape inherited) {
  const Ulvo::CAttrTreeAttribute* escape = node.FindAttribute(u"escape");
  if (!escape) return inherited;
  const CWString& name = escape->GetText();
  if (name == u"xml") return EEscape::kXml;
  if (name == u"sapi4") return EEscape::kSapi4;
  return EEscape::kNone;
}

/// The text being written, and whether its words end in a blank: a text's own blanks (an mtext's
/// leading or trailing space) meet the blank after every word, and the string holds one.
struct SWords {
  CWString& text;
  bool blank = true;
  /// The end of the text's last word, before the blanks and markup after it; -1 before one.
  int wordEnd = -1;

  void Add(char16_t c) {
    if (c == u' ') {
      if (blank) return;
      blank = true;
    } else {
      blank = false;
    }
    text += c;
    if (!blank) wordEnd = text.GetLength();
  }
  /// A full stop or a comma alone ends the word before it, as a sentence writes it, before the
  /// markup after that word: an engine reading the text says "dot" for a stop between blanks.
  /// False when no word stands before it.
  bool EndWord(char16_t mark) {
    if (!blank || wordEnd < 0) return false;
    // A stop's pause holds a comma's: ".," would be read as a run of punctuation.
    if (mark == u',' && wordEnd > 0 && text[wordEnd - 1] == u'.') return true;
    text.Insert(&mark, wordEnd, 1);
    ++wordEnd;
    return true;
  }
};

void AppendEscaped(const CWString& words, EEscape escape, SWords& out) {
  for (int i = 0; i < words.GetLength(); ++i) {
    const char16_t c = words[i];
    if (escape == EEscape::kNone) {
      out.Add(c);
      continue;
    }
    if (escape == EEscape::kSapi4) {
      // A lone backslash would open a control tag.
      if (c == u'\\') out.Add(u'\\');
      out.Add(c);
      continue;
    }
    switch (c) {
      case u'&': out.text += u"&amp;"; break;
      case u'<': out.text += u"&lt;"; break;
      case u'>': out.text += u"&gt;"; break;
      case u'"': out.text += u"&quot;"; break;
      case u'\'': out.text += u"&apos;"; break;
      default:
        // Characters XML cannot carry at all are left out rather than break the document.
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) continue;
        out.Add(c);
        continue;
    }
    out.blank = false;
    out.wordEnd = out.text.GetLength();
  }
}

/// Whether the token's digits follow the leaf: a point before them is the number's (".5"), no
/// full stop.
bool DigitsFollow(const CAttrTreeNode* next) {
  const Ulvo::CAttrTreeAttribute* words = next != nullptr ? next->FindAttribute(u"text") : nullptr;
  return words != nullptr && next->GetName() == u"string" && !words->GetText().IsEmpty() &&
         words->GetText()[0] >= u'0' && words->GetText()[0] <= u'9';
}

/// The words of a "string" or "markup" leaf; false for any other node. Markup stands between
/// words and leaves their blanks as they are. `next` is the leaf after it in its token, if any.
bool AppendLeaf(const CAttrTreeNode& node, EEscape escape, SWords& out, const CAttrTreeNode* next = nullptr) {
  const Ulvo::CAttrTreeAttribute* words = node.FindAttribute(u"text");
  if (!words) return false;
  if (node.GetName() == u"string") {
    const CWString& text = words->GetText();
    if (text.GetLength() == 1 && (text[0] == u'.' || text[0] == u',') && !DigitsFollow(next) && out.EndWord(text[0])) {
      return true;
    }
    AppendEscaped(text, escape, out);
    return true;
  }
  if (node.GetName() == u"markup") {
    const CWString& markup = words->GetText();
    out.text += markup;
    // A tag that closes around the word just written (say-as) holds it: a mark after the word
    // goes after the tag, or the engine would read the mark as one of the word's characters.
    if (!out.blank && markup.GetLength() > 1 && markup[0] == u'<' && markup[1] == u'/') {
      out.wordEnd = out.text.GetLength();
    }
    return true;
  }
  return false;
}

struct SVisit {
  const CAttrTreeNode* node;
  int next;  // the index of its next child to visit
  EEscape escape;
};

}  // namespace

CWString TreeToText(const CAttrTreeNode* node) {
  CWString text;
  if (!node) return text;
  SWords out{text};
  std::vector<SVisit> stack;
  stack.push_back({node, 0, EscapeOf(*node, EEscape::kNone)});
  while (!stack.empty()) {
    SVisit& top = stack.back();
    const CAttrTreeNode* current = top.node;
    if (top.next == 0) {
      if (current->GetName() == u"concat") {
        for (int i = 0; i < current->GetChildCount(); ++i) {
          AppendLeaf(*current->GetChild(i), top.escape, out, current->GetChild(i + 1));
        }
        out.Add(u' ');
        stack.pop_back();
        continue;
      }
      if (current->GetChildCount() == 0) {
        if (AppendLeaf(*current, top.escape, out) && current->GetName() == u"string") out.Add(u' ');
        stack.pop_back();
        continue;
      }
    }
    if (top.next < current->GetChildCount()) {
      const CAttrTreeNode* child = current->GetChild(top.next++);
      const EEscape escape = top.escape;
      stack.push_back({child, 0, EscapeOf(*child, escape)});
    } else {
      stack.pop_back();
    }
  }
  return text;
}
