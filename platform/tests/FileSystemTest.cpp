// Tests of the file and folder stand-in: opening with share modes and in shared folders,
// renames that never replace, copies without leftovers, sorted listings.

#include "platform/FileSystem.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Exercises the file calls on real files in a temporary folder that is made for each test and
// removed after it. At turns a plain name into a path in that folder, while Write and Read go
// through the standard streams, so contents are checked independently of the calls under test.
// Results are errno values, with 0 for success. Where a call is refused, the tests usually read
// the file again to show that the refusal came before any damage. The folder is open to its owner
// alone, because several calls behave differently in a folder others can write to.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root = fs::temp_directory_path() / ("ulvo-platform-" + std::to_string(random()));
    fs::create_directory(root);
    fs::permissions(root, fs::perms::owner_all);  // a private folder, not a shared one
  }
  void TearDown() override { fs::remove_all(root); }
  std::string At(const std::string& name) const { return (root / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const { std::ofstream(At(name)) << bytes; }
  std::string Read(const std::string& name) const {
    std::ifstream in(At(name));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path root;
};

TEST_F(FileSystemTest, OnlyARegularFileIsOpenedToBeRead) {
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
  std::FILE* file = nullptr;
  // Neither waits for a writer nor reads without end.
  EXPECT_EQ(Platform::OpenFile(At("pipe").c_str(), "rb", Platform::kShareReadWrite, file), EINVAL);
  EXPECT_EQ(Platform::OpenFile("/dev/zero", "rb", Platform::kShareReadWrite, file), EINVAL);
  // A device may be opened for writing; the demand for a regular file applies to reading.
  ASSERT_EQ(Platform::OpenFile("/dev/null", "wb", Platform::kShareReadWrite, file), 0);
  std::fclose(file);
}

TEST_F(FileSystemTest, OpenModesCreateTruncateOrRefuse) {
  std::FILE* file = nullptr;
  EXPECT_EQ(Platform::OpenFile(At("none").c_str(), "rb", Platform::kShareReadWrite, file), ENOENT);
  ASSERT_EQ(Platform::OpenFile(At("a").c_str(), "wb", Platform::kShareRead, file), 0);
  std::fputs("hello", file);
  std::fclose(file);
  // The "x" asks for a new file, so the existing one is refused before the "w" can empty it.
  EXPECT_EQ(Platform::OpenFile(At("a").c_str(), "wbx", Platform::kShareRead, file), EEXIST);
  EXPECT_EQ(Read("a"), "hello");
  ASSERT_EQ(Platform::OpenFile(At("a").c_str(), "r+b", Platform::kShareRead, file), 0);
  uint64_t length = 0;
  EXPECT_EQ(Platform::GetOpenFileLength(file, length), 0);
  EXPECT_EQ(length, 5u);
  // Cuts the five bytes of "hello" to the first two.
  EXPECT_EQ(Platform::SetOpenFileLength(file, 2), 0);
  std::fclose(file);
  EXPECT_EQ(Read("a"), "he");
  EXPECT_EQ(Platform::OpenFile(root.c_str(), "rb", Platform::kShareReadWrite, file), EISDIR);
  EXPECT_EQ(Platform::OpenFile(At("a").c_str(), "q", Platform::kShareReadWrite, file), EINVAL);
}

TEST_F(FileSystemTest, ShareModesRefuseAConflictingOpenAndKeepTheFile) {
  Write("shared", "content");
  std::FILE* writer = nullptr;
  ASSERT_EQ(Platform::OpenFile(At("shared").c_str(), "r+b", Platform::kShareRead, writer), 0);
  std::FILE* other = nullptr;
  // The refusal must come before the truncation that "wb" implies, or the file would be empty
  // although the open failed.
  EXPECT_EQ(Platform::OpenFile(At("shared").c_str(), "wb", Platform::kShareRead, other), EACCES);
  // This open only reads, but it tolerates no writers and one is already active. The conflict
  // counts in both directions: what the newcomer wants and what it allows others.
  EXPECT_EQ(Platform::OpenFile(At("shared").c_str(), "rb", Platform::kShareRead, other), EACCES);
  EXPECT_EQ(Read("shared"), "content");
  // A reader that lets others write gets in.
  ASSERT_EQ(Platform::OpenFile(At("shared").c_str(), "rb", Platform::kShareReadWrite, other), 0);
  std::fclose(other);
  std::fclose(writer);
  ASSERT_EQ(Platform::OpenFile(At("shared").c_str(), "rb", Platform::kShareRead, other), 0);
  std::FILE* second = nullptr;
  // Two readers that both forbid writing get along, since neither of them writes.
  EXPECT_EQ(Platform::OpenFile(At("shared").c_str(), "rb", Platform::kShareRead, second), 0);
  std::fclose(second);
  std::fclose(other);
}

TEST_F(FileSystemTest, FilesInASharedFolderAreNotOpenedThroughLinksAndArePrivate) {
  fs::create_directory(At("pub"));
  // Writable by all users with the sticky bit set, the way a system's temporary folder is set up.
  fs::permissions(At("pub"), fs::perms::all | fs::perms::sticky_bit);
  ASSERT_TRUE(Platform::IsSharedFolder(At("pub").c_str()));
  EXPECT_FALSE(Platform::IsSharedFolder(root.c_str()));
  Write("target", "precious");
  fs::create_symlink(At("target"), At("pub/planted"));
  std::FILE* file = nullptr;
  // Following the link would have emptied the file it points to.
  EXPECT_EQ(Platform::OpenFile(At("pub/planted").c_str(), "wb", Platform::kShareRead, file), EACCES);
  EXPECT_EQ(Read("target"), "precious");

  ASSERT_EQ(Platform::OpenFile(At("pub/new").c_str(), "wb", Platform::kShareRead, file), 0);
  std::fclose(file);
  // A file made in a shared folder is readable and writable by its owner alone, without the caller
  // asking for it; a folder likewise gets owner rights only.
  EXPECT_EQ(fs::status(At("pub/new")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(Platform::MakeDirectory(At("pub/dir").c_str()), 0);
  EXPECT_EQ(fs::status(At("pub/dir")).permissions() & fs::perms::all, fs::perms::owner_all);
}

// A relative name's folder is the working folder of the moment: one file after another in
// ".", first in a private folder, then in a shared one.
TEST_F(FileSystemTest, ARelativeNameIsPrivateOnceTheWorkingFolderIsShared) {
  fs::create_directory(At("pub"));
  fs::permissions(At("pub"), fs::perms::all | fs::perms::sticky_bit);
  std::string before;
  ASSERT_EQ(Platform::GetCurrentDirectory(before), 0);
  const mode_t mask = ::umask(022);  // others may read what is not private
  // The private folder comes again after the shared one, so an answer remembered for "." from an
  // earlier round would show up as a wrong mode in either direction.
  const struct {
    std::string folder;
    bool ownerOnly;
  } cases[] = {{root.string(), false}, {At("pub"), true}, {root.string(), false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    ASSERT_EQ(Platform::SetCurrentDirectory(c.folder.c_str()), 0);
    const std::string name = "made" + std::to_string(n++);
    std::FILE* file = nullptr;
    ASSERT_EQ(Platform::OpenFile(name.c_str(), "wbx", Platform::kShareRead, file), 0);
    std::fclose(file);
    const fs::perms others = fs::status(c.folder + "/" + name).permissions() & (fs::perms::group_all | fs::perms::others_all);
    EXPECT_EQ(others == fs::perms::none, c.ownerOnly);
  }
  ::umask(mask);
  // The working folder belongs to the whole process and must be left before TearDown removes the
  // folder it may point to.
  ASSERT_EQ(Platform::SetCurrentDirectory(before.c_str()), 0);
}

TEST_F(FileSystemTest, PrivateFilesRefuseLinksAndBecomeOwnerOnly) {
  std::FILE* file = nullptr;
  Write("old", "stale content");
  // Starts with rights for group and others, to show that opening tightens an existing file and
  // not just a new one.
  fs::permissions(At("old"), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(Platform::OpenPrivateFile(At("old").c_str(), file), 0);
  std::fputs("new", file);
  std::fclose(file);
  // The new text is shorter than the old, so remains of "stale content" would show if the file had
  // not been emptied.
  EXPECT_EQ(Read("old"), "new");
  Platform::SFileInfo info;
  ASSERT_EQ(Platform::GetFileInfo(At("old").c_str(), info, true), 0);
  EXPECT_EQ(info.mode, 0600u);

  ASSERT_EQ(Platform::OpenPrivateFile(At("fresh").c_str(), file), 0);
  std::fclose(file);
  ASSERT_EQ(Platform::GetFileInfo(At("fresh").c_str(), info, true), 0);
  EXPECT_EQ(info.mode, 0600u);

  Write("target", "keep");
  fs::create_symlink(At("target"), At("link"));
  // A hard link is no symbolic link and looks like a regular file; it gives itself away by a link
  // count of 2.
  fs::create_hard_link(At("target"), At("hard"));
  EXPECT_EQ(Platform::OpenPrivateFile(At("link").c_str(), file), EACCES);
  EXPECT_EQ(Platform::OpenPrivateFile(At("hard").c_str(), file), EACCES);
  EXPECT_EQ(Read("target"), "keep");
  EXPECT_EQ(Platform::OpenPrivateFile(root.c_str(), file), EISDIR);
}

TEST_F(FileSystemTest, ModifyTimesKeepTheirNanoseconds) {
  Write("f", "x");
  // The last nine digits, 123456789, are the part below one second that has to survive.
  auto stamp = fs::file_time_type(std::chrono::nanoseconds(1700000000123456789LL));
  fs::last_write_time(At("f"), stamp);
  Platform::SFileInfo info;
  ASSERT_EQ(Platform::GetFileInfo(At("f").c_str(), info, true), 0);
  // file_time_type counts from its own epoch; compare the difference to whole seconds.
  EXPECT_EQ(info.modifyTimeNs - info.modifyTime * 1000000000LL, 123456789);
}

TEST_F(FileSystemTest, RenameNeverReplacesButRenameReplaceDoes) {
  Write("a", "A");
  Write("b", "B");
  // Both names exist, so the rename must fail and leave the target's content alone; the replacing
  // variant further down overwrites the same file.
  EXPECT_EQ(Platform::RenameNoReplace(At("a").c_str(), At("b").c_str()), EEXIST);
  EXPECT_EQ(Read("b"), "B");
  EXPECT_EQ(Platform::RenameNoReplace(At("a").c_str(), At("c").c_str()), 0);
  EXPECT_EQ(Read("c"), "A");
  EXPECT_EQ(Platform::RenameReplace(At("c").c_str(), At("b").c_str()), 0);
  EXPECT_EQ(Read("b"), "A");
  EXPECT_EQ(Platform::RenameNoReplace(At("none").c_str(), At("d").c_str()), ENOENT);
}

TEST_F(FileSystemTest, CopyKeepsModeAndTimeAndLeavesNoTemporaryFile) {
  Write("src", "data");
  // The source is read-only, so a copy that took over the mode 0440 before writing its data could
  // not be opened for writing again.
  fs::permissions(At("src"), fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(Platform::SetModifyTime(At("src").c_str(), 1500000000), 0);
  EXPECT_EQ(Platform::CopyFile(At("src").c_str(), At("dst").c_str(), true), 0);
  EXPECT_EQ(Read("dst"), "data");
  Platform::SFileInfo info;
  ASSERT_EQ(Platform::GetFileInfo(At("dst").c_str(), info, true), 0);
  EXPECT_EQ(info.modifyTime, 1500000000);
  EXPECT_EQ(info.mode, 0440u);
  EXPECT_FALSE(info.ownerWritable);
  // The last argument true forbids replacing an existing target.
  EXPECT_EQ(Platform::CopyFile(At("src").c_str(), At("dst").c_str(), true), EEXIST);
  EXPECT_EQ(Platform::CopyFile(root.c_str(), At("x").c_str(), false), EISDIR);
  std::vector<Platform::SDirEntry> entries;
  ASSERT_EQ(Platform::ListDirectory(root.c_str(), entries), 0);
  // Just the source and its copy may be listed: neither the successful copy nor the two refused
  // ones may leave a temporary file behind.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "dst");
  EXPECT_EQ(entries[1].name, "src");
}

TEST_F(FileSystemTest, ListingsAreSortedAndLinksAreNoFolders) {
  fs::create_directory(At("m"));
  Write("z", "");
  Write("a", "");
  // The link leads to a folder but is listed as no folder, so code that descends by this flag does
  // not leave the tree through it.
  fs::create_directory_symlink(At("m"), At("link"));
  std::vector<Platform::SDirEntry> entries;
  ASSERT_EQ(Platform::ListDirectory(root.c_str(), entries), 0);
  ASSERT_EQ(entries.size(), 4u);
  const char* names[] = {"a", "link", "m", "z"};
  bool folders[] = {false, false, true, false};
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(entries[i].name, names[i]);
    EXPECT_EQ(entries[i].isDirectory, folders[i]);
  }
  EXPECT_EQ(Platform::CheckDirectoryEmpty(At("m").c_str()), 0);
  EXPECT_EQ(Platform::CheckDirectoryEmpty(root.c_str()), ENOTEMPTY);
  Platform::SFileInfo info;
  // The last argument decides what is described: false the link itself, true the folder it leads
  // to.
  ASSERT_EQ(Platform::GetFileInfo(At("link").c_str(), info, false), 0);
  EXPECT_TRUE(info.isLink);
  ASSERT_EQ(Platform::GetFileInfo(At("link").c_str(), info, true), 0);
  EXPECT_TRUE(info.isDirectory);
}

TEST_F(FileSystemTest, ProcessFolders) {
  std::string path;
  ASSERT_EQ(Platform::GetExecutablePath(path), 0);
  EXPECT_TRUE(fs::is_regular_file(path));
  ASSERT_EQ(Platform::GetCurrentDirectory(path), 0);
  EXPECT_EQ(path, fs::current_path().string());
  EXPECT_FALSE(Platform::GetHomeDirectory().empty());
  // The two paths differ as text but name the same file, so the comparison has to go by the file's
  // identity.
  EXPECT_TRUE(Platform::IsSameFile("/proc/self/exe", fs::read_symlink("/proc/self/exe").c_str()));
}

}  // namespace
