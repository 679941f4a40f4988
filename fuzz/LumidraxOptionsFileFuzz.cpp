// fuzz/LumidraxOptionsFileFuzz.cpp: options-file text as the document program reads it: the
// pre-reader and the reader, every getter over the layers it filled, and the writer, whose file
// must read back. The verbosity is held at mute so that no log file an input names is opened.

#include "docprogram/LumidraxOptions.h"
#include "docprogram/LumidraxProcessor.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace Ulvo;

Fuzz::CScratchFolder& Folder() {
  static Fuzz::CScratchFolder folder;
  return folder;
}

void ReadEveryValue(const CLumidraxOptions& o) {
  o.GetInputDoc(), o.GetOutputDoc(), o.GetImageFolder(), o.GetLogFile(), o.GetFontConfig(), o.GetFontInfo();
  o.GetFontEncodingsDir(), o.GetOpDict(), o.GetOutputType(), o.GetImageName(), o.GetImageType();
  o.GetPointSize(), o.GetDPI(), o.GetScriptsAtSameHeight(), o.GetUseAntialias(), o.GetBackground();
  o.GetForeground(), o.GetBreakWidth(), o.GetFontMetrics(), o.GetBaseFont(), o.GetAltText(), o.GetAltImg();
  o.GetOverwrite(), o.GetSpeechRulesDir(), o.GetSpeechLang(), o.GetSpeechStyle(), o.GetTTSName();
  o.GetVerbosityLevel();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No per-user options file and no registry of the machine take part.
  setenv("XDG_CONFIG_HOME", Folder().GetPath().GetTextAfterPrefix(), 1);
  setenv("ULVO_REGISTRY_DIR", Folder().GetPath().GetTextAfterPrefix(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fuzz::CScratchFile file(".xml");
  static const CFSPath saved(Folder().GetPath(), "saved.xml");
  const CFSPath& path = file.Rewrite(data, size);

  CLumidraxOptions& options = CLumidraxOptions::Get();
  options.SetVerbosity("mute");
  options.PreReadOptionsFile(path);
  options.SetVerbosity("mute");
  options.ReadOptionsFile(CLumidraxOptions::kReadIntoUserXML, path);
  options.ReadOptionsFile(CLumidraxOptions::kReadIntoDefaultXML, path);
  ReadEveryValue(options);

  if (options.SaveOptionsFile(saved)) {
    // Escaped values keep the saved file well-formed, whatever the input held.
    if (!options.ReadOptionsFile(CLumidraxOptions::kReadIntoDefaultXML, saved)) std::abort();
    ReadEveryValue(options);
  }
  CLumidraxProcessor::Destroy();
  CLumidraxOptions::Destroy();
  return 0;
}
