// Tests of the status codes, their module tables and the OS error mapping.

#include "framework/app/Status.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace Ulvo {
namespace {

TEST(StatusTest, TextsOfKnownAndUnknownCodes) {
  struct { uint32_t code; const char* text; } cases[] = {
      {0x80000202, "E_NotFound"}, {0x00000200, "Ok"}, {0x80000200, "Failure"},
      {0x8000020e, "(unknown error)"}, {0, "(unknown error)"}, {0x80000702, "(unknown error)"},
      {0x80000701, "E_HTMLUnexpectedEndTag"}, {0x00000501, "S_RegIsDirectory"}, {0x80000401, "E_DirNotEmpty"},
      {0x80000215, "E_TooMuchData"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(GetStatusText(RStatus::FromBits(c.code)), c.text);
  }
}

TEST(StatusTest, NamedCodesHaveTheirPublishedValues) {
  EXPECT_EQ(Ok.Bits(), 0x200u);
  EXPECT_EQ(E_NotImplemented.Bits(), 0x8000020eu);
  EXPECT_EQ(E_UnexpectedEOF.Bits(), 0x8000020fu);
  EXPECT_EQ(S_FSIsFile.Bits(), 0x402u);
  EXPECT_EQ(E_NotConnected.Bits(), 0x80000408u);
  EXPECT_EQ(S_RegIsValue.Bits(), 0x502u);
  EXPECT_TRUE(S_End.Succeeded());
  EXPECT_TRUE(E_NotFound.Failed());
}

TEST(StatusTest, ModulesAreFoundByNumberAndName) {
  EXPECT_EQ(GetStatusModuleNumber(E_NotFound), 0);
  EXPECT_EQ(GetStatusModuleNumber(E_HTMLUnexpectedEndTag), 10);
  EXPECT_EQ(GetStatusModuleNumber(S_FSIsDirectory), GetStatusModuleNumber(E_DiskFull));
  EXPECT_STREQ(GetStatusModuleName(4), "FileSystem");
  EXPECT_STREQ(GetStatusModuleName(7), "(no module)");
  ASSERT_NE(FindStatusModuleByName("Reg"), nullptr);
  EXPECT_EQ(FindStatusModuleByName("Reg")->number, 6);
  EXPECT_EQ(FindStatusModuleByName("reg"), nullptr);
}

TEST(StatusTest, RegisteredModulesComeFirst) {
  static const SStatusEntry entries[] = {{MakeFailure(20, 1), "E_TestOne"}};
  static SStatusModule record;
  RegisterStatusModule(record, "TestModule", 20, 1, entries);
  EXPECT_STREQ(GetStatusText(MakeFailure(20, 1)), "E_TestOne");
  EXPECT_STREQ(GetStatusModuleName(20), "TestModule");
}

TEST(StatusTest, OSErrorsMapThroughTheTable) {
  struct { uint32_t error; uint32_t code; } cases[] = {
      {0, 0x200}, {2, 0x80000202}, {3, 0x80000202}, {145, 0x80000401}, {1234, 0x80000200},
      {183, 0x80000201}, {5, 0x80000203}, {86, 0x80000205}, {110, 0x80000207}, {16, 0x80000200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(StatusFromOSError(c.error).Bits(), c.code);
  }
}

TEST(StatusTest, ErrnoValuesMapLikeTheWin32ErrorsTheyStandFor) {
  EXPECT_EQ(StatusFromErrno(ENOENT), E_NotFound);
  EXPECT_EQ(StatusFromErrno(EEXIST), E_AlreadyExists);
  EXPECT_EQ(StatusFromErrno(EACCES), E_NoAccess);
  EXPECT_EQ(StatusFromErrno(ENOTEMPTY), E_DirNotEmpty);
  EXPECT_EQ(StatusFromErrno(EINVAL), E_BadArgument);
  EXPECT_EQ(StatusFromErrno(0), Ok);
  errno = ENOENT;
  EXPECT_EQ(StatusFromLastError(), E_NotFound);
}

TEST(StatusTest, OSErrorTextComesFromOneSharedBuffer) {
  std::string text = GetOSErrorText(2);
  EXPECT_FALSE(text.empty());
  EXPECT_STREQ(GetOSErrorText(987654), "");
}

}  // namespace
}  // namespace Ulvo
