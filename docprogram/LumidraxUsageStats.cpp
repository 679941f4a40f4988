// docprogram/LumidraxUsageStats.cpp: the six usage counters of the document program.

#include "docprogram/LumidraxUsageStats.h"

namespace LumidraxUsage {

// Defined in one file so that their order in the counter list (newest first) is fixed.
Ulvo::CCountUsageStat EqTotal("EqTotal");
Ulvo::CCountUsageStat EqMax("EqMax");
Ulvo::CCountUsageStat ErrsDoc("ErrsDoc");
Ulvo::CCountUsageStat ErrsConfig("ErrsConfig");
Ulvo::CCountUsageStat ErrsUsage("ErrsUsage");
Ulvo::CCountUsageStat OptOverwrite("OptOverwrite");

}  // namespace LumidraxUsage

void WriteUsageStats() {
  // The counters stay in the process until the registry store for them is written.
}
