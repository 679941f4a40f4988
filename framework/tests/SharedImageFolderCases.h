// framework/tests/SharedImageFolderCases.h: image folders in a folder that every user may write
// into (mode 1777, as /tmp), which both programs must refuse unless they are the runner's own:
// a symbolic link, the runner's or another user's, and another user's folder of mode 0777;
// beside them the runner's own folder, a folder not there yet, and a link in a folder of the
// runner's alone, which are written into. The same one folder above the image folder: another
// user's link or folder there is refused, the runner's own link followed. Another user's entries
// are made only by root (chown to nobody); elsewhere those cases are left out.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/tests/TestFolder.h"

namespace Ulvo::Test {

struct SSharedImageFolderCase {
  enum EEntry { kLink, kFolder, kNothing };
  std::string what;
  std::string folder;  // the image folder, relative to the test folder
  EEntry entry;
  bool otherUser;
  std::string reason;  // of a refusal, in both programs' words; empty: written into
  std::string at;      // where the entry is made, when not at the image folder itself
};

/// The user id of the entries made another user's.
inline constexpr uid_t kOtherUser = 65534;

/// Makes in `folder` the shared folder "shared" (1777), the runner's own folder "private" (0755)
/// and the folder "elsewhere" that the links lead to; MakeSharedImageFolder makes each case's.
inline std::vector<SSharedImageFolderCase> SharedImageFolderCases(const CTestFolder& folder) {
  for (const char* name : {"shared", "private", "elsewhere"}) folder.MakeFolder(name);
  ::chmod(folder.Native("shared").c_str(), 01777);
  ::chmod(folder.Native("private").c_str(), 0755);
  const std::string link = "a symbolic link in a folder that every user may write into";
  using E = SSharedImageFolderCase;
  std::vector<SSharedImageFolderCase> cases = {
      {"the runner's link", "shared/_images", E::kLink, false, link},
      {"the runner's own folder", "shared/_images", E::kFolder, false, ""},
      {"a folder not there yet", "shared/_images", E::kNothing, false, ""},
      {"a link in a folder of the runner's alone", "private/_images", E::kLink, false, ""},
  };
  cases.push_back({"the runner's link one folder above", "shared/sub/_images", E::kLink, false, "", "shared/sub"});
  if (::geteuid() == 0) {
    cases.push_back({"another user's link", "shared/_images", E::kLink, true, link});
    cases.push_back({"another user's folder of mode 0777", "shared/_images", E::kFolder, true,
                     "another user's folder in a folder that every user may write into"});
    const std::string through = "reached through '" + folder.Native("shared/sub") + "', another user's ";
    cases.push_back({"another user's link one folder above", "shared/sub/_images", E::kLink, true,
                     through + "symbolic link in a folder that every user may write into", "shared/sub"});
    cases.push_back({"another user's folder one folder above", "shared/sub/_images", E::kFolder, true,
                     through + "folder in a folder that every user may write into", "shared/sub"});
  }
  return cases;
}

/// Puts the case's image folder in place of whatever the case before it left there.
inline void MakeSharedImageFolder(const CTestFolder& folder, const SSharedImageFolderCase& c) {
  const std::string path = folder.Native(c.at.empty() ? c.folder : c.at);
  for (const char* top : {"shared/_images", "shared/sub"}) std::filesystem::remove_all(folder.Native(top));
  std::filesystem::remove_all(folder.Native("elsewhere"));
  folder.MakeFolder("elsewhere");
  if (c.entry == SSharedImageFolderCase::kLink) {
    std::filesystem::create_directory_symlink("../elsewhere", path);
    if (c.otherUser) (void)::lchown(path.c_str(), kOtherUser, kOtherUser);
  } else if (c.entry == SSharedImageFolderCase::kFolder) {
    folder.MakeFolder(c.at.empty() ? c.folder : c.at);
    if (c.otherUser) {
      (void)::chown(path.c_str(), kOtherUser, kOtherUser);
      ::chmod(path.c_str(), 0777);
    }
  }
}

/// True when nothing was written where the case's links lead, nor into another user's folder.
inline bool NothingWrittenElsewhere(const CTestFolder& folder) {
  const std::string sub = folder.Native("shared/sub");
  const bool otherFolder = std::filesystem::is_directory(std::filesystem::symlink_status(sub));
  return std::filesystem::is_empty(folder.Native("elsewhere")) && (!otherFolder || std::filesystem::is_empty(sub));
}

}  // namespace Ulvo::Test
