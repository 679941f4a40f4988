// renderer/equation/EquationEditorData.h: the equation editor's data, which an expression may
// carry in an annotation of encoding "Calvane-ZRQP" and which the clipboard export appends as a
// block of XML comments for the editor to pick up again.
//
// The data text holds, somewhere, the product word "Calvane", a separator character S and the
// format word "ZRQP"; the characters 10 and 11 places after S stand for "+" and "-" in the
// payload, which begins 12 places after S and ends at the next S; the 4 characters after that
// are the trailer, and at least one more must follow. Only letters, digits and the two stand-ins
// count in the payload; everything else there (comment markers, line ends) is skipped.
#pragma once

#include <string_view>

#include "framework/text/String.h"
#include "platform/Com.h"

namespace Ulvo {
class CStream;
}

class IMathMLTextSource;

inline constexpr const char* kEquationEditorEncoding = "Calvane-ZRQP";

/// Payload and trailer of a data text; false (outputs unspecified) when it holds none.
bool ParseEquationDataText(std::string_view text, Ulvo::CString& payload, Ulvo::CString& trailer);
/// Payload and trailer of the equation's editor annotation (as narrow text): S_OK, else E_FAIL
/// with both empty.
HRESULT ExtractEquationData(IMathMLTextSource& source, Ulvo::CString& payload, Ulvo::CString& trailer);
/// Writes the block: a header line naming the separator, the lengths of prefix and suffix and
/// the two substitutes; then the payload with "+" and "-" replaced by them, 50 characters a
/// line, each line prefix + part + suffix, the last closed by S, the trailer and S before its
/// suffix. `substitutes` holds two characters. A trailer holding "-" could end the comment
/// early: then nothing is written and the answer is false.
bool WriteEquationDataComment(Ulvo::CStream& stream, std::string_view payload, const char* prefix, const char* suffix,
                              std::string_view trailer, char separator, const char* substitutes);
