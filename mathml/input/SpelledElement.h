// mathml/input/SpelledElement.h: the empty MathML element that a token's whole text spells as
// markup. A converter that wrote an empty element as text leaves "<mi/>" or
// "<mo fence=\"true\" stretchy=\"true\"/>" as what a token holds; the tree builder reads such a
// token as the element it spells.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "framework/text/String.h"

struct CTagKeyword;

struct SSpelledElement {
  /// A presentation element of the tag dictionary other than math.
  const CTagKeyword* tag = nullptr;
  /// Names and values as written, in their order.
  std::vector<std::pair<Ulvo::CWString, Ulvo::CWString>> attributes;
};

/// True when the whole text (trimmed) is one empty element written as markup: "<", a MathML
/// presentation element's name, attributes with quoted values, "/>". Any other text, a name
/// of no presentation element, or one with a prefix, answers false; so does markup that an XML
/// reader would refuse or read as no MathML (an attribute written twice, a default namespace
/// other than MathML's), with `refused` (when given) saying why, for a warning; `refused` is
/// left empty for text that spells no element at all.
bool ReadSpelledElement(std::u16string_view text, SSpelledElement& element, Ulvo::CWString* refused = nullptr);
