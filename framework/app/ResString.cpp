// framework/app/ResString.cpp: string tables and the framework's message tables.

#include "framework/app/ResString.h"

#include <algorithm>
#include <cstring>

#include "framework/app/ResSource.h"
#include "framework/config/VarList.h"

namespace Ulvo {
namespace {

// Reads strings from numbered tables, where a string's resource number is the table's first number
// plus an index. GetString fetches the raw text, cuts it to the part the flags select and only
// then fills in global variables, so a variable's value is never split at its own '!' characters.
// CountStrings finds a table's end by its marker, and FindString searches up to there. The
// framework's message numbers are mapped onto two such tables.
constexpr char kEndMarker[] = "!END!";
constexpr int32_t kCountLimit = 65536;

// Number 799 is index 799 of the low table, resource 1799; number 800 is index 0 of the high one,
// resource 1800. The numbering runs on without a gap, but a dual source can serve the two tables
// from different modules.
CResStringArray& FrameworkTable(int32_t number, int32_t& index) {
  static CResStringArray low(1000, 800, nullptr);
  static CResStringArray high(1800, 1000, nullptr);
  if (number < 800) {
    index = number;
    return low;
  }
  index = number - 800;
  return high;
}

bool IsFrameworkNumber(int32_t number) { return number >= 0 && number <= 999; }

// The module of a table's strings: its source (or the default one) asked by the table's first
// number, so that a dual source picks by table.
void* TableModule(CResSource* source, int32_t first) {
  return (source ? source : GetDefaultResSource())->GetModule(kResourceTypeString, first);
}

}  // namespace

// Splits "!Name!Short!Long" into the parts "Name", "Short" and "Long". Without a leading '!' the
// first part is empty, and a text with no '!' at all is wholly the third part. Part 0 keeps the
// text as it is.
int SelectResStringPart(char* text, uint32_t flags) {
  uint32_t part = flags & kResPartMask;
  if (part == 0) return static_cast<int>(std::strlen(text));
  const char* first = "";
  size_t firstLength = 0;
  char* rest = text;
  if (*rest == '!') {
    first = rest + 1;
    char* end = std::strchr(rest + 1, '!');
    firstLength = end ? static_cast<size_t>(end - first) : std::strlen(first);
    rest = end ? end + 1 : rest + 1 + firstLength;
  }
  const char* second = "";
  size_t secondLength = 0;
  const char* third = rest;
  if (char* bang = std::strchr(rest, '!')) {
    second = rest;
    secondLength = static_cast<size_t>(bang - rest);
    third = bang + 1;
  }
  const char* chosen = "";
  size_t length = 0;
  if (part == kResFirstPart) {
    chosen = first;
    length = firstLength;
  } else if (part == kResSecondPart) {
    chosen = second;
    length = secondLength;
  } else if (part == kResThirdPart) {
    chosen = third;
    length = std::strlen(third);
  }
  // The chosen part usually lies inside the text itself, so the ranges may overlap. It is never
  // longer than the text and therefore fits.
  std::memmove(text, chosen, length);
  text[length] = 0;
  return static_cast<int>(length);
}

CResStringBase::CResStringBase(int32_t firstNumber, int32_t maximumCount, CResSource* source)
    : m_first(firstNumber), m_source(source), m_maximum(maximumCount) {}

int CResStringBase::LoadRaw(int32_t index, char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  return LoadResourceString(TableModule(m_source, m_first), m_first + index, buffer, size);
}

int CResStringBase::GetString(int32_t index, char* buffer, int size, uint32_t flags) const {
  int length = LoadRaw(index, buffer, size);
  if (length == 0) return 0;
  // The part is taken from what fitted into the buffer, so the size must allow for the whole raw
  // string, not just the wanted part.
  length = SelectResStringPart(buffer, flags);
  if (flags & kResFillGlobals) {
    CString filled(buffer);
    GetGlobalVariables().Substitute(filled);
    // Substitution can lengthen the text, so it is cut to the buffer again.
    length = std::min(filled.GetLength(), size - 1);
    std::memcpy(buffer, filled.GetText(), static_cast<size_t>(length));
    buffer[length] = 0;
  }
  return length;
}

int CResStringBase::GetString(int32_t index, CString& text, uint32_t flags) const {
  text.Clear();
  const CResourceModule* module = FindResourceModule(TableModule(m_source, m_first));
  const SResourceString* entry = module ? module->FindString(m_first + index) : nullptr;
  if (!entry || entry->length == 0) return 0;
  {
    // The scope ends the direct access to the storage before Substitute and GetLength use the
    // text.
    CString::CBuffer buffer(text, entry->length + 1);
    std::memcpy(buffer.Get(), module->TextOf(*entry), static_cast<size_t>(entry->length) + 1);
    SelectResStringPart(buffer.Get(), flags);
  }
  if (flags & kResFillGlobals) GetGlobalVariables().Substitute(text);
  return text.GetLength();
}

int32_t CResStringBase::CountStrings() {
  if (m_count >= 0) return m_count;
  // Room for the marker; a longer string is cut to nine characters and still cannot equal it.
  char buffer[10];
  for (int32_t index = 0; index < kCountLimit; ++index) {
    // Only a marker's index is cached. A table with a maximum of 20 and no marker gives 20 after a
    // fresh scan each time. Absent numbers are passed over and do not end the table.
    if (m_maximum > 0 && index >= m_maximum) return m_maximum;
    if (LoadRaw(index, buffer, sizeof buffer) > 0 && std::strcmp(buffer, kEndMarker) == 0) {
      m_count = index;
      return m_count;
    }
  }
  return 0;
}

int32_t CResStringBase::FindString(const char* text) {
  if (!text) return -1;
  int32_t count = CountStrings();
  CString part;
  for (int32_t index = 0; index < count; ++index) {
    // A string without a leading '!' has an empty first part, so an empty search text matches the
    // first such index.
    GetString(index, part, kResFirstPart);
    if (part == text) return index;
  }
  return -1;
}

int LoadFrameworkString(int32_t number, char* buffer, int size, uint32_t flags) {
  // Done before the range check, so a rejected number still leaves a terminated, empty buffer.
  if (buffer && size > 0) buffer[0] = 0;
  if (!IsFrameworkNumber(number)) return 0;
  int32_t index = 0;
  return FrameworkTable(number, index).GetString(index, buffer, size, flags);
}

int LoadFrameworkString(int32_t number, CString& text, uint32_t flags) {
  text.Clear();
  if (!IsFrameworkNumber(number)) return 0;
  int32_t index = 0;
  return FrameworkTable(number, index).GetString(index, text, flags);
}

int LoadFrameworkStringW(int32_t number, CWString& text, uint32_t flags) {
  CString narrow;
  LoadFrameworkString(number, narrow, flags);
  text.AssignMultiByte(narrow.GetText());
  // Counts the converted text, so it can differ from the narrow length.
  return text.GetLength();
}

CResStringArray& GetRuleCompilerStrings() {
  // Covers resource numbers 19080 to 19099.
  static CResStringArray table(19080, 20, nullptr);
  return table;
}

}  // namespace Ulvo
