// mathml/input/EntityMark.cpp: finding, writing and unmarking entity marks.

#include "mathml/input/EntityMark.h"

#include "platform/SaxReader.h"

namespace Ulvo {

namespace {

// Appends `text`, each mark written as "&name;" and every other character through `put`.
template <class FPut>
void AppendResolvingMarks(std::u16string& out, std::u16string_view text, FPut put) {
  size_t at = 0;
  SEntityMark mark;
  // Only the text between marks goes through `put`; the "&" and ";" written here bypass it. In the
  // markup form a mark named "alpha" gives "&alpha;", while a literal "&alpha;" gives
  // "&amp;alpha;".
  while (FindEntityMark(text, at, &mark)) {
    for (size_t i = at; i < mark.start; ++i) put(out, text[i]);
    out += u'&';
    out += mark.name;
    out += u';';
    at = mark.start + mark.length;
  }
  for (size_t i = at; i < text.size(); ++i) put(out, text[i]);
}

}  // namespace

void AppendEntityMark(std::u16string& text, std::u16string_view name) {
  text += kEntityMarkStart;
  text += name;
  text += kEntityMarkEnd;
}

bool FindEntityMark(std::u16string_view text, size_t from, SEntityMark* mark) {
  // The closing 0 ends the string for find_first_of and is not itself searched for.
  constexpr char16_t kMarks[] = {kEntityMarkStart, kEntityMarkEnd, 0};
  size_t search = from;
  while (true) {
    size_t start = text.find(kEntityMarkStart, search);
    if (start == std::u16string_view::npos) return false;
    size_t end = text.find_first_of(kMarks, start + 1);
    if (end == std::u16string_view::npos) return false;
    // The next mark character must be an end mark with at least one character before it. For
    // start, start, "amp", end, the first start fails and the second gives start 1, length 5.
    if (text[end] == kEntityMarkEnd && end > start + 1) {
      mark->start = start;
      mark->length = end + 1 - start;
      mark->name = text.substr(start + 1, end - start - 1);
      return true;
    }
    // Resuming at `end`, not after it, lets a second start character open a mark; since `end` lies
    // past `start`, the loop advances.
    search = end;
  }
}

void AppendUnmarkedText(std::u16string& out, std::u16string_view text) {
  AppendResolvingMarks(out, text, [](std::u16string& o, char16_t c) { o += c; });
}

void AppendEscapedMarkup(std::u16string& out, std::u16string_view text) {
  AppendResolvingMarks(out, text, [](std::u16string& o, char16_t c) {
    switch (c) {
      case u'&': o += u"&amp;"; break;
      case u'<': o += u"&lt;"; break;
      case u'>': o += u"&gt;"; break;
      case u'"': o += u"&quot;"; break;
      default: o += c; break;
    }
  });
}

}  // namespace Ulvo
