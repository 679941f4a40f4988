// mathml/tree/AppliedFunction.h: a name applied to an argument by a function application
// (U+2061): what the application applies, whether that is a function name, and what it applies
// to. Layout spaces a function name and its argument by this answer when it builds, and speech
// says "of" by it; neither looks at the tree's shape for it again.
//
// Converters write the application after a name ("sin", "f", "log" with its base), in rows of
// its own, inside a script's base (log_2 n, lim_{n→∞} a_n: it applies after the script
// element), at the end of a group whose argument follows the group (Temml's sin θ), and after
// every \operatorname, also where nothing follows to apply it to (P = NP, ZF + AC).
#pragma once

#include "mathml/tree/NeutralWrapper.h"

class CMathMLNode;

/// Whether the element is an mo of U+2061 alone.
bool IsFunctionApplication(const CMathMLNode& node);

struct SApplicationInBase {
  const CMathMLNode* row = nullptr;          ///< the row of the base that holds the two
  const CMathMLNode* name = nullptr;         ///< its first child, the name
  const CMathMLNode* application = nullptr;  ///< its second, the application (in its wrappers)
};

/// For msub, msup, msubsup, munder, mover and munderover whose base, through its wrappers, is a
/// row of a name and a function application: the three; nothing for any other element.
SApplicationInBase FindApplicationInBase(const CMathMLNode& script, EWrapperReader reader);

/// What a function application applies, and to what.
struct SAppliedFunction {
  /// What stands before the application in its row (in the wrappers that hold nothing but the
  /// application): the name; the script element when the application ends its base with the
  /// name; null when nothing does.
  const CMathMLNode* name = nullptr;
  /// The name is a function name: a word of several characters written as an identifier, an
  /// operator or text, bare, with scripts, or in rows, styles or padded boxes of its own. A
  /// letter (f), a symbol (∂, ∇²), a number or a row of several items is none.
  bool word = false;
  /// The application is a space of its own, between a word written as an identifier and a
  /// letter or a number right after it in a row ("ln x"); before anything else the name's own
  /// spacing sets it off, or nothing does.
  bool spaced = false;
  /// The name is a base with scripts or limits (msub to munderover): a large operator's or a
  /// limit's, whose words end in what the application applies to.
  bool scripted = false;
  /// What the application applies to: the element after it, past spaces, or after the groups
  /// (rows, styles, paddings) and the script element that it ends; null when there is nothing
  /// to apply it to, at the end, or before an operator that takes no operand on its right: a
  /// relation, a binary operator other than a minus sign, a postfix operator, punctuation, a
  /// closing fence.
  const CMathMLNode* argument = nullptr;
};

/// The answer for an mo of U+2061, its neighbours read through the reader's wrappers; nothing
/// for any other element.
SAppliedFunction FindAppliedFunction(const CMathMLNode& application, EWrapperReader reader);

/// Whether the element begins what a function application applies to, by that answer: it is the
/// argument, or the first element of the groups that are (the sign of sin −x, flat or in a row).
bool BeginsAppliedArgument(const CMathMLNode& element, EWrapperReader reader);
