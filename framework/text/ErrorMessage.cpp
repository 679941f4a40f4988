// framework/text/ErrorMessage.cpp: the exception that carries a wide message.

#include "framework/text/ErrorMessage.h"

namespace Ulvo {

CErrorMessage::CErrorMessage(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  m_message.AppendListItem(format, args);
  va_end(args);
}

void CErrorMessage::AppendListItemFormat(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  m_message.AppendListItem(format, args);
  va_end(args);
}

}  // namespace Ulvo
