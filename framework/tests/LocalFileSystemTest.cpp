// Tests of the local file system: primitives and their statuses, folder walks, named folders,
// folder references, the working directory and the version strings.

#include "framework/files/LocalFileSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/Application.h"
#include "framework/app/Global.h"
#include "framework/app/Version.h"
#include "framework/tests/ScopedEnvironment.h"
#include "framework/tests/TestFolder.h"

namespace Ulvo {
namespace {

using Test::CScopedEnvironment;
using Test::CTestFolder;

// Notes each visited entry as "d " or "f " and its path below the root, so that a test can compare
// a whole walk, order included, with a list of strings.
class CWalkRecorder : public CFileSystem::CVisitor {
 public:
  explicit CWalkRecorder(std::string root, size_t stopAfter = SIZE_MAX) : m_root(std::move(root)), m_stopAfter(stopAfter) {}
  bool Visit(CFileSystem&, const CFSPath& path, bool isDirectory) override {
    entries.push_back(std::string(isDirectory ? "d " : "f ") + (path.GetTextAfterPrefix() + m_root.size() + 1));
    // The entry is stored before the count is tested, so the one that ends the walk is recorded
    // too.
    return entries.size() < m_stopAfter;
  }
  std::vector<std::string> entries;

 private:
  std::string m_root;
  size_t m_stopAfter;
};

// Gives the working directory test an application module whose flags it can choose. The test never
// calls Run.
class CFolderApp : public CCmdApplication {
 public:
  explicit CFolderApp(uint32_t flags) : CCmdApplication("Lumidrax", flags) {}
  int Run() override { return 0; }
};

class LocalFileSystemTest : public ::testing::Test {
 protected:
  // A reference to the shared object, not a copy: copying and moving take the target's file system
  // by address, and another object is refused.
  CLocalFileSystem& fs = GetLocalFileSystem();
  CTestFolder folder;

