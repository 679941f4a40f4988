// mathml/tree/AppliedFunction.h: a function name and its application (U+2061) written inside a
// script's base, as converters write log_2 n and lim_{n→∞} a_n: the base holds the name and the
// application and nothing else. Layout and speech read it as the name with the script, applied
// after the script element.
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
