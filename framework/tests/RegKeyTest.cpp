// Tests of registry access over the registry stand-in (in a folder of the test's own): key
// holders, the registry tree store, scripts, and two processes counting in one value.

#include "framework/config/RegKey.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/app/ResSource.h"
#include "framework/tests/ScopedEnvironment.h"
#include "framework/tests/TestFolder.h"
#include "framework/text/MemStream.h"

namespace Ulvo {

// Declared outside the unnamed namespace, because a declaration inside it would name a different
// object and not link to the definition.
extern const SResourceModuleData kFrameworkTestResources;

namespace {

class RegKeyTest : public ::testing::Test {
 protected:
  // Drops what the process has cached, so a test sees its own folder and not the keys of the test
  // before.
  void SetUp() override { Platform::ResetRegistryCache(); }
  void TearDown() override { Platform::ResetRegistryCache(); }
  // Each script gets a new runner with no key open, so it has to open one before it can set a
  // value.
  bool RunScript(const char* text) {
    CMemStream stream(text);
    CRegKey runner;
    return runner.RunScript(stream, true, &m_variables);
  }

  // Must stay declared before m_registryDir, since members are built in this order and that one
  // uses the folder's path.
  Ulvo::Test::CTestFolder m_folder;
  Ulvo::Test::CScopedEnvironment m_registryDir{"ULVO_REGISTRY_DIR", m_folder.Native().c_str()};
  CVarList m_variables;
};

TEST_F(RegKeyTest, ValuesOfEachKindSetAndReadBack) {
  CRegKey key("HKEY_CURRENT_USER\\Software\\Corvanta\\Test", CRegKey::kCreate);
  ASSERT_TRUE(key.IsOpen());
  EXPECT_TRUE(key.SetString("Name", "Lumidrax"));
  // Sets the key's unnamed value, which GetString reads when its name is null.
  EXPECT_TRUE(key.SetDefaultString("default"));
  EXPECT_TRUE(key.SetDWord("Count", 42));
  CString text;
  uint32_t number = 0;
  EXPECT_TRUE(key.GetString("Name", text));
  EXPECT_EQ(text, "Lumidrax");
  EXPECT_TRUE(key.GetString(nullptr, text));
  EXPECT_EQ(text, "default");
  EXPECT_TRUE(key.GetDWord("Count", number));
  EXPECT_EQ(number, 42u);
  // Reading a value as the wrong kind fails and resets the output, to an empty text here and to 0
  // for the number below.
  EXPECT_FALSE(key.GetString("Count", text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(key.GetDWord("Name", number));
  EXPECT_EQ(number, 0u);
  EXPECT_TRUE(key.DeleteValue("Name"));
  EXPECT_FALSE(key.GetString("Name", text));

  CRegKey reader("HKEY_CURRENT_USER\\Software\\Corvanta\\Test", CRegKey::kRead);
  EXPECT_FALSE(reader.SetString("x", "y"));
  // Opening with kWrite does not create a missing key; that takes kCreate.
  CRegKey missing("HKEY_CURRENT_USER\\Software\\Nowhere", CRegKey::kWrite);
  EXPECT_FALSE(missing.IsOpen());
  // An unknown root fails even with kCreate, since only keys below a known root can be made.
  CRegKey misspelt("HKEY_USER\\Software", CRegKey::kCreate);
  EXPECT_FALSE(misspelt.IsOpen());
  CRegKey root("HKEY_CURRENT_USER", CRegKey::kRead);
  EXPECT_TRUE(root.IsOpen());
}

TEST_F(RegKeyTest, TreesAreCopiedReadAndDeleted) {
  CRegKey source("HKEY_CURRENT_USER\\Software\\From", CRegKey::kCreate);
  CVarList values;
  values.Set("a", "1");
  values.Set("b", "2");
  ASSERT_TRUE(source.WriteValues(values));
  CRegKey deep;
  // One call creates both levels, x and the y below it.
  ASSERT_TRUE(source.OpenSubKey("x\\y", deep, CRegKey::kCreate));
  EXPECT_TRUE(deep.SetString("z", "3"));
  source.SetDWord("n", 1);

  CRegKey target("HKEY_CURRENT_USER\\Software\\To", CRegKey::kCreate);
  ASSERT_TRUE(source.CopyTree(target));
  CRegKey copied("HKEY_CURRENT_USER\\Software\\To\\x\\y", CRegKey::kRead);
  CString text;
  EXPECT_TRUE(copied.GetString("z", text));
  EXPECT_EQ(text, "3");
  CVarList back;
  EXPECT_TRUE(target.ReadValues(back));
  // Only the strings a and b arrive. The number "n" is not copied, as the failed GetDWord
  // confirms.
  EXPECT_EQ(back.GetCount(), 2);
  uint32_t number;
  EXPECT_FALSE(target.GetDWord("n", number));

  CRegKey software("HKEY_CURRENT_USER\\Software", CRegKey::kWrite);
  EXPECT_TRUE(software.DeleteKeyTree("To"));
  EXPECT_FALSE(CRegKey("HKEY_CURRENT_USER\\Software\\To", CRegKey::kRead).IsOpen());
  // The key is already gone, and deleting a missing tree reports false.
  EXPECT_FALSE(software.DeleteKeyTree("To"));
}

TEST_F(RegKeyTest, StoreLocationsAndRoundTrip) {
  CWinRegRegistry store("REG*HKEY_CURRENT_USER\\Software\\X");
  // The "REG*" prefix is cut off, so the location is the same with and without it. The factory
  // used below expects "REG:" instead.
  EXPECT_EQ(store.GetLocation(), "HKEY_CURRENT_USER\\Software\\X");
  EXPECT_EQ(CWinRegRegistry("HKEY_CURRENT_USER\\Software\\X").GetLocation(), store.GetLocation());
  // Directory "a" becomes a sub-key holding the value "b" when the tree is saved.
  ASSERT_TRUE(store.SetValue("a/b", "1"));
  ASSERT_TRUE(store.SetValue("top", "t"));
  ASSERT_EQ(store.Flush(), Ok);

  auto loaded = CreateRegistry("REG:HKEY_CURRENT_USER\\Software\\X");
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->Load(), Ok);
  EXPECT_STREQ(loaded->GetValueText("a/b"), "1");

  // A bare root key is refused by both Load and Flush; a store has to name a key below it. Setting
  // values in memory works all the same.
  CWinRegRegistry rootOnly("HKEY_CURRENT_USER");
  EXPECT_EQ(rootOnly.Load(), E_BadArgument);
  ASSERT_TRUE(rootOnly.SetValue("v", "1"));
  EXPECT_EQ(rootOnly.Flush(), E_BadArgument);
}

TEST_F(RegKeyTest, SaveRemovesWhatTheTreeDropsAndKeepsWhatItCannotHold) {
  CRegKey key("HKEY_CURRENT_USER\\Software\\Y", CRegKey::kCreate);
  // The tree cannot hold these two names, nor the number set below. They must survive a save
  // although the loaded tree does not show them.
  key.SetString(";note", "kept");
  key.SetString("9x", "kept");
  key.SetDWord("Number", 5);
  key.SetString("Plain", "p");
  key.SetString("Gone", "g");

  CWinRegRegistry store("HKEY_CURRENT_USER\\Software\\Y");
  ASSERT_EQ(store.Load(), Ok);
  EXPECT_EQ(store.GetEntryKind("9x"), E_NotFound);
  EXPECT_STREQ(store.GetValueText("Plain"), "p");
  // "Gone" was loaded and then dropped, so Flush deletes it from the registry. What the tree never
  // held is left alone.
  ASSERT_TRUE(store.DeleteEntry("Gone"));
  ASSERT_EQ(store.Flush(), Ok);

  CString text;
  uint32_t number = 0;
  EXPECT_FALSE(key.GetString("Gone", text));
  EXPECT_TRUE(key.GetString("9x", text));
  EXPECT_TRUE(key.GetString(";note", text));
  EXPECT_TRUE(key.GetDWord("Number", number));
  EXPECT_TRUE(key.GetString("Plain", text));
}

TEST_F(RegKeyTest, ScriptsOpenSetAndDelete) {
  m_variables.Set("Product", "Kit");
  // '@' opens a key, with <Product> replaced by "Kit" and slashes taken as backslashes; '#' sets a
  // value, and a leading '/' opens a sub-key. The line "-Sub" deletes that branch, and "After"
  // then lands in Kit itself, as the checks show.
  EXPECT_TRUE(RunScript("// a comment\n"
                        "@HKEY_CURRENT_USER/Software/<Product>=the default\n"
                        "  #Version=1.0\n"
                        "/Sub/Deeper=sub default\n"
                        "#Inner=x\n"
                        "%Name=ignored\n"
                        "-Sub\n"
                        "#After=y\n"));
  CRegKey key("HKEY_CURRENT_USER\\Software\\Kit", CRegKey::kRead);
  CString text;
  EXPECT_TRUE(key.GetString(nullptr, text));
  EXPECT_EQ(text, "the default");
  EXPECT_TRUE(key.GetString("Version", text));
  EXPECT_TRUE(key.GetString("After", text));
  EXPECT_FALSE(CRegKey("HKEY_CURRENT_USER\\Software\\Kit\\Sub", CRegKey::kRead).IsOpen());

  // A value line needs '=', even with a key open. The next two scripts fail because no key is open
  // and because the root is unknown.
  EXPECT_FALSE(RunScript("@HKEY_CURRENT_USER\\Software\\Kit\n#Name\n"));
  EXPECT_FALSE(RunScript("#Name=1\n"));
  EXPECT_FALSE(RunScript("@HKEY_NOWHERE\\Software\n"));
}

TEST_F(RegKeyTest, ScriptsComeFromResources) {
  CResourceModule module(kFrameworkTestResources);
  EXPECT_TRUE(RunRegistryScript(7, module.GetHandle(), false, nullptr));
  CString text;
  EXPECT_TRUE(CRegKey("HKEY_CURRENT_USER\\Software\\Test", CRegKey::kRead).GetString("Name", text));
  EXPECT_EQ(text, "Value");
  // The module has no script numbered 8, so there is nothing to run and the call reports false.
  EXPECT_FALSE(RunRegistryScript(8, module.GetHandle(), false, nullptr));
  EXPECT_TRUE(ReadRegistryText("HKEY_CURRENT_USER\\Software\\Test", "Name", text));
  EXPECT_FALSE(ReadRegistryText("HKEY_CURRENT_USER\\Software\\Test", "Other", text));
}

// Reads the count, adds one and writes it, 1,000 times, each as one update.
void Count() {
  for (int i = 0; i < 1000; ++i) {
    // Must come before the read and last until the write. Without it both processes could read 5
    // and both write 6, losing one count. The key, built later, is destroyed first, so it closes
    // inside the update.
    CRegUpdate update("HKEY_CURRENT_USER\\Software\\Counter");
    CRegKey key("HKEY_CURRENT_USER\\Software\\Counter", CRegKey::kCreate);
    CString text;
    key.GetString("Runs", text);
    // On the first pass the value is missing, the text is empty and atoi gives 0, so 1 is stored.
    // The number is worked out before Format replaces the text it came from.
    text.Format("%d", atoi(text.GetText()) + 1);
    key.SetString("Runs", text.GetText());
  }
}

TEST_F(RegKeyTest, TwoProcessesIncrementingEndAtTwoThousand) {
  pid_t children[2];
  // Taken by reference, so the process ids land in the array for the wait below.
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Count();
      // Ends the child at once, without running destructors or the rest of the test program.
      // Otherwise it could remove the folder that the parent and the other child still use.
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The children wrote from their own processes, so the parent drops its cache to read the count
  // from the folder.
  Platform::ResetRegistryCache();
  CString text;
  EXPECT_TRUE(CRegKey("HKEY_CURRENT_USER\\Software\\Counter", CRegKey::kRead).GetString("Runs", text));
  EXPECT_EQ(text, "2000");
}

}  // namespace
}  // namespace Ulvo
