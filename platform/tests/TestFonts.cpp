// platform/tests/TestFonts.cpp: writes the private fontconfig configuration of the font tests
// into a folder of the user's own under the temporary folder, with fontconfig's cache beside it.

#include "platform/tests/TestFonts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Gdi.h"

namespace Platform::Testing {
namespace {

struct SFontFile {
  const char* name;
  const char* path;
};

constexpr SFontFile kFontFiles[] = {
    {"LiberationSerif-Regular.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"},
    {"LiberationSans-Regular.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"STIXGeneral-Regular.otf", "/usr/share/fonts/opentype/stix/STIXGeneral-Regular.otf"},
    {"NimbusRoman-Regular.t1", "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1"},
    {"StandardSymbolsPS.t1", "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1"},
    {"StandardSymbolsPS.otf", "/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf"},
    {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
};

// fonts-dejavu-core shares its folder with fonts-dejavu-extra: only its own files are accepted.
constexpr const char* kConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <dir>/usr/share/fonts/opentype/stix</dir>
  <dir>/usr/share/fonts/opentype/stix-word</dir>
  <dir>/usr/share/fonts/opentype/urw-base35</dir>
  <dir>/usr/share/fonts/type1/urw-base35</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>@CACHE@</cachedir>
  <selectfont>
    <rejectfont><glob>/usr/share/fonts/truetype/dejavu/*</glob></rejectfont>
    <acceptfont>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf</glob>
    </acceptfont>
  </selectfont>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail/30-metric-aliases.conf</include>
  <alias><family>serif</family><prefer><family>Liberation Serif</family></prefer></alias>
  <alias><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>Liberation Mono</family></prefer></alias>
</fontconfig>
)";

// A configuration of the given font folders alone.
std::string FoldersOnly(std::initializer_list<const char*> folders) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n";
  text += "<fontconfig>\n";
  for (const char* folder : folders) text += std::string("  <dir>") + folder + "</dir>\n";
  return text + "  <cachedir>@CACHE@</cachedir>\n</fontconfig>\n";
}

// A folder of our own: made with mode 0700, and refused when it is a link or someone else's.
bool OwnFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

std::string WriteConfig(const char* config, const char* folder) {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + folder + "-" + std::to_string(getuid());
  if (!OwnFolder(root) || !OwnFolder(root + "/cache")) return {};
  std::string text = config;
  text.replace(text.find("@CACHE@"), 7, root + "/cache");
  std::string path = root + "/fonts.conf";
  std::string temporary = path + "." + std::to_string(getpid());
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return {};
  }
  return path;
}

void Use(const std::string& path) {
  ASSERT_FALSE(path.empty()) << "cannot write the test font configuration";
  const char* current = std::getenv("FONTCONFIG_FILE");
  if (current && path == current) return;
  setenv("FONTCONFIG_FILE", path.c_str(), 1);
  Platform::ResetFontDatabase();
}

}  // namespace

void UseTestFonts() {
  static const std::string path = WriteConfig(kConfig, "ulvo-test-fonts");
  Use(path);
}

void UseTestFontsWithoutStix() {
  // The same fonts without the STIX fonts, for the symbol-font check.
  static const std::string path =
      WriteConfig(FoldersOnly({"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/opentype/urw-base35",
                               "/usr/share/fonts/type1/urw-base35"})
                      .c_str(),
                  "ulvo-test-fonts-nostix");
  Use(path);
}

void UseTestFontsStixOnly() {
  // The pieces of the stretchy characters come from them alone.
  static const std::string path =
      WriteConfig(FoldersOnly({"/usr/share/fonts/opentype/stix"}).c_str(), "ulvo-test-fonts-stixonly");
  Use(path);
}

void UseTestFontsTextOnly() {
  // No font holds a piece of a stretchy character.
  static const std::string path =
      WriteConfig(FoldersOnly({"/usr/share/fonts/truetype/liberation2"}).c_str(), "ulvo-test-fonts-textonly");
  Use(path);
}

const char* TestFontPath(const char* name) {
  for (const SFontFile& f : kFontFiles)
    if (std::strcmp(f.name, name) == 0) return f.path;
  ADD_FAILURE() << "no test font " << name;
  return "";
}

}  // namespace Platform::Testing
