// Tests of the file-backed registry stand-in: values of each type, names, read-only and empty
// roots, damaged store files, and two processes counting in one value at once.

#include "platform/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/tests/ScopedEnvironment.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    m_folder = std::filesystem::temp_directory_path() / ("ulvo-reg-" + std::to_string(random()));
    std::filesystem::create_directories(m_folder);
    const char* old = std::getenv("ULVO_REGISTRY_DIR");
    if (old) m_old = old;
    m_hadOld = old != nullptr;
    setenv("ULVO_REGISTRY_DIR", m_folder.c_str(), 1);
    Platform::ResetRegistryCache();
  }
  void TearDown() override {
    if (m_hadOld) {
      setenv("ULVO_REGISTRY_DIR", m_old.c_str(), 1);
    } else {
      unsetenv("ULVO_REGISTRY_DIR");
    }
    Platform::ResetRegistryCache();
    std::filesystem::remove_all(m_folder);
  }
  std::string Read(const char* name) const {
    std::ifstream in(m_folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const char* name, const std::string& text) const { std::ofstream(m_folder / name) << text; }

  HKEY Create(const char* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }
  static std::string GetString(HKEY key, const char* name) {
    char buffer[256];
    DWORD size = sizeof buffer, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) return "?";
    return type == REG_SZ && size > 0 ? std::string(buffer, size - 1) : "?";
  }
  static LONG SetString(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  }

  std::filesystem::path m_folder;
  std::string m_old;
  bool m_hadOld = false;
};

