// renderer/equation/IMathMLTextSource.h: IMathMLTextSource, what the MathML text exports (the
// clipboard data, the text for dialogs and translators, the "MathML" image record) ask of the
// equation: its MathML written with given options, and the text of an annotation.
#pragma once

#include "renderer/equation/MathMLOutputOptions.h"
#include "platform/Com.h"

namespace Ulvo {
class CStream;
}

class IMathMLTextSource {
 public:
  /// Writes the MathML into the stream (in the stream's encoding). E_FAIL without MathML;
  /// E_ABORT when the writer failed with a message (reported as status -4604), E_FAIL for
  /// another failure.
  virtual HRESULT WriteMathML(Ulvo::CStream& stream, const CMathMLOutputOptions& options) = 0;
  /// The text of the first annotation whose encoding attribute is `encoding` exactly, in a new
  /// BSTR in place of `*text` (S_OK); E_FAIL, with `*text` unchanged, when there is none.
  virtual HRESULT GetAnnotation(const char* encoding, BSTR* text) = 0;

 protected:
  ~IMathMLTextSource() = default;
};
