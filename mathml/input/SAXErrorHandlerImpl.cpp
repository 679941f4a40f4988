// mathml/input/SAXErrorHandlerImpl.cpp: recording the first fatal parse error.

#include "mathml/input/SAXErrorHandlerImpl.h"

namespace Ulvo {

HRESULT SAXErrorHandlerImpl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  return HTMLTree::GiveInterface(iid == IID_ISAXErrorHandler ? static_cast<ISAXErrorHandler*>(this) : nullptr, object);
}

HRESULT SAXErrorHandlerImpl::error(ISAXLocator*, const OLECHAR*, HRESULT) { return S_OK; }

HRESULT SAXErrorHandlerImpl::ignorableWarning(ISAXLocator*, const OLECHAR*, HRESULT) { return S_OK; }

HRESULT SAXErrorHandlerImpl::fatalError(ISAXLocator* locator, const OLECHAR* message, HRESULT result) {
  if (m_hasError) return S_OK;
  m_hasError = true;
  int line = -1;
  int column = -1;
  if (locator) {
    if (FAILED(locator->getLineNumber(&line))) line = -1;
    if (FAILED(locator->getColumnNumber(&column))) column = -1;
  }
  // The wrapping stands before the caller's text on line 1; an error inside it is put at the
  // text's start.
  if (line == 1 && column >= 0) column = column > m_prefixLength ? column - m_prefixLength : 1;
  if (line >= 0) m_message.AppendFormat(u"At line %d", line);
  if (column >= 0) m_message.AppendFormat(u", col %d:  ", column);
  m_message.Append(message ? message : u"");
  m_parseResult = result;
  return S_OK;
}

}  // namespace Ulvo
