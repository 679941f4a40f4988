// docprogram/LumidraxUsageStats.h: the document program's usage counters, which a run fills and
// FinishRun hands to the registry.
#pragma once

#include "framework/config/UsageStat.h"

namespace LumidraxUsage {

/// Math elements encountered in the run's document, and the most in one document.
extern Ulvo::CCountUsageStat EqTotal;
extern Ulvo::CCountUsageStat EqMax;
extern Ulvo::CCountUsageStat ErrsDoc;
extern Ulvo::CCountUsageStat ErrsConfig;
/// Rejected command lines.
extern Ulvo::CCountUsageStat ErrsUsage;
/// Runs whose -overwrite resolved to true.
extern Ulvo::CCountUsageStat OptOverwrite;

}  // namespace LumidraxUsage

/// Stores the counters; failures are silent.
void WriteUsageStats();
