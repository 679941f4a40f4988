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
  // The place in the caller's text: an error inside the wrapping is put where it was inserted.
  // A line's insertions come in their order, each column counted in the caller's text.
  if (column >= 0) {
    int shift = 0;
    for (const SInsertion& insertion : m_insertions) {
      if (insertion.line != line) continue;
      const int at = insertion.column + shift;
      if (insertion.length < 0) {
        // Text left out there: a place after it lies further on in the text.
        if (column >= at) shift += insertion.length;
        continue;
      }
      if (column >= at + insertion.length) {
        shift += insertion.length;
      } else if (column >= at) {
        column = at + insertion.length;  // to be moved back by the shift below
        shift += insertion.length;
      }
    }
    column -= shift;
  }
  if (line >= 0) m_message.AppendFormat(u"At line %d", line);
  if (column >= 0) m_message.AppendFormat(u", col %d:  ", column);
  m_message.Append(message ? message : u"");
  m_parseResult = result;
  return S_OK;
}

}  // namespace Ulvo
