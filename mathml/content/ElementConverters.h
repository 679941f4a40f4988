// mathml/content/ElementConverters.h: the converters of the content elements that are not
// operators: tokens, numbers and constants (TokenConverters.cpp), qualifiers and small
// containers (QualifierConverters.cpp), intervals, lists, sets, vectors, matrices, lambdas and
// piecewise definitions (ContainerConverters.cpp, PiecewiseConverter.cpp) and annotations
// (AnnotationConverter.cpp); the operator symbols (OperatorSymbols.cpp).
//
// Each takes the content node after its children were built and converted and answers the top
// node of new markup, or null to leave it to the token conversion. The containers also serve
// their MathML 3 form, an apply of a csymbol, with `symbolForm` set: the operator (the first
// child) is then skipped.
#pragma once

#include <cstdint>

class CMathMLNode;
struct CTagKeyword;

// Tokens, numbers and constants.

/// ci, csymbol and every content element without a converter of its own: never null.
CMathMLNode* ConvertToken(CMathMLNode* node);
CMathMLNode* ConvertNumber(CMathMLNode* node);
/// The text a constant element shows; null for another tag.
const char16_t* FindConstantText(const CTagKeyword* tag);
CMathMLNode* ConvertConstant(CMathMLNode* node, const char16_t* text);
CMathMLNode* ConvertCs(CMathMLNode* node);
CMathMLNode* ConvertCbytes(CMathMLNode* node);
CMathMLNode* ConvertCerror(CMathMLNode* node);
CMathMLNode* ConvertShare(CMathMLNode* node);

// Operator symbols.

/// The text an operator element shows on its own (null: its own name); false for a tag that is
/// not an operator symbol.
bool FindOperatorSymbol(const CMathMLNode* node, const CTagKeyword* tag, const char16_t*& text);
CMathMLNode* ConvertOperatorSymbol(CMathMLNode* node, const char16_t* text);
/// The text a squared operator element shows under its exponent 2; null for another tag.
const char16_t* FindSquaredSymbol(const CTagKeyword* tag);
CMathMLNode* ConvertSquaredSymbol(CMathMLNode* node, const char16_t* text);

// Qualifiers and small containers.

CMathMLNode* ConvertQualifier(CMathMLNode* node);
CMathMLNode* ConvertBvar(CMathMLNode* node);
CMathMLNode* ConvertCondition(CMathMLNode* node);
CMathMLNode* ConvertFn(CMathMLNode* node);
CMathMLNode* ConvertStandaloneMoment(CMathMLNode* node);
CMathMLNode* ConvertReln(CMathMLNode* node);

// Containers.

CMathMLNode* ConvertInterval(CMathMLNode* node, bool symbolForm);
/// `tag` is list or set.
CMathMLNode* ConvertListOrSet(CMathMLNode* node, const CTagKeyword* tag, bool symbolForm);
CMathMLNode* ConvertVector(CMathMLNode* node, bool symbolForm);
CMathMLNode* ConvertMatrixRow(CMathMLNode* node, bool symbolForm);
CMathMLNode* ConvertMatrix(CMathMLNode* node, bool symbolForm);
CMathMLNode* ConvertLambda(CMathMLNode* node);
CMathMLNode* ConvertPiecewise(CMathMLNode* node, bool symbolForm);

// Annotations.

/// annotation-xml, annotation and declare.
CMathMLNode* ConvertAnnotation(CMathMLNode* node);
