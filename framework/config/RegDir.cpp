// framework/config/RegDir.cpp: the registry tree's entries and path operations, the stores and
// the setting bindings. The text forms are read and written in RegText.cpp.

#include "framework/config/RegDir.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/config/RegKey.h"
#include "framework/internal/LocationPath.h"
#include "framework/text/FileStream.h"
#include "platform/RegistryText.h"

namespace Ulvo {
namespace {

// The '/'-separated components of a path; false for an empty path or component.
bool SplitPath(const char* path, std::vector<CString>& components) {
  // The result is cleared first, but a path that fails later leaves the components found so far,
  // so callers use the list only after a true result.
  components.clear();
  if (!path || !*path) return false;
  const char* start = path;
  for (const char* p = path;; ++p) {
    if (*p == '/' || *p == 0) {
      // Two separators in a row, or one at either end, give an empty component here: "a//b", "/a"
      // and "a/" all fail, while "a/b" gives two components.
      if (p == start) return false;
      components.emplace_back(start, static_cast<int>(p - start));
      if (*p == 0) return true;
      start = p + 1;
    }
  }
}

// Comments are passed over because they share the list with named entries but have no name. Values
// and directories share one set of names, so the caller must check the kind of what it gets.
std::shared_ptr<CRegEntry> FindChild(const CRegEntry& dir, const CString& name) {
  for (const auto& child : dir.GetChildren()) {
    if (child->GetKind() != CRegEntry::kComment && child->GetName() == name) return child;
  }
  return nullptr;
}

}  // namespace

CRegEntry::CRegEntry(EKind kind, const char* name, const char* text)
    : m_kind(kind), m_name(name ? name : ""), m_text(text ? text : "") {}

// Does not look for an existing child of that name; callers use FindChild first to keep names
// unique. The entry must itself be held by a shared_ptr, or weak_from_this gives an empty parent
// link.
std::shared_ptr<CRegEntry> CRegEntry::AddChild(EKind kind, const char* name, const char* text) {
  auto child = std::make_shared<CRegEntry>(kind, name, text);
  // The link is weak so that parent and child do not keep each other alive, and it is set before
  // MarkModified, which climbs through it to the root.
  child->m_parent = weak_from_this();
  m_children.push_back(child);
  child->MarkModified();
  return child;
}

void CRegEntry::MarkModified() {
  m_modified = true;
  // Marking the ancestors lets Flush decide from the root's mark alone whether anything below it
  // changed.
  for (auto parent = m_parent.lock(); parent; parent = parent->m_parent.lock()) parent->m_modified = true;
}

void CRegEntry::ClearModified() {
  m_modified = false;
  for (const auto& child : m_children) child->ClearModified();
}

// Taking the entry by value keeps it alive while the old one is released, even if that release
// destroys the tree it belonged to. Counting up before down leaves the count unchanged when both
// are the same entry.
void CRegDir::Point(std::shared_ptr<CRegEntry> entry) {
  if (entry) ++entry->m_handles;
  if (m_entry) --m_entry->m_handles;
  m_entry = std::move(entry);
}

void CRegDir::ClearModifiedMarks() {
  if (m_entry) m_entry->ClearModified();
}

const char* CRegDir::GetName() const { return m_entry ? m_entry->GetName().GetText() : ""; }

bool CRegDir::IsModified() const { return m_entry && m_entry->IsModified(); }

// Null for a missing component, for a value in the middle of the path and for an empty path, so a
// handle cannot look up its own directory this way.
std::shared_ptr<CRegEntry> CRegDir::Lookup(const char* path) const {
  std::vector<CString> components;
  if (!m_entry || !SplitPath(path, components)) return nullptr;
  std::shared_ptr<CRegEntry> at = m_entry;
  for (const CString& name : components) {
    if (at->GetKind() != CRegEntry::kDirectory) return nullptr;
    at = FindChild(*at, name);
    if (!at) return nullptr;
  }
  return at;
}

// For "a/b/c" it finds or creates "a" and "b", returns "b" and sets last to "c", which may or may
// not exist. Directories created before a later component fails stay in the tree.
std::shared_ptr<CRegEntry> CRegDir::WalkToParent(const char* path, CString& last) {
  std::vector<CString> components;
  if (!m_entry || m_entry->GetKind() != CRegEntry::kDirectory || !SplitPath(path, components)) return nullptr;
  std::shared_ptr<CRegEntry> at = m_entry;
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    std::shared_ptr<CRegEntry> next = FindChild(*at, components[i]);
    if (!next) {
      // Names are checked only when an entry has to be created; existing ones are found by
      // comparison alone.
      if (!IsValidName(components[i].GetText())) return nullptr;
      next = at->AddChild(CRegEntry::kDirectory, components[i].GetText(), nullptr);
    } else if (next->GetKind() != CRegEntry::kDirectory) {
      return nullptr;
    }
    at = next;
  }
  last = components.back();
  return at;
}

