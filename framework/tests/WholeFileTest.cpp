// Tests of the files written whole through a sibling: hidden temporaries that no terminating
// signal leaves behind, runs side by side that each end with a whole file, and the places a
// new file never takes (a device or a pipe is written into; a folder, a socket or a block device
// is refused).

#include "framework/files/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/tests/TestFolder.h"
#include "platform/tests/ScratchPlaces.h"

namespace Ulvo {
namespace {

using Test::CTestFolder;

std::vector<std::string> NamesIn(const CTestFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Native()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WholeFileTest, ATemporaryIsHiddenAndNamedAfterItsTarget) {
  CTestFolder folder;
  const std::string longName(230, 'n');
  const struct {
    std::string target;
    const char* start;
  } cases[] = {{"out.xhtml", ".out.xhtml."}, {"doc1.png", ".doc1.png."}, {longName, ".tmp."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    CSiblingTemporary temporary;
    ASSERT_EQ(temporary.Create(folder.Path(c.target), "tmp", CStream::kWriteOnly), Ok);
    CString name;
    ASSERT_EQ(temporary.GetPath().GetPartText(kPartFileName, name), Ok);
    EXPECT_EQ(std::string(name.View()).rfind(c.start, 0), 0u) << name.View();
  }
}

// A signal that came after the file was made and before it was registered used to leave it:
// a child makes and drops sibling files without pause until a signal ends it.
TEST(WholeFileTest, NoMomentOfASiblingsLifeLeavesItBehindWhenASignalEndsTheProcess) {
  CTestFolder folder;
  std::mt19937 random{std::random_device{}()};
  for (int run = 0; run < 60; ++run) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      for (bool first = true;; first = false) {
        {
          CSiblingTemporary temporary;
          (void)temporary.Create(folder.Path("out.txt"), "tmp", CStream::kWriteOnly);
        }
        if (first) (void)::write(ready[1], "r", 1);
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(100 + random() % 1500));
    ::kill(child, run % 2 ? SIGTERM : SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{});
}

// Runs of one document side by side write the same names into one folder: each file that
// another run put in place a moment before is replaced, as a re-run would replace it.
TEST(WholeFileTest, RunsSideBySideEachPutEveryFileInPlace) {
  CTestFolder folder;
  constexpr int kRuns = 8;
  constexpr int kFiles = 300;
  // The runs start together once the gate closes.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(gate[1]);
      char byte = 0;
      (void)::read(gate[0], &byte, 1);
      const std::string text = "written by run " + std::to_string(run);
      int failed = 0;
      for (int i = 0; i < kFiles; ++i)
        if (!WriteWholeFile(folder.Path("image" + std::to_string(i) + ".png"), text)) ++failed;
      ::_exit(failed == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a run lost a file";
  }
  const std::vector<std::string> names = NamesIn(folder);
  EXPECT_EQ(names.size(), static_cast<size_t>(kFiles)) << "no temporary is left";
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(folder.ReadFile("image" + std::to_string(i) + ".png").rfind("written by run ", 0), 0u);
}

TEST(WholeFileTest, ADeviceOrAPipeInTheTargetsPlaceIsWrittenIntoAndStays) {
  CTestFolder folder;
  {
    Platform::Testing::CPipeReader pipe(folder.Native("out.xhtml"));
    ASSERT_TRUE(pipe.IsReady());
    EXPECT_TRUE(IsWrittenAsStream(folder.Path("out.xhtml")));
    EXPECT_TRUE(WriteWholeFile(folder.Path("out.xhtml"), "the document"));
    EXPECT_EQ(pipe.Take(), "the document");
  }
  {
    Platform::Testing::CPipeReader pipe(folder.Native("fifo"));
    std::filesystem::create_symlink(folder.Native("fifo"), folder.Native("image.gif"));
    EXPECT_TRUE(WriteWholeFile(folder.Path("image.gif"), "through the link"));
    EXPECT_EQ(pipe.Take(), "through the link");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Native("image.gif")));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder.Native("out.xhtml")));
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"fifo", "image.gif", "out.xhtml"})) << "no temporary";
  EXPECT_FALSE(IsWrittenAsStream(folder.Path("none")));
  // A device node only where the process may make one (as root): /dev/null's numbers.
  if (Platform::Testing::MakeDeviceNode(folder.Native("null"), S_IFCHR, 1, 3)) {
    EXPECT_TRUE(WriteWholeFile(folder.Path("null"), "gone"));
    EXPECT_TRUE(std::filesystem::is_character_file(folder.Native("null")));
  }
}

TEST(WholeFileTest, AFolderASocketOrABlockDeviceInTheTargetsPlaceIsRefusedWithItsReason) {
  CTestFolder folder;
  folder.MakeFolder("folder");
  Platform::Testing::CBoundSocket socket(folder.Native("socket"));
  ASSERT_TRUE(socket.IsReady());
  struct SCase {
    const char* name;
    const char* reason;
  };
  std::vector<SCase> cases = {{"folder", "a folder"}, {"socket", "a socket, which is not written into"}};
  if (Platform::Testing::MakeDeviceNode(folder.Native("loop"), S_IFBLK, 7, 0))
    cases.push_back({"loop", "a block device, which is not written into"});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(WriteWholeFile(folder.Path(c.name), "text"));
    EXPECT_EQ(std::string(GetWriteFailureReason(folder.Path(c.name)).View()), c.reason);
    EXPECT_EQ(std::string(GetRefusedOutputReason(folder.Path(c.name)).View()), c.reason);
  }
  EXPECT_TRUE(std::filesystem::is_socket(folder.Native("socket")));
  EXPECT_EQ(NamesIn(folder).size(), cases.size()) << "no temporary";
  EXPECT_EQ(std::string(GetRefusedOutputReason(folder.Path("new.txt")).View()), "");
}

// A full disk and a read-only mount, on a small file system of a child of its own.
TEST(WholeFileTest, AFullOrReadOnlyFileSystemFailsWithTheSystemsReasonAndLeavesNothing) {
  CTestFolder folder;
  folder.MakeFolder("small");
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    const int code = Platform::Testing::RunWithSmallFileSystem(folder.Native("small"), 64 * 1024, readOnly, [&] {
      const CFSPath target = folder.Path("small/out.xhtml");
      if (WriteWholeFile(target, std::string(200 * 1024, 'x'))) return 1;
      const std::string expected = std::strerror(readOnly ? EROFS : ENOSPC);
      if (std::string(GetWriteFailureReason(target).View()) != expected) return 2;
      return std::filesystem::is_empty(folder.Native("small")) ? 0 : 3;
    });
    if (code == Platform::Testing::kMountRefused) GTEST_SKIP() << "the system lets no file system be mounted here";
    EXPECT_EQ(code, 0);
  }
}

}  // namespace
}  // namespace Ulvo
