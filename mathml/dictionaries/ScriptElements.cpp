// mathml/dictionaries/ScriptElements.cpp: the table of script elements.

#include "mathml/dictionaries/ScriptElements.h"

#include "mathml/dictionaries/TagKeywords.h"

namespace {

using Place = EScriptPlace;

// Answers which elements carry scripts or limits, and where each child goes, from one constant
// table. Both look-ups scan it in order and return a pointer into it or null, and the kind tests
// pass that result to SScriptElement::Is.
constexpr SScriptElement kElements[] = {
    {&TagKw::Msub, u"msub", false, false, {Place::kSub, Place::kNone}},
    {&TagKw::Msup, u"msup", false, false, {Place::kSuper, Place::kNone}},
    {&TagKw::Msubsup, u"msubsup", false, false, {Place::kSub, Place::kSuper}},
    {&TagKw::Mmultiscripts, u"mmultiscripts", false, true, {Place::kSub, Place::kSuper}},
    {&TagKw::Munder, u"munder", true, false, {Place::kUnder, Place::kNone}},
    {&TagKw::Mover, u"mover", true, false, {Place::kOver, Place::kNone}},
    {&TagKw::Munderover, u"munderover", true, false, {Place::kUnder, Place::kOver}},
};

}  // namespace

EScriptPlace SScriptElement::PlaceAt(int position) const {
  if (position < 1) return Place::kNone;
  // Pairs repeat without end: position 3 gives index 0, a subscript again, and position 4 gives
  // index 1, a superscript.
  if (pairs) return places[(position - 1) % 2];
  // The bound keeps the index inside the two places; for msup, position 1 is kSuper and position 2
  // already kNone.
  return position <= 2 ? places[position - 1] : Place::kNone;
}

// Compares addresses, so a null tag matches no record and gives null.
const SScriptElement* FindScriptElement(const CTagKeyword* tag) {
  for (const SScriptElement& element : kElements) {
    if (element.tag == tag) return &element;
  }
  return nullptr;
}

// The match is exact and case-sensitive. The length test must stay first, since it makes reading
// name[0] and name[1] valid; "mspace" passes this filter and is turned down only by the scan.
const SScriptElement* FindScriptElement(std::u16string_view name) {
  // Every script element's name is longer than a token's and starts "mu", "ms", "mo" or "mm".
  if (name.size() < 4 || name[0] != u'm' || (name[1] != u'u' && name[1] != u's' && name[1] != u'o' && name[1] != u'm'))
    return nullptr;
  for (const SScriptElement& element : kElements) {
    if (element.name == name) return &element;
  }
  return nullptr;
}

// An element outside the table is false for every kind, kAny included; mmultiscripts passes kAny
// but neither kFixed nor kSubSup.
bool IsScriptElement(const CTagKeyword* tag, EScriptKind kind) {
  const SScriptElement* element = FindScriptElement(tag);
  return element != nullptr && element->Is(kind);
}

bool IsScriptElement(std::u16string_view name, EScriptKind kind) {
  const SScriptElement* element = FindScriptElement(name);
  return element != nullptr && element->Is(kind);
}

std::span<const SScriptElement> GetScriptElements() { return kElements; }