RStatus CRegDir::GetEntryKind(const char* path) const {
  std::shared_ptr<CRegEntry> entry = Lookup(path);
  if (!entry) return E_NotFound;
  return entry->GetKind() == CRegEntry::kDirectory ? S_RegIsDirectory : S_RegIsValue;
}

bool CRegDir::OpenSubDir(const char* path, CRegDir& handle) const {
  std::shared_ptr<CRegEntry> entry = Lookup(path);
  if (!entry || entry->GetKind() != CRegEntry::kDirectory) return false;
  handle.Point(std::move(entry));
  return true;
}

// The pointer leads into the entry's own text, so it must not be used after the value is set again
// or deleted.
const char* CRegDir::GetValueText(const char* path) const {
  std::shared_ptr<CRegEntry> entry = Lookup(path);
  return entry && entry->GetKind() == CRegEntry::kValue ? entry->GetText().GetText() : nullptr;
}

bool CRegDir::GetValue(const char* path, CString& value) const {
  const char* text = GetValueText(path);
  if (!text) return false;
  value = text;
  return true;
}

// As long as the value exists the result is true, and a text that does not start with a number
// gives 0.
bool CRegDir::GetInt(const char* path, int32_t& value) const {
  const char* text = GetValueText(path);
  if (!text) return false;
  value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  return true;
}

bool CRegDir::GetUInt(const char* path, uint32_t& value) const {
  const char* text = GetValueText(path);
  if (!text) return false;
  value = static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
  return true;
}

const CRegEntry* CRegDir::GetNthEntry(int n) const {
  if (!m_entry || n < 0) return nullptr;
  for (const auto& child : m_entry->GetChildren()) {
    if (child->GetKind() == CRegEntry::kComment) continue;
    // n counts down over the named entries. With the children comment, "a", "b" and n = 1, the
    // comment is skipped, "a" lowers n to 0 and "b" is returned. Deleting an entry shifts the
    // numbers of those after it.
    if (n-- == 0) return child.get();
  }
  return nullptr;
}

bool CRegDir::GetEntryName(int n, CString& name) const {
  const CRegEntry* entry = GetNthEntry(n);
  if (!entry) return false;
  name = entry->GetName();
  return true;
}

// An existing directory is opened as it is, so repeated calls give handles on the same entry. The
// handle changes only on success.
bool CRegDir::CreateSubDir(const char* path, CRegDir& handle) {
  CString last;
  std::shared_ptr<CRegEntry> parent = WalkToParent(path, last);
  if (!parent) return false;
  std::shared_ptr<CRegEntry> dir = FindChild(*parent, last);
  if (dir && dir->GetKind() != CRegEntry::kDirectory) return false;
  if (!dir) {
    if (!IsValidName(last.GetText())) return false;
    dir = parent->AddChild(CRegEntry::kDirectory, last.GetText(), nullptr);
  }
  handle.Point(std::move(dir));
  return true;
}

bool CRegDir::SetValue(const char* path, const char* text) {
  if (!text) text = "";
  // Tested before WalkToParent, so that a refused text does not leave newly created directories
  // behind.
  if (!Platform::RegText::IsWritableText(text)) return false;
  CString last;
  std::shared_ptr<CRegEntry> parent = WalkToParent(path, last);
  if (!parent) return false;
  std::shared_ptr<CRegEntry> value = FindChild(*parent, last);
  if (value) {
    if (value->GetKind() != CRegEntry::kValue) return false;
    // Writing the same text leaves the marks alone, so that a later Flush does not save for
    // nothing.
    if (value->m_text != text) {
      value->m_text = text;
      value->MarkModified();
    }
    return true;
  }
  if (!IsValidName(last.GetText())) return false;
  parent->AddChild(CRegEntry::kValue, last.GetText(), text);
  return true;
}

bool CRegDir::SetInt(const char* path, int32_t value) {
  CString text;
  text.Format("%d", value);
  return SetValue(path, text.GetText());
}

bool CRegDir::SetUInt(const char* path, uint32_t value) {
  CString text;
  text.Format("%u", value);
  return SetValue(path, text.GetText());
}

bool CRegDir::DeleteEntry(const char* path) {
  std::shared_ptr<CRegEntry> entry = Lookup(path);
  if (!entry) return false;
  std::shared_ptr<CRegEntry> parent = entry->m_parent.lock();
  if (!parent) return false;
  auto& siblings = parent->m_children;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (*it == entry) {
      siblings.erase(it);
      // The erase makes the iterator invalid, so the loop has to end here. The local entry pointer
      // still keeps the removed subtree alive.
      break;
    }
  }
  // A handle may still hold the detached entry. Without this reset, a change made through that
  // handle would go on marking the old tree as modified.
  entry->m_parent.reset();
  parent->MarkModified();
  return true;
}

