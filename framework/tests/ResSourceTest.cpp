// Tests of resource modules, resource sources and resource records, over the compiled test
// module, the program's own module and modules loaded from ".strings" files.

#include "framework/app/ResSource.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "framework/files/FSPath.h"
#include "framework/internal/StringsFile.h"
#include "platform/Kernel.h"

namespace Ulvo {

// Has to stay in the outer namespace: inside the unnamed one it would declare another object,
// local to this source file.
extern const SResourceModuleData kFrameworkTestResources;

namespace {

// Cuts the buffer to the returned length, which leaves out the terminator. A text that does not
// fit in size - 1 characters comes back shortened.
std::string LoadText(void* module, int32_t number, int size = 200) {
  std::string buffer(static_cast<size_t>(size), '\0');
  int n = LoadResourceString(module, number, buffer.data(), size);
  return buffer.substr(0, static_cast<size_t>(n));
}

TEST(ResSourceTest, CompiledModuleKeepsTextsByteForByte) {
  CResourceModule module(kFrameworkTestResources);
  EXPECT_EQ(LoadText(module.GetHandle(), 5000), "zero");
  // To the module this is a text like the others; its meaning as an end mark belongs to the
  // profile reader.
  EXPECT_EQ(LoadText(module.GetHandle(), 5005), "!END!");
  EXPECT_EQ(LoadText(module.GetHandle(), 6002),
            "Tab\there\nnext \"q\" \\ AA caf\xC3\xA9 \xF0\x9F\x98\x80");
  // The trailing blank is part of the text and must not be trimmed.
  EXPECT_EQ(LoadText(module.GetHandle(), 6003), "keeps the trailing blank ");
  // A number without a text gives length 0 and so an empty string.
  EXPECT_EQ(LoadText(module.GetHandle(), 4999), "");
}

TEST(ResSourceTest, LoadingCutsToTheBufferAndAlwaysTerminates) {
  CResourceModule module(kFrameworkTestResources);
  char buffer[4] = {'x', 'x', 'x', 'x'};
  // Four bytes hold three characters and the terminator. The result counts what was stored, not
  // the full length of "three".
  EXPECT_EQ(LoadResourceString(module.GetHandle(), 5003, buffer, 4), 3);
  EXPECT_STREQ(buffer, "thr");
  // With size 0 there is no room even for a terminator, and the result is 0.
  EXPECT_EQ(LoadResourceString(module.GetHandle(), 5003, buffer, 0), 0);
}

TEST(ResSourceTest, HandlesOfGoneOrUnknownModulesNameNothing) {
  // Held by pointer so that the module can be destroyed in the middle of the test.
  auto module = std::make_unique<CResourceModule>(kFrameworkTestResources);
  // Kept as a number: the handle is only compared once its module is gone.
  volatile uintptr_t handle = reinterpret_cast<uintptr_t>(module->GetHandle());
  EXPECT_NE(FindResourceModule(reinterpret_cast<void*>(handle)), nullptr);
  module.reset();
  // Destroying the module takes its handle out of the lookup, so loading through the old handle
  // gives an empty text and does not reach freed memory.
  EXPECT_EQ(FindResourceModule(reinterpret_cast<void*>(handle)), nullptr);
  EXPECT_EQ(LoadText(reinterpret_cast<void*>(handle), 5000), "");
  int unrelated = 0;
  // The address of some other object is not found among the modules, and null is treated the same
  // way.
  EXPECT_EQ(FindResourceModule(&unrelated), nullptr);
  EXPECT_EQ(FindResourceModule(nullptr), nullptr);
}

TEST(ResSourceTest, ProgramModuleHoldsTheFrameworkMessages) {
  // Placeholders such as <ErrFile> come back as written, because loading a text does not fill them
  // in.
  EXPECT_EQ(LoadText(Platform::GetMainModuleHandle(), 1004), "Error in <ErrFile>, line <ErrLine>:\n  <msg>");
  EXPECT_EQ(LoadText(GetDefaultResSource()->GetModule(kResourceTypeString, 1000), 1000), "<AppName> Warning");
}

TEST(ResSourceTest, DefaultSourceFallsBackToTheProgram) {
  CBasicResSource other(nullptr);
  SetDefaultResSource(&other);
  EXPECT_EQ(GetDefaultResSource(), &other);
  // Null restores the program's own source, so there is a default again. It is set before the
  // local source goes out of scope.
  SetDefaultResSource(nullptr);
  ASSERT_NE(GetDefaultResSource(), nullptr);
  EXPECT_EQ(GetDefaultResSource()->GetModule(kResourceTypeString, 0), Platform::GetMainModuleHandle());
}

TEST(ResSourceTest, DualSourceSplitsByNumber) {
  CResourceModule firstModule(kFrameworkTestResources);
  CResourceModule secondModule;
  CBasicResSource first(firstModule.GetHandle());
  CBasicResSource second(secondModule.GetHandle());
  // Numbers below 19000 go to the first source, and 19000 itself already belongs to the second.
  CDualResSource dual(&first, &second, 19000);
  EXPECT_TRUE(dual.IsValid());
  EXPECT_EQ(dual.GetModule(kResourceTypeString, 18999), firstModule.GetHandle());
  EXPECT_EQ(dual.GetModule(kResourceTypeString, 19000), secondModule.GetHandle());
  CBasicResSource empty;
  // One source without a module is enough to make the pair invalid.
  EXPECT_FALSE(CDualResSource(&first, &empty, 5).IsValid());
}

TEST(ResSourceTest, FileSourceLoadsAStringsFile) {
  // The path is relative, so the tests must run from the folder that contains "tests".
  CFileResSource source(CFSPath("tests/testdata/res_file_module.strings"));
  ASSERT_TRUE(source.GetStatus().Succeeded());
  EXPECT_TRUE(source.IsValid());
  EXPECT_EQ(LoadText(source.GetModule(kResourceTypeString, 100), 100), "from the file");
  EXPECT_EQ(LoadText(source.GetModule(kResourceTypeString, 200), 200), "second");
}

TEST(ResSourceTest, FileSourceReportsMissingAndMalformedFiles) {
  struct {
    const char* path;
    RStatus status;
  } cases[] = {
      {"tests/testdata/no_such_file.strings", E_NotFound},
      {"tests/testdata/res_bad_syntax.strings", E_BadSyntax},
      {"", E_BadArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The constructor reports failure through its status, so the object exists even for an empty
    // path and can be asked why it is not valid.
    CFileResSource source(c.path);
    EXPECT_EQ(source.GetStatus(), c.status);
    EXPECT_FALSE(source.IsValid());
  }
}

TEST(ResSourceTest, MalformedStringsTextsNameTheirLine) {
  struct {
    const char* text;
    int line;
  } cases[] = {
      {"1\tok\n2 no tab\n", 2},
      {"# c\n\n-1\tneg\n", 3},
      {"1\tbad \\q escape\n", 1},
      {"1\tzero \\0 byte\n", 1},
      {"1\tcut \\x4\n", 1},
      {"1\t\xC3 broken\n", 1},
      {"1\ta\n1\tb\n", 2},
      {"99999999999\tbig\n", 1},
      {"1\tends \\", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CResourceModule module;
    int line = 0;
    EXPECT_EQ(module.LoadStrings(c.text, static_cast<int>(std::string(c.text).size()), &line), E_BadSyntax);
    EXPECT_EQ(line, c.line);
  }
}

TEST(ResSourceTest, StringsTextAcceptsMarksCommentsAndCrLf) {
  // Starts with a UTF-8 byte order mark and has a line of blanks only; neither may be taken for an
  // entry.
  const std::string text = "\xEF\xBB\xBF# comment\r\n  \r\n7\tseven\r\n8\t\r\n";
  CResourceModule module;
  ASSERT_EQ(module.LoadStrings(text.data(), static_cast<int>(text.size())), Ok);
  EXPECT_EQ(LoadText(module.GetHandle(), 7), "seven");
  EXPECT_EQ(LoadText(module.GetHandle(), 8), "");
}

TEST(ResSourceTest, RecordsFindBinaryResources) {
  CResourceModule module(kFrameworkTestResources);
  CBasicResSource source(module.GetHandle());
  // The flag 3 plays no part in the search; the record just hands it back.
  CResource script(kResourceTypeRegistryScript, 7, 3, &source);
  ASSERT_TRUE(script.Find());
  EXPECT_EQ(script.GetFlag(), 3);
  std::string expected = "@HKEY_CURRENT_USER\\Software\\Test\n#Name=Value\n";
  // The size leaves out a terminator, yet the comparison below reads the data as a C string, so a
  // zero byte has to follow it.
  EXPECT_EQ(script.GetSize(), expected.size());
  EXPECT_STREQ(static_cast<const char*>(script.Lock()), expected.c_str());

  CResource missing(kResourceTypeRegistryScript, 8, 0, &source);
  EXPECT_FALSE(missing.Find());
  // After a failed Find the record reports size 0 and a null pointer.
  EXPECT_EQ(missing.GetSize(), 0u);
  EXPECT_EQ(missing.Lock(), nullptr);
  // A resource is identified by type and number together: 7 is a registry script in this module,
  // not a string.
  CResource wrongType(kResourceTypeString, 7, 0, &source);
  EXPECT_FALSE(wrongType.Find());
}

}  // namespace
}  // namespace Ulvo
