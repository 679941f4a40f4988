// Tests of the file-system interface's composite operations (unique names, folder chains, folder
// trees, renames, replacing a file), through the local file system and a double that fails.

#include "framework/files/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/files/LocalFileSystem.h"
#include "framework/files/WholeFile.h"
#include "framework/tests/TestFolder.h"

namespace Ulvo {
namespace {

using Test::CTestFolder;

// Stands for the speech catalogue's folder visitors: records every entry and always goes on.
class CRecordingVisitor : public CFileSystem::CVisitor {
 public:
  bool Visit(CFileSystem&, const CFSPath& path, bool isDirectory) override {
    entries.push_back(std::string(isDirectory ? "d " : "f ") + path.GetTextAfterPrefix());
    return true;
  }
  std::vector<std::string> entries;
};

// The local file system with primitives that fail from their Nth call on.
class CFailingFileSystem : public CLocalFileSystem {
 public:
  int deleteFailsAt = -1;
  int moveFailsAt = -1;
  RStatus DeleteFile(const CFSPath& path, bool force) override {
    return ++m_deletes == deleteFailsAt ? E_NoAccess : CLocalFileSystem::DeleteFile(path, force);
  }
  RStatus MoveFile(const CFSPath& source, const CFSPath& destination, CFileSystem* target) override {
    return ++m_moves == moveFailsAt ? E_NoAccess : CLocalFileSystem::MoveFile(source, destination, target);
  }
  // The base's composites, not the local shortcut.
  RStatus ReplaceFile(const CFSPath& source, const CFSPath& target) override {
    return CFileSystem::ReplaceFile(source, target);
  }

