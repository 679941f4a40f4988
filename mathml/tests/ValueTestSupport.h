// mathml/tests/ValueTestSupport.h: what the value tests share: a value's printed text in UTF-8,
// so that expectations read as plain literals and failures print legibly.
#pragma once

#include "mathml/values/AttrValue.h"

#include "framework/text/String.h"

#include <string>

namespace Ulvo::Testing {

inline std::string Utf8(const char16_t* text) { return std::string(ToCString(text).View()); }

/// ToText into a string that holds a marker first, so that "left untouched" shows as the marker.
inline std::string Printed(const CAttrValue& value, const char16_t* before = u"") {
  CWString out(before);
  value.ToText(out);
  return Utf8(out.GetText());
}

}  // namespace Ulvo::Testing
