// Tests of the usage counters as the registry store holds them after a run: what a document, a
// rejected command line and the usage text leave there, that a run replaces what the one before
// stored, the key's path, and a store that cannot be written.

#include "docprogram/LumidraxUsageStats.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/config/RegKey.h"
#include "framework/config/VarList.h"

namespace {

using LumidraxTest::CProgramTest;
using Values = std::map<std::string, std::string>;

// The tests run the program, read the registry back with Stored() and compare whole maps, so a
// missing or unexpected value among the six names fails as surely as a wrong count.
class LumidraxUsageStatsTest : public CProgramTest {
 protected:
  /// The six stored values; a missing one reads "(none)".
  static Values Stored() {
    Values values;
    // The path is asked for at each call, so it follows the global variables of that moment. A
    // test that changes them makes the next call look under another key.
    Ulvo::CRegKey key(GetUsageStatsKeyPath().GetText(), Ulvo::CRegKey::kRead);
    for (const char* name : {"EqTotal", "EqMax", "ErrsDoc", "ErrsConfig", "ErrsUsage", "OptOverwrite"}) {
      Ulvo::CString text;
      // A key that does not open and a value that is absent both read "(none)", which keeps them
      // apart from a stored "0".
      values[name] = key.IsOpen() && key.GetString(name, text) ? text.GetText() : "(none)";
    }
    return values;
  }
  // ErrsDoc and ErrsConfig are fixed at "0", so each comparison also checks that the run counted
  // no such error.
  static Values Expected(const char* total, const char* max, const char* usage, const char* overwrite) {
    return {{"EqTotal", total}, {"EqMax", max},         {"ErrsDoc", "0"},
            {"ErrsConfig", "0"}, {"ErrsUsage", usage}, {"OptOverwrite", overwrite}};
  }
};

TEST_F(LumidraxUsageStatsTest, ARunStoresItsCounts) {
  struct SCase {
    const char* what;
    int elements;
    std::vector<std::string> args;
    Values stored;
  };
  // The rejected command line stores "0" for OptOverwrite, although the same option is "1" in the
  // first case, where no argument is given.
  const std::vector<SCase> cases = {
      {"five elements, overwrite built in", 5, {}, Expected("5", "5", "0", "1")},
      {"no overwrite", 2, {"-overwrite", "false"}, Expected("2", "2", "0", "0")},
      {"a rejected command line", 3, {"-dpi", "-5"}, Expected("0", "0", "1", "0")},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one process, so the counters go back to 0 here; otherwise a case could start
    // from the counts of the one before.
    Ulvo::CUsageStat::ResetAll();
    RunOnElements(c.elements, c.args);
    EXPECT_EQ(Stored(), c.stored);
  }
}

TEST_F(LumidraxUsageStatsTest, ALaterRunReplacesTheValuesOfTheRunBefore) {
  ASSERT_EQ(RunOnElements(5), 0);
  EXPECT_EQ(Stored(), Expected("5", "5", "0", "1"));
  // A new process starts from 0 and never reads the stored values.
  Ulvo::CUsageStat::ResetAll();
  // The second run is the smaller one on purpose: adding to the stored values would give a total
  // of 7, and keeping the larger maximum would give 5.
  ASSERT_EQ(RunOnElements(2), 0);
  EXPECT_EQ(Stored(), Expected("2", "2", "0", "1"));
}

TEST_F(LumidraxUsageStatsTest, TheUsageTextStoresZeros) {
  // The run without arguments returns 1, yet ErrsUsage stays "0": showing the usage text does not
  // count as a usage error.
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(Stored(), Expected("0", "0", "0", "0"));
}

TEST_F(LumidraxUsageStatsTest, TheKeyPathEndsInTheConfigurationsNames) {
  struct SCase {
    const char* company;
    const char* shortApp;
    const char* version;
    const char* path;
  };
  // The three names join without a separator into one last path component. A null stands for a
  // variable that is not set; null and empty names both add nothing, and if all are so, no
  // trailing backslash remains.
  const SCase cases[] = {
      {"Acme", "LX", "3", "HKEY_CURRENT_USER\\SOFTWARE\\Corvanta\\AcmeLX3"},
      {nullptr, nullptr, nullptr, "HKEY_CURRENT_USER\\SOFTWARE\\Corvanta"},
      {"", "", "", "HKEY_CURRENT_USER\\SOFTWARE\\Corvanta"},
      {nullptr, "LX", "3", "HKEY_CURRENT_USER\\SOFTWARE\\Corvanta\\LX3"},
      {"Acme", nullptr, "", "HKEY_CURRENT_USER\\SOFTWARE\\Corvanta\\Acme"},
  };
  Ulvo::CVarList& globals = Ulvo::GetGlobalVariables();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.path);
    const std::pair<const char*, const char*> variables[] = {
        {"CompanyKey", c.company}, {"ShortAppKey", c.shortApp}, {"MajVersion", c.version}};
    for (const auto& [name, value] : variables) {
      if (value) globals.Set(name, value);
      else globals.Remove(name);
    }
    EXPECT_STREQ(GetUsageStatsKeyPath(), c.path);
    // The variables are global and outlive the case, so they are removed before the next case or
    // test.
    for (const auto& variable : variables) globals.Remove(variable.first);
  }
}

TEST_F(LumidraxUsageStatsTest, TheValuesGoBelowTheConfiguredKey) {
  Ulvo::GetGlobalVariables().Set("CompanyKey", "Acme");
  Ulvo::GetGlobalVariables().Set("MajVersion", "7");
  ASSERT_EQ(RunOnElements(1), 0);
  EXPECT_EQ(Stored(), Expected("1", "1", "0", "1"));
  // Without the names Stored() reads the plain key again, where this run must have left nothing.
  Ulvo::GetGlobalVariables().Remove("CompanyKey");
  Ulvo::GetGlobalVariables().Remove("MajVersion");
  EXPECT_EQ(Stored()["EqTotal"], "(none)") << "nothing is written under the key without the names";
}

TEST_F(LumidraxUsageStatsTest, AStoreThatCannotBeWrittenChangesNeitherTheRunNorItsMessages) {
  m_folder.WriteFile("blocker", "a file where the registry folder should be");
  // A plain file stands where the registry folder should be, so no key can be created below it.
  Ulvo::Test::CScopedEnvironment registry("ULVO_REGISTRY_DIR", m_folder.Native("blocker").c_str());
  Platform::ResetRegistryCache();
  // The direct call reports the failure to its caller, while the run below still returns 0 and
  // prints its usual message.
  EXPECT_FALSE(WriteUsageStats());
  EXPECT_EQ(RunOnElements(1), 0);
  EXPECT_EQ(Messages(), "Successfully processed 1 equations out of 1 equations encountered.\n\n");
  Platform::ResetRegistryCache();
}

}  // namespace
