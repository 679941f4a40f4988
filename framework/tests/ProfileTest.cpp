// Tests of the profile store over files, memory blocks, string resources and registry keys.

#include "framework/config/Profile.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "framework/app/ResSource.h"
#include "framework/config/RegKey.h"
#include "framework/config/VarList.h"
#include "framework/tests/ScopedEnvironment.h"
#include "framework/tests/TestFolder.h"

namespace Ulvo {
namespace {

// The tests write this text as the first line of a file and pass it to Open as the signature;
// where Open gets nullptr, the files begin straight with a section.
constexpr char kSignature[] = "Lumidrax Settings 1";

// Gtest builds a new fixture object for each test, so files written through m_folder by one test
// are not met by the next.
class ProfileTest : public ::testing::Test {
 protected:
  // Returns a string by value, so callers take c_str() inside the same call expression, where the
  // temporary is still alive.
  std::string Location(const char* name) const { return m_folder.Native(name); }
  Ulvo::Test::CTestFolder m_folder;
};

// The file goes in with LF endings and comes back with CR LF although no key was set: opening for
// writing and closing is enough to rewrite it.
TEST_F(ProfileTest, FileRoundTripKeepsCommentsAndAddsTheClosingLine) {
  m_folder.WriteFile("a.ini", std::string(kSignature) + "\n\n[A]\nx = 1 \n; note\n");
  CProfile profile;
  ASSERT_TRUE(profile.Open(Location("a.ini").c_str(), false, kSignature));
  // The file says [A], so section lookup ignores case. Passing false means a missing section is
  // reported, not created.
  ASSERT_TRUE(profile.FindSection("a", false));
  CString value;
  EXPECT_TRUE(profile.GetString("X", value));
  EXPECT_EQ(value, "1");
  CString key;
  // True starts the enumeration anew and false goes on from the last key. The second call finds
  // nothing, because "; note" does not count as a key.
  EXPECT_TRUE(profile.NextKey(true, nullptr, key, &value));
  EXPECT_EQ(key, "x");
  EXPECT_FALSE(profile.NextKey(false, nullptr, key, &value));
  EXPECT_TRUE(profile.Close());
  // The blanks around "1" were trimmed from the value read above but stay in the line on disk. One
  // empty line is added behind the section.
  EXPECT_EQ(m_folder.ReadFile("a.ini"), std::string(kSignature) + "\r\n\r\n[A]\r\nx = 1 \r\n; note\r\n\r\n");
}

TEST_F(ProfileTest, OpeningForWritingDoesNotEmptyTheFile) {
  m_folder.WriteFile("keep.ini", "[Main]\nsize=10\n[Other]\nk=v\n");
  {
    // This block ends the profile's life without a call to Close, so the checks after it pass only
    // if destruction saves "colour".
    CProfile profile;
    ASSERT_TRUE(profile.Open(Location("keep.ini").c_str(), false, nullptr));
    // Reads the disk while the profile is open for writing. An Open that truncated the file would
    // lose size=10 here, before the save could hide it.
    EXPECT_NE(m_folder.ReadFile("keep.ini").find("size=10"), std::string::npos);
    ASSERT_TRUE(profile.FindSection("Main", false));
    profile.SetString("colour", "red");
  }
  CProfile again;
  ASSERT_TRUE(again.Open(Location("keep.ini").c_str(), true, nullptr));
  ASSERT_TRUE(again.FindSection("main", false));
  // The fallback is 0, so a result of 10 can only have come from the file.
  EXPECT_EQ(again.GetUIntOr("size", 0u), 10u);
  CString value;
  EXPECT_TRUE(again.GetString("colour", value));
  EXPECT_EQ(value, "red");
  EXPECT_TRUE(again.FindSection("other", false));
}

TEST_F(ProfileTest, MissingFilesAndTooLongLines) {
  CProfile profile;
  // A missing file fails a read-only open, while the writable open below succeeds and makes both
  // the folder "new" and the file.
  EXPECT_FALSE(profile.Open(Location("none.ini").c_str(), true, nullptr));
  EXPECT_FALSE(ProfileExists(Location("none.ini").c_str(), nullptr));
  ASSERT_TRUE(profile.Open(Location("new/created.ini").c_str(), false, kSignature));
  ASSERT_TRUE(profile.FindSection("S", true));
  profile.SetUInt("n", 3);
  EXPECT_TRUE(profile.Close());
  EXPECT_TRUE(ProfileExists(Location("new/created.ini").c_str(), kSignature));

  // One character over the limit: a line of 2257 is refused here, and one of 2256 is accepted at
  // the end of the test.
  std::string longLine(2257, 'x');
  m_folder.WriteFile("long.ini", "[A]\n" + longLine + "\n");
  EXPECT_FALSE(profile.Open(Location("long.ini").c_str(), false, nullptr));
  EXPECT_EQ(profile.GetLastStatus(), E_Read);
  // The open was for writing and failed halfway, so this checks that a failed load never writes
  // its partial content back.
  EXPECT_EQ(m_folder.ReadFile("long.ini"), "[A]\n" + longLine + "\n");
  m_folder.WriteFile("fits.ini", "[A]\n" + std::string(2256, 'x') + "\n");
  EXPECT_TRUE(profile.Open(Location("fits.ini").c_str(), true, nullptr));
}

TEST_F(ProfileTest, LocationsMayNameAFolder) {
  m_folder.WriteFile("sub/named.ini", "[A]\nk=v\n");
  // While this object lives, TMPDIR names the test folder, so "[TempDir]sub/named.ini" leads to
  // the file just written.
  Ulvo::Test::CScopedEnvironment temp("TMPDIR", m_folder.Native().c_str());
  EXPECT_TRUE(ProfileExists("[TempDir]sub/named.ini", nullptr));
  EXPECT_FALSE(ProfileExists("[TempDir]sub/other.ini", nullptr));
  // An unknown folder name in brackets is answered like a missing file, with false.
  EXPECT_FALSE(ProfileExists("[NoSuchDir]named.ini", nullptr));
}

TEST_F(ProfileTest, AtMostAHundredSections) {
  CProfile profile;
  ASSERT_TRUE(profile.Open(Location("many.ini").c_str(), false, nullptr));
  // Creates S0 to S99, which fills the profile to its limit. The streamed index tells which
  // creation failed.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(profile.FindSection(("S" + std::to_string(i)).c_str(), true)) << i;
  EXPECT_FALSE(profile.FindSection("S100", true));
  // Still succeeds at the limit although creation is allowed, since "s99" matches the existing S99
  // and needs no new section.
  EXPECT_TRUE(profile.FindSection("s99", true));
  EXPECT_TRUE(profile.Close());
  std::string text = m_folder.ReadFile("many.ini");
  // The limit holds for reading too. The 101st section is appended to the file by hand because the
  // profile itself refuses to create it.
  m_folder.WriteFile("many.ini", text + "[S100]\n");
  EXPECT_FALSE(profile.Open(Location("many.ini").c_str(), true, nullptr));
  EXPECT_EQ(profile.GetLastStatus(), E_TooMuchData);
}

TEST_F(ProfileTest, SectionsEnumerateDeleteAndRename) {
  // The block starts with zero bytes and must be movable, as Close stores a longer text in it. The
  // test keeps the handle and frees it at the end.
  HGLOBAL block = Platform::GlobalAlloc(GMEM_MOVEABLE, 0);
  CProfile profile;
  ASSERT_TRUE(profile.OpenMemory(block, false));
  for (const char* name : {"Window.Main", "Window.Tools", "Fonts"}) profile.FindSection(name, true);
  CString name;
  std::string seen;
  // Only the first call passes true; the loop step then clears it, or the enumeration would begin
  // again for ever. The prefix "window." matches regardless of case and leaves Fonts out.
  for (bool restart = true; profile.NextSection(restart, "window.", &name); restart = false) seen += std::string(name) + ";";
  EXPECT_EQ(seen, "Window.Main;Window.Tools;");
  profile.DeleteSection("window.tools");
  EXPECT_FALSE(profile.FindSection("Window.Tools", false));
  ASSERT_TRUE(profile.FindSection("Fonts", false));
  // Renaming works on the current section, the one the FindSection call above selected. The two
  // calls that follow write to it as well.
  profile.RenameSection("Typefaces");
  profile.SetString("main", "Liberation Serif");
  // Adds a second line under a key that already exists, so the section holds "main" twice, in the
  // order of the calls.
  profile.AddString("main", "second");
  // The copy has its own header line, LF endings and a closing empty line, unlike the CR LF text
  // that Close stores in the block.
  HGLOBAL copy = profile.CopySectionBlock();
  EXPECT_STREQ(static_cast<const char*>(Platform::GlobalLock(copy)), "[Typefaces]\nmain=Liberation Serif\nmain=second\n\n");
  Platform::GlobalUnlock(copy);
  // The block brings its header along: the text checked below shows a second [Typefaces] and no
  // "Pasted". Two sections of one name can therefore stand side by side.
  EXPECT_TRUE(profile.SetSectionBlock("Pasted", copy));
  EXPECT_TRUE(profile.Close());
  // The block is locked again after Close, since its content was replaced and an earlier pointer
  // need not hold.
  EXPECT_STREQ(static_cast<const char*>(Platform::GlobalLock(block)),
               "[Window.Main]\r\n\r\n[Typefaces]\r\nmain=Liberation Serif\r\nmain=second\r\n\r\n"
               "[Typefaces]\r\nmain=Liberation Serif\r\nmain=second\r\n\r\n");
  Platform::GlobalUnlock(block);
  Platform::GlobalFree(block);
}

TEST_F(ProfileTest, TypedKeys) {
  HGLOBAL block = Platform::GlobalAlloc(GMEM_MOVEABLE, 0);
  CProfile profile;
  // True opens the block as read-only. Keys can still be set and read back in memory, but Close
  // leaves the block at zero bytes, as the last check shows.
  ASSERT_TRUE(profile.OpenMemory(block, true));
  // No section has been selected yet, so the read falls back to its default.
  EXPECT_EQ(profile.GetUIntOr("n", 5u), 5u);
  profile.SetString("lost", "no section");
  ASSERT_TRUE(profile.FindSection("T", true));
  profile.SetString("zero", "0");
  profile.SetString("three", "3");
  // The arguments are the default and a mask. A stored 0 clears the mask's bits, 0x0F without 0x04
  // being 0x0B; a stored 3 is nonzero and sets them, leaving 0x0F.
  EXPECT_EQ(profile.GetFlags("zero", 0x0F, 0x04), 0x0Bu);
  EXPECT_EQ(profile.GetFlags("three", 0x0F, 0x04), 0x0Fu);
  // Without the key the default decides. 0x0B has no bit of mask 0x04 and stays as it is; 0x04
  // shares a bit with mask 0x06, so the whole mask is set and the result is 0x06.
  EXPECT_EQ(profile.GetFlags("absent", 0x0B, 0x04), 0x0Bu);
  EXPECT_EQ(profile.GetFlags("absent", 0x04, 0x06), 0x06u);
  profile.SetRect("r", CProfile::SRect{1, 2, 3, 4});
  CString text;
  profile.GetString("r", text);
  // A rectangle is stored as top, left, bottom, right, so left 1, top 2, right 3 and bottom 4
  // become "2,1,4,3".
  EXPECT_EQ(text, "2,1,4,3");
  CProfile::SRect rect;
  ASSERT_TRUE(profile.GetRect("r", rect));
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.top, 2);
  EXPECT_EQ(rect.right, 3);
  EXPECT_EQ(rect.bottom, 4);
  // A point is stored with x first, unlike the rectangle, and a blank after the comma is accepted.
  profile.SetString("p", "7, 8");
  CProfile::SPoint point;
  ASSERT_TRUE(profile.GetPoint("p", point));
  EXPECT_EQ(point.x, 7);
  EXPECT_EQ(point.y, 8);
  profile.SetShort("s", -300);
  EXPECT_EQ(profile.GetShortOr("s", int16_t{0}), -300);
  // The byte getter keeps the low eight bits and does not clamp: -300 + 512 = 212.
  EXPECT_EQ(profile.GetByteOr("s", uint8_t{0}), static_cast<uint8_t>(-300));
  // Room for three characters and the terminator, so "default" is cut to "def" and "7, 8" to "7,
  // ". A cut value still counts as found.
  char small[4];
  profile.GetString("absent", "default", small, sizeof small);
  EXPECT_STREQ(small, "def");
  EXPECT_TRUE(profile.GetString("p", small, sizeof small));
  EXPECT_STREQ(small, "7, ");
  EXPECT_FALSE(profile.GetString("absent", small, sizeof small));
  // The overload without a default empties the buffer when the key is absent, so no earlier text
  // is left in it.
  EXPECT_STREQ(small, "");
  profile.DeleteKey("three");
  EXPECT_FALSE(profile.GetString("three", text));
  profile.Close();
  EXPECT_EQ(Platform::GlobalSize(block), 0u);
  Platform::GlobalFree(block);
}

TEST_F(ProfileTest, GlobalVariablesFromASection) {
  HGLOBAL block = Platform::GlobalAlloc(GMEM_MOVEABLE, 40);
  // Uses CR LF, a lone CR and a lone LF, each of which must end a line. The text takes 36 bytes
  // with its terminator, within the 40 allocated.
  std::strcpy(static_cast<char*>(Platform::GlobalLock(block)), "[Vars]\r\nProfColour=blue\rProfEmpty=\n");
  Platform::GlobalUnlock(block);
  CProfile profile;
  ASSERT_TRUE(profile.OpenMemory(block, true));
  EXPECT_EQ(LoadGlobalVariablesFromProfile(profile, "Missing"), E_NotFound);
  EXPECT_EQ(LoadGlobalVariablesFromProfile(profile, "vars"), Ok);
  EXPECT_STREQ(GetGlobalVariables().GetValueText("ProfColour"), "blue");
  // An empty value gives a null text pointer, not an empty string.
  EXPECT_EQ(GetGlobalVariables().GetValueText("ProfEmpty"), nullptr);
  // The global variables outlive this test, so the one it set is removed before other tests of the
  // same process run.
  GetGlobalVariables().Remove("ProfColour");
  profile.Close();
  Platform::GlobalFree(block);
}

class RegistryProfileTest : public ProfileTest {
 protected:
  // Runs after the members are built, so registry state cached by an earlier test is dropped once
  // the variable already names this test's folder.
  void SetUp() override { Platform::ResetRegistryCache(); }
  void TearDown() override { Platform::ResetRegistryCache(); }
  // The base class is built first, so m_folder exists when its path is taken here.
  Ulvo::Test::CScopedEnvironment m_registryDir{"ULVO_REGISTRY_DIR", m_folder.Native().c_str()};
};

TEST_F(RegistryProfileTest, SectionsAreSubKeys) {
  // The key name is the encoded form of section "Main Menu/": "$_" stands for the blank and "$2F"
  // for the slash, as the lookup below confirms.
  CRegKey key("HKEY_CURRENT_USER\\Software\\Prof\\$Main$_Menu$2F", CRegKey::kCreate);
  key.SetString("Item", "Open");
  CProfile profile;
  // HKEY_USER is not a root key the store knows, so the open fails.
  EXPECT_FALSE(profile.Open("REG*HKEY_USER\\Software\\Prof", true, nullptr));
  ASSERT_TRUE(profile.Open("REG*HKEY_CURRENT_USER\\Software\\Prof", false, nullptr));
  ASSERT_TRUE(profile.FindSection("main menu/", false));
  CString value;
  EXPECT_TRUE(profile.GetString("item", value));
  EXPECT_EQ(value, "Open");
  // A backslash separates keys in a registry path, so a section name containing one has to be
  // encoded to remain a single sub-key. The second open checks that it is found again.
  ASSERT_TRUE(profile.FindSection("Back\\Slash", true));
  profile.SetString("k", "v");
  ASSERT_TRUE(profile.FindSection("Main Menu/", false));
  profile.SetString("Item", "Close");
  EXPECT_TRUE(profile.Close());

  // Reopened as read-only, so the values checked next must come from the registry and not from the
  // profile's earlier state.
  ASSERT_TRUE(profile.Open("REG*HKEY_CURRENT_USER\\Software\\Prof", true, nullptr));
  ASSERT_TRUE(profile.FindSection("Main Menu/", false));
  EXPECT_TRUE(profile.GetString("Item", value));
  EXPECT_EQ(value, "Close");
  ASSERT_TRUE(profile.FindSection("Back\\Slash", false));
  EXPECT_TRUE(profile.GetString("k", value));
  profile.Close();
}

TEST_F(ProfileTest, ResourcesAreReadOnlyLines) {
  CResourceModule module;
  // Each line is a number, a tab and the text. Reading starts at 100 and goes up until the text
  // "!END!".
  const char text[] = "100\t[Res]\n101\tkey=value\n102\t!END!\n103\t[Late]\n";
  // Subtracting 1 keeps the literal's closing zero byte out of the length.
  ASSERT_EQ(module.LoadStrings(text, static_cast<int>(sizeof text - 1)), Ok);
  CBasicResSource source(module.GetHandle());
  SetDefaultResSource(&source);
  CProfile profile;
  ASSERT_TRUE(profile.OpenResources(100));
  // The default source is needed only while the profile opens. It is put back before the local
  // source is destroyed, and the lookups below still work.
  SetDefaultResSource(nullptr);
  ASSERT_TRUE(profile.FindSection("res", false));
  CString value;
  EXPECT_TRUE(profile.GetString("key", value));
  // Text 103 exists in the module but comes after the end mark, so its section is not part of the
  // profile.
  EXPECT_FALSE(profile.FindSection("Late", false));
  EXPECT_TRUE(profile.Close());
}

}  // namespace
}  // namespace Ulvo
