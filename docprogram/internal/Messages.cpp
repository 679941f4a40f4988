// docprogram/internal/Messages.cpp: loading and filling the document program's messages.

#include "docprogram/internal/Messages.h"

#include "framework/app/ResString.h"

namespace Lumidrax {

Ulvo::CString MakeMessage(EMessage message, std::initializer_list<std::string_view> arguments) {
  static Ulvo::CResStringArray table(40000, 100, nullptr);
  Ulvo::CString pattern;
  table.GetString(message, pattern, Ulvo::kResThirdPart);
  Ulvo::CString text;
  const auto* argument = arguments.begin();
  std::string_view rest = pattern.View();
  for (size_t at; (at = rest.find("%s")) != std::string_view::npos;) {
    text.Append(rest.data(), static_cast<int>(at));
    if (argument != arguments.end()) {
      if (!argument->empty()) text.Append(argument->data(), static_cast<int>(argument->size()));
      ++argument;
    }
    rest.remove_prefix(at + 2);
  }
  text.Append(rest.data(), static_cast<int>(rest.size()));
  return text;
}

}  // namespace Lumidrax
