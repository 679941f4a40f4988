// framework/tests/TestFolder.h: a fresh folder under the temporary folder for one test, removed
// with everything in it afterwards, and small helpers to fill it.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "framework/files/FSPath.h"

namespace Ulvo::Test {

class CTestFolder {
 public:
  CTestFolder() {
    std::random_device random;
    for (;;) {
      m_root = std::filesystem::temp_directory_path() / ("ulvo-test-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(m_root, error)) break;
    }
  }
  ~CTestFolder() {
    std::error_code error;
    // Read-only folders would keep their entries.
    for (auto it = std::filesystem::recursive_directory_iterator(m_root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_symlink()) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                          std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(m_root, error);
  }
  CTestFolder(const CTestFolder&) = delete;
  CTestFolder& operator=(const CTestFolder&) = delete;

  /// The native text of a path inside the folder ("" for the folder itself).
  std::string Native(const std::string& relative = "") const {
    return relative.empty() ? m_root.string() : (m_root / relative).string();
  }
  CFSPath Path(const std::string& relative = "") const { return CFSPath(Native(relative).c_str()); }

  void WriteFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Native(relative)).parent_path());
    std::ofstream(Native(relative), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(Native(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Native(relative)); }
  bool Exists(const std::string& relative) const {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(Native(relative), error));
  }

  /// True when permissions are not enforced for this process (it runs as root).
  bool PermissionsIgnored() const {
    std::string probe = Native(".probe");
    WriteFile(".probe", "x");
    std::filesystem::permissions(probe, std::filesystem::perms::none);
    bool ignored = std::ifstream(probe).is_open();
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    std::filesystem::remove(probe);
    return ignored;
  }

 private:
  std::filesystem::path m_root;
};

}  // namespace Ulvo::Test
