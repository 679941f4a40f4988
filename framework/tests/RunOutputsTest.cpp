// Tests of the run's outputs: two options whose names lead to one place are one file, whether
// it is there yet or not; an option's own earlier output and a hard link are not.

#include "framework/files/RunOutputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/tests/TestFolder.h"

namespace Ulvo {
namespace {

TEST(RunOutputsTest, TwoOptionsWhoseNamesLeadToOnePlaceAreOneFile) {
  Ulvo::Test::CTestFolder folder;
  folder.MakeFolder("real");
  std::filesystem::create_symlink(folder.Native("real"), folder.Native("alias"));
  folder.WriteFile("real/kept.xml", "x");
  std::filesystem::create_hard_link(folder.Native("real/kept.xml"), folder.Native("real/hard.xml"));
  CRunOutputs outputs;
  outputs.Set("-logfile", folder.Path("real/o.xhtml"));
  outputs.Set("-saveoptions", folder.Path("real/kept.xml"));
  const struct {
    const char* option;
    const char* path;
    const char* same;  // the option found, or null
  } cases[] = {
      {"-outputdoc", "real/o.xhtml", "-logfile"},
      {"-outputdoc", "alias/./o.xhtml", "-logfile"},
      {"-outputdoc", "alias/new/../o.xhtml", "-logfile"},
      {"-outputdoc", "alias/kept.xml", "-saveoptions"},
      {"-outputdoc", "real/hard.xml", nullptr},
      {"-outputdoc", "real/other.xhtml", nullptr},
      {"-logfile", "real/o.xhtml", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const CRunOutputs::SOutput* found = outputs.FindSameFile(c.option, folder.Path(c.path));
    EXPECT_EQ(found ? found->option.GetText() : "(none)", std::string(c.same ? c.same : "(none)"));
  }
  // An option names one output: the later path takes the earlier one's place.
  outputs.Set("-logfile", folder.Path("real/log.txt"));
  EXPECT_EQ(outputs.FindSameFile("-outputdoc", folder.Path("real/o.xhtml")), nullptr);
  outputs.Set("-saveoptions", CFSPath());
  EXPECT_EQ(outputs.FindSameFile("-outputdoc", folder.Path("real/kept.xml")), nullptr);
}

}  // namespace
}  // namespace Ulvo
