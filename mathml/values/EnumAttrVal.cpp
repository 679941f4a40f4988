// mathml/values/EnumAttrVal.cpp: the keyword search shared by every enumeration.

#include "mathml/values/EnumAttrVal.h"

#include <string_view>

namespace Ulvo {

// Both lookups are linear scans of the caller's table that stop at the first match, so record
// order settles duplicates.
bool FindEnumValue(TEnumRecords records, const char16_t* text, uint32_t& value) {
  std::u16string_view wanted(text);
  for (const SEnumRecord& record : records) {
    if (wanted == std::u16string_view(record.keyword)) {
      // Written only on a match, which lets Parse pass its own m_value and keep the old number on
      // failure.
      value = record.value;
      return true;
    }
  }
  return false;
}

const char16_t* FindEnumKeyword(TEnumRecords records, uint32_t value) {
  for (const SEnumRecord& record : records) {
    if (record.value == value) return record.keyword;
  }
  return nullptr;
}

}  // namespace Ulvo
