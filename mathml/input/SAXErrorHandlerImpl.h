// mathml/input/SAXErrorHandlerImpl.h: the SAX error handler of text parsing: it records the
// first fatal error as a result code and a message "At line L, col C:  " + the reader's text,
// the place counted in the caller's text rather than in the wrapped document.
#pragma once

#include "framework/text/String.h"
#include "mathml/internal/HTMLObject.h"
#include "platform/SaxReader.h"

namespace Ulvo {

/// Free-standing: the last Release deletes it.
class SAXErrorHandlerImpl final : public HTMLTree::TRefCounted<ISAXErrorHandler> {
 public:
  /// `prefixLength`: the UTF-16 units the wrapping put before the caller's text on line 1.
  explicit SAXErrorHandlerImpl(int prefixLength = 0) : m_prefixLength(prefixLength) {}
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
  int m_prefixLength;
  bool m_hasError = false;
};

}  // namespace Ulvo
