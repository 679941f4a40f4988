// eqnprogram/internal/Messages.cpp: loading and filling the equation program's messages.

#include "eqnprogram/internal/Messages.h"

#include "framework/app/ResString.h"
#include "framework/text/PlainFormat.h"

namespace Ostrevel {

Ulvo::CString MakeMessage(EMessage message, std::initializer_list<std::string_view> arguments) {
  static Ulvo::CResStringArray table(41000, 100, nullptr);
  Ulvo::CString pattern;
  table.GetString(message, pattern, Ulvo::kResThirdPart);
  return Ulvo::FillPlaces(pattern.View(), arguments);
}

}  // namespace Ostrevel
