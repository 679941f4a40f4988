// mathml/content/ApplyConverters.h: the conversion of an apply (or bind) by its operator, with
// one converter per operator or group of operators. ConvertApply chooses; the converters live in
// ApplyConversion.cpp (functions, infix and list operators), ArithmeticConverters.cpp,
// BindingConverters.cpp (quantifiers, bind, lambda), SymbolFormConverters.cpp (the numbers and
// selectors written as symbols) and CalculusConverters.cpp / LimitConverters.cpp.
//
// When an apply is converted its operator and arguments are presentation markup already, each
// linked to the content node it was made from. A converter answers the top node of the new
// markup, or null to leave the apply to the token conversion.
#pragma once

#include <cstdint>

class CMathMLNode;
struct CTagKeyword;

/// What ConvertApply found out about the apply it converts.
struct SApplyContext {
  CMathMLNode* apply = nullptr;
  /// The content node behind the operator node (the apply's first child), or that node itself
  /// when it has none.
  CMathMLNode* op = nullptr;
  /// The operator's resolved tag.
  const CTagKeyword* tag = nullptr;
  /// The operator was written as a csymbol.
  bool csymbol = false;
  /// The application needs parentheses where it stands.
  bool parenthesize = false;

  /// The operator tag's name ("" without one).
  const char16_t* Name() const;
};

/// Converts an apply or a bind; null leaves it to the token conversion.
CMathMLNode* ConvertApply(CMathMLNode* apply);

// ApplyConversion.cpp.
CMathMLNode* ConvertFunctionApplication(const SApplyContext& s);
CMathMLNode* ConvertPrefixFunction(const SApplyContext& s);
CMathMLNode* ConvertFunctionOfList(const SApplyContext& s);
CMathMLNode* ConvertMaxMin(const SApplyContext& s);
CMathMLNode* ConvertMean(const SApplyContext& s);
CMathMLNode* ConvertInfix(const SApplyContext& s);
CMathMLNode* ConvertTimes(const SApplyContext& s);
CMathMLNode* ConvertMinus(const SApplyContext& s);
/// Shows × instead of the invisible times between two numbers of a product row.
void ShowNumberTimes(CMathMLNode* row);
/// Parenthesises a complex-cartesian number argument "a + b i" under an operator that binds at
/// least as tightly as plus.
void FenceComplexArgument(CMathMLNode* apply, CMathMLNode* argument);

// ArithmeticConverters.cpp.
CMathMLNode* ConvertDivide(const SApplyContext& s);
CMathMLNode* ConvertPower(const SApplyContext& s);
CMathMLNode* ConvertFactorial(const SApplyContext& s);
CMathMLNode* ConvertRoot(const SApplyContext& s);
CMathMLNode* ConvertLog(const SApplyContext& s);
CMathMLNode* ConvertTranspose(const SApplyContext& s);
CMathMLNode* ConvertExp(const SApplyContext& s);
CMathMLNode* ConvertInverse(const SApplyContext& s);
CMathMLNode* ConvertEnclosed(const SApplyContext& s, const char16_t* open, const char16_t* close);
CMathMLNode* ConvertQuotient(const SApplyContext& s);
CMathMLNode* ConvertConjugate(const SApplyContext& s);
CMathMLNode* ConvertSelector(const SApplyContext& s);
CMathMLNode* ConvertMoment(const SApplyContext& s);

// BindingConverters.cpp.
CMathMLNode* ConvertQuantifier(const SApplyContext& s);
/// Null with fewer than three children.
CMathMLNode* ConvertBind(const SApplyContext& s);
CMathMLNode* ConvertLambdaApplication(const SApplyContext& s);

// SymbolFormConverters.cpp: each declines (null) on a count repair.
CMathMLNode* ConvertRational(const SApplyContext& s);
CMathMLNode* ConvertComplexCartesian(const SApplyContext& s);
CMathMLNode* ConvertComplexPolar(const SApplyContext& s);
CMathMLNode* ConvertBasedNumber(const SApplyContext& s);
CMathMLNode* ConvertIndexSelector(const SApplyContext& s);

// CalculusConverters.cpp and LimitConverters.cpp.
CMathMLNode* ConvertBigOperator(const SApplyContext& s);
CMathMLNode* ConvertDerivative(const SApplyContext& s);
/// `diff` written as a symbol and "nthdiff".
CMathMLNode* ConvertOrdinaryDerivative(const SApplyContext& s);
/// `partialdiff` written as a symbol and "partialdiffdegree".
CMathMLNode* ConvertPartialDerivative(const SApplyContext& s);
CMathMLNode* ConvertLimit(const SApplyContext& s);
