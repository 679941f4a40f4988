// framework/files/PreferenceManager.cpp: levels, typed values and preference strings.

#include "framework/files/PreferenceManager.h"

#include <algorithm>
#include <cstring>

#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

using CLevelList = std::list<CPreferenceManager::CLevel>;

CLevelList::iterator FindIn(CLevelList& levels, const char* name) {
  return std::find_if(levels.begin(), levels.end(),
                      [name](const CPreferenceManager::CLevel& l) { return name && l.GetName() == name; });
}

// Names and unquoted values: letters, digits and '_'.
bool IsWordChar(char c) { return IsIdentifierChar(static_cast<unsigned char>(c), false); }

}  // namespace

bool CPreferenceManager::AddGroup(const char* name, bool atFront, const char* reference) {
  auto ordinaryAt = m_ordinary.end();
  auto importantAt = m_important.end();
  if (reference) {
    ordinaryAt = FindIn(m_ordinary, reference);
    if (ordinaryAt == m_ordinary.end()) return false;
    importantAt = FindIn(m_important, reference);
    // Ordinary: before the reference at the front, else behind it; important: the mirror.
    if (!atFront) ++ordinaryAt;
    if (atFront && importantAt != m_important.end()) ++importantAt;
  } else {
    ordinaryAt = atFront ? m_ordinary.begin() : m_ordinary.end();
    importantAt = atFront ? m_important.end() : m_important.begin();
  }
  m_ordinary.emplace(ordinaryAt, name);
  m_important.emplace(importantAt, name);
  return true;
}

CPreferenceManager::CLevel* CPreferenceManager::FindGroup(const char* name, bool important) {
  CLevelList& levels = important ? m_important : m_ordinary;
  auto it = FindIn(levels, name);
  return it == levels.end() ? nullptr : &*it;
}

const CPreferenceManager::CLevel* CPreferenceManager::FindGroup(const char* name, bool important) const {
  return const_cast<CPreferenceManager*>(this)->FindGroup(name, important);
}

bool CPreferenceManager::SetValue(const char* level, const char* name, const char* value, bool important) {
  CLevel* group = FindGroup(level, important);
  if (!group) return false;
  group->GetValues().Set(name, value, important);
  return true;
}

bool CPreferenceManager::SetBool(const char* level, const char* name, bool value, bool important) {
  return SetValue(level, name, value ? "1" : "0", important);
}

bool CPreferenceManager::SetInt(const char* level, const char* name, int32_t value, bool important) {
  CString text;
  text.Format("%d", value);
  return SetValue(level, name, text.GetText(), important);
}

bool CPreferenceManager::AddValues(const char* level, const CVarList& values, bool important) {
  CLevel* group = FindGroup(level, important);
  if (!group) return false;
  class CAdder : public CVarList::CVisitor {
   public:
    CAdder(CVarList& target, bool fixed) : m_target(target), m_fixed(fixed) {}
    bool Visit(const char* name, const char* value, bool) override {
      m_target.Set(name, value, m_fixed);
      return true;
    }

   private:
    CVarList& m_target;
    bool m_fixed;
  } adder(group->GetValues(), important);
  values.Visit(adder);
  return true;
}

const char* CPreferenceManager::GetValue(const char* level, const char* name, bool important) const {
  const CLevel* group = FindGroup(level, important);
  return group ? group->GetValues().GetValueText(name) : nullptr;
}

bool CPreferenceManager::GetLevelString(const char* level, const char* name, CString& value, bool important) const {
  const CLevel* group = FindGroup(level, important);
  if (!group) {
    value.Clear();
    return false;
  }
  return group->GetValues().GetString(name, value);
}

bool CPreferenceManager::GetLevelBool(const char* level, const char* name, bool& value, bool important) const {
  const CLevel* group = FindGroup(level, important);
  return group && group->GetValues().GetBool(name, value);
}

bool CPreferenceManager::GetLevelInt(const char* level, const char* name, int32_t& value, bool important) const {
  const CLevel* group = FindGroup(level, important);
  return group && group->GetValues().GetInt(name, value);
}

const char* CPreferenceManager::FindValue(const char* name) const {
  for (const CLevelList* levels : {&m_important, &m_ordinary}) {
    for (const CLevel& level : *levels) {
      if (const char* value = level.GetValues().GetValueText(name)) return value;
    }
  }
  return nullptr;
}

bool CPreferenceManager::GetString(const char* name, CString& value) const {
  for (const CLevel& level : m_ordinary) {
    if (level.GetValues().GetString(name, value)) return true;
  }
  value.Clear();
  return false;
}

bool CPreferenceManager::GetBool(const char* name, bool& value) const {
  for (const CLevel& level : m_ordinary) {
    if (level.GetValues().GetBool(name, value)) return true;
  }
  return false;
}

bool CPreferenceManager::GetInt(const char* name, int32_t& value) const {
  for (const CLevel& level : m_ordinary) {
    if (level.GetValues().GetInt(name, value)) return true;
  }
  return false;
}

bool CPreferenceManager::IsGroupBefore(const char* first, const char* second) const {
  for (const CLevel& level : m_ordinary) {
    if (first && level.GetName() == first) return true;
    if (second && level.GetName() == second) return false;
  }
  return false;
}

bool CPreferenceManager::ParsePreferences(const char* level, const char16_t* text) {
  CString narrow;
  narrow.AssignWide(text ? text : u"");
  const char* p = narrow.GetText();
  p = SkipSpace(p);
  while (*p) {
    bool important = *p == '!';
    if (important) ++p;
    const char* nameStart = p;
    while (IsWordChar(*p)) ++p;
    if (p == nameStart || (*p != '=' && !IsSpaceAscii(*p))) return false;
    CString name(nameStart, static_cast<int>(p - nameStart));
    p = SkipSpace(p);
    if (*p != '=') return false;
    ++p;
    p = SkipSpace(p);
    CString value;
    if (*p == '"') {
      const char* close = std::strchr(p + 1, '"');
      if (!close) return false;
      value.Assign(p + 1, static_cast<int>(close - p - 1));
      p = close + 1;
      p = SkipSpace(p);
      if (*p != ';') return false;
    } else {
      const char* valueStart = p;
      while (IsWordChar(*p)) ++p;
      if (*p == 0) return true;
      if (*p != ';') return false;
      value.Assign(valueStart, static_cast<int>(p - valueStart));
    }
    ++p;
    SetValue(level, name.GetText(), value.GetText(), important);
    p = SkipSpace(p);
  }
  return true;
}

}  // namespace Ulvo