void CRegDir::AddComment(const char* text) {
  if (!m_entry || m_entry->GetKind() != CRegEntry::kDirectory) return;
  CString line = text ? text : "";
  // A comment is kept as one line, so both line end characters are replaced before it is stored.
  line.ReplaceChar('\r', ' ');
  line.ReplaceChar('\n', ' ');
  m_entry->AddChild(CRegEntry::kComment, nullptr, line.GetText());
}

// Merges into what is already here: values of the same name are overwritten and directories are
// combined. After a false result, everything copied up to that point remains.
bool CRegDir::CopyTree(const CRegDir& source) {
  if (!source.m_entry || !m_entry) return false;
  // A copy of the list, so that copying a directory into itself stays finite.
  std::vector<std::shared_ptr<CRegEntry>> children = source.m_entry->GetChildren();
  for (const auto& child : children) {
    if (child->GetKind() == CRegEntry::kValue) {
      (void)SetValue(child->GetName().GetText(), child->GetText().GetText());
    } else if (child->GetKind() == CRegEntry::kDirectory) {
      CRegDir from, to;
      from.Point(child);
      // CreateSubDir opens or makes the target directory, and the recursion then works on handles
      // to both sides.
      if (!CreateSubDir(child->GetName().GetText(), to) || !to.CopyTree(from)) return false;
    }
  }
  return true;
}

bool CRegDir::IsValidName(const char* name) { return name && Platform::RegText::IsValidName(name); }

void CRegDir::SanitizeName(CString& name) {
  std::string clean = Platform::RegText::SanitizeName(name.View());
  name.Assign(clean.data(), static_cast<int>(clean.size()));
}

// The root is made with make_shared because AddChild takes its parent link from weak_from_this.
CMemRegistry::CMemRegistry() { Point(std::make_shared<CRegEntry>(CRegEntry::kDirectory, "(root)", nullptr)); }

RStatus CRegistry::Load() {
  m_errorLine = 0;
  RStatus status = DoLoad();
  if (status.Succeeded()) m_loaded = true;
  // A missing source does not count as a failure, so a new store can be filled and then created by
  // Flush.
  m_loadFailure = status.Failed() && status != E_NotFound ? status : Ok;
  // Reading adds entries through the same calls as an edit and marks them, so without this a store
  // just loaded would look changed.
  ClearModifiedMarks();
  return status;
}

RStatus CRegistry::Flush() {
  // Tested first, so an unchanged tree gives Ok even after a failed load.
  if (!IsModified()) return Ok;
  if (m_loadFailure.Failed()) return m_loadFailure;
  RStatus status = DoSave();
  // The marks stay after a failed save, so the next Flush tries again.
  if (status.Succeeded()) ClearModifiedMarks();
  return status;
}

RStatus CFileRegistry::DoLoad() {
  CFileStream stream;
  RStatus status = stream.Open(m_path, CStream::kReadOnly | CStream::kTranslateLineEnds);
  if (status.Failed()) return status;
  int line = 0;
  status = ReadText(stream, &line);
  SetErrorLine(line);
  return status;
}

RStatus CFileRegistry::DoSave() { return SaveToFile(m_path); }

// Returns a store without calling Load, so the caller has to do that before expecting saved
// entries.
std::unique_ptr<CRegistry> CreateRegistry(const char* location) {
  if (!location) return nullptr;
  if (std::strncmp(location, "FILE:", 5) == 0) {
    CFSPath path;
    // The offset skips the 5 characters of "FILE:"; the "REG:" branch skips 4 in the same way.
    if (!PathFromLocation(location + 5, path)) return nullptr;
    return std::make_unique<CFileRegistry>(path);
  }
  if (std::strncmp(location, "REG:", 4) == 0) return std::make_unique<CWinRegRegistry>(location + 4);
  return nullptr;
}

CRegStringSetting::CRegStringSetting(CRegDir& dir, const char* name, const char* defaultText)
    : m_dir(dir), m_name(name) {
  // Written only when nothing has this name, so an existing value is kept even if it is empty. If
  // the name belongs to a directory, the default is not stored and Get returns null. m_dir is a
  // second handle on the same entry, so the default goes into the caller's tree.
  if (m_dir.GetEntryKind(name) == E_NotFound) (void)m_dir.SetValue(name, defaultText);
}

// Looks the value up on each call, so changes made through other handles are seen, and a deleted
// value gives null instead of the default.
const char* CRegStringSetting::Get() const { return m_dir.GetValueText(m_name.GetText()); }

}  // namespace Ulvo
