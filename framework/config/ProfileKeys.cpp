// framework/config/ProfileKeys.cpp: the sections and the typed keys of a profile, and the
// global variables from a profile section.

#include <cstdlib>
#include <cstring>

#include "framework/config/Profile.h"
#include "framework/config/VarList.h"
#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

// A null prefix matches every text, which is how callers ask for an unfiltered listing.
bool StartsWithNoCase(const CString& text, const char* prefix) {
  return !prefix || StrNICmpAscii(text.GetText(), prefix, std::strlen(prefix)) == 0;
}

// The key and value of a key line: not a comment, holding '=', a key under 256 characters;
// the value trimmed and cut to kMaxValueLength.
bool SplitKeyLine(const CString& line, CString& key, CString* value) {
  // The scan only looks for the first character that is not a blank, so an indented ';' still
  // marks a comment and a line of blanks is rejected before the search for '='.
  int start = 0;
  while (start < line.GetLength() && IsSpaceAscii(line[start])) ++start;
  if (start == line.GetLength() || line[start] == ';') return false;
  int equals = line.FindChar('=');
  if (equals < 0) return false;
  // The caller's key is overwritten before the length check, so it can change even when the result
  // is false. A line such as "=x" passes with an empty key.
  key.AssignMid(line.GetText(), 0, equals);
  key.Trim();
  if (key.GetLength() > CProfile::kMaxKeyLength) return false;
  if (value) {
    value->AssignMid(line.GetText(), equals + 1, -1);
    value->Trim();
    if (value->GetLength() > CProfile::kMaxValueLength) value->Delete(CProfile::kMaxValueLength, value->GetLength());
  }
  return true;
}

CString SectionHeader(const char* name) {
  CString header = "[";
  header.Append(name);
  header.AppendChar(']');
  return header;
}

// Nothing is escaped or trimmed here. Blanks around the key or value are written as given and
// disappear when SplitKeyLine reads the line back.
CString KeyLine(const char* key, const char* value) {
  CString line = key ? key : "";
  line.AppendChar('=');
  line.Append(value ? value : "");
  return line;
}

// The text cut to size - 1 characters and terminated; nothing for a missing buffer.
void CopyCut(const CString& text, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  // One byte is kept for the terminator: with size 4, "abcdef" gives n = 3, so the buffer holds
  // "abc" and buffer[3] is 0.
  int n = text.GetLength() < size - 1 ? text.GetLength() : size - 1;
  std::memcpy(buffer, text.GetText(), static_cast<size_t>(n));
  buffer[n] = 0;
}

// Numbers of a point or rectangle: decimal tokens separated by blanks, commas and tabs; a
// missing one reads as 0.
void ReadNumbers(const CString& text, int32_t* numbers, int count) {
  const char* p = text.GetText();
  // The pointer never moves past the terminator, so atoi sees an empty text for each missing
  // number. With count 2, "10, 20" gives 10 and 20, while "5" gives 5 and 0.
  for (int i = 0; i < count; ++i) {
    while (*p == ' ' || *p == ',' || *p == '\t') ++p;
    numbers[i] = static_cast<int32_t>(std::atoi(p));
    while (*p && *p != ' ' && *p != ',' && *p != '\t') ++p;
  }
}

}  // namespace

// The pointer leads into the m_sections vector, so it must not be kept across a call that adds a
// section. Null means that no section is selected, and the key methods treat that as a missing key
// or do nothing.
CProfile::SSection* CProfile::Current() {
  return m_current >= 0 && m_current < static_cast<int>(m_sections.size()) ? &m_sections[m_current] : nullptr;
}

const CProfile::SSection* CProfile::Current() const { return const_cast<CProfile*>(this)->Current(); }

