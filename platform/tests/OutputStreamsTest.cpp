// Tests of what stands in an output's place and of the outputs written into as they are: a
// pipe waits for its reader only so long, a reader that goes away fails the writes instead of
// ending the process, and the places are told apart through links.

#include "platform/OutputStreams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/FileSystem.h"
#include "platform/tests/ScratchPlaces.h"

namespace {

namespace fs = std::filesystem;
using Platform::EOutputKind;

class OutputStreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root = fs::temp_directory_path() / ("ulvo-outputs-" + std::to_string(random()));
    fs::create_directory(root);
    fs::permissions(root, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root); }
  std::string At(const std::string& name) const { return (root / name).string(); }

  fs::path root;
};

TEST_F(OutputStreamsTest, ThePlaceOfAnOutputIsToldApartAlsoThroughLinks) {
  std::ofstream(At("file")) << "x";
  fs::create_directory(At("folder"));
  Platform::Testing::CPipeReader pipe(At("pipe"), 0);
  Platform::Testing::CBoundSocket socket(At("socket"));
  ASSERT_TRUE(pipe.IsReady() && socket.IsReady());
  for (const char* target : {"file", "folder", "pipe", "socket", "nowhere"})
    fs::create_symlink(At(target), At(std::string("to-") + target));
  const struct {
    const char* name;
    EOutputKind kind;
  } cases[] = {
      {"none", EOutputKind::kNothing},       {"file", EOutputKind::kFile},
      {"to-file", EOutputKind::kLink},       {"to-nowhere", EOutputKind::kLink},
      {"to-folder", EOutputKind::kLink},     {"folder", EOutputKind::kFolder},
      {"pipe", EOutputKind::kPipe},          {"to-pipe", EOutputKind::kPipe},
      {"socket", EOutputKind::kSocket},      {"to-socket", EOutputKind::kSocket},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Platform::GetOutputKind(At(c.name).c_str()), c.kind);
  }
  EXPECT_TRUE(Platform::IsStreamKind(EOutputKind::kPipe));
  EXPECT_FALSE(Platform::IsStreamKind(EOutputKind::kSocket));
  // Device nodes only where the process may make them (as root).
  if (Platform::Testing::MakeDeviceNode(At("null"), S_IFCHR, 1, 3) &&
      Platform::Testing::MakeDeviceNode(At("loop"), S_IFBLK, 7, 0)) {
    fs::create_symlink(At("null"), At("to-null"));
    EXPECT_EQ(Platform::GetOutputKind(At("null").c_str()), EOutputKind::kDevice);
    EXPECT_EQ(Platform::GetOutputKind(At("to-null").c_str()), EOutputKind::kDevice);
    EXPECT_EQ(Platform::GetOutputKind(At("loop").c_str()), EOutputKind::kBlockDevice);
  }
}

TEST_F(OutputStreamsTest, APipeWithAReaderIsWrittenIntoAndStaysAPipe) {
  Platform::Testing::CPipeReader pipe(At("pipe"));
  ASSERT_TRUE(pipe.IsReady());
  fs::create_symlink(At("pipe"), At("link"));
  std::FILE* file = nullptr;
  ASSERT_EQ(Platform::OpenOutputStream(At("link").c_str(), 1000, file), 0);
  std::fputs("through the pipe", file);
  ASSERT_EQ(std::fclose(file), 0);
  EXPECT_EQ(pipe.Take(), "through the pipe");
  EXPECT_EQ(Platform::GetOutputKind(At("pipe").c_str()), EOutputKind::kPipe);
  // The log's open, which writes where it opens, takes the same way where it is asked to.
  Platform::Testing::CPipeReader again(At("pipe2"));
  fs::create_symlink(At("pipe2"), At("link2"));
  ASSERT_EQ(Platform::OpenFile(At("link2").c_str(), "wbs", Platform::kShareRead, file), 0);
  std::fputs("log", file);
  std::fclose(file);
  EXPECT_EQ(again.Take(), "log");
  EXPECT_EQ(Platform::OpenFile(At("link2").c_str(), "wb", Platform::kShareRead, file), EACCES) << "only where asked";
}

