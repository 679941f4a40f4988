// docprogram/tests/MeaningRewrites.h: rewrites of a line of MathML text that keep what it means:
// an element in a wrapper that changes nothing, attributes without effect, characters written as
// references, an operator's dictionary values written out, the namespace as a prefix or left out.
// Each is made on the text, so that the line keeps every other byte as written.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace EquivalenceTest {

/// One element of a line, by where its tags stand in the text.
struct SElement {
  std::string prefix;  ///< "" or the prefix before ':'
  std::string name;    ///< the local name
  size_t open = 0;     ///< the start tag is [open, openEnd)
  size_t openEnd = 0;
  size_t close = 0;  ///< the end tag is [close, closeEnd); both openEnd for an empty element
  size_t closeEnd = 0;
  int parent = -1;
  std::vector<int> children;
  std::vector<std::pair<std::string, std::string>> attributes;  ///< name as written, value as written
  /// A presentation element outside annotations, content and elementary math: a row may stand
  /// where it stands.
  bool inPresentation = false;

  const std::string* Attribute(const std::string& attribute) const;
  bool Empty() const { return close == openEnd && closeEnd == openEnd; }
};

/// A line of MathML text and its elements in document order; `error` says where the scan failed.
struct SLine {
  std::string text;
  std::vector<SElement> elements;
  std::string error;

  /// "msub#12": the name and the element's place in document order, as reports name it.
  std::string Describe(int element) const;
};

SLine ScanLine(const std::string& text);

/// Whether the element's children are laid out as one row, written or inferred.
bool IsRowContainer(const std::string& name);

/// The wrappers of a row: "mrow", "mstyle", "mpadded", each without attributes.
extern const char* const kWrappers[3];

/// Whether a one-child wrapper may stand in the element's place.
bool CanWrap(const SLine& line, int element);
/// The line with the element inside a wrapper of that name, in the element's own prefix.
std::string Wrap(const SLine& line, int element, const std::string& wrapper);

/// The line with `data-equiv`, `class` and `id` on each listed element (those it has already
/// kept as written); every element when `elements` is empty.
std::string AddInertAttributes(const SLine& line, const std::vector<int>& elements);

enum class ECharacterForm { kNumeric, kEntityName };
/// The line with each character above U+007F, in text and attribute values, written as a numeric
/// reference or as its entity name (where it has one); only those directly inside (or on) the
/// listed elements when `elements` is not empty.
std::string WriteCharacters(const SLine& line, ECharacterForm form, const std::vector<int>& elements);

/// The attributes an operator has already, as the operator dictionary gives them for its form:
/// (name, value) pairs for the mo element and the form it takes.
using FOperatorDefaults =
    std::function<std::vector<std::pair<std::string, std::string>>(int element, const std::string& form)>;
/// The form of an mo from its place: prefix first in a row of several, postfix last, infix else;
/// an embellished operator takes the place of the outermost element it embellishes.
std::string InferredForm(const SLine& line, int mo);
/// The line with each listed mo (every mo when empty) given its form, when it is not written, and
/// the defaults that it does not carry.
std::string GiveOperatorDefaults(const SLine& line, const std::vector<int>& elements, const FOperatorDefaults& defaults);

/// The line with its MathML elements in a namespace prefix "m" instead of the default one; empty
/// when the line uses a prefix already.
std::string PrefixNamespace(const SLine& line);
/// The line with its math element in no namespace, as an HTML page holds it.
std::string DropNamespace(const SLine& line);

/// Edits that change what a line draws, for the suites that measure its image.
/// The line with each listed element given those (name, value) attributes; a value it has
/// already is replaced.
std::string SetAttributes(const SLine& line,
                          const std::map<int, std::vector<std::pair<std::string, std::string>>>& attributes);
/// The line with the content of each listed element replaced by that text.
std::string ReplaceContent(const SLine& line, const std::map<int, std::string>& contents);

}  // namespace EquivalenceTest
