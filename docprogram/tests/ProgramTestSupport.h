// docprogram/tests/ProgramTestSupport.h: a fresh working folder for each test of the document
// program, with HOME and XDG_CONFIG_HOME pointing where the test says, a registry store of its
// own, usage counters at 0 and the project's test fonts; the program run in the test process
// with its standard error captured, and log lines taken apart from their stamps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docprogram/LumidraxApp.h"
#include "docprogram/LumidraxOptions.h"
#include "docprogram/LumidraxProcessor.h"
#include "framework/app/FrameworkMain.h"
#include "framework/config/UsageStat.h"
#include "framework/tests/ScopedEnvironment.h"
#include "framework/tests/TestFolder.h"
#include "platform/Registry.h"
#include "platform/tests/TestFonts.h"

namespace LumidraxTest {

/// The start of every log line: "MM/DD/YYYY HH:MM:SS" and two blanks.
const std::regex& StampPattern();

/// The text with the stamp taken off every line that has one.
std::string WithoutStamps(const std::string& text);

class CProgramTest : public testing::Test {
 protected:
  CProgramTest()
      : m_home("HOME", ""),
        m_config("XDG_CONFIG_HOME", nullptr),
        m_registry("ULVO_REGISTRY_DIR", m_registryFolder.Native().c_str()),
        m_oldFolder(std::filesystem::current_path()) {
    std::filesystem::current_path(m_folder.Native());
    Platform::ResetRegistryCache();
    // As in a new process: the counters start at 0.
    Ulvo::CUsageStat::ResetAll();
    Platform::Testing::UseTestFonts();
  }
  ~CProgramTest() override {
    std::filesystem::current_path(m_oldFolder);
    CLumidraxProcessor::Destroy();
    CLumidraxOptions::Destroy();
    Platform::ResetRegistryCache();
  }

  /// Runs Tavenor with the arguments (the program path is added) and answers its exit code.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "Tavenor");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    testing::internal::CaptureStderr();
    int code = Ulvo::FrameworkMainWith([] { new LumidraxApp(); }, static_cast<int>(argv.size()), argv.data());
    m_err = testing::internal::GetCapturedStderr();
    return code;
  }
  /// Runs the program on doc.xml, a document of `elements` math elements, with more arguments;
  /// the output document is doc_out.xml.
  int RunOnElements(int elements, std::vector<std::string> more = {}) {
    std::string document = "<doc>";
    for (int i = 0; i < elements; ++i) document += "<p><math><mn>" + std::to_string(i) + "</mn></math></p>";
    m_folder.WriteFile("doc.xml", document + "</doc>");
    more.insert(more.begin(), {"-inputdoc", "doc.xml"});
    return Run(more);
  }
  /// Standard error of the last run, stamps removed.
  std::string Messages() const { return WithoutStamps(m_err); }
  const std::string& RawErr() const { return m_err; }

  /// A per-user options file (UserAppDataDir/Corvanta/Lumidrax.xml) with this text.
  void UsePerUserFile(const std::string& text) {
    m_folder.WriteFile("config/Corvanta/Lumidrax.xml", text);
    m_configSet.emplace("XDG_CONFIG_HOME", m_folder.Native("config").c_str());
  }

  Ulvo::Test::CTestFolder m_folder;

 private:
  // Apart from the working folder, whose entries some tests list.
  Ulvo::Test::CTestFolder m_registryFolder;
  Ulvo::Test::CScopedEnvironment m_home;
  Ulvo::Test::CScopedEnvironment m_config;
  Ulvo::Test::CScopedEnvironment m_registry;
  std::optional<Ulvo::Test::CScopedEnvironment> m_configSet;
  std::filesystem::path m_oldFolder;
  std::string m_err;
};

}  // namespace LumidraxTest
