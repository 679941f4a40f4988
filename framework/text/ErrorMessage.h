// framework/text/ErrorMessage.h: Ulvo::CErrorMessage, the exception that carries one wide message
// built from list items (thrown by the rule engine and others).
#pragma once

#include <cstdarg>

#include "framework/text/String.h"

namespace Ulvo {

class CErrorMessage {
 public:
  /// The message starts with one list item formatted from `format`.
  explicit CErrorMessage(const char16_t* format, ...);
  /// A message that is exactly `text`, a list already worded (not formatted or wrapped again).
  static CErrorMessage FromText(const CWString& text);
  CErrorMessage(const CErrorMessage&) = default;
  CErrorMessage& operator=(const CErrorMessage&) = default;

  /// Adds a further list item.
  void AppendListItemFormat(const char16_t* format, ...);

  const CWString& GetMessage() const { return m_message; }

 private:
  CWString m_message;
};

}  // namespace Ulvo
