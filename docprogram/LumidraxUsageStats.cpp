// docprogram/LumidraxUsageStats.cpp: the six usage counters of the document program and their
// registry key.

#include "docprogram/LumidraxUsageStats.h"

#include "framework/config/RegKey.h"
#include "framework/config/TextTemplate.h"

namespace LumidraxUsage {

// Defined in one file so that their order in the counter list (newest first) is fixed.
Ulvo::CCountUsageStat EqTotal("EqTotal");
Ulvo::CCountUsageStat EqMax("EqMax");
Ulvo::CCountUsageStat ErrsDoc("ErrsDoc");
Ulvo::CCountUsageStat ErrsConfig("ErrsConfig");
Ulvo::CCountUsageStat ErrsUsage("ErrsUsage");
Ulvo::CCountUsageStat OptOverwrite("OptOverwrite");

}  // namespace LumidraxUsage

bool CUsageStatWriter::Visit(Ulvo::CUsageStat& counter) {
  Ulvo::CString text;
  counter.GetValueText(text);
  (void)m_key.SetString(counter.GetName(), text.GetText());
  return true;
}

Ulvo::CString GetUsageStatsKeyPath() {
  Ulvo::CTextTemplate expansion("<CompanyKey><ShortAppKey><MajVersion>", "<>");
  // An undefined variable keeps its placeholder, which must not become part of a key name.
  for (const char* name : {"CompanyKey", "ShortAppKey", "MajVersion"}) expansion.ReplaceText(name, "");
  Ulvo::CString path("HKEY_CURRENT_USER\\SOFTWARE\\Corvanta");
  if (!expansion.GetString().IsEmpty()) {
    path += '\\';
    path += expansion.GetString();
  }
  return path;
}

bool WriteUsageStats() {
  Ulvo::CString path = GetUsageStatsKeyPath();
  // One update of the store for all values, so that no other process sees half a run.
  Ulvo::CRegUpdate update(path.GetText());
  Ulvo::CRegKey key;
  if (!key.Open(path.GetText(), Ulvo::CRegKey::kCreate)) return false;
  CUsageStatWriter writer(key);
  Ulvo::CUsageStat::VisitAll(writer);
  key.Close();
  return true;
}
