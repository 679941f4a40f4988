// mathml/input/SAXErrorHandlerImpl.h: the SAX error handler of text parsing: it records the
// first fatal error as a result code and a message "At line L, col C:  " + the reader's text,
// the place counted in the caller's text rather than in the wrapped document.
#pragma once

#include <vector>

#include "framework/text/String.h"
#include "mathml/internal/HTMLObject.h"
#include "platform/SaxReader.h"

namespace Ulvo {

/// Free-standing: the last Release deletes it.
class SAXErrorHandlerImpl final : public HTMLTree::TRefCounted<ISAXErrorHandler> {
 public:
  /// Text the wrapping put into the caller's: `length` UTF-16 units before the caller's `line`
  /// and `column` (from 1), or, for a negative `length`, that many units of the caller's left
  /// out from there. None runs over a line's end.
  struct SInsertion {
    int line;
    int column;
    int length;
  };
  explicit SAXErrorHandlerImpl(std::vector<SInsertion> insertions = {}) : m_insertions(std::move(insertions)) {}
  SAXErrorHandlerImpl(const SAXErrorHandlerImpl&) = delete;
  SAXErrorHandlerImpl& operator=(const SAXErrorHandlerImpl&) = delete;

  /// ISAXErrorHandler gives the handler; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  /// Ignored: S_OK.
  HRESULT error(ISAXLocator* locator, const OLECHAR* message, HRESULT result) override;
  /// Records the first fatal error; S_OK.
  HRESULT fatalError(ISAXLocator* locator, const OLECHAR* message, HRESULT result) override;
  /// Ignored: S_OK.
  HRESULT ignorableWarning(ISAXLocator* locator, const OLECHAR* message, HRESULT result) override;

  /// 0 until a fatal error.
  HRESULT GetParseResult() const { return m_parseResult; }
  const CWString& GetMessage() const { return m_message; }
  bool HasError() const { return m_hasError; }

 private:
  ~SAXErrorHandlerImpl() override = default;

  HRESULT m_parseResult = 0;
  CWString m_message;
  std::vector<SInsertion> m_insertions;
  bool m_hasError = false;
};

}  // namespace Ulvo
