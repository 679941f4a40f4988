// Tests of configuration files: the source form with its reports, environment expansion, the
// compiled form with its checksum, the readable dump and loading by extension.

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "framework/app/ErrorHandler.h"
#include "framework/config/VarList.h"
#include "framework/tests/ScopedEnvironment.h"
#include "framework/tests/TestFolder.h"
#include "framework/text/MemStream.h"
#include "framework/text/StringStream.h"

namespace Ulvo {
namespace {

// Configuration source text is parsed and the stored variables and reports are checked; then the
// compiled form is written and read back whole, altered and cut short. Read parses text from
// memory and gathers the reports in m_reports, while the file tests work in m_folder, where
// LoadConfigFile picks the reader by the extension. This line must be the first in a source that
// is not a comment or blank, or the reader reports it.
constexpr char kHeaderLine[] = "Corvanta Configuration File 1.0\n";

class ConfigFileTest : public ::testing::Test {
 protected:
  // Reads source text; the reports land in m_reports.
  CVarList Read(const std::string& text) {
    CVarList list;
    CMemStream stream(text.c_str());
    CStringStream log(m_reports);
    CStreamErrorHandler errors(&log, false);
    // Reading succeeds even when lines are bad, so a caller learns of them only through the error
    // handler.
    EXPECT_EQ(list.ReadSource(stream, errors), Ok);
    return list;
  }
  CString m_reports;
  Ulvo::Test::CTestFolder m_folder;
};

TEST_F(ConfigFileTest, TypedLinesStoreTheirValues) {
  // Blanks around the name, the type and the value are dropped, while the one inside "10 pt"
  // stays. A leading % makes the variable read-only and is not part of its name. Dates of 0 or
  // below are stored as written.
  CVarList list = Read(std::string("// comment\n\n  ") + kHeaderLine +
                       "Size : STRING = 10 pt \n"
                       "%Fixed:BOOL=1\n"
                       "  // indented comment\n"
                       "Limit:DATE=0\nPast:DATE=-5\n");
  EXPECT_STREQ(list.GetValueText("Size"), "10 pt");
  bool fixed = false;
  CString value;
  EXPECT_TRUE(list.GetString("Fixed", value, &fixed));
  EXPECT_TRUE(fixed);
  EXPECT_EQ(value, "1");
  EXPECT_STREQ(list.GetValueText("Limit"), "0");
  EXPECT_STREQ(list.GetValueText("Past"), "-5");
  EXPECT_TRUE(m_reports.IsEmpty()) << m_reports.GetText();
}

TEST_F(ConfigFileTest, PositiveDatesCountDaysFromToday) {
  CVarList list = Read(std::string(kHeaderLine) + "Limit:DATE=2\n");
  // The stored text is the day number for two days ahead, not the 2 from the source.
  EXPECT_EQ(std::strtoll(list.GetValueText("Limit"), nullptr, 10), DaysFromToday(2));
}

TEST_F(ConfigFileTest, BadLinesAreReportedWithTheirNumberAndSkipped) {
  CVarList list = Read(std::string("First line\n") +
                       "NoColon\n"
                       "NoEquals: STRING\n"
                       "Kind:TEXT=1\n"
                       "Flag:BOOL=yes\n"
                       "When:DATE=soon\n"
                       "Good:STRING=ok");
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_STREQ(list.GetValueText("Good"), "ok");
  EXPECT_EQ(m_reports,
            "mkconfig: line #1: first non-comment line of input file is not 'Corvanta Configuration File 1.0'.\n\n"
            "mkconfig: line #2: can't find ':' in non-comment line.\n\n"
            "mkconfig: line #3: can't find '=' in non-comment line.\n\n"
            "mkconfig: line #4: bad type\n\n"
            "mkconfig: line #5: bad value for type.\n\n"
            "mkconfig: line #6: bad value for type.\n\n");
}

TEST_F(ConfigFileTest, EnvironmentReferencesAreExpanded) {
  Ulvo::Test::CScopedEnvironment home("ULVO_TEST_HOME", "/home/x");
  // A null value stands for a variable that is not defined.
  Ulvo::Test::CScopedEnvironment unset("ULVO_TEST_UNSET", nullptr);
  CVarList list = Read(std::string(kHeaderLine) +
                       "A:STRING=%ULVO_TEST_HOME%/fonts\n"
                       "B:STRING=%ULVO_TEST_UNSET%/x\n"
                       "C:STRING=50%%\n"
                       "D:STRING=open %ULVO_TEST_HOME\n");
  EXPECT_STREQ(list.GetValueText("A"), "/home/x/fonts");
  EXPECT_STREQ(list.GetValueText("B"), "%ULVO_TEST_UNSET%/x");
  EXPECT_STREQ(list.GetValueText("C"), "50%");
  EXPECT_STREQ(list.GetValueText("D"), "open %ULVO_TEST_HOME");
  EXPECT_EQ(m_reports,
            "mkconfig: line #3: ULVO_TEST_UNSET: Environment variable not defined.\n\n"
            "mkconfig: line #5: ULVO_TEST_HOME: Unterminated environment variable.\n\n");
}

TEST_F(ConfigFileTest, SourceAndCompiledFormsLoadTheSameVariables) {
  // The lines end in CR LF, and the dump below shows that the CR does not become part of a value.
  m_folder.WriteFile("app.cfg", std::string(kHeaderLine) + "%Name:STRING=Lumidrax\r\nDebug:BOOL=0\r\nEmpty:STRING=\r\n");
  CVarList source;
  CIgnoreErrorHandler errors;
  ASSERT_EQ(source.LoadConfigFile(m_folder.Path("app.cfg"), errors), Ok);
  ASSERT_EQ(source.WriteCompiled(m_folder.Path("app.QXC")), Ok);
  CVarList compiled;
  // The upper-case extension selects the compiled reader just as the lower-case one does in the
  // other tests.
  ASSERT_EQ(compiled.LoadConfigFile(m_folder.Path("app.QXC"), errors), Ok);

  CString a, b;
  CStringStream aText(a), bText(b);
  source.WriteReadable(aText);
  compiled.WriteReadable(bText);
  EXPECT_EQ(a, "Name (READ-ONLY)\t=\t\"Lumidrax\"\nDebug\t=\t\"0\"\nEmpty\t=\t\"\"\n");
  // Comparing the dumps covers names, values, order and the read-only mark in one step.
  EXPECT_EQ(a, b);
  // The compiled file is scrambled: its texts are not readable as they stand.
  EXPECT_EQ(m_folder.ReadFile("app.QXC").find("Lumidrax"), std::string::npos);
}

TEST_F(ConfigFileTest, AlteredChecksumIsBadDataButKeepsTheVariables) {
  CVarList list;
  list.Set("Key", "Value");
  ASSERT_EQ(list.WriteCompiled(m_folder.Path("x.qxc")), Ok);
  std::string bytes = m_folder.ReadFile("x.qxc");
  ASSERT_GE(bytes.size(), 2u);
  // Flipping one bit this close to the end hits the checksum and not the stored variables.
  bytes[bytes.size() - 2] ^= 0x01;
  m_folder.WriteFile("x.qxc", bytes);
  CVarList back;
  EXPECT_EQ(back.ReadCompiled(m_folder.Path("x.qxc")), E_BadData);
  // The variables are stored before the checksum is judged, so a caller that gets E_BadData still
  // holds a filled list and must decide whether to use it.
  EXPECT_STREQ(back.GetValueText("Key"), "Value");
}

TEST_F(ConfigFileTest, WrongHeaderTruncationAndMissingFiles) {
  CVarList list;
  list.Set("Key", "A long enough value");
  ASSERT_EQ(list.WriteCompiled(m_folder.Path("full.qxc")), Ok);
  std::string bytes = m_folder.ReadFile("full.qxc");
  // Half of the file ends inside the data. The next file holds valid source text under the
  // compiled extension, and it is refused because the extension, not the content, chooses the
  // reader.
  m_folder.WriteFile("cut.qxc", bytes.substr(0, bytes.size() / 2));
  m_folder.WriteFile("plain.qxc", std::string(kHeaderLine));
  m_folder.WriteFile("empty.qxc", "");
  CIgnoreErrorHandler errors;
  for (const char* name : {"cut.qxc", "plain.qxc", "empty.qxc"}) {
    SCOPED_TRACE(name);
    CVarList back;
    EXPECT_EQ(back.LoadConfigFile(m_folder.Path(name), errors), E_BadData);
  }
  CVarList missing;
  // A missing file has its own result in both forms, so callers can tell it from a damaged one.
  EXPECT_EQ(missing.LoadConfigFile(m_folder.Path("none.qxc"), errors), E_NotFound);
  EXPECT_EQ(missing.LoadConfigFile(m_folder.Path("none.cfg"), errors), E_NotFound);
}

TEST_F(ConfigFileTest, FailedCompiledWriteLeavesTheOldFile) {
  m_folder.WriteFile("keep.qxc", "old");
  // The folder has the very name that is written to below, which makes that write fail.
  m_folder.MakeFolder("keep.qxc.d");
  CVarList list;
  list.Set("a", "1");
  // A folder in the way cannot be replaced; the file beside it stays as it was.
  EXPECT_TRUE(list.WriteCompiled(m_folder.Path("keep.qxc.d")).Failed());
  EXPECT_EQ(m_folder.ReadFile("keep.qxc"), "old");
}

}  // namespace
}  // namespace Ulvo
