// Tests of the named mutex: the first opener creates it, later ones find it, and it ends with
// its creator.

#include "framework/app/NamedMutex.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "framework/tests/TestFolder.h"

namespace Ulvo {
namespace {

/// Puts the lock files into a test folder for one scope.
class CLockFolder {
 public:
  CLockFolder() {
    std::filesystem::permissions(m_folder.Native(), std::filesystem::perms::owner_all);
    Save("XDG_RUNTIME_DIR", m_runtime);
    ::setenv("XDG_RUNTIME_DIR", m_folder.Native().c_str(), 1);
  }
  ~CLockFolder() {
    if (m_runtime.had) {
      ::setenv("XDG_RUNTIME_DIR", m_runtime.value.c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  bool Holds(const std::string& prefix) const {
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Native())) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

 private:
  struct SSaved {
    bool had = false;
    std::string value;
  };
  static void Save(const char* name, SSaved& saved) {
    if (const char* value = std::getenv(name)) saved = {true, value};
  }
  Test::CTestFolder m_folder;
  SSaved m_runtime;
};

TEST(NamedMutexTest, ASecondOpenerFindsTheMutexOfTheFirstUntilTheFirstCloses) {
  CLockFolder folder;
  {
    CNamedMutex first("Lumidrax/Instance");
    ASSERT_TRUE(first.IsOpen());
    EXPECT_EQ(first.GetError(), 0u);
    EXPECT_TRUE(folder.Holds("ulvo-mutex-Lumidrax_Instance-"));
    CNamedMutex second("Lumidrax/Instance");
    EXPECT_TRUE(second.IsOpen());
    EXPECT_TRUE(second.AlreadyExists());
    EXPECT_EQ(second.GetError(), 183u);
    // Names that differ only in characters a file name cannot hold stay apart.
    CNamedMutex third("Lumidrax:Instance");
    EXPECT_FALSE(third.AlreadyExists());
  }
  CNamedMutex again("Lumidrax/Instance");
  EXPECT_FALSE(again.AlreadyExists());
}

}  // namespace
}  // namespace Ulvo