 private:
  int m_deletes = 0;
  int m_moves = 0;
};

TEST(FileSystemTest, TheBaseProvidesNoPrimitives) {
  CFileSystem bare;
  CFSPath path("/tmp");
  CRecordingVisitor visitor;
  EXPECT_EQ(bare.GetKind(path), E_NotImplemented);
  EXPECT_EQ(bare.VisitDirectory(path, kVisitFiles, visitor), E_NotImplemented);
  EXPECT_EQ(bare.FileExists(path), E_NotImplemented);
  EXPECT_EQ(bare.GetPathDefinition(), nullptr);
  EXPECT_EQ(bare.GetMaxPathLength(), 0);
  EXPECT_FALSE(bare.OwnsPath(path));
  EXPECT_TRUE(GetLocalFileSystem().OwnsPath(path));
}

TEST(FileSystemTest, UniqueNamesAreThePrefixTheProcessAndARandomPartAndNeverExist) {
  CTestFolder folder;
  CLocalFileSystem& fs = GetLocalFileSystem();
  std::set<std::string> seen;
  char process[16];
  std::snprintf(process, sizeof process, "%X-", static_cast<unsigned>(::getpid()));
  const std::string start = std::string("tmp") + process;
  for (int i = 0; i < 50; ++i) {
    CFSPath unique;
    ASSERT_EQ(fs.MakeUniqueName(folder.Path(), "tmp", unique), Ok);
    CString name;
    ASSERT_EQ(unique.GetPartText(kPartFileName, name), Ok);
    const std::string text = name.GetText();
    ASSERT_EQ(text.size(), start.size() + 8) << text;
    EXPECT_EQ(text.substr(0, start.size()), start);
    for (size_t k = start.size(); k < text.size(); ++k) EXPECT_TRUE(std::isxdigit(text[k]) && !std::islower(text[k])) << text;
    EXPECT_EQ(fs.GetKind(unique), E_NotFound);
    EXPECT_TRUE(seen.insert(text).second);
    folder.WriteFile(name.GetText(), "taken");
  }
  CFSPath sibling;
  EXPECT_EQ(fs.MakeUniqueSiblingName(folder.Path("x.txt"), "s", sibling), Ok);
  CFSPath siblingFolder;
  EXPECT_EQ(sibling.GetPart(kPartFolder, siblingFolder), Ok);
  EXPECT_EQ(siblingFolder, folder.Path());
  EXPECT_EQ(fs.MakeUniqueName(folder.Path(), "a/b", sibling), E_BadArgument);
}

// A process started from this one picks names of its own, also in the same instant.
TEST(FileSystemTest, AChildProcessNeverPicksTheParentsNextName) {
  CTestFolder folder;
  CLocalFileSystem& fs = GetLocalFileSystem();
  CFSPath first;
  ASSERT_EQ(fs.MakeUniqueName(folder.Path(), "tmp", first), Ok);
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CFSPath name;
    (void)fs.MakeUniqueName(folder.Path(), "tmp", name);
    const std::string text = name.GetTextAfterPrefix();
    (void)!::write(channel[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string childName;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) childName.append(buffer, static_cast<size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  CFSPath mine;
  ASSERT_EQ(fs.MakeUniqueName(folder.Path(), "tmp", mine), Ok);
  ASSERT_FALSE(childName.empty());
  EXPECT_NE(childName, mine.GetTextAfterPrefix());
}

// A name someone else took between the choice and the creation is replaced by a new one.
TEST(FileSystemTest, ASiblingTemporaryIsCreatedExclusivelyAndDeletedUnlessCommitted) {
  CTestFolder folder;
  const CFSPath target = folder.Path("out.txt");
  {
    CSiblingTemporary temporary;
    ASSERT_EQ(temporary.Create(target, "tmp", CStream::kWriteOnly), Ok);
    EXPECT_EQ(GetLocalFileSystem().FileExists(temporary.GetPath()), Ok);
    // Taking the same name again is refused, never opened.
    CFileStream again;
    EXPECT_EQ(again.Open(temporary.GetPath(), CFileStream::kCreateNew | CStream::kWriteOnly), E_AlreadyExists);
  }
  EXPECT_EQ(folder.ReadFile("out.txt"), "");
  EXPECT_TRUE(std::filesystem::is_empty(folder.Native()));
  CSiblingTemporary temporary;
  ASSERT_EQ(temporary.Create(target, "tmp", CStream::kWriteOnly), Ok);
  ASSERT_TRUE(temporary.GetStream().WriteString("whole"));
  ASSERT_EQ(temporary.Commit(target), Ok);
  EXPECT_EQ(folder.ReadFile("out.txt"), "whole");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Native()), {}), 1);
}

TEST(FileSystemTest, AWholeFileThatCannotBeWrittenLeavesItsTargetAndTheSystemsReason) {
  CTestFolder folder;
  folder.WriteFile("blocked", "x");
  const CFSPath inFile = folder.Path("blocked/out.txt");
  const CFSPath tooLong = folder.Path(std::string(300, 'n') + ".txt");
  const struct {
    const CFSPath& target;
    const char* reason;
  } cases[] = {{inFile, std::strerror(ENOTDIR)}, {tooLong, std::strerror(ENAMETOOLONG)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_FALSE(WriteWholeFile(c.target, "text"));
    EXPECT_EQ(std::string(GetWriteFailureReason(c.target).View()), c.reason);
    EXPECT_EQ(std::string(GetWriteFailureReason(folder.Path("other.txt")).View()), "");
  }
  const CFSPath good = folder.Path("good.txt");
  ASSERT_TRUE(WriteWholeFile(good, "text"));
  EXPECT_EQ(std::string(GetWriteFailureReason(good).View()), "");
  EXPECT_EQ(std::string(GetWriteFailureReason(tooLong).View()), "");

  // A file that the system stops growing (as a full disk would): the write's own error.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    if (WriteWholeFile(good, std::string(100000, 'x'))) ::_exit(4);
    ::_exit(std::string(GetWriteFailureReason(good).View()) == std::strerror(EFBIG) ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(folder.ReadFile("good.txt"), "text");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Native()), {}), 2);
}

