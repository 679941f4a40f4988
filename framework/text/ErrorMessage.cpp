// framework/text/ErrorMessage.cpp: the exception that carries a wide message.

#include "framework/text/ErrorMessage.h"

namespace Ulvo {

CErrorMessage::CErrorMessage(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  m_message.AppendListItem(format, args);
  va_end(args);
}

CErrorMessage CErrorMessage::FromText(const CWString& text) {
  // The constructor formats what it is given, so the finished text is assigned afterwards instead:
  // a percent sign in it stays as it is, and the constructor's own item is replaced.
  CErrorMessage error(u"");
  error.m_message = text;
  return error;
}

void CErrorMessage::AppendListItemFormat(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  m_message.AppendListItem(format, args);
  va_end(args);
}

}  // namespace Ulvo
