// renderer/equation/MathMLOutputOptions.h: CMathMLOutputOptions, how the renderer's MathML text
// is written: character references, which markup of converted content, layout, namespace and
// XML declaration. Callers hand it to GetData; the renderer passes it on to the MathML writer.
#pragma once

#include <cstdint>

struct CMathMLOutputOptions {
  /// How characters that are not written as they are come out.
  enum : int32_t { kRawCharacters = 0, kDecimalReferences = 1, kHexReferences = 2, kEntityNames = 3 };
  /// Markup selection that writes the presentation markup generated from content markup; every
  /// other value writes the content markup as it came in.
  static constexpr int32_t kGeneratedPresentation = 2;

  int32_t writerFlags = 0;     ///< read by the writer alone; the renderer's callers pass 0
  int32_t characterReferences = kHexReferences;
  int32_t markupSelection = 0;
  int32_t compact = 0;         ///< non-zero: no line breaks or indentation
  int32_t namespaceDeclaration = 0;  ///< non-zero: the math element gets xmlns
  int32_t prefixed = 0;        ///< non-zero: element names get a namespace prefix
  const char16_t* prefix = nullptr;  ///< the prefix; null means "m"
  int32_t xmlDeclaration = 0;  ///< non-zero: GetData writes the XML declaration first
};