  // The folders a and a/b come into being through the files written into them, while c stays empty
  // so that a walk for files alone does not show it.
  void MakeTree() {
    folder.WriteFile("top.txt", "t");
    folder.WriteFile("a/one.txt", "1");
    folder.WriteFile("a/b/two.txt", "2");
    folder.MakeFolder("c");
  }
  std::vector<std::string> Walk(uint32_t flags) {
    CWalkRecorder recorder(folder.Native());
    EXPECT_EQ(fs.VisitDirectory(folder.Path(), flags, recorder), Ok);
    return recorder.entries;
  }
};

using Strings = std::vector<std::string>;

TEST_F(LocalFileSystemTest, WalkFlagsChooseFilesFoldersAndDepth) {
  MakeTree();
  EXPECT_EQ(Walk(kVisitFiles), (Strings{"f top.txt"}));
  EXPECT_EQ(Walk(kVisitDirectories), (Strings{"d a", "d c"}));
  EXPECT_EQ(Walk(kVisitFiles | kVisitRecurse), (Strings{"f a/b/two.txt", "f a/one.txt", "f top.txt"}));
  // A folder is reported before its content, and the entries of one folder come in order of name:
  // in a, the folder b precedes one.txt.
  EXPECT_EQ(Walk(kVisitFiles | kVisitDirectories | kVisitRecurse),
            (Strings{"d a", "d a/b", "f a/b/two.txt", "f a/one.txt", "d c", "f top.txt"}));
}

TEST_F(LocalFileSystemTest, AVisitorAnsweringFalseEndsTheWalkWithSuccess) {
  MakeTree();
  CWalkRecorder recorder(folder.Native(), 2);
  EXPECT_EQ(fs.VisitDirectory(folder.Path(), kVisitFiles | kVisitDirectories | kVisitRecurse, recorder), Ok);
  // The walk stops inside a/b, so a false answer ends all levels at once and not just the
  // innermost folder.
  EXPECT_EQ(recorder.entries, (Strings{"d a", "d a/b"}));
  EXPECT_EQ(fs.VisitDirectory(folder.Path("missing"), kVisitFiles, recorder), E_NotFound);
  // A file as the starting point gives the same status as a missing path.
  EXPECT_EQ(fs.VisitDirectory(folder.Path("top.txt"), kVisitFiles, recorder), E_NotFound);
}

TEST_F(LocalFileSystemTest, AWalkDoesNotFollowALinkOutOfItsTree) {
  CTestFolder outside;
  outside.WriteFile("secret/s.txt", "s");
  folder.WriteFile("own.txt", "o");
  std::filesystem::create_directory_symlink(outside.Native("secret"), folder.Native("link"));
  // The link is reported as a file and not entered, so nothing from the other folder appears.
  // Following it would also let a link to a parent folder lead the walk in circles.
  EXPECT_EQ(Walk(kVisitFiles | kVisitDirectories | kVisitRecurse), (Strings{"f link", "f own.txt"}));
}

TEST_F(LocalFileSystemTest, KindsSizesAndTimesOfFilesAndFolders) {
  folder.WriteFile("f.bin", std::string(1234, 'x'));
  // GetKind returns either a kind or an error status in the same value, so a caller has to compare
  // it with the kinds and not just with Ok.
  EXPECT_EQ(fs.GetKind(folder.Path("f.bin")), kKindFile);
  EXPECT_EQ(fs.GetKind(folder.Path()), kKindDirectory);
  EXPECT_EQ(fs.GetKind(folder.Path("none")), E_NotFound);
  uint32_t size = 0;
  EXPECT_EQ(fs.GetFileSize(folder.Path("f.bin"), size), Ok);
  EXPECT_EQ(size, 1234u);
  EXPECT_EQ(fs.GetFileSize(folder.Path("none"), size), E_NotFound);

  // The argument 1 chooses the last write time, as the value read back shows.
  EXPECT_EQ(fs.SetFileTimeStamp(folder.Path("f.bin"), 1, 1700000000), Ok);
  int64_t time = 0;
  EXPECT_EQ(fs.GetFileTime(folder.Path("f.bin"), kFileTimeLastWrite, time), Ok);
  EXPECT_EQ(time, 1700000000);
  EXPECT_EQ(fs.GetFileTime(folder.Path("f.bin"), kFileTimeCreation, time), Ok);
  EXPECT_GT(time, 0);
  EXPECT_EQ(fs.GetFileTime(folder.Path("f.bin"), 2, time), E_BadArgument);
  EXPECT_EQ(fs.SetFileTimeStamp(folder.Path("f.bin"), 1, -1), E_BadArgument);

  // The forced call has to change the time of a read-only file and leave the attribute set
  // afterwards.
  ASSERT_EQ(fs.SetFileAttribute(folder.Path("f.bin"), kAttributeReadOnly, true), Ok);
  EXPECT_EQ(fs.SetFileTimeForced(folder.Path("f.bin"), 1600000000), Ok);
  bool readOnly = false;
  EXPECT_EQ(fs.GetFileAttribute(folder.Path("f.bin"), kAttributeReadOnly, readOnly), Ok);
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(fs.GetFileTime(folder.Path("f.bin"), kFileTimeLastWrite, time), Ok);
  EXPECT_EQ(time, 1600000000);
}

TEST_F(LocalFileSystemTest, AttributesOfOtherKindsAreRefused) {
  folder.WriteFile(".hidden", "h");
  bool flag = false;
  // The hidden attribute follows from the dot at the start of the name. Setting it on such a name
  // succeeds, as there is nothing to change.
  EXPECT_EQ(fs.GetFileAttribute(folder.Path(".hidden"), kAttributeHidden, flag), Ok);
  EXPECT_TRUE(flag);
  EXPECT_EQ(fs.GetFileAttribute(folder.Path(".hidden"), kAttributeSystem, flag), Ok);
  EXPECT_FALSE(flag);
  EXPECT_EQ(fs.GetFileAttribute(folder.Path(".hidden"), 4, flag), E_BadArgument);
  EXPECT_EQ(fs.SetFileAttribute(folder.Path(".hidden"), kAttributeHidden, true), Ok);
  // The system attribute can be asked for, with the answer false, but it cannot be set.
  EXPECT_EQ(fs.SetFileAttribute(folder.Path(".hidden"), kAttributeSystem, true), E_NotImplemented);
  EXPECT_EQ(fs.GetFileAttribute(folder.Path("none"), kAttributeReadOnly, flag), E_NotFound);
}

TEST_F(LocalFileSystemTest, DeleteFileHonoursTheReadOnlyAttribute) {
  folder.WriteFile("ro.txt", "x");
  ASSERT_EQ(fs.SetFileAttribute(folder.Path("ro.txt"), kAttributeReadOnly, true), Ok);
  // On Linux the permissions of the folder decide whether a file can be unlinked, not those of the
  // file, so this refusal has to come from a check of the attribute. The second argument overrides
  // it.
  EXPECT_EQ(fs.DeleteFile(folder.Path("ro.txt"), false), E_NoAccess);
  EXPECT_EQ(fs.DeleteFile(folder.Path("ro.txt"), true), Ok);
  EXPECT_FALSE(folder.Exists("ro.txt"));
  EXPECT_EQ(fs.DeleteFile(folder.Path("ro.txt"), true), E_NotFound);
  // Even a forced delete does not remove a folder.
  EXPECT_EQ(fs.DeleteFile(folder.Path(), true), E_NoAccess);
}

TEST_F(LocalFileSystemTest, FoldersAreCreatedEmptiedAndRemoved) {
  EXPECT_EQ(fs.CreateDirectory(folder.Path("d")), Ok);
  EXPECT_EQ(fs.CreateDirectory(folder.Path("d")), E_AlreadyExists);
  EXPECT_EQ(fs.IsDirectoryEmpty(folder.Path("d")), Ok);
  folder.WriteFile("d/f", "x");
  // The question is answered by status: Ok means empty, and E_DirNotEmpty is the ordinary answer
  // for a folder with content.
  EXPECT_EQ(fs.IsDirectoryEmpty(folder.Path("d")), E_DirNotEmpty);
  EXPECT_EQ(fs.RemoveDirectory(folder.Path("d"), 0), E_DirNotEmpty);
  EXPECT_EQ(fs.IsDirectoryEmpty(folder.Path("missing")), E_NotFound);
  EXPECT_EQ(fs.DeleteFile(folder.Path("d/f"), false), Ok);
  EXPECT_EQ(fs.RemoveDirectory(folder.Path("d"), 0), Ok);
  // Only the last level is created, so a missing parent is an error. CreateDirectories makes the
  // whole path.
  EXPECT_EQ(fs.CreateDirectory(folder.Path("x/y")), E_NotFound);
}

TEST_F(LocalFileSystemTest, CopyAndMoveGoIntoFoldersOrOntoFiles) {
  folder.WriteFile("src.txt", "source");
  folder.MakeFolder("dir");
  // The target is an existing folder, so the copy goes into it under the source's name. The last
  // argument says whether an existing file may be replaced.
  EXPECT_EQ(fs.CopyFile(folder.Path("src.txt"), folder.Path("dir"), &fs, false), Ok);
  EXPECT_EQ(folder.ReadFile("dir/src.txt"), "source");
  EXPECT_EQ(fs.CopyFile(folder.Path("src.txt"), folder.Path("dir"), &fs, false), E_AlreadyExists);
  folder.WriteFile("src.txt", "changed");
  EXPECT_EQ(fs.CopyFile(folder.Path("src.txt"), folder.Path("dir"), &fs, true), Ok);
  EXPECT_EQ(folder.ReadFile("dir/src.txt"), "changed");
  // A null target file system is accepted and means this one. The source already holds "changed"
  // here, which is the text found after the move below.
  EXPECT_EQ(fs.CopyFileTo(folder.Path("src.txt"), folder.Path("copy.txt"), nullptr, false), Ok);
  EXPECT_EQ(fs.CopyFileTo(folder.Path("dir"), folder.Path("dircopy"), nullptr, false), E_NoAccess);
  EXPECT_EQ(fs.CopyFileTo(folder.Path("none"), folder.Path("x"), nullptr, false), E_NotFound);

  EXPECT_EQ(fs.MoveFile(folder.Path("copy.txt"), folder.Path("moved.txt"), &fs), Ok);
  EXPECT_EQ(folder.ReadFile("moved.txt"), "changed");
  EXPECT_FALSE(folder.Exists("copy.txt"));
  // A move has no argument for replacing, and an existing target is refused with both files kept.
  EXPECT_EQ(fs.MoveFile(folder.Path("moved.txt"), folder.Path("src.txt"), &fs), E_AlreadyExists);
  // Moving a file onto its own path is an error, not a success without effect.
  EXPECT_EQ(fs.MoveFileTo(folder.Path("moved.txt"), folder.Path("moved.txt"), &fs), E_BadArgument);
  // Names that differ in case are different files here.
  EXPECT_EQ(fs.MoveFileTo(folder.Path("moved.txt"), folder.Path("MOVED.TXT"), &fs), Ok);

  // A second object of the same class already counts as a different file system, and copying or
  // moving between two of them is not implemented.
  CLocalFileSystem other;
  EXPECT_EQ(fs.CopyFileTo(folder.Path("src.txt"), folder.Path("o.txt"), &other, false), E_NotImplemented);
  EXPECT_EQ(fs.MoveFileTo(folder.Path("src.txt"), folder.Path("o.txt"), &other), E_NotImplemented);
  // Only the copy itself is left: no temporary files behind.
  CWalkRecorder recorder(folder.Native());
  EXPECT_EQ(fs.VisitDirectory(folder.Path(), kVisitFiles | kVisitRecurse, recorder), Ok);
  // The order is by byte value, in which capitals come before small letters.
  EXPECT_EQ(recorder.entries, (Strings{"f MOVED.TXT", "f dir/src.txt", "f src.txt"}));
}

TEST_F(LocalFileSystemTest, MissingPermissionGivesNoAccess) {
  // A user such as root passes permission checks, and the statuses expected below would then not
  // occur.
  if (folder.PermissionsIgnored()) GTEST_SKIP() << "permissions are not enforced for this user";
  folder.WriteFile("locked/f.txt", "x");
  // Without the search permission on the folder even the size of a file inside cannot be asked
  // for, so both calls below must report the missing access and not a missing file.
  std::filesystem::permissions(folder.Native("locked"), std::filesystem::perms::none);
  uint32_t size = 0;
  EXPECT_EQ(fs.GetFileSize(folder.Path("locked/f.txt"), size), E_NoAccess);
  CWalkRecorder recorder(folder.Native());
  EXPECT_EQ(fs.VisitDirectory(folder.Path("locked"), kVisitFiles, recorder), E_NoAccess);
}

TEST_F(LocalFileSystemTest, UnsetPathsAreRefused) {
  CFSPath path(folder.Native().c_str());
  EXPECT_EQ(fs.GetKind(CFSPath()), E_BadArgument);
  EXPECT_EQ(fs.CreateDirectory(CFSPath()), E_BadArgument);
  EXPECT_EQ(fs.GetLocalNativeText(CFSPath()), nullptr);
  // The native text is the path without the "[]" prefix that GetText shows.
  EXPECT_STREQ(fs.GetLocalNativeText(path), folder.Native().c_str());
}

TEST(NamedFolderTest, TempAppAndFontFoldersResolve) {
  CLocalFileSystem& fs = GetLocalFileSystem();
  CFSPath path;
  {
    // The slash at the end of the variable's value is dropped from the resolved path.
    CScopedEnvironment temp("TMPDIR", "/var/tmp/");
    EXPECT_EQ(fs.ResolveFolderReference("[TempDir]", path), Ok);
    EXPECT_EQ(path.GetText(), "[]/var/tmp");
  }
  {
    CScopedEnvironment temp("TMPDIR", nullptr);
    EXPECT_EQ(fs.ResolvePathDefinition(kFolderTemp, path), Ok);
    EXPECT_EQ(path.GetText(), "[]/tmp");
  }
  EXPECT_EQ(fs.ResolveFolderReference("[AppDir]", path), Ok);
  EXPECT_EQ(fs.DirectoryExists(path), Ok);
  CFSPath module;
  EXPECT_EQ(fs.ResolveFolderName("ModuleDir", module), Ok);
  // The program's own folder and its module's folder are the same here, as the tests run in the
  // main program.
  EXPECT_EQ(module, path);
  EXPECT_EQ(fs.ResolveFolderReference("[AppDir]fonts/list.txt", module), Ok);
  EXPECT_EQ(module, CFSPath(path, "fonts/list.txt"));
  EXPECT_EQ(fs.ResolveFolderName("FontsDir", path), Ok);
  EXPECT_TRUE(path.IsAbsolute());
}

TEST(NamedFolderTest, MisspeltOrMalformedReferencesFail) {
  CLocalFileSystem& fs = GetLocalFileSystem();
  CFSPath path;
  // The texts fail for different reasons: wrong letter case, no brackets, no closing bracket, an
  // empty name and an unknown name.
  for (const char* text : {"[tempdir]", "TempDir", "[TempDir", "[]", "[NoSuchDir]x"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(fs.ResolveFolderReference(text, path), E_BadArgument);
  }
  EXPECT_EQ(fs.ResolvePathDefinition(kFolderMachineAppData, path), E_BadArgument);
  EXPECT_EQ(fs.ResolvePathDefinition(14, path), E_BadArgument);
  EXPECT_EQ(fs.ResolvePathDefinition(-1, path), E_BadArgument);
  // The number is a known folder, so this is Failure and not E_BadArgument: the value comes from
  // the registry reader, and none that answers is installed at this point.
  EXPECT_EQ(fs.ResolvePathDefinition(kFolderWinProgramFiles, path), Failure);
  EXPECT_STREQ(GetNamedFolderName(kFolderCurrent), "CurrentDir");
  EXPECT_EQ(GetNamedFolderName(14), nullptr);
}

TEST(NamedFolderTest, UserFoldersFollowTheEnvironmentAndTheRegistry) {
  CLocalFileSystem& fs = GetLocalFileSystem();
  CFSPath path;
  CScopedEnvironment home("HOME", "/home/someone");
  {
    CScopedEnvironment config("XDG_CONFIG_HOME", "/cfg/");
    EXPECT_EQ(fs.ResolveFolderName("UserAppDataDir", path), Ok);
    EXPECT_EQ(path.GetText(), "[]/cfg");
    EXPECT_EQ(fs.ResolveFolderName("LogDir", path), Ok);
    EXPECT_EQ(path.GetText(), "[]/cfg");
  }
  {
    // A relative value is ignored and the default below HOME is used, as the XDG convention asks.
    CScopedEnvironment config("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(fs.ResolvePathDefinition(kFolderUserAppData, path), Ok);
    EXPECT_EQ(path.GetText(), "[]/home/someone/.config");
  }
  EXPECT_EQ(fs.ResolvePathDefinition(kFolderUserDoc, path), Ok);
  EXPECT_EQ(path.GetText(), "[]/home/someone");

  // The lambda captures nothing and so converts to the plain function pointer that is stored. The
  // former reader is kept to be put back at the end; the checks between are EXPECT, so a failed
  // one does not skip that step.
  FRegistryTextReader previous = SetRegistryTextReader([](const char* key, const char* name, CString& value) {
    if (std::string(name) == "Personal" && std::string(key).find("Shell Folders") != std::string::npos) {
      value = "/docs/";
      return true;
    }
    if (std::string(name) == "ProgramFilesDir") {
      value = "/opt";
      return true;
    }
    // A false answer means that the value does not exist, which is why the common files folder
    // still fails below.
    return false;
  });
  EXPECT_EQ(fs.ResolvePathDefinition(kFolderUserDoc, path), Ok);
  EXPECT_EQ(path.GetText(), "[]/docs");
  EXPECT_EQ(fs.ResolvePathDefinition(kFolderWinProgramFiles, path), Ok);
  EXPECT_EQ(path.GetText(), "[]/opt");
  EXPECT_EQ(fs.ResolvePathDefinition(kFolderWinCommonFiles, path), Failure);
  SetRegistryTextReader(previous);
}

TEST(NamedFolderTest, FontsFolderIsTheUsersOnlyWhenItExists) {
  CTestFolder folder;
  // Declared after the folder and so destroyed before it: HOME is restored before the folder it
  // names goes away.
  CScopedEnvironment home("HOME", folder.Native().c_str());
  CFSPath path;
  EXPECT_EQ(GetLocalFileSystem().ResolvePathDefinition(kFolderFonts, path), Ok);
  // The folder below HOME does not exist yet, so the system's folder is given. The existence is
  // looked up at each call, so the next answer changes.
  EXPECT_EQ(path.GetText(), "[]/usr/share/fonts");
  folder.MakeFolder(".local/share/fonts");
  EXPECT_EQ(GetLocalFileSystem().ResolvePathDefinition(kFolderFonts, path), Ok);
  EXPECT_EQ(path, folder.Path(".local/share/fonts"));
}

TEST(NamedFolderTest, CurrentDirNeedsAModuleThatUsesIt) {
  CLocalFileSystem& fs = GetLocalFileSystem();
  CFSPath path;
  // Three states are tried in turn: no module, a module without the flag, and a module with it.
  // Only the last may use the working directory.
  EXPECT_EQ(fs.ResolveFolderReference("[CurrentDir]", path), Failure);
  CFSPath relative("rel/x");
  EXPECT_EQ(fs.MakeAbsolute(relative), Failure);
  {
    // The inner scope ends the first chain, and the module with it, before the second chain is
    // opened.
    CGlobalInit chain;
    new CFolderApp(0);
    EXPECT_EQ(fs.ResolveFolderReference("[CurrentDir]", path), Failure);
  }
  CGlobalInit chain;
  auto* app = new CFolderApp(kModuleUsesCurrentDir);
  CFSPath doc;
  EXPECT_TRUE(app->GetUserDocDir(doc));
  EXPECT_EQ(fs.ResolveFolderReference("[CurrentDir]", path), Ok);
  EXPECT_EQ(CFSPath(std::filesystem::current_path().c_str()), path);
  EXPECT_EQ(fs.MakeAbsolute(relative), Ok);
  EXPECT_EQ(relative, CFSPath(path, "rel/x"));

  CTestFolder folder;
  // The working directory belongs to the whole process, so it is saved here and put back at the
  // end. That happens before the test folder is destroyed and keeps later tests from starting in a
  // folder that is gone.
  std::filesystem::path before = std::filesystem::current_path();
  EXPECT_EQ(fs.SetCurrentDirectoryPath(folder.Path()), Ok);
  // The relative path is resolved against the directory set just before, and both of its levels
  // are created.
  EXPECT_EQ(fs.CreateDirectories(CFSPath("made/here")), Ok);
  EXPECT_TRUE(folder.Exists("made/here"));
  EXPECT_EQ(fs.SetCurrentDirectoryPath(CFSPath(before.c_str())), Ok);
}

TEST(LocalServicesTest, VersionStringsAreThoseOfTheRunningProgramOnly) {
  CLocalFileSystem& fs = GetLocalFileSystem();
  CString text;
  // On Linux this link leads to the running program, so a path of another spelling is still
  // recognised as this program.
  EXPECT_TRUE(fs.ReadVersionString(CFSPath("/proc/self/exe"), true, text));
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_TRUE(fs.ReadVersionString(CFSPath("/proc/self/exe"), false, text));
  EXPECT_FALSE(fs.ReadVersionString(CFSPath("/bin/sh"), true, text));
  EXPECT_FALSE(fs.ReadVersionString(CFSPath("/no/such/file"), true, text));

  CModuleVersionInfo record;
  ASSERT_TRUE(ReadModuleVersion(record, true));
  EXPECT_TRUE(record.fileVersion.IsValid());
  EXPECT_TRUE(record.productVersion.IsValid());
  CString shown;
  FormatVersion(record.fileVersion, shown, kVersionDisplay);
  EXPECT_EQ(shown, record.fileVersionText);
  // Reading the record of another existing file succeeds but clears the fields filled above, so
  // success alone does not mean that there is a version. Only a missing file gives false.
  EXPECT_TRUE(fs.ReadFromPath(record, CFSPath("/bin/sh")));
  EXPECT_FALSE(record.fileVersion.IsValid());
  EXPECT_TRUE(record.fileVersionText.IsEmpty());
  EXPECT_FALSE(fs.ReadFromPath(record, CFSPath("/no/such/file")));
  // The address of the record stands for a handle that belongs to no module.
  EXPECT_FALSE(fs.ReadFromModuleHandle(record, &record));
}

TEST(LocalServicesTest, FreeSpaceAndRootText) {
  CLocalFileSystem& fs = GetLocalFileSystem();
  float bytes = 0;
  EXPECT_EQ(fs.GetFreeSpace(CFSPath("/tmp"), bytes), Ok);
  EXPECT_GT(bytes, 0.0f);
  EXPECT_EQ(fs.GetFreeSpace(CFSPath("/no/such/folder"), bytes), E_NotFound);
  // The old text shows that success writes the result even when it is empty, as it is for a path
  // from the root. A relative path has no root and is refused.
  CString root("stale");
  EXPECT_EQ(fs.GetRootText(CFSPath("/docs/a"), root), Ok);
  EXPECT_EQ(root, "");
  EXPECT_EQ(fs.GetRootText(CFSPath("docs"), root), E_BadArgument);
}

}  // namespace
}  // namespace Ulvo