// Selects the first section of that name that is not deleted, ignoring case, and restarts the key
// listing. A failed call leaves the earlier selection in place, so a caller must check the result
// before it reads or writes keys.
bool CProfile::FindSection(const char* name, bool create) {
  if (!m_open || !name) return false;
  for (size_t i = 0; i < m_sections.size(); ++i) {
    const SSection& section = m_sections[i];
    if (!section.deleted && section.HasHeader() && StrICmpAscii(section.GetName().GetText(), name) == 0) {
      m_current = static_cast<int>(i);
      m_nextKey = 0;
      return true;
    }
  }
  // Deleted sections stay in the vector and therefore count towards the limit too.
  if (!create || static_cast<int>(m_sections.size()) >= kMaxSections) return false;
  SSection section;
  section.lines.push_back(SectionHeader(name));
  section.modified = true;
  m_sections.push_back(std::move(section));
  m_current = static_cast<int>(m_sections.size()) - 1;
  m_nextKey = 0;
  return true;
}

// Continues from m_nextSection, which is separate from m_current, so a FindSection call between
// two steps changes the selected section but not the position of this listing.
bool CProfile::NextSection(bool restart, const char* prefix, CString* name) {
  if (restart) m_nextSection = 0;
  while (m_nextSection < static_cast<int>(m_sections.size())) {
    const SSection& section = m_sections[m_nextSection++];
    if (section.deleted || !section.HasHeader()) continue;
    CString sectionName = section.GetName();
    if (!StartsWithNoCase(sectionName, prefix)) continue;
    // The index was already advanced when the section was fetched, hence the - 1.
    m_current = m_nextSection - 1;
    m_nextKey = 0;
    if (name) *name = sectionName;
    return true;
  }
  // At the end of the listing no section stays selected, so key calls made after the loop cannot
  // touch the last section visited.
  m_current = -1;
  return false;
}

// Marks every section of that name, not just the first. The entries stay in the vector so that the
// indices in m_current and m_nextSection keep their meaning.
void CProfile::DeleteSection(const char* name) {
  if (!name) return;
  for (SSection& section : m_sections) {
    if (section.HasHeader() && StrICmpAscii(section.GetName().GetText(), name) == 0) section.deleted = true;
  }
}

void CProfile::RenameSection(const char* newName) {
  SSection* section = Current();
  if (!section || !newName) return;
  CString header = SectionHeader(newName);
  if (section->HasHeader()) {
    section->lines[0] = header;
  } else {
    // A section without a header holds bare lines from index 0, so the header is inserted before
    // them instead of replacing the first one.
    section->lines.insert(section->lines.begin(), header);
  }
  section->modified = true;
}

// Takes ownership of the block: it is freed on success and also when the section cannot be
// selected or created.
bool CProfile::SetSectionBlock(const char* name, HGLOBAL block) {
  if (!FindSection(name, true)) {
    Platform::GlobalFree(block);
    return false;
  }
  SSection& section = m_sections[m_current];
  // The header line is cleared as well, so the block has to bring its own, as one made by
  // CopySectionBlock does.
  section.lines.clear();
  size_t size = Platform::GlobalSize(block);
  const char* text = static_cast<const char*>(Platform::GlobalLock(block));
  // Stops at the block's size or at a zero byte, whichever comes first, so a block without a
  // terminator is not read past its end. Empty lines are dropped, which also handles "\r\n": in
  // "[A]\r\nx=1" the stretch between '\r' and '\n' is empty, and the lines stored are "[A]" and
  // "x=1".
  for (size_t start = 0; text && start < size && text[start];) {
    size_t end = start;
    while (end < size && text[end] && text[end] != '\n' && text[end] != '\r') ++end;
    if (end > start) section.lines.emplace_back(text + start, static_cast<int>(end - start));
    start = end < size && text[end] ? end + 1 : end;
  }
  if (text) Platform::GlobalUnlock(block);
  Platform::GlobalFree(block);
  section.modified = true;
  return true;
}