TEST_F(RegistryTest, ValuesOfEachTypeRoundTripThroughTheFile) {
  HKEY key = Create("Software\\Corvanta\\Test");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(SetString(key, "Name", " two words "), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, nullptr, "default"), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, "9 odd=name;", "x"), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, "Lines", "a\nb"), ERROR_SUCCESS);
  DWORD number = 12;
  EXPECT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
  const BYTE blob[] = {0, 1, 0xFF};
  EXPECT_EQ(RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, 3), ERROR_SUCCESS);
  RegCloseKey(key);

  std::string file = Read("HKEY_CURRENT_USER.qxreg");
  EXPECT_EQ(file.rfind("!QXREG 1.0 {\n", 0), 0u) << file;
  EXPECT_NE(file.find("Name=sz: two words \n"), std::string::npos) << file;
  EXPECT_NE(file.find("Count=dword:0000000c"), std::string::npos) << file;
  EXPECT_NE(file.find("Blob=hex(3):0001ff"), std::string::npos) << file;

  // Another process would read the file afresh.
  Platform::ResetRegistryCache();
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\corvanta\\TEST", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(GetString(key, "name"), " two words ");
  EXPECT_EQ(GetString(key, ""), "default");
  EXPECT_EQ(GetString(key, "9 odd=name;"), "x");
  EXPECT_EQ(GetString(key, "Lines"), "a\nb");
  DWORD type = 0, size = 4;
  number = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(number, 12u);
  BYTE back[2];
  size = sizeof back;
  EXPECT_EQ(RegQueryValueExA(key, "Blob", nullptr, &type, back, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(SetString(key, "Name", "refused"), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationInfoAndDeletion) {
  HKEY key = Create("Software\\Enum");
  HKEY sub = Create("Software\\Enum\\Sub\\Deeper");
  SetString(key, "a", "1");
  SetString(key, "bb", "22");
  char name[16];
  DWORD size = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Sub");
  size = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  DWORD type = 0;
  size = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, 1, name, &size, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "bb");
  DWORD subKeys = 0, values = 0, longestName = 0, longestData = 0;
  EXPECT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, &longestName,
                             &longestData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 1u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(longestName, 2u);
  EXPECT_EQ(longestData, 3u);

  EXPECT_EQ(RegDeleteKeyExA(key, "Sub", 0, 0), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyExA(key, "Sub\\Deeper", 0, 0), ERROR_SUCCESS);
  EXPECT_EQ(SetString(sub, "x", "y"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteValueA(key, "a"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "a"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(sub);
  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  RegCloseKey(key);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, MachineRootIsReadOnlyAndClassesLieUnderTheUser) {
  Write("HKEY_LOCAL_MACHINE.qxreg", "!QXREG 1.0 {\n\tSoftware {\n\t\tVendor=sz:Corvanta\n\t}\n}\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(GetString(key, "Vendor"), "Corvanta");
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetString(HKEY_USERS, "x", "y"), ERROR_ACCESS_DENIED);

  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{1}", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Classes\\CLSID\\{1}", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedStoreIsReportedAndNeverOverwritten) {
  const std::string damaged = "!QXREG 1.0 {\n\tSoftware {\n\t\tKept=sz:1\n";
  Write("HKEY_CURRENT_USER.qxreg", damaged);
  testing::internal::CaptureStderr();
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_BADDB);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_BADDB);
  EXPECT_EQ(SetString(HKEY_CURRENT_USER, "x", "y"), ERROR_BADDB);
  std::string reports = testing::internal::GetCapturedStderr();
  EXPECT_NE(reports.find("HKEY_CURRENT_USER.qxreg: line 4"), std::string::npos) << reports;
  EXPECT_EQ(reports.find("registry:", 1), std::string::npos) << "reported once: " << reports;
  EXPECT_EQ(Read("HKEY_CURRENT_USER.qxreg"), damaged);

  // Mended, the store is read again.
  Write("HKEY_CURRENT_USER.qxreg", damaged + "\t}\n}\n");
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(GetString(key, "Kept"), "1");
  RegCloseKey(key);
}

TEST_F(RegistryTest, AStoreFolderThatIsALinkIsNeitherReadNorWritten) {
  const std::filesystem::path elsewhere = m_folder / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  std::ofstream(elsewhere / "HKEY_CURRENT_USER.qxreg") << "!QXREG 1.0 {\n\tSoftware {\n\t\tPlanted=sz:1\n\t}\n}\n";
  const std::string before = Read("elsewhere/HKEY_CURRENT_USER.qxreg");
  std::filesystem::create_directory_symlink(elsewhere, m_folder / "link");
  Platform::Testing::CScopedEnvironment linked("ULVO_REGISTRY_DIR", (m_folder / "link").c_str());
  Platform::ResetRegistryCache();
  testing::internal::CaptureStderr();
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
  EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::string reports = testing::internal::GetCapturedStderr();
  EXPECT_NE(reports.find("its folder is a symbolic link or not the user's own"), std::string::npos) << reports;
  EXPECT_EQ(Read("elsewhere/HKEY_CURRENT_USER.qxreg"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere), {}), 1);
}

TEST_F(RegistryTest, AHomeFolderThatDoesNotExistIsNotMade) {
  Platform::Testing::CScopedEnvironment chosen("ULVO_REGISTRY_DIR", nullptr);
  Platform::Testing::CScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
  {
    Platform::Testing::CScopedEnvironment home("HOME", (m_folder / "gone").c_str());
    Platform::ResetRegistryCache();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "gone"));
  }
  // In a home that exists, the store's own folders are made inside it, for the user only.
  Platform::Testing::CScopedEnvironment home("HOME", m_folder.c_str());
  Platform::ResetRegistryCache();
  HKEY key = Create("Software\\New");
  ASSERT_NE(key, nullptr);
  RegCloseKey(key);
  EXPECT_TRUE(std::filesystem::exists(m_folder / ".config/Corvanta/Registry/HKEY_CURRENT_USER.qxreg"));
  EXPECT_EQ(std::filesystem::status(m_folder / ".config/Corvanta/Registry").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// Each process adds 1 to the value 1,000 times, reading and writing under one update.
void Count(int times) {
  for (int i = 0; i < times; ++i) {
    Platform::CRegUpdate update(HKEY_CURRENT_USER);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Counter", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      continue;
    }
    DWORD value = 0, size = 4, type = 0;
    RegQueryValueExA(key, "Runs", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    ++value;
    RegSetValueExA(key, "Runs", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, TwoProcessesCountingLoseNoUpdate) {
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Count(1000);
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Platform::ResetRegistryCache();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Counter", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 0, size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "Runs", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 2000u);
  RegCloseKey(key);
}

}  // namespace
