// framework/config/Profile.cpp: opening, loading and writing back profiles over their four
// sources. The section and key operations are in ProfileKeys.cpp.

#include "framework/config/Profile.h"

#include <cstring>

#include "framework/app/ResString.h"
#include "framework/config/RegKey.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/internal/LocationPath.h"
#include "framework/internal/ReplacingWrite.h"
#include "framework/text/FileStream.h"
#include "framework/text/StringUtils.h"

namespace Ulvo {
namespace {

// Loads a whole profile into a list of sections, each a vector of raw lines, and writes that list
// back on Close. The Open methods call Begin, which closes an earlier profile, then feed lines
// from their source to AddLine, and end in FinishLoad, which decides by m_status whether the
// profile counts as open. Close picks the writer by m_source and then resets the shared state.
// Registry profiles also map section names to sub-key names and back, since a name may hold
// characters that a key name cannot carry as they are.
constexpr const char* kProfileRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// A sub-key name of a registry profile: '$' and then '$/' for '\', '$_' for a blank, '$$' for
// '$' and '$' with two upper-case hex digits for a byte. Names without '$' stand as they are.
CString DecodeSectionName(const CString& stored) {
  if (stored.IsEmpty() || stored[0] != '$') return stored;
  CString name;
  // Skips the leading '$', which only marks the name as encoded: "$a$/b" gives "a\b".
  const char* p = stored.GetText() + 1;
  while (*p) {
    if (*p != '$') {
      name.AppendChar(*p++);
    } else if (p[1] == '/') {
      name.AppendChar('\\');
      p += 2;
    } else if (p[1] == '_') {
      name.AppendChar(' ');
      p += 2;
    } else if (p[1] == '$') {
      name.AppendChar('$');
      // IsHexDigit takes lower-case digits too, so they are excluded separately. The tests run
      // left to right, so the second digit is not looked at when the name ends before it.
      p += 2;
    } else if (IsHexDigit(p[1]) && IsHexDigit(p[2]) && !(p[1] >= 'a' && p[1] <= 'f') && !(p[2] >= 'a' && p[2] <= 'f')) {
      name.AppendChar(static_cast<char>(HexPairValue(p + 1)));
      p += 3;
    } else {
      // A '$' that begins none of the codes is kept as an ordinary character.
      name.AppendChar(*p++);
    }
  }
  return name;
}

// The sub-key name written for a section: encoded when the name would not read back as itself
// (it holds '\', which would nest keys, or '$').
CString EncodeSectionName(const CString& name) {
  // A blank alone does not call for encoding; it is replaced only in a name that is encoded
  // anyway. "My Keys" stays as it is, while "a\b c" becomes "$a$/b$_c".
  if (name.FindChar('\\') < 0 && name.FindChar('$') < 0) return name;
  CString stored = "$";
  for (int i = 0; i < name.GetLength(); ++i) {
    char c = name[i];
    if (c == '\\') {
      stored.Append("$/");
    } else if (c == ' ') {
      stored.Append("$_");
    } else if (c == '$') {
      stored.Append("$$");
    } else {
      stored.AppendChar(c);
    }
  }
  return stored;
}

}  // namespace

// Lines ahead of the first '[' form a section without a header, so the first section may have no
// name.
bool CProfile::SSection::HasHeader() const { return !lines.empty() && !lines[0].IsEmpty() && lines[0][0] == '['; }

CString CProfile::SSection::GetName() const {
  if (!HasHeader()) return CString();
  int close = lines[0].FindChar(']');
  CString name;
  // For "[Main]" the bracket is at 5, so 4 characters are taken from position 1. Without a closing
  // bracket the name runs to the end of the line.
  name.AssignMid(lines[0].GetText(), 1, close < 0 ? -1 : close - 1);
  return name;
}

CProfile::~CProfile() {
  if (m_open) (void)Close();
}

// Leaves m_status, the path and the signature alone, so the result of Close can still be asked for
// afterwards.
void CProfile::Reset() {
  m_sections.clear();
  m_current = -1;
  m_nextSection = 0;
  m_nextKey = 0;
  m_open = false;
  m_block = nullptr;
}

void CProfile::Begin(ESource source, bool readOnly) {
  // Must come before the members are overwritten, because writing back the old profile still needs
  // its source and its read-only state.
  if (m_open) (void)Close();
  Reset();
  m_source = source;
  m_readOnly = readOnly;
  m_status = Ok;
}

// On failure the reason is left in m_status, which the loaders return or FinishLoad examines.
bool CProfile::AddLine(const char* text, int length) {
  if (length > kMaxLineLength) {
    m_status = E_Read;
    return false;
  }
  // Empty lines are dropped here, and the file and memory writers put one behind each section
  // again.
  if (length == 0) return true;
  // A first line that is no header still opens a section, so back() below has something to refer
  // to.
  if (text[0] == '[' || m_sections.empty()) {
    if (static_cast<int>(m_sections.size()) >= kMaxSections) {
      m_status = E_TooMuchData;
      return false;
    }
    m_sections.emplace_back();
  }
  m_sections.back().lines.emplace_back(text, length);
  return true;
}

// Splits at CR, LF or CR LF and stops at a zero byte, since a memory block may be larger than the
// text in it.
RStatus CProfile::LoadText(const char* text, size_t length) {
  size_t start = 0;
  while (start < length) {
    size_t end = start;
    while (end < length && text[end] != '\r' && text[end] != '\n' && text[end] != 0) ++end;
    // Checked before the cast, so that an overlong stretch cannot become a wrong int length.
    if (end - start > static_cast<size_t>(kMaxLineLength)) return E_Read;
    if (!AddLine(text + start, static_cast<int>(end - start))) return m_status;
    if (end < length && text[end] == 0) break;
    start = end + 1;
    // Steps over the LF of a CR LF pair, which would otherwise count as a further, empty line.
    if (end < length && text[end] == '\r' && start < length && text[start] == '\n') ++start;
  }
  return Ok;
}

RStatus CProfile::LoadFile() {
  CFileStream stream;
  RStatus status = stream.Open(m_path, CStream::kReadOnly | CStream::kTranslateLineEnds);
  if (status.Failed()) return status;
  CString line;
  for (bool first = true;; first = false) {
    int count = 0;
    bool more = stream.ReadStringUntil(line, '\n', 0, count);
    if (stream.IsFailed()) return E_Read;
    if (!more && line.IsEmpty()) break;
    // The signature is recognized on the first line alone; the same text further down is an
    // ordinary line.
    bool signature = first && !m_signature.IsEmpty() && line == m_signature;
    if (!signature && !AddLine(line.GetText(), line.GetLength())) return m_status;
    if (!more) break;
  }
  return Ok;
}

RStatus CProfile::LoadRegistry() {
  CRegKey key;
  // A writable profile asks for create mode, so that a missing key can start out empty, like a
  // missing file.
  int32_t mode = m_readOnly ? CRegKey::kRead : CRegKey::kCreate;
  if (!key.Open(m_registryLocation.GetText(), mode)) return E_NotFound;
  CString name, value, line;
  for (uint32_t index = 0; key.GetSubKeyName(index, name); ++index) {
    line = "[";
    line.Append(DecodeSectionName(name));
    line.AppendChar(']');
    if (!AddLine(line.GetText(), line.GetLength())) return m_status;
    // The line just added begins with '[' and has therefore opened a new section, so back() is the
    // one for this sub-key.
    m_sections.back().storedName = name;
    CRegKey section;
    if (!key.OpenSubKey(name.GetText(), section, CRegKey::kRead)) continue;
    // The loop has no step of its own: NextStringValue is given the index to advance. It puts the
    // value's name in the line, to which '=' and the value are then added.
    for (uint32_t valueIndex = 0; section.NextStringValue(valueIndex, line, &value);) {
      // With a name of up to 255 characters, '=' and 2000 characters of value, the line comes to
      // at most 2256, which is exactly kMaxLineLength.
      if (value.GetLength() > kMaxValueLength) value.Delete(kMaxValueLength, value.GetLength());
      line.AppendChar('=');
      line.Append(value);
      if (!AddLine(line.GetText(), line.GetLength())) return m_status;
    }
  }
  return Ok;
}

bool CProfile::Open(const char* location, bool readOnly, const char* signature) {
  Begin(kFile, readOnly);
  if (!location) return false;
  if (std::strncmp(location, "REG*", 4) == 0) {
    const char* rest = location + 4;
    const char* slash = std::strchr(rest, '\\');
    size_t rootLength = slash ? static_cast<size_t>(slash - rest) : std::strlen(rest);
    bool known = false;
    for (const char* root : kProfileRoots) {
      // The length is compared as well, so a longer name that merely begins with a known root is
      // not accepted.
      known = known || (std::strlen(root) == rootLength && std::strncmp(root, rest, rootLength) == 0);
    }
    if (!known) {
      m_status = E_BadArgument;
      return false;
    }
    m_source = kRegistry;
    m_registryLocation = rest;
    CRegUpdate update(rest);
    m_status = LoadRegistry();
  } else {
    m_signature = signature ? signature : "";
    if (!PathFromLocation(location, m_path)) {
      m_status = E_NotFound;
      return false;
    }
    bool exists = GetLocalFileSystem().FileExists(m_path).Succeeded();
    // A missing file is an error only for reading; a writable profile starts empty and the file is
    // created at Close.
    m_status = exists ? LoadFile() : (readOnly ? E_NotFound : Ok);
  }
  return FinishLoad();
}

bool CProfile::OpenMemory(HGLOBAL block, bool readOnly) {
  Begin(kMemory, readOnly);
  size_t size = Platform::GlobalSize(block);
  // A block of size 0 is an empty profile, not an error.
  if (size > 0) {
    const char* text = static_cast<const char*>(Platform::GlobalLock(block));
    m_status = text ? LoadText(text, size) : E_Read;
    if (text) Platform::GlobalUnlock(block);
  }
  bool opened = FinishLoad();
  // Set after loading, because Begin has cleared it, and only for an open profile, so a failed one
  // keeps no handle.
  if (opened) m_block = block;
  return opened;
}

bool CProfile::OpenResources(int32_t firstNumber) {
  Begin(kResources, true);
  CResStringArray table(firstNumber, 0, nullptr);
  CString line;
  for (int32_t index = 0; table.GetString(index, line, 0) > 0 && line != "!END!"; ++index) {
    // The reason is already in m_status, so FinishLoad refuses the profile after the break.
    if (!AddLine(line.GetText(), line.GetLength())) break;
  }
  return FinishLoad();
}

bool CProfile::FinishLoad() {
  if (m_status.Failed()) {
    // Drops the lines loaded before the failure, so nothing half read remains.
    m_sections.clear();
    return false;
  }
  m_open = true;
  return true;
}

// The profile ends up closed even when writing fails; the result and m_status carry the failure.
bool CProfile::Close() {
  if (!m_open) return false;
  RStatus status = m_readOnly ? Ok : WriteBack();
  m_status = status;
  Reset();
  // Cleared after WriteBack, since WriteFile still needs it for the first line.
  m_signature.Clear();
  return status.Succeeded();
}

RStatus CProfile::WriteBack() {
  switch (m_source) {
    case kFile: return WriteFile();
    case kRegistry: return WriteRegistry();
    case kMemory: return WriteMemory();
    case kResources: return Ok;
  }
  return Ok;
}

RStatus CProfile::WriteFile() const {
  return WriteFileReplacing(m_path, CStream::kTranslateLineEnds, [this](CStream& stream) {
    // LoadFile took the signature out of the lines, so it has to be put back here. The empty line
    // behind it disappears again in AddLine on the next load.
    if (!m_signature.IsEmpty()) {
      stream.WriteString(m_signature.GetText(), m_signature.GetLength());
      stream.WriteString("\n\n");
    }
    for (const SSection& section : m_sections) {
      if (section.deleted) continue;
      for (const CString& line : section.lines) {
        stream.WriteString(line.GetText(), line.GetLength());
        stream.WriteChar('\n');
      }
      stream.WriteChar('\n');
    }
    return stream.IsFailed() ? E_Write : Ok;
  });
}

RStatus CProfile::WriteRegistry() const {
  CRegUpdate update(m_registryLocation.GetText());
  CRegKey key;
  if (!key.Open(m_registryLocation.GetText(), CRegKey::kCreate)) return E_NotFound;
  bool complete = true;
  // A section keeps the sub-key it came from unless it was renamed.
  auto subKeyOf = [](const SSection& section) {
    CString name = section.GetName();
    if (!section.storedName.IsEmpty() && DecodeSectionName(section.storedName) == name) return section.storedName;
    return EncodeSectionName(name);
  };
  // All deletions come before any writing. If A is renamed to B while the old B is deleted, a
  // single pass could remove the new B just after it was written.
  for (const SSection& section : m_sections) {
    if (!(section.modified || section.deleted) || !section.HasHeader()) continue;
    (void)key.DeleteKeyTree(subKeyOf(section).GetText());
    // A renamed section also has to give up the sub-key it was read from.
    if (!section.storedName.IsEmpty()) (void)key.DeleteKeyTree(section.storedName.GetText());
  }
  for (const SSection& section : m_sections) {
    if (section.deleted || !section.HasHeader()) continue;
    CRegKey sub;
    if (!key.OpenSubKey(subKeyOf(section).GetText(), sub, CRegKey::kCreate)) {
      complete = false;
      continue;
    }
    for (size_t i = 1; i < section.lines.size(); ++i) {
      const CString& line = section.lines[i];
      CString trimmed = line;
      trimmed.TrimLeft();
      int equals = line.FindChar('=');
      // Comments, blank lines and lines without '=' have no counterpart in the registry and are
      // not stored.
      if (trimmed.IsEmpty() || trimmed[0] == ';' || equals < 0) continue;
      CString name, value;
      name.AssignMid(line.GetText(), 0, equals);
      name.Trim();
      value.AssignMid(line.GetText(), equals + 1, -1);
      value.Trim();
      // A failed value does not stop the rest; the method writes what it can and returns Failure
      // at the end.
      if (!sub.SetString(name.GetText(), value.GetText())) complete = false;
    }
  }
  return complete ? Ok : Failure;
}

RStatus CProfile::WriteMemory() const {
  CString text;
  for (const SSection& section : m_sections) {
    if (section.deleted) continue;
    for (const CString& line : section.lines) {
      text.Append(line);
      text.Append("\r\n");
    }
    text.Append("\r\n");
  }
  // Counts the terminating zero, at which LoadText stops when the block is opened again.
  size_t size = static_cast<size_t>(text.GetLength()) + 1;
  if (!m_block || !Platform::GlobalReAlloc(m_block, size, 0)) return E_Alloc;
  // Locked after the resize, since resizing may move the contents and make an earlier pointer
  // stale.
  char* bytes = static_cast<char*>(Platform::GlobalLock(m_block));
  if (!bytes) return E_Alloc;
  std::memcpy(bytes, text.GetText(), size);
  Platform::GlobalUnlock(m_block);
  return Ok;
}

bool ProfileExists(const char* location, const char* signature) {
  CProfile profile;
  // Opened read only, so a missing file makes this fail, and Close writes nothing.
  if (!profile.Open(location, true, signature)) return false;
  profile.Close();
  return true;
}

}  // namespace Ulvo
