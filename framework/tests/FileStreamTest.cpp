// Tests of the file stream: creation modes and their statuses, folders made on the way, share
// modes, line-end translation and byte-order marks on reading, and the standard streams.

#include "framework/text/FileStream.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "framework/app/Console.h"
#include "framework/files/FSPath.h"
#include "framework/tests/TestFolder.h"
#include "framework/text/String.h"
#include "platform/tests/ScratchPlaces.h"

namespace Ulvo {
namespace {

using Test::CTestFolder;

constexpr uint32_t kRead = CFileStream::kOpenExisting | CStream::kReadOnly;
constexpr uint32_t kWrite = CFileStream::kCreateAlways | CStream::kWriteOnly;

std::string ReadAll(CFileStream& stream) {
  std::string text;
  int status = 0;
  for (char c = stream.ReadChar(status); status == 0; c = stream.ReadChar(status)) text += c;
  return text;
}

class FileStreamTest : public ::testing::Test {
 protected:
  CTestFolder folder;
};

TEST_F(FileStreamTest, CreationModesGiveTheirStatuses) {
  folder.WriteFile("old.txt", "old");
  folder.MakeFolder("dir");
  struct {
    const char* name;
    uint32_t flags;
    RStatus status;
    const char* content;  // afterwards; null: the file does not exist
  } cases[] = {
      {"old.txt", CFileStream::kCreateNew, E_AlreadyExists, "old"},
      {"new.txt", CFileStream::kCreateNew | CStream::kWriteOnly, Ok, ""},
      {"none.txt", CFileStream::kTruncateExisting, E_NotFound, nullptr},
      {"none.txt", kRead, E_NotFound, nullptr},
      {"dir", kRead, E_FSNotFile, nullptr},
      {"dir", kWrite, E_NoAccess, nullptr},
      {"missing/x.txt", kWrite, E_NotFound, nullptr},
      {"old.txt", 0x5000000, E_BadArgument, "old"},
      {"old.txt", 0x7000000, E_BadArgument, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << std::hex << c.flags);
    CFileStream stream;
    EXPECT_EQ(stream.Open(folder.Path(c.name), c.flags), c.status);
    EXPECT_EQ(stream.GetState(), c.status.Succeeded() ? CStream::kOpen : CStream::kNotOpen);
    stream.Close();
    if (c.content) {
      EXPECT_EQ(folder.ReadFile(c.name), c.content);
    } else if (std::string(c.name) != "dir") {
      EXPECT_FALSE(folder.Exists(c.name));
    }
  }
  CFileStream unset;
  EXPECT_EQ(unset.Open(CFSPath(), kWrite), E_BadArgument);
}

TEST_F(FileStreamTest, TruncateEmptiesAndCreateAlwaysMakesMissingFolders) {
  folder.WriteFile("t.txt", "content");
  {
    CFileStream stream(folder.Path("t.txt"), CFileStream::kTruncateExisting | CStream::kWriteOnly);
    EXPECT_EQ(stream.GetState(), CStream::kOpen);
  }
  EXPECT_EQ(folder.ReadFile("t.txt"), "");
  {
    CFileStream stream(folder.Path("a/b/c.txt"), kWrite | CFileStream::kCreateFolders);
    EXPECT_TRUE(stream.WriteString("made"));
  }
  EXPECT_EQ(folder.ReadFile("a/b/c.txt"), "made");
  CFileStream again;
  EXPECT_EQ(again.Open(folder.Path("a/b/d.txt"), kWrite | CFileStream::kCreateFolders), Ok);
  folder.WriteFile("file", "x");
  // A file where a folder should be: the folders are not made, and then the file cannot be.
  EXPECT_EQ(again.Open(folder.Path("file/e.txt"), kWrite | CFileStream::kCreateFolders), E_NotFound);
}

TEST_F(FileStreamTest, OpenOrCreateAppendsOrCreates) {
  folder.WriteFile("log.txt", "one\n");
  const uint32_t flags = CFileStream::kOpenOrCreate | CFileStream::kAppend | CStream::kWriteOnly;
  for (const char* name : {"log.txt", "fresh.txt"}) {
    CFileStream stream(folder.Path(name), flags);
    ASSERT_EQ(stream.GetState(), CStream::kOpen) << name;
    EXPECT_TRUE(stream.WriteString("two\n"));
  }
  EXPECT_EQ(folder.ReadFile("log.txt"), "one\ntwo\n");
  EXPECT_EQ(folder.ReadFile("fresh.txt"), "two\n");
}

TEST_F(FileStreamTest, AFileWrittenInPlaceIsNeverReachedThroughALink) {
  folder.WriteFile("target.txt", "keep");
  std::filesystem::create_symlink(folder.Native("target.txt"), folder.Native("link.txt"));
  const struct {
    const char* what;
    uint32_t flags;
  } cases[] = {
      {"created always", kWrite},
      {"appended to", CFileStream::kOpenOrCreate | CFileStream::kAppend | CStream::kWriteOnly},
      {"truncated", CFileStream::kTruncateExisting | CStream::kWriteOnly},
      {"updated", CFileStream::kOpenExisting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CFileStream stream;
    EXPECT_EQ(stream.Open(folder.Path("link.txt"), c.flags), E_NoAccess);
    EXPECT_EQ(folder.ReadFile("target.txt"), "keep");
  }
  CFileStream reading(folder.Path("link.txt"), kRead);
  EXPECT_EQ(ReadAll(reading), "keep");
}

TEST_F(FileStreamTest, ReadingTranslatesLineEndsAndLetsOthersWrite) {
  folder.WriteFile("in.txt", "a\r\nb\rc\n");
  CFileStream reader(folder.Path("in.txt"), kRead | CStream::kTranslateLineEnds);
  ASSERT_EQ(reader.GetState(), CStream::kOpen);
  CFileStream writer;
  EXPECT_EQ(writer.Open(folder.Path("in.txt"), CFileStream::kOpenExisting | CStream::kWriteOnly), Ok);
  EXPECT_EQ(ReadAll(reader), "a\nb\nc\n");
  EXPECT_TRUE(reader.IsEOF());
}

TEST_F(FileStreamTest, AFileHeldForWritingRefusesASecondWriter) {
  CFileStream first(folder.Path("held.txt"), kWrite);
  ASSERT_EQ(first.GetState(), CStream::kOpen);
  EXPECT_TRUE(first.WriteString("first"));
  CFileStream second;
  EXPECT_EQ(second.Open(folder.Path("held.txt"), kWrite), E_NoAccess);
  EXPECT_EQ(second.Open(folder.Path("held.txt"), kRead | CFileStream::kShareAsWriter), E_NoAccess);
  first.Close();
  EXPECT_EQ(folder.ReadFile("held.txt"), "first");
}

TEST_F(FileStreamTest, AFailedOpenSaysWhatStandsThereOrTheSystemsReason) {
  CFileStream holder(folder.Path("held.txt"), kWrite);
  ASSERT_EQ(holder.GetState(), CStream::kOpen);
  std::filesystem::create_symlink(folder.Native("held.txt"), folder.Native("link.txt"));
  folder.MakeFolder("dir");
  Platform::Testing::CPipeReader pipe(folder.Native("pipe"), 0);
  const struct {
    const char* name;
    uint32_t flags;
    const char* reason;
  } cases[] = {
      {"held.txt", kWrite, "another program is writing it"},
      {"link.txt", kWrite, "a symbolic link, which is not written through"},
      {"dir", kWrite, "a folder"},
      {"dir", kRead, "a folder"},
      {"pipe", kRead, "a pipe, which is never read as an input file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFileStream stream;
    const RStatus status = stream.Open(folder.Path(c.name), c.flags);
    ASSERT_TRUE(status.Failed());
    const CString reason = (c.flags & CStream::kReadOnly)
                               ? ReadOpenFailureReason(folder.Path(c.name), status, stream.GetSystemError())
                               : WriteOpenFailureReason(folder.Path(c.name), status, stream.GetSystemError());
    EXPECT_EQ(std::string(reason.View()), c.reason);
  }
  // A read-only mount, where the system lets a child mount a small file system.
  folder.MakeFolder("ro");
  const int code = Platform::Testing::RunWithSmallFileSystem(folder.Native("ro"), 4096, true, [&] {
    CFileStream log;
    const RStatus status = log.Open(folder.Path("ro/log.txt"), kWrite | CFileStream::kIntoDevices);
    const CString reason = WriteOpenFailureReason(folder.Path("ro/log.txt"), status, log.GetSystemError());
    return std::string(reason.View()) == std::strerror(EROFS) ? 0 : 1;
  });
  if (code != Platform::Testing::kMountRefused) {
    EXPECT_EQ(code, 0);
  }
}

TEST_F(FileStreamTest, AnOutputThatIsADeviceOrAPipeIsWrittenIntoWhereAsked) {
  Platform::Testing::CPipeReader pipe(folder.Native("pipe"));
  std::filesystem::create_symlink(folder.Native("pipe"), folder.Native("log.txt"));
  CFileStream log;
  ASSERT_EQ(log.Open(folder.Path("log.txt"), kWrite | CFileStream::kIntoDevices), Ok);
  EXPECT_TRUE(log.WriteString("a log line"));
  EXPECT_TRUE(log.Close());
  EXPECT_EQ(pipe.Take(), "a log line");
  EXPECT_TRUE(std::filesystem::is_fifo(folder.Native("pipe")));
  Platform::Testing::CBoundSocket socket(folder.Native("socket"));
  EXPECT_TRUE(log.Open(folder.Path("socket"), kWrite | CFileStream::kIntoDevices).Failed());
  EXPECT_EQ(std::string(WriteOpenFailureReason(folder.Path("socket"), Failure, log.GetSystemError()).View()),
            "a socket, which is not written into");
}

TEST_F(FileStreamTest, AByteOrderMarkSelectsTheEncoding) {
  folder.WriteFile("utf8.txt", "\xEF\xBB\xBF" "A\xC3\xA9");
  CFileStream stream(folder.Path("utf8.txt"), kRead);
  EXPECT_EQ(stream.GetTextEncoding(), CStream::kUtf8);
  int status = 0;
  EXPECT_EQ(stream.ReadWChar(status), u'A');
  EXPECT_EQ(stream.ReadWChar(status), u'\u00E9');
  folder.WriteFile("plain.txt", "AB");
  CFileStream plain(folder.Path("plain.txt"), kRead);
  EXPECT_EQ(plain.GetTextEncoding(), CStream::kAnsi);
  EXPECT_EQ(ReadAll(plain), "AB");
}

TEST_F(FileStreamTest, UpdatesMixReadsAndWritesAndLengthsCountBufferedBytes) {
  folder.WriteFile("u.bin", "abcdef");
  CFileStream stream(folder.Path("u.bin"), CFileStream::kOpenExisting);
  char buffer[3] = {};
  uint32_t n = 0;
  ASSERT_TRUE(stream.Read(2, buffer, n));
  EXPECT_EQ(std::string(buffer, n), "ab");
  EXPECT_TRUE(stream.WriteBytes(2, "XY"));
  ASSERT_TRUE(stream.Read(2, buffer, n));
  EXPECT_EQ(std::string(buffer, n), "ef");
  EXPECT_FALSE(stream.Read(2, buffer, n));
  EXPECT_FALSE(stream.IsFailed());
  EXPECT_TRUE(stream.WriteBytes(3, "123"));
  uint32_t length = 0;
  ASSERT_TRUE(stream.GetLength(length));
  EXPECT_EQ(length, 9u);
  uint32_t position = 0;
  ASSERT_TRUE(stream.GetPos(position));
  EXPECT_EQ(position, 9u);
  EXPECT_TRUE(stream.SetLength(4));
  EXPECT_TRUE(stream.Close());
  EXPECT_EQ(folder.ReadFile("u.bin"), "abXY");
  EXPECT_FALSE(stream.Close());
}

TEST_F(FileStreamTest, AFileWithoutWritePermissionGivesNoAccess) {
  // For a user who passes every permission check, a read-only kernel attribute still refuses.
  std::string path = folder.Native("ro.txt");
  folder.WriteFile("ro.txt", "x");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  if (folder.PermissionsIgnored()) path = "/sys/kernel/mm/transparent_hugepage/hpage_pmd_size";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no file refuses writing here";
  CFileStream stream;
  EXPECT_EQ(stream.Open(CFSPath(path.c_str()), CFileStream::kOpenExisting | CStream::kWriteOnly), E_NoAccess);
  EXPECT_EQ(stream.GetState(), CStream::kNotOpen);
}

TEST_F(FileStreamTest, WritingToAStreamThatIsNotOpenFails) {
  CFileStream stream;
  EXPECT_FALSE(stream.WriteString("x"));
  EXPECT_TRUE(stream.IsFailed());
  CFileStream throwing(folder.Path("none"), kRead | CStream::kThrow);
  EXPECT_EQ(throwing.GetState(), CStream::kNotOpen);
  EXPECT_THROW(throwing.WriteString("x"), RStatus);
  CFileStream readOnly(folder.Path("ro.txt"), CFileStream::kCreateAlways | CStream::kReadOnly);
  EXPECT_EQ(readOnly.GetState(), CStream::kOpen);
}

TEST(StandardStreamTest, TheStandardStreamsAreOpenAndErrorsGoThroughThem) {
  EXPECT_EQ(GetStandardInput().GetState(), CStream::kOpen);
  EXPECT_TRUE(GetStandardInput().HasFlag(CStream::kReadOnly));
  EXPECT_TRUE(GetStandardOutput().HasFlag(CStream::kWriteOnly));
  EXPECT_EQ(GetStandardError().GetFile(), stderr);
  testing::internal::CaptureStderr();
  WriteToStandardError("Lumidrax: bad value 5\n");
  EXPECT_TRUE(GetStandardError().WriteString("line\n"));
  EXPECT_TRUE(GetStandardError().Flush());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Lumidrax: bad value 5\nline\n");
}

}  // namespace
}  // namespace Ulvo
