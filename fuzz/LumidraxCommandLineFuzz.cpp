// fuzz/LumidraxCommandLineFuzz.cpp: argument vectors (one argument per line of the input) through
// the whole document-program run, in a scratch folder that holds an input document and an
// options file. Arguments that could reach outside that folder (absolute paths, "..", backslashes)
// are dropped, except "/" + an option name; a final "-verbosity mute" keeps the run quiet.

#include "docprogram/LumidraxApp.h"
#include "framework/app/FrameworkMain.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Ulvo;

constexpr size_t kMaxArguments = 64;

Fuzz::CScratchFolder& Folder() {
  static Fuzz::CScratchFolder folder;
  return folder;
}

void PutFixtures() {
  Folder().Put("a.xml", "<html><body><p>x<br>y</p><m:math><mi>x</mi></m:math><MATH/></body></html>");
  Folder().Put("o.xml", "<options><inputdoc>a.xml</inputdoc><dpi>-5</dpi><fg>transparent</fg>"
                        "<verbosity>debug</verbosity><logfile>o.log</logfile></options>");
}

// "/" + one of the program's option names; any other absolute path could name a file anywhere.
bool IsOptionForm(std::string_view arg) {
  static constexpr std::string_view kNames[] = {
      "inputdoc", "outputdoc", "outputtype", "imagefolder", "imagename", "imagetype", "pointsize", "dpi",
      "scriptsatsameheight", "useantialias", "bg", "fg", "breakwidth", "logfile", "fontmetrics", "basefont",
      "fontconfig", "fontinfo", "fontencodingsdir", "opdict", "altimg", "alttext", "speechrulesdir", "speechstyle",
      "speechlang", "tts", "verbosity", "readoptions", "saveoptions", "overwrite", "?"};
  for (std::string_view name : kNames) {
    if (arg.substr(1) == name) return true;
  }
  return false;
}

bool StaysInTheFolder(std::string_view arg) {
  if (arg.find('\\') != std::string_view::npos || arg.find("..") != std::string_view::npos) return false;
  return arg.empty() || arg[0] != '/' || IsOptionForm(arg);
}

}  // namespace

// FrameworkMain's factory, which the framework library refers to.
void CreateApplication() { new LumidraxApp(); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = Folder().GetPath().GetTextAfterPrefix();
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("ULVO_REGISTRY_DIR", folder, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"Tavenor"};
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty() && args.size() < kMaxArguments) {
    size_t end = text.find('\n');
    std::string_view arg = text.substr(0, end);
    if (arg.find('\0') == std::string_view::npos && StaysInTheFolder(arg)) args.emplace_back(arg);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  args.push_back("-verbosity");
  args.push_back("mute");

  // The run's working folder is the scratch folder; libFuzzer's own paths are relative to the
  // folder it was started in.
  static const std::filesystem::path started = std::filesystem::current_path();
  const std::filesystem::path folder = Folder().GetPath().GetTextAfterPrefix();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::filesystem::remove_all(entry, ignored);
  }
  PutFixtures();
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::filesystem::current_path(folder);
  FrameworkMain(static_cast<int>(argv.size()), argv.data());
  std::filesystem::current_path(started);
  return 0;
}
