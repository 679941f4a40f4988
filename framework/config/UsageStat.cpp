// framework/config/UsageStat.cpp: the counter list and the two counter kinds.

#include "framework/config/UsageStat.h"

#include <cstdlib>
#include <cstring>

#include "framework/config/VarList.h"

namespace Ulvo {
namespace {

// Constant-initialised, so counters built before main find it ready.
CUsageStat* g_head = nullptr;

}  // namespace

// m_next takes the old head before the body replaces it: building a, then b, gives the list b, a.
CUsageStat::CUsageStat(const char* name) : m_name(name ? name : ""), m_next(g_head) { g_head = this; }

CUsageStat::~CUsageStat() {
  // Walks the links rather than the counters, so removing the head needs no case of its own.
  for (CUsageStat** link = &g_head; *link; link = &(*link)->m_next) {
    if (*link == this) {
      *link = m_next;
      break;
    }
  }
}

bool CUsageStat::VisitAll(CVisitor& visitor) {
  // m_next is read after the visit, so a visitor must not destroy the counter it is given.
  for (CUsageStat* counter = g_head; counter; counter = counter->m_next) {
    if (!visitor.Visit(*counter)) return false;
  }
  return true;
}

void CUsageStat::ResetAll() {
  for (CUsageStat* counter = g_head; counter; counter = counter->m_next) counter->Reset();
}

bool CUsageStat::Find(const char* name, CUsageStat*& counter) {
  // The caller's variable is the loop variable, which is why it is null when no name matches. A
  // null name matches nothing.
  for (counter = g_head; counter; counter = counter->m_next) {
    if (name && std::strcmp(counter->m_name, name) == 0) return true;
  }
  return false;
}

void CUsageStat::WriteToList(CVarList& list, const char* prefix) {
  CString name, value;
  // Of two counters with the same name the older is written last, so its value stays in the list,
  // whereas Find answers with the newer.
  for (CUsageStat* counter = g_head; counter; counter = counter->m_next) {
    name = prefix ? prefix : "";
    name.Append(counter->m_name);
    counter->GetValueText(value);
    list.Set(name.GetText(), value.GetText());
  }
}

void CCountUsageStat::GetValueText(CString& text) const { text.Format("%u", m_count); }

void CCountUsageStat::SetValueText(const char* text) {
  m_count = static_cast<uint32_t>(std::strtoul(text ? text : "", nullptr, 10));
}

void CNamedCountUsageStat::Increment(const char* key) {
  // The leading '\' and the closing ':' are part of the search text, so the key "bc" does not
  // match inside "\abc:3".
  CString prefix = "\\";
  CString cleaned = key ? key : "";
  // The two separators must not occur in a key, or the entry could not be found and cut out again.
  // "a:b" and "a_b" therefore share one count.
  cleaned.ReplaceChar('\\', '_');
  cleaned.ReplaceChar(':', '_');
  prefix.Append(cleaned);
  prefix.AppendChar(':');
  uint32_t count = 0;
  int at = m_text.Find(prefix.GetText());
  if (at >= 0) {
    int digits = at + prefix.GetLength();
    // The count runs to the next entry or to the end of the text. For "abc" in "\abc:3\de_f:1", at
    // is 0, digits 5 and end 6; the text becomes "\de_f:1\abc:4".
    int end = m_text.FindChar('\\', digits);
    if (end < 0) end = m_text.GetLength();
    CString number;
    number.AssignMid(m_text.GetText(), digits, end - digits);
    count = static_cast<uint32_t>(std::strtoul(number.GetText(), nullptr, 10));
    m_text.Delete(at, end - at);
  }
  m_text.AppendFormat("%s%u", prefix.GetText(), count + 1);
}

}  // namespace Ulvo