TEST_F(OutputStreamsTest, APipeNobodyReadsIsGivenUpAfterTheWait) {
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
  std::FILE* file = nullptr;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Platform::OpenOutputStream(At("pipe").c_str(), 200, file), ENXIO);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(file, nullptr);
  // Anything but a device or a pipe is no stream.
  std::ofstream(At("file")) << "x";
  EXPECT_EQ(Platform::OpenOutputStream(At("file").c_str(), 0, file), EINVAL);
  Platform::Testing::CBoundSocket socket(At("socket"));
  EXPECT_EQ(Platform::OpenFile(At("socket").c_str(), "wbs", Platform::kShareRead, file), EINVAL);
}

TEST_F(OutputStreamsTest, AnotherUsersPipeInAFolderEveryoneWritesIntoIsNotWrittenInto) {
  fs::create_directory(At("shared"));
  ASSERT_EQ(::chmod(At("shared").c_str(), 01777), 0);
  Platform::Testing::CPipeReader pipe(At("shared/out.xml"), 0);
  // Another user's only where the process may give files away (as root).
  if (::chown(At("shared/out.xml").c_str(), 65534, 65534) != 0) GTEST_SKIP() << "no other user's file can be made";
  std::FILE* file = nullptr;
  EXPECT_EQ(Platform::OpenOutputStream(At("shared/out.xml").c_str(), 0, file), EACCES);
  fs::create_symlink(At("shared/out.xml"), At("shared/link.xml"));
  ASSERT_EQ(::lchown(At("shared/link.xml").c_str(), 65534, 65534), 0);
  EXPECT_EQ(Platform::OpenOutputStream(At("shared/link.xml").c_str(), 0, file), EACCES);
}

TEST_F(OutputStreamsTest, AReaderThatGoesAwayFailsTheWritesAndTheProcessLivesOn) {
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
  const int reader = ::open(At("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::FILE* file = nullptr;
  ASSERT_EQ(Platform::OpenOutputStream(At("pipe").c_str(), 1000, file), 0);
  ::close(reader);
  const std::string text(1 << 16, 'x');
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  EXPECT_FALSE(written);
  EXPECT_EQ(errno, EPIPE);
  std::fclose(file);
}

TEST_F(OutputStreamsTest, AFileThatAnotherWriterHoldsIsToldApartFromOneThatMayNotBeOpened) {
  std::ofstream(At("held")) << "x";
  std::FILE* holder = nullptr;
  ASSERT_EQ(Platform::OpenFile(At("held").c_str(), "r+b", Platform::kShareRead, holder), 0);
  std::FILE* second = nullptr;
  EXPECT_EQ(Platform::OpenFile(At("held").c_str(), "wb", Platform::kShareRead, second), EACCES);
  EXPECT_TRUE(Platform::IsHeldByWriter(At("held").c_str()));
  std::fclose(holder);
  EXPECT_FALSE(Platform::IsHeldByWriter(At("held").c_str()));
  EXPECT_FALSE(Platform::IsHeldByWriter(At("none").c_str()));
}

TEST_F(OutputStreamsTest, ThePlaceANameLeadsToFollowsTheFoldersLinksButNotTheLastName) {
  fs::create_directory(At("real"));
  fs::create_symlink(At("real"), At("alias"));
  std::ofstream(At("real/file")) << "x";
  fs::create_symlink(At("real/file"), At("real/link"));
  const std::string file = Platform::GetPlacePath(At("real/file").c_str());
  EXPECT_EQ(Platform::GetPlacePath(At("alias/file").c_str()), file);
  EXPECT_EQ(Platform::GetPlacePath(At("real/./file").c_str()), file);
  EXPECT_EQ(Platform::GetPlacePath(At("alias/../real/file").c_str()), file) << "'..' after the link's target";
  EXPECT_NE(Platform::GetPlacePath(At("real/link").c_str()), file) << "a link in the last place is replaced";
  // Not there yet: folders that do not exist are kept as named.
  EXPECT_EQ(Platform::GetPlacePath(At("alias/new/out.xml").c_str()),
            Platform::GetPlacePath(At("real/new/out.xml").c_str()));
  const fs::path current = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(Platform::GetPlacePath("real/file"), file);
  fs::current_path(current);
}

}  // namespace
