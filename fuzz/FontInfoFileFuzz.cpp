// fuzz/FontInfoFileFuzz.cpp: the font-information file as the font set-up reads it by path, with
// a font-encodings folder that holds one encoding file. What an input registers (encodings,
// font-information entries, character definitions) is taken out again after it, so that every
// input meets the same process-wide state.

#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontInfo.h"
#include "graphics/fonts/FontInfoFile.h"
#include "graphics/fonts/ZRCodeDef.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace Ulvo;

// The folder and its one encoding file, which the seeds name in their "Encoding" section.
const Fuzz::CScratchFolder& EncodingsFolder() {
  static Fuzz::CScratchFolder folder;
  static bool written = (folder.Put("fuzzsymbols.enc", "FontEncoding 1.0 Byte FuzzSymbols\n41 0391\n42 0392\n61 03B1\n"), true);
  (void)written;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fuzz::CScratchFile file(".ini");
  const CFSPath& folder = EncodingsFolder().GetPath();
  const CFSPath& path = file.Rewrite(data, size);
  CEncodingList& encodings = GetEncodingList();
  CFontInfoList& entries = GetFontInfoList();
  const size_t encodingCount = encodings.GetCount();
  const size_t entryCount = entries.GetCount();

  Fuzz::CDiscardingErrorHandler handler;
  int counts[3] = {0, 0, 0};
  if (ReadFontInformationFile(path, folder, handler, counts)) {
    // What the entries read give the font list: encodings and PostScript names.
    CString name;
    for (size_t i = 0; i + entryCount < entries.GetCount(); ++i) {
      CFontInfo* entry = entries.GetAt(i);
      entry->GetEncoding();
      for (int style = 0; style < 4; ++style) entry->GetPostScriptName(style, name);
    }
    FindZRCodeDef(0xE000);
  }
  // Newer entries and encodings stand at the front.
  while (entries.GetCount() > entryCount) entries.RemoveAt(0);
  while (encodings.GetCount() > encodingCount) encodings.Remove(encodings.GetAt(0));
  ClearZRCodeDefs();
  return 0;
}