// Returns a new block that the caller owns, or null when no section is selected. The header is
// included, so the result can be handed to SetSectionBlock.
HGLOBAL CProfile::CopySectionBlock() const {
  const SSection* section = Current();
  if (!section) return nullptr;
  CString text;
  for (const CString& line : section->lines) {
    text.Append(line);
    text.AppendChar('\n');
  }
  text.AppendChar('\n');
  // The extra byte takes the terminator along. The lines "[A]" and "x=1" become "[A]\nx=1\n\n", 9
  // characters, so 10 bytes are allocated.
  size_t size = static_cast<size_t>(text.GetLength()) + 1;
  HGLOBAL block = Platform::GlobalAlloc(GMEM_MOVEABLE, size);
  if (char* bytes = static_cast<char*>(Platform::GlobalLock(block))) {
    std::memcpy(bytes, text.GetText(), size);
    Platform::GlobalUnlock(block);
  }
  return block;
}

// Returns an index into the section's lines, header included, or -1. The first match wins, so
// later lines with the same key are not seen by the getters.
int CProfile::FindKeyLine(const char* key) const {
  const SSection* section = Current();
  if (!section || !key) return -1;
  CString lineKey;
  // The header has to be skipped because SplitKeyLine does not recognise it: "[a=b]" would pass as
  // a key line with the key "[a".
  for (size_t i = section->HasHeader() ? 1 : 0; i < section->lines.size(); ++i) {
    if (SplitKeyLine(section->lines[i], lineKey, nullptr) && StrICmpAscii(lineKey.GetText(), key) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Lists the key lines in their order, repeated keys included. The key and value are filled before
// the prefix is tested, so after a false result they may hold data of a line that did not match.
bool CProfile::NextKey(bool restart, const char* prefix, CString& key, CString* value) {
  const SSection* section = Current();
  if (!section) return false;
  if (restart) m_nextKey = 0;
  if (m_nextKey == 0 && section->HasHeader()) m_nextKey = 1;
  while (m_nextKey < static_cast<int>(section->lines.size())) {
    const CString& line = section->lines[m_nextKey++];
    if (SplitKeyLine(line, key, value) && StartsWithNoCase(key, prefix)) return true;
  }
  return false;
}

// The value is left untouched when the key is missing, which the overload with a default relies
// on.
bool CProfile::GetString(const char* key, CString& value) const {
  int index = FindKeyLine(key);
  if (index < 0) return false;
  CString name;
  return SplitKeyLine(Current()->lines[index], name, &value);
}

void CProfile::GetString(const char* key, const char* defaultValue, CString& value) const {
  if (!GetString(key, value)) value = defaultValue ? defaultValue : "";
}

void CProfile::GetString(const char* key, const char* defaultValue, char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  CString value;
  GetString(key, defaultValue, value);
  CopyCut(value, buffer, size);
}

// A missing key leaves an empty string in the buffer, not its old content. The result is true even
// when the text had to be cut, and a null buffer turns the call into a test for the key.
bool CProfile::GetString(const char* key, char* buffer, int size) const {
  CString value;
  bool found = GetString(key, value);
  CopyCut(value, buffer, size);
  return found;
}

// Replaces the first line with this key or, when there is none or append is set, adds the line at
// the end. Without a selected section the call does nothing.
void CProfile::SetLine(const char* key, const CString& line, bool append) {
  SSection* section = Current();
  if (!section || !key) return;
  int index = append ? -1 : FindKeyLine(key);
  if (index >= 0) {
    section->lines[index] = line;
  } else {
    section->lines.push_back(line);
  }
  section->modified = true;
}

void CProfile::SetString(const char* key, const char* value) { SetLine(key, KeyLine(key, value), false); }

// Adds a line even when the key exists. Such repeated keys are reached through NextKey, since
// GetString stops at the first.
void CProfile::AddString(const char* key, const char* value) { SetLine(key, KeyLine(key, value), true); }

// Removes the first matching line only, so with repeated keys the next one becomes the value that
// GetString finds.
void CProfile::DeleteKey(const char* key) {
  int index = FindKeyLine(key);
  if (index < 0) return;
  SSection* section = Current();
  section->lines.erase(section->lines.begin() + index);
  section->modified = true;
}

// True means that the key exists, not that its text is a number: "12px" gives 12 and "abc" gives
// 0.
bool CProfile::GetUInt(const char* key, uint32_t& value) const {
  CString text;
  if (!GetString(key, text)) return false;
  value = static_cast<uint32_t>(std::strtoul(text.GetText(), nullptr, 10));
  return true;
}

uint32_t CProfile::GetUIntOr(const char* key, uint32_t defaultValue) const {
  uint32_t value = defaultValue;
  return GetUInt(key, value) ? value : defaultValue;
}

bool CProfile::GetShort(const char* key, int16_t& value) const {
  CString text;
  if (!GetString(key, text)) return false;
  // The cast keeps the low 16 bits, so a stored 40000 reads as -25536.
  value = static_cast<int16_t>(std::strtol(text.GetText(), nullptr, 10));
  return true;
}

int16_t CProfile::GetShortOr(const char* key, int16_t defaultValue) const {
  int16_t value = defaultValue;
  return GetShort(key, value) ? value : defaultValue;
}

bool CProfile::GetByte(const char* key, uint8_t& value) const {
  int16_t number = 0;
  if (!GetShort(key, number)) return false;
  // Keeps the low 8 bits: 300 reads as 44 and -1 as 255.
  value = static_cast<uint8_t>(number);
  return true;
}

uint8_t CProfile::GetByteOr(const char* key, uint8_t defaultValue) const {
  uint8_t value = defaultValue;
  return GetByte(key, value) ? value : defaultValue;
}

void CProfile::SetUInt(const char* key, uint32_t value) {
  CString text;
  text.Format("%u", value);
  SetString(key, text.GetText());
}

void CProfile::SetShort(const char* key, int16_t value) {
  CString text;
  text.Format("%d", static_cast<int>(value));
  SetString(key, text.GetText());
}

// The stored number switches the whole mask on or off, and other bits of flags pass through. With
// flags 5 and mask 4, a stored 0 gives 1. Without the key, one set bit of the mask is enough:
// flags 4 and mask 6 give 6.
uint32_t CProfile::GetFlags(const char* key, uint32_t flags, uint32_t mask) const {
  uint32_t stored = 0;
  bool on = GetUInt(key, stored) ? stored > 0 : (flags & mask) != 0;
  return on ? (flags | mask) : (flags & ~mask);
}

bool CProfile::GetPoint(const char* key, SPoint& point) const {
  CString text;
  if (!GetString(key, text)) return false;
  int32_t numbers[2];
  ReadNumbers(text, numbers, 2);
  point.x = numbers[0];
  point.y = numbers[1];
  return true;
}

void CProfile::SetPoint(const char* key, const SPoint& point) {
  CString text;
  text.Format("%d,%d", point.x, point.y);
  SetString(key, text.GetText());
}

bool CProfile::GetRect(const char* key, SRect& rect) const {
  CString text;
  if (!GetString(key, text)) return false;
  int32_t numbers[4];
  ReadNumbers(text, numbers, 4);
  // The order in the text is top, left, bottom, right, so "1,2,3,4" has left = 2. SetRect writes
  // the same order, and the two must change together.
  rect.top = numbers[0];
  rect.left = numbers[1];
  rect.bottom = numbers[2];
  rect.right = numbers[3];
  return true;
}

void CProfile::SetRect(const char* key, const SRect& rect) {
  CString text;
  text.Format("%d,%d,%d,%d", rect.top, rect.left, rect.bottom, rect.right);
  SetString(key, text.GetText());
}

// Leaves the section selected in the profile and its key listing at the end, so a caller in the
// middle of its own listing has to start again.
RStatus LoadGlobalVariablesFromProfile(CProfile& profile, const char* section) {
  if (!profile.FindSection(section, false)) return E_NotFound;
  CString key, value;
  for (bool restart = true; profile.NextKey(restart, nullptr, key, &value); restart = false) {
    // A key with an empty value is skipped, so it does not clear a variable that is already set.
    if (!value.IsEmpty()) GetGlobalVariables().Set(key.GetText(), value.GetText());
  }
  return Ok;
}

}  // namespace Ulvo
