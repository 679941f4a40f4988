// framework/config/RegStore.cpp: the registry tree store under a key (CWinRegRegistry) and the
// registry scripts.

#include <cstring>
#include <vector>

#include "framework/app/ResSource.h"
#include "framework/config/RegKey.h"
#include "framework/text/Stream.h"
#include "framework/text/StringResStream.h"

namespace Ulvo {
namespace {

// A name the tree can hold as one entry: a valid name without the path separator.
bool IsTreeName(const CString& name) { return CRegDir::IsValidName(name.GetText()) && name.FindChar('/') < 0; }

// Adds to what `dir` already holds and clears nothing. An entry that fails is noted in the result
// and the walk goes on, so one bad entry does not cost the others.
bool ReadTree(CRegDir& dir, CRegKey& key) {
  bool complete = true;
  CString name, text;
  for (uint32_t index = 0; key.NextStringValue(index, name, &text);) {
    // Values whose names begin with ';' are left out of the tree, as are names it cannot hold.
    if (name[0] == ';' || !IsTreeName(name)) continue;
    if (!dir.SetValue(name.GetText(), text.GetText())) complete = false;
  }
  for (uint32_t index = 0; key.GetSubKeyName(index, name); ++index) {
    if (!IsTreeName(name)) continue;
    CRegDir sub;
    CRegKey subKey;
    if (!dir.CreateSubDir(name.GetText(), sub) || !key.OpenSubKey(name.GetText(), subKey, CRegKey::kRead)) {
      complete = false;
      continue;
    }
    (void)ReadTree(sub, subKey);
  }
  return complete;
}

bool WriteTree(const CRegDir& dir, CRegKey& key) {
  // Cleaning first: what the tree could hold but does not is removed. Names the tree cannot
  // hold (";note", "9x") are left alone, as are values of other types than strings.
  std::vector<CString> stale;
  CString name;
  // The names are collected first and deleted afterwards, because deleting during the enumeration
  // would shift the indexes and skip values. The text is not needed, hence the null.
  for (uint32_t index = 0; key.NextStringValue(index, name, nullptr);) {
    if (IsTreeName(name) && dir.GetEntryKind(name.GetText()) == E_NotFound) stale.push_back(name);
  }
  for (const CString& value : stale) (void)key.DeleteValue(value.GetText());
  // The list is used again for sub-keys. Left filled, it would have the value names deleted as key
  // trees too.
  stale.clear();
  for (uint32_t index = 0; key.GetSubKeyName(index, name); ++index) {
    if (IsTreeName(name) && dir.GetEntryKind(name.GetText()) == E_NotFound) stale.push_back(name);
  }
  for (const CString& sub : stale) (void)key.DeleteKeyTree(sub.GetText());

  bool complete = true;
  for (int n = 0; const CRegEntry* entry = dir.GetNthEntry(n); ++n) {
    const char* entryName = entry->GetName().GetText();
    if (entry->GetKind() == CRegEntry::kValue) {
      if (!key.SetString(entryName, entry->GetText().GetText())) complete = false;
      continue;
    }
    CRegDir sub;
    CRegKey subKey;
    // kCreate makes a key for a directory that is new in the tree and opens the one that is
    // already there.
    if (!dir.OpenSubDir(entryName, sub) || !key.OpenSubKey(entryName, subKey, CRegKey::kCreate)) {
      complete = false;
      continue;
    }
    (void)WriteTree(sub, subKey);
  }
  return complete;
}

}  // namespace

// "REG*HKEY_CURRENT_USER\Software\X" is kept as "HKEY_CURRENT_USER\Software\X". The prefix must
// match in case, and a null location becomes empty text.
CWinRegRegistry::CWinRegRegistry(const char* location)
    : m_location(location && std::strncmp(location, "REG*", 4) == 0 ? location + 4 : (location ? location : "")) {}

RStatus CWinRegRegistry::DoLoad() {
  if (m_location.FindChar('\\') < 0) return E_BadArgument;
  // Declared before `key`, so it is destroyed after it: the key is closed while the update still
  // stands. DoSave relies on the same order.
  CRegUpdate update(m_location.GetText());
  CRegKey key;
  // A read-only root cannot make the key; it may still hold it.
  if (!key.Open(m_location.GetText(), CRegKey::kCreate) && !key.Open(m_location.GetText(), CRegKey::kRead)) {
    return E_NotFound;
  }
  return ReadTree(*this, key) ? Ok : Failure;
}

RStatus CWinRegRegistry::DoSave() {
  // A bare root name is refused before anything is opened. WriteTree deletes what the tree lacks,
  // and on a root that would hit the sub-keys of every program.
  if (m_location.FindChar('\\') < 0) return E_BadArgument;
  CRegUpdate update(m_location.GetText());
  CRegKey key;
  if (!key.Open(m_location.GetText(), CRegKey::kCreate)) return E_NotFound;
  return WriteTree(*this, key) ? Ok : Failure;
}

// Works on keys of its own; the holder it is called on is neither read nor changed. `key` is the
// key of the last '@' line and `sub` that of the last '/' line, so an '@' line must come before
// the other commands.
bool CRegKey::RunScript(CStream& stream, bool substituteGlobals, const CVarList* variables) {
  CRegKey key, sub;
  // The root of the open key stays locked while the script works in it.
  std::unique_ptr<CRegUpdate> update;
  CString line;
  for (;;) {
    int count = 0;
    bool more = stream.ReadStringUntil(line, '\n', 0, count);
    // The last line may lack its line end. It then arrives with `more` false but with text, is
    // still run, and the check at the bottom ends the loop.
    if (!more && line.IsEmpty()) break;
    line.TrimLeft();
    while (!line.IsEmpty() && line[line.GetLength() - 1] == '\r') line.Delete(line.GetLength() - 1, 1);
    // Comments must be sorted out before the switch, since a single '/' is a command of its own.
    if (!line.IsEmpty() && std::strncmp(line.GetText(), "//", 2) != 0) {
      if (substituteGlobals) {
        // Placeholders are filled before the line is split, so they may stand in the name as well
        // as in the value.
        GetGlobalVariables().Substitute(line);
        if (variables) variables->Substitute(line);
      }
      char command = line[0];
      CString name, value;
      int equals = line.FindChar('=');
      bool hasValue = equals >= 0;
      // The first '=' divides the line. In "#Path=C:/x" it is at 5, so the name is the 4
      // characters from 1, "Path", and the value starts at 6. Only the name has its '/' replaced;
      // the value stays "C:/x".
      name.AssignMid(line.GetText(), 1, hasValue ? equals - 1 : -1);
      if (hasValue) value.AssignMid(line.GetText(), equals + 1, -1);
      name.ReplaceChar('/', '\\');
      switch (command) {
        case '@':
          sub.Close();
          key.Close();
          // The old update is released before the new one is made. With the assignment alone the
          // new one would be built while the old was still held.
          update.reset();
          update = std::make_unique<CRegUpdate>(name.GetText());
          if (!key.Open(name.GetText(), kCreate)) return false;
          if (hasValue && !key.SetDefaultString(value.GetText())) return false;
          break;
        case '/':
          sub.Close();
          // The path is always taken from the '@' key, not from the sub-key before it, so two '/'
          // lines in a row open siblings.
          if (!key.IsOpen() || !key.OpenSubKey(name.GetText(), sub, kCreate)) return false;
          if (hasValue && !sub.SetDefaultString(value.GetText())) return false;
          break;
        case '#': {
          // Values go to the sub-key when one is open, otherwise to the '@' key.
          CRegKey& target = sub.IsOpen() ? sub : key;
          if (!target.IsOpen() || !hasValue || !target.SetString(name.GetText(), value.GetText())) return false;
          break;
        }
        case '-':
          // The open sub-key may lie in the tree to be deleted. Closing it also sends later '#'
          // lines to the '@' key.
          sub.Close();
          if (!key.IsOpen()) return false;
          (void)key.DeleteKeyTree(name.GetText());
          break;
        // A line with any other first character is ignored and does not fail the script.
        default:
          break;
      }
    }
    if (!more) break;
  }
  return true;
}

bool RunRegistryScript(int32_t number, void* module, bool substituteGlobals, const CVarList* variables) {
  CBasicResSource source(module);
  CStringResStream stream(kResourceTypeRegistryScript, static_cast<uint32_t>(number), module ? &source : nullptr);
  if (stream.IsFailed()) return false;
  // Stays closed; it is there only to call the member function, which opens its own keys.
  CRegKey runner;
  return runner.RunScript(stream, substituteGlobals, variables);
}

}  // namespace Ulvo
