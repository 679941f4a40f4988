// mathml/internal/LengthText.h: what the length values share: the printing of a length's number
// and the test that nothing but white space follows a length.
#pragma once

namespace Ulvo {

class CWString;
struct CLengthParseResult;

namespace LengthText {

/// Replaces `out` by the number with as many decimals as it needs: none for a 32-bit integer;
/// otherwise enough to reach the first significant digit and at most three more, trailing
/// zeros dropped; "0" for a magnitude below about 1e-14.
void FormatNumber(double x, CWString& out);

/// Nothing but white space follows the part of `text` that `result` says was consumed.
bool RestIsSpace(const char16_t* text, const CLengthParseResult& result);

}  // namespace LengthText
}  // namespace Ulvo
