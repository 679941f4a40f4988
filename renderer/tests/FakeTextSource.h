// renderer/tests/FakeTextSource.h: an equation's MathML text as the export tests describe it:
// a text the "writer" puts into the stream (or a failure), annotations by encoding, and the
// options each write was asked for.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "renderer/equation/IMathMLTextSource.h"
#include "mathml/input/MathMLWriter.h"

namespace Ulvo::Testing {

class CFakeTextSource : public IMathMLTextSource {
 public:
  explicit CFakeTextSource(std::u16string text = u"<math><mi>x</mi></math>") : mathml(std::move(text)) {}

  /// Writes `mathml` (line feeds as the stream's line ends), then answers `writeResult`.
  HRESULT WriteMathML(Ulvo::CStream& stream, const CMathMLOutputOptions& options) override;
  HRESULT GetAnnotation(const char* encoding, BSTR* text) override;

  std::u16string mathml;
  HRESULT writeResult = S_OK;
  std::map<std::string, std::u16string> annotations;
  std::vector<CMathMLOutputOptions> writes;
};

/// A source without MathML: the writer answers E_FAIL and writes nothing.
class CEmptyTextSource : public CFakeTextSource {
 public:
  CEmptyTextSource() : CFakeTextSource(u"") { writeResult = E_FAIL; }
};

}  // namespace Ulvo::Testing
