// mathml/input/SpelledElement.cpp: reading a token's text as the empty element it spells.

#include "mathml/input/SpelledElement.h"

#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/XmlName.h"

namespace {

// The name at `at`, which moves past it; empty when no name starts there.
std::u16string_view ReadName(std::u16string_view text, size_t& at) {
  const size_t start = at;
  if (at >= text.size() || !Ulvo::IsXmlNameStartChar(text[at])) return {};
  while (at < text.size() && (Ulvo::IsXmlNameChar(text[at]) || text[at] == u':')) ++at;
  return text.substr(start, at - start);
}

void SkipBlanks(std::u16string_view text, size_t& at) {
  while (at < text.size() && Ulvo::IsXmlSpace(text[at])) ++at;
}

}  // namespace

// element -> '<' name { blank name blank? '=' blank? quoted } blank? '/>'
bool ReadSpelledElement(std::u16string_view text, SSpelledElement& spelled, Ulvo::CWString* refused) {
  spelled = SSpelledElement{};
  if (refused != nullptr) refused->Clear();
  SSpelledElement element;
  if (text.size() < 4 || text.front() != u'<' || text.substr(text.size() - 2) != u"/>") return false;
  size_t at = 1;
  const std::u16string_view name = ReadName(text, at);
  if (name.empty() || name.find(u':') != std::u16string_view::npos) return false;
  const CTagKeyword* tag = kMathMLTagDictionary.Find(Ulvo::CWString(name).GetText());
  if (tag == nullptr || tag->IsContent() || tag == &TagKw::Math) return false;
  for (;;) {
    const size_t before = at;
    SkipBlanks(text, at);
    if (text.substr(at) == u"/>") break;
    // Attributes stand apart from the name and from each other.
    if (at == before) return false;
    const std::u16string_view attribute = ReadName(text, at);
    if (attribute.empty()) return false;
    SkipBlanks(text, at);
    if (at >= text.size() || text[at] != u'=') return false;
    ++at;
    SkipBlanks(text, at);
    if (at >= text.size() || (text[at] != u'"' && text[at] != u'\'')) return false;
    // The value closes before the final "/>" and holds no "<", as in markup.
    const size_t close = text.find(text[at], at + 1);
    if (close == std::u16string_view::npos || close >= text.size() - 2) return false;
    const std::u16string_view value = text.substr(at + 1, close - at - 1);
    if (value.find(u'<') != std::u16string_view::npos) return false;
    element.attributes.emplace_back(Ulvo::CWString(attribute), Ulvo::CWString(value));
    at = close + 1;
  }
  // An XML reader refuses the first and reads the second as an element of another vocabulary.
  for (size_t i = 0; i < element.attributes.size(); ++i) {
    const Ulvo::CWString& name = element.attributes[i].first;
    for (size_t j = 0; j < i; ++j) {
      if (!(element.attributes[j].first == name)) continue;
      if (refused != nullptr) *refused = Ulvo::CWString(u"the attribute '") + name + u"' is written twice";
      return false;
    }
    if (name == u"xmlns" && !(element.attributes[i].second == u"http://www.w3.org/1998/Math/MathML")) {
      if (refused != nullptr)
        *refused = Ulvo::CWString(u"its namespace '") + element.attributes[i].second + u"' is not MathML's";
      return false;
    }
  }
  element.tag = tag;
  spelled = std::move(element);
  return true;
}
