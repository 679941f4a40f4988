// docprogram/LumidraxUsageStats.h: the document program's usage counters, which a run fills and
// FinishRun stores as text values of a per-user registry key. Each run writes its own counts
// over those of the run before.
#pragma once

#include "framework/config/UsageStat.h"
#include "framework/text/String.h"

namespace Ulvo {
class CRegKey;
}  // namespace Ulvo

namespace LumidraxUsage {

/// Math elements encountered in the run's document, and the most in one document.
extern Ulvo::CCountUsageStat EqTotal;
extern Ulvo::CCountUsageStat EqMax;
/// Nothing counts these; they are stored as "0".
extern Ulvo::CCountUsageStat ErrsDoc;
extern Ulvo::CCountUsageStat ErrsConfig;
/// Rejected command lines.
extern Ulvo::CCountUsageStat ErrsUsage;
/// Runs whose -overwrite resolved to true.
extern Ulvo::CCountUsageStat OptOverwrite;

}  // namespace LumidraxUsage

/// Writes each counter it visits as a string value of the key, named after the counter.
class CUsageStatWriter : public Ulvo::CUsageStat::CVisitor {
 public:
  explicit CUsageStatWriter(Ulvo::CRegKey& key) : m_key(key) {}
  /// Always true, so that a value that cannot be written leaves the others to be written.
  bool Visit(Ulvo::CUsageStat& counter) override;

 private:
  Ulvo::CRegKey& m_key;
};

/// "HKEY_CURRENT_USER\SOFTWARE\Corvanta\" followed by the configuration's CompanyKey,
/// ShortAppKey and MajVersion; a variable the configuration does not define adds nothing, and
/// without any the key is "HKEY_CURRENT_USER\SOFTWARE\Corvanta" itself.
Ulvo::CString GetUsageStatsKeyPath();
/// Stores every counter under that key, creating it. False when the key cannot be opened;
/// failures are never reported.
bool WriteUsageStats();