TEST(FileSystemTest, ASignalThatEndsTheProcessRemovesTheTemporaryItWasWriting) {
  // SIGHUP: the terminal was closed; SIGQUIT: Ctrl-\ (its core file is not wanted here).
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    CTestFolder folder;
    folder.WriteFile("out.txt", "finished");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const struct rlimit noCore = {0, 0};
      (void)::setrlimit(RLIMIT_CORE, &noCore);
      CSiblingTemporary temporary;
      if (temporary.Create(folder.Path("out.txt"), ".out.txt.", CStream::kWriteOnly).Failed()) ::_exit(3);
      (void)temporary.GetStream().WriteString("half");
      (void)temporary.GetStream().Flush();
      ::raise(signal);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(folder.ReadFile("out.txt"), "finished");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Native()), {}), 1);
  }
}

TEST(FileSystemTest, CreateDirectoriesMakesEveryMissingLevel) {
  CTestFolder folder;
  CLocalFileSystem& fs = GetLocalFileSystem();
  EXPECT_EQ(fs.CreateDirectories(folder.Path("a/b/c/d")), Ok);
  EXPECT_EQ(fs.DirectoryExists(folder.Path("a/b/c/d")), Ok);
  EXPECT_EQ(fs.CreateDirectories(folder.Path("a/b")), Ok);
  folder.WriteFile("file", "x");
  EXPECT_EQ(fs.CreateDirectories(folder.Path("file")), E_AlreadyExists);
  EXPECT_EQ(fs.CreateDirectories(folder.Path("file/sub")), E_AlreadyExists);
  EXPECT_EQ(fs.CreateDirectories(CFSPath()), E_BadArgument);
}

TEST(FileSystemTest, DeleteDirectoryTreeRemovesNestedFoldersAndReadOnlyFiles) {
  CTestFolder folder;
  CLocalFileSystem& fs = GetLocalFileSystem();
  folder.WriteFile("tree/a.txt", "1");
  folder.WriteFile("tree/sub/b.txt", "2");
  folder.WriteFile("tree/sub/deeper/c.txt", "3");
  ASSERT_EQ(fs.SetFileAttribute(folder.Path("tree/sub/b.txt"), kAttributeReadOnly, true), Ok);
  ASSERT_EQ(fs.SetFileAttribute(folder.Path("tree/sub/deeper"), kAttributeReadOnly, true), Ok);

  // The read-only file keeps its folder, and so the tree, in place.
  EXPECT_EQ(fs.DeleteDirectoryTree(folder.Path("tree"), 0), E_DirNotEmpty);
  EXPECT_TRUE(folder.Exists("tree/sub/b.txt"));
  EXPECT_EQ(fs.DeleteDirectoryTree(folder.Path("tree"), kDeleteForce), Ok);
  EXPECT_FALSE(folder.Exists("tree"));
  EXPECT_EQ(fs.DeleteDirectoryTree(folder.Path("tree"), kDeleteForce), E_NotFound);
}

TEST(FileSystemTest, DeletingATreeRemovesLinksButNothingTheyPointAt) {
  CTestFolder folder;
  CLocalFileSystem& fs = GetLocalFileSystem();
  folder.WriteFile("outside/keep.txt", "keep");
  folder.WriteFile("tree/own.txt", "x");
  std::filesystem::create_directory_symlink(folder.Native("outside"), folder.Native("tree/link"));
  std::filesystem::create_symlink(folder.Native("outside/keep.txt"), folder.Native("tree/filelink"));
  std::filesystem::create_directory_symlink(folder.Native("outside"), folder.Native("treelink"));

  EXPECT_EQ(fs.DeleteDirectoryTree(folder.Path("treelink"), kDeleteForce), E_FSNotDirectory);
  EXPECT_EQ(fs.DeleteDirectoryTree(folder.Path("tree"), kDeleteForce), Ok);
  EXPECT_FALSE(folder.Exists("tree"));
  EXPECT_EQ(folder.ReadFile("outside/keep.txt"), "keep");
}

