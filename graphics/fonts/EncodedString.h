// graphics/fonts/EncodedString.h: Ulvo::CEncodedString, a run of font codes together with the
// encoding in which they are codes. Text runs are converted into a font's encoding before they
// are measured or drawn.
#pragma once

#include "framework/text/String.h"

namespace Ulvo {

class CEncoding;

class CEncodedString {
 public:
  /// Each byte of the text becomes one code, zero-extended.
  CEncodedString(const char* text, const CEncoding* encoding);
  /// The units of the text are the codes.
  CEncodedString(const char16_t* text, const CEncoding* encoding);
  /// One code. A character of U+F700-U+F7FF in the "ZRCode" encoding stands for a raw byte code
  /// of the current font: the run then holds code (character - 0xF700) in "Unknown".
  CEncodedString(char16_t character, const CEncoding* encoding);

  /// Re-encodes the run: each code goes through its character to the target's first code for
  /// it; codes without a target code are dropped.
  void ConvertTo(const CEncoding* target);
  /// Becomes the source converted to the target, as a copy converted, without the copy.
  void AssignConverted(const CEncodedString& source, const CEncoding* target);
  /// The low byte of every code, in order.
  void GetBytes(CString& out) const;

  const CWString& GetText() const { return m_text; }
  /// Not owned; may be null when no encoding was given.
  const CEncoding* GetEncoding() const { return m_encoding; }

 private:
  CWString m_text;
  const CEncoding* m_encoding;
};

}  // namespace Ulvo
