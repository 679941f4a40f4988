// mathml/content/SymbolFormConverters.cpp: numbers and selectors written as applications of
// MathML 3 symbols: rationals, complex numbers in both forms, numbers in a base, and vector and
// matrix selectors. The number forms decline on a wrong count, leaving a function application.

#include "mathml/content/ApplyConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"

namespace {

// Three children (the symbol and two arguments), or null after the count repair.
bool TakeTwoArguments(const SApplyContext& s, CMathMLNode*& first, CMathMLNode*& second) {
  // On a misfit the symbol is still in place, so the caller's null return leaves an apply that can
  // be shown as a function application.
  if (CheckArgumentCount(s.apply, 3, 3) != kArgumentsFit) return false;
  first = ChildAt(s.apply, 1);
  second = ChildAt(s.apply, 2);
  // The symbol goes last: once it is deleted the arguments move down to indexes 0 and 1, and the
  // lookups above would miss.
  delete s.apply->GetFirstChild();
  return true;
}

bool IsZero(const CMathMLNode* node) { return IsNumberWithText(node, u"0"); }

// The row becomes the single child of an outer row, so the parentheses enclose it as one unit.
CMathMLNode* FenceInNewRow(CMathMLNode* row) {
  CMathMLNode* fenced = new CMrowNode({row});
  FenceChildren(fenced, false, true, u"(", u")");
  return fenced;
}

}  // namespace

CMathMLNode* ConvertRational(const SApplyContext& s) {
  CMathMLNode* numerator = nullptr;
  CMathMLNode* denominator = nullptr;
  if (!TakeTwoArguments(s, numerator, denominator)) return nullptr;
  // Arguments 3 and 4 give the fraction 3/4, in the order they were written.
  return new CMfracNode({numerator, denominator});
}

CMathMLNode* ConvertComplexCartesian(const SApplyContext& s) {
  CMathMLNode* real = nullptr;
  CMathMLNode* imaginary = nullptr;
  if (!TakeTwoArguments(s, real, imaginary)) return nullptr;
  const bool realZero = IsZero(real);
  const bool imaginaryZero = IsZero(imaginary);
  // A zero part is hidden only when the other is not zero: (3, 0) gives 3, (0, 2) gives 2i, and
  // (0, 0) keeps both as 0+0i.
  const bool showReal = !(realZero && !imaginaryZero);
  const bool showImaginary = !(imaginaryZero && !realZero);
  CMathMLNode* row = NewRow();
  if (showReal) {
    AppendChild(row, real);
  } else {
    delete real;
  }
  // The two flags are equal exactly when both parts are shown, which is when a plus is needed.
  if (realZero == imaginaryZero) AppendChild(row, NewMo(u"+"));
  if (showImaginary) {
    AppendChild(row, imaginary);
    AppendChild(row, NewMo(u"\u2062"));
    AppendChild(row, NewMi(u"\uED12"));
  } else {
    delete imaginary;
  }
  // A single term needs no parentheses, so they are added only around a sum.
  return s.parenthesize && showReal && showImaginary ? FenceInNewRow(row) : row;
}

CMathMLNode* ConvertComplexPolar(const SApplyContext& s) {
  CMathMLNode* modulus = nullptr;
  CMathMLNode* argument = nullptr;
  if (!TakeTwoArguments(s, modulus, argument)) return nullptr;
  CMathMLNode* row = NewRow();
  // A modulus of 1 is left out with its invisible times, leaving just the power.
  const bool showModulus = !IsNumberWithText(modulus, u"1");
  if (showModulus) {
    AppendChild(row, modulus);
    AppendChild(row, NewMo(u"\u2062"));
  } else {
    delete modulus;
  }
  // U+ED12 and U+ED11 are the characters the constants table gives for imaginaryi and
  // exponentiale, so both spellings look alike.
  CMathMLNode* exponent = new CMrowNode({NewMi(u"\uED12"), NewMo(u"\u2062"), argument});
  AppendChild(row, new CMsupNode({NewMi(u"\uED11"), exponent}));
  return s.parenthesize && showModulus ? FenceInNewRow(row) : row;
}

CMathMLNode* ConvertBasedNumber(const SApplyContext& s) {
  CMathMLNode* base = nullptr;
  CMathMLNode* digits = nullptr;
  if (!TakeTwoArguments(s, base, digits)) return nullptr;
  // The base is the first argument but is drawn second: 16 and FF give FF with the subscript 16.
  return new CMsubNode({digits, base});
}

CMathMLNode* ConvertIndexSelector(const SApplyContext& s) {
  delete s.apply->GetFirstChild();
  // The selected object is the last argument and the ones before it are indexes: 1, 2, M gives M
  // with the subscript "1,2".
  CMathMLNode* selected = s.apply->GetLastChild();
  CMathMLNode* indexes = NewRow();
  while (CMathMLNode* index = s.apply->GetFirstChild()) {
    if (index == selected) break;
    if (indexes->GetFirstChild() != nullptr) AppendChild(indexes, NewMo(u","));
    // Appending takes the index out of the apply, so the next GetFirstChild yields its successor
    // and the loop moves on until it meets the selected node.
    AppendChild(indexes, index);
  }
  if (selected == nullptr) return indexes;
  return new CMsubNode({selected, indexes});
}