TEST(FileSystemTest, AFileThatCannotBeDeletedStopsThePassesWithItsFailure) {
  CTestFolder folder;
  CFailingFileSystem fs;
  folder.WriteFile("tree/1.txt", "1");
  folder.WriteFile("tree/2.txt", "2");
  folder.WriteFile("tree/3.txt", "3");
  fs.deleteFailsAt = 2;
  EXPECT_EQ(fs.DeleteDirectoryContents(folder.Path("tree"), 0), E_NoAccess);
  EXPECT_FALSE(folder.Exists("tree/1.txt"));
  EXPECT_TRUE(folder.Exists("tree/2.txt"));
  EXPECT_TRUE(folder.Exists("tree/3.txt"));
}

TEST(FileSystemTest, RenamesStayInTheirFolder) {
  CTestFolder folder;
  CLocalFileSystem& fs = GetLocalFileSystem();
  folder.WriteFile("d/a.txt", "a");
  folder.WriteFile("d/taken.txt", "t");
  EXPECT_EQ(fs.RenameFile(folder.Path("d/a.txt"), "b.txt"), Ok);
  EXPECT_EQ(folder.ReadFile("d/b.txt"), "a");
  EXPECT_EQ(fs.RenameFile(folder.Path("d/b.txt"), "taken.txt"), E_AlreadyExists);
  EXPECT_EQ(folder.ReadFile("d/taken.txt"), "t");
  EXPECT_EQ(fs.RenameFile(folder.Path("d"), "e"), E_NotFound);
  EXPECT_EQ(fs.RenameFile(folder.Path("d/b.txt"), "x/y"), E_BadArgument);
  EXPECT_EQ(fs.RenameDirectory(folder.Path("d"), "e"), Ok);
  EXPECT_EQ(fs.DirectoryExists(folder.Path("e")), Ok);
  EXPECT_EQ(fs.RenameDirectory(folder.Path("e/b.txt"), "f"), E_FSNotDirectory);
}

TEST(FileSystemTest, ReplaceFileKeepsTheTargetWhenTheSourceCannotBeMoved) {
  CTestFolder folder;
  folder.WriteFile("new.txt", "new");
  folder.WriteFile("old.txt", "old");
  CFailingFileSystem failing;
  failing.moveFailsAt = 2;
  EXPECT_EQ(failing.ReplaceFile(folder.Path("new.txt"), folder.Path("old.txt")), E_NoAccess);
  EXPECT_EQ(folder.ReadFile("old.txt"), "old");
  EXPECT_EQ(folder.ReadFile("new.txt"), "new");

  CFailingFileSystem working;
  EXPECT_EQ(working.ReplaceFile(folder.Path("new.txt"), folder.Path("old.txt")), Ok);
  EXPECT_EQ(folder.ReadFile("old.txt"), "new");
  EXPECT_FALSE(folder.Exists("new.txt"));
  CRecordingVisitor visitor;
  EXPECT_EQ(working.VisitDirectory(folder.Path(), kVisitFiles, visitor), Ok);
  EXPECT_EQ(visitor.entries.size(), 1u);

  CLocalFileSystem& fs = GetLocalFileSystem();
  folder.WriteFile("newer.txt", "newer");
  EXPECT_EQ(fs.ReplaceFile(folder.Path("newer.txt"), folder.Path("old.txt")), Ok);
  EXPECT_EQ(folder.ReadFile("old.txt"), "newer");
  EXPECT_EQ(fs.ReplaceFile(folder.Path("old.txt"), folder.Path("missing.txt")), Failure);
}

TEST(FileSystemTest, ExistenceTestsTellFilesFromFolders) {
  CTestFolder folder;
  CLocalFileSystem& fs = GetLocalFileSystem();
  folder.WriteFile("f", "x");
  EXPECT_EQ(fs.FileExists(folder.Path("f")), Ok);
  EXPECT_EQ(fs.FileExists(folder.Path()), E_FSNotFile);
  EXPECT_EQ(fs.DirectoryExists(folder.Path()), Ok);
  EXPECT_EQ(fs.DirectoryExists(folder.Path("f")), E_FSNotDirectory);
  EXPECT_EQ(fs.FileExists(folder.Path("none")), E_NotFound);
  EXPECT_EQ(fs.FileExists(folder.Path("f/below")), E_NotFound);
}

}  // namespace
}  // namespace Ulvo
