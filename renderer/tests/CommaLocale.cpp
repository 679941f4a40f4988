// renderer/tests/CommaLocale.cpp: finding or compiling a decimal-comma locale for the tests.

#include "renderer/tests/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace RendererTesting {

namespace {

// Switches number formatting to a decimal comma, trying installed locales first and a compiled one
// after them. A locale counts only when the C library then reports a comma, so the name alone
// proves nothing. The compiled folder is made on first need, shared by later guards and removed at
// process end.
bool HasDecimalComma() {
  const std::lconv* conventions = std::localeconv();
  return conventions && std::strcmp(conventions->decimal_point, ",") == 0;
}

bool TrySet(const char* name) { return std::setlocale(LC_NUMERIC, name) && HasDecimalComma(); }

// Removes the compiled locale when the process ends.
struct SCompiledLocale {
  std::filesystem::path folder;
  ~SCompiledLocale() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
  }
};

// The folder holding a compiled de_DE.UTF-8, or empty when it cannot be made.
const std::filesystem::path& CompiledLocaleFolder() {
  static SCompiledLocale compiled = [] {
    SCompiledLocale made;
    std::random_device random;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ulvo-locale-" + std::to_string(random()));
    std::error_code error;
    // False also when the folder already exists, so one made by someone else is neither used nor
    // removed.
    if (!std::filesystem::create_directory(folder, error)) return made;
    std::string command = "localedef -i de_DE -f UTF-8 -c '" + (folder / "de_DE.UTF-8").string() +
                          "' >/dev/null 2>&1";
    int status = std::system(command.c_str());
    if (status != 0 || !std::filesystem::exists(folder / "de_DE.UTF-8" / "LC_NUMERIC", error)) {
      std::filesystem::remove_all(folder, error);
      return made;
    }
    made.folder = folder;
    return made;
  }();
  return compiled.folder;
}

}  // namespace

CCommaDecimalLocale::CCommaDecimalLocale() {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because a later setlocale call may overwrite the returned text.
  m_previous = current ? current : "C";
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if ((m_active = TrySet(name))) return;
  }
  const std::filesystem::path& folder = CompiledLocaleFolder();
  if (folder.empty()) return;
  // Needed only while setlocale loads the compiled locale, so it is removed right after.
  setenv("LOCPATH", folder.c_str(), 1);
  m_active = TrySet("de_DE.UTF-8");
  unsetenv("LOCPATH");
  if (!m_active) std::setlocale(LC_NUMERIC, m_previous.c_str());
}

// Runs for an inactive guard too, where it sets the previous locale again.
CCommaDecimalLocale::~CCommaDecimalLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }

}  // namespace RendererTesting
